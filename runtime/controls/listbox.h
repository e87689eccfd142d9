// Listbox: the runtime's own multi-column list, drawn by the runtime.
//
// The language object holds the stored properties and the list model
// (controls/listmodel.h); its pane, once made, draws the model and takes the
// mouse and keys.  The services work on the model, raise the list's events
// and ask the pane to redraw what changed, so everything but the drawing is
// here and runs without a window system.
//
// Events that run image code (Change, ExpandRow, CollapseRow, SortColumn)
// set guards around the call; the guards go on the cleanup stack, so an
// exception that jumps past the call undoes them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/assertion.h"
#include "binding/receivers.h"
#include "controls/controlfont.h"
#include "controls/listmodel.h"
#include "ui/pane.h"
#include "ui/windowobjects.h"

namespace zv {

// ListCount of a list whose pane was never made.
constexpr AssertionSite kListWithoutPane = internalCheck("runListbox", 1711);

struct ListboxObject {
  ControlObject control;
  ListModel* model;   // made by the constructor
  Object* source;     // a listDataProvider while the list is data-bound
  ControlFont font;
  STRING columnWidths;
  STRING initialValue;
  ReceiverList selectionReceivers;  // listSelectionNotificationReceiver
  int32_t selectionType;
  int32_t headingIndex;  // the sort column shown, -1 for none
  int32_t scrollPosition;
  int32_t scrollPositionX;
  uint8_t hierarchical, hasHeading, useFocusRing, enableDrag;
  uint8_t scrollBarHorizontal, scrollBarVertical, inChange, reserved;
  ReceiverList actionReceivers;  // told when a row is chosen (a double click)
  uint8_t spare[392];
};
static_assert(sizeof(void*) != 4 || sizeof(ListboxObject) == 544, "the Listbox instance size");

// Sys$ListboxAction: a list's row-chosen action, as getBoundPart hands it
// out for the part name "Action" (case ignored).
struct ListActionPart {
  Object header;
  ListboxObject* list;  // one reference
  int32_t spare;
};
static_assert(sizeof(void*) != 4 || sizeof(ListActionPart) == 32, "the bound action part's instance size");
constexpr char kListActionPart[] = "Action";
void destroyListActionPart(Object* o, ClassRecord*);

// SelectionType values.
constexpr int32_t kSelectSingle = 0;
constexpr int32_t kSelectMultiple = 1;

void constructListbox(Object* o, ClassRecord*);
void destroyListbox(Object* o, ClassRecord*);

// The pane of a list.  Its default redraws whole; the window system's pane
// redraws single rows, scrolls and edits cells in place.
class ListPane : public SubPane {
 public:
  ListPane(SubPane* parent, ListboxObject* list);
  virtual void redrawRow(int32_t row) { (void)row; nativePanes().invalidate(native); }
  virtual void redrawAll() { nativePanes().invalidate(native); }
  // Rows were added or removed, or the columns changed.
  virtual void layoutChanged() { redrawAll(); }
  virtual void scrollToRow(int32_t row) { (void)row; }
  // Ends an inline edit, storing its text; nothing when none runs.
  virtual void finishEdit() {}
  void close() override;

  ListboxObject* list;  // null once the pane is closed
};

ListPane* listPaneOf(ListboxObject* l);

// The number of rows: the model's, or the data source's when bound.
int32_t listRowCount(ListboxObject* l);
// The text of a cell (a reference for the caller), from the source when bound.
STRING listCellText(ListboxObject* l, int32_t row, int32_t column);
// The columns' widths by the column-width rule for the list's width.
std::vector<int32_t> listColumnWidths(ListboxObject* l);

// The design-time rows, once the pane is made: one for each part of
// InitialValue up to a CR.
void addInitialRows(ListboxObject* l);

// What the pane and the services share: the user's and the image's ways
// of changing the list go through the same steps.
void listExpand(ListboxObject* l, int32_t row, bool expand);
void listSelectOnly(ListboxObject* l, int32_t row);
void listSetRowSelected(ListboxObject* l, int32_t row, bool on);
void listSort(ListboxObject* l, int32_t column);
// Stores an edited cell's text and raises CellAction.
void listCellEdited(ListboxObject* l, int32_t row, int32_t column, STRING text);
void raiseListEvent(ListboxObject* l, EventDeclaration* e);
bool raiseListKeyDown(ListboxObject* l, char key);
void raiseCellAction(ListboxObject* l, int32_t row, int32_t column);
// Raises DragRow(drag, row): true when the handler wants the drag to run.
bool raiseDragRow(ListboxObject* l, Object* drag, int32_t row);
// A row was chosen: DoubleClick, then the action receivers.
void listRowChosen(ListboxObject* l);

// The Listbox's property list, and its routines for the binding
// interfaces it implements.
void installListboxInterfaces();

}  // namespace zv

extern "C" {
void RuntimeListEmpty(zv::ListboxObject* l);
void RuntimeListAddRow(zv::ListboxObject* l, zv::STRING text);
void RuntimeListAddParent(zv::ListboxObject* l, zv::STRING text);
void RuntimeListInsertRow(zv::ListboxObject* l, int32_t row, zv::STRING text);
void RuntimeRemoveRow(zv::ListboxObject* l, int32_t row);
zv::STRING RuntimeGetRow(zv::ListboxObject* l, int32_t row);
void RuntimeSetRow(zv::ListboxObject* l, int32_t row, zv::STRING text);
int32_t listCountGetter(zv::ListboxObject* l, int32_t);
int32_t listSelectionGetter(zv::ListboxObject* l, int32_t);
void listSelectionSetter(zv::ListboxObject* l, int32_t, int32_t row);
zv::STRING listTextGetter(zv::ListboxObject* l, int32_t);
void listTextSetter(zv::ListboxObject* l, int32_t, zv::STRING text);
int32_t listColumnCountGetter(zv::ListboxObject* l, int32_t);
void listColumnCountSetter(zv::ListboxObject* l, int32_t, int32_t n);
zv::STRING listColumnWidthsGetter(zv::ListboxObject* l, int32_t);
void listColumnWidthsSetter(zv::ListboxObject* l, int32_t, zv::STRING text);
zv::STRING listGetCell(zv::ListboxObject* l, int32_t row, int32_t column);
void listSetCell(zv::ListboxObject* l, int32_t row, int32_t column, zv::STRING text);
uint8_t listGetCellBold(zv::ListboxObject* l, int32_t row, int32_t column);
void listSetCellBold(zv::ListboxObject* l, int32_t row, int32_t column, uint8_t on);
uint8_t listGetCellItalic(zv::ListboxObject* l, int32_t row, int32_t column);
void listSetCellItalic(zv::ListboxObject* l, int32_t row, int32_t column, uint8_t on);
uint8_t listGetCellUnderline(zv::ListboxObject* l, int32_t row, int32_t column);
void listSetCellUnderline(zv::ListboxObject* l, int32_t row, int32_t column, uint8_t on);
zv::Object* listGetRowPicture(zv::ListboxObject* l, int32_t row);
void listSetRowPicture(zv::ListboxObject* l, int32_t row, zv::Object* picture);
int32_t listLastIndexGetter(zv::ListboxObject* l, int32_t);
void listEnableDragSetter(zv::ListboxObject* l, int32_t, uint8_t on);
int32_t listSelCountGetter(zv::ListboxObject* l, int32_t);
uint8_t listGetSelected(zv::ListboxObject* l, int32_t row);
void listSetSelected(zv::ListboxObject* l, int32_t row, uint8_t on);
uint8_t listGetExpanded(zv::ListboxObject* l, int32_t row);
void listSetExpanded(zv::ListboxObject* l, int32_t row, uint8_t on);
zv::STRING listGetHeading(zv::ListboxObject* l, int32_t column);
void listSetHeading(zv::ListboxObject* l, int32_t column, zv::STRING text);
void listAddLSNR(zv::ListboxObject* l, zv::Object* receiver);
void listRemoveLSNR(zv::ListboxObject* l, zv::Object* receiver);
// The indexed setters (CellCheck(row, column) = value and the like) take
// (value, list, index...), as every indexed setter that images call.
int32_t listCellCheckGetter(zv::ListboxObject* l, int32_t row, int32_t column);
void listCellCheckSetter(int32_t check, zv::ListboxObject* l, int32_t row, int32_t column);
int32_t listCellTypeGetter(zv::ListboxObject* l, int32_t row, int32_t column);
void listCellTypeSetter(int32_t type, zv::ListboxObject* l, int32_t row, int32_t column);
int32_t listColumnTypeGetter(zv::ListboxObject* l, int32_t column);
void listColumnTypeSetter(int32_t type, zv::ListboxObject* l, int32_t column);
int32_t listHeadingIndexGetter(zv::ListboxObject* l, int32_t);
void listHeadingIndexSetter(zv::ListboxObject* l, int32_t, int32_t column);
int32_t listCellAlignmentGetter(zv::ListboxObject* l, int32_t row, int32_t column);
void listCellAlignmentSetter(int32_t a, zv::ListboxObject* l, int32_t row, int32_t column);
int32_t listColumnAlignmentGetter(zv::ListboxObject* l, int32_t column);
void listColumnAlignmentSetter(int32_t a, zv::ListboxObject* l, int32_t column);
int32_t listCellAlignmentOffsetGetter(zv::ListboxObject* l, int32_t row, int32_t column);
void listCellAlignmentOffsetSetter(int32_t a, zv::ListboxObject* l, int32_t row, int32_t column);
int32_t listColumnAlignmentOffsetGetter(zv::ListboxObject* l, int32_t column);
void listColumnAlignmentOffsetSetter(int32_t a, zv::ListboxObject* l, int32_t column);
int32_t listScrollPositionGetter(zv::ListboxObject* l, int32_t);
void listScrollPositionSetter(zv::ListboxObject* l, int32_t, int32_t row);
int32_t listScrollPositionXGetter(zv::ListboxObject* l, int32_t);
void listScrollPositionXSetter(zv::ListboxObject* l, int32_t, int32_t x);
void listHScrollBarSetter(zv::ListboxObject* l, int32_t, uint8_t on);
void listVScrollBarSetter(zv::ListboxObject* l, int32_t, uint8_t on);
zv::Object* listGetBoundPart(zv::ListboxObject* l, zv::STRING part);
void lbaAddActionNotificationReceiver(zv::ListActionPart* p, zv::Object* receiver);
void lbaRemoveActionNotificationReceiver(zv::ListActionPart* p, zv::Object* receiver);
zv::STRING listTextFontGetter(zv::ListboxObject* l, int32_t);
void listTextFontSetter(zv::ListboxObject* l, int32_t, zv::STRING face);
int32_t listTextSizeGetter(zv::ListboxObject* l, int32_t);
void listTextSizeSetter(zv::ListboxObject* l, int32_t, int32_t size);
uint8_t listBoldGetter(zv::ListboxObject* l, int32_t);
void listBoldSetter(zv::ListboxObject* l, int32_t, uint8_t on);
uint8_t listItalicGetter(zv::ListboxObject* l, int32_t);
void listItalicSetter(zv::ListboxObject* l, int32_t, uint8_t on);
uint8_t listUnderlineGetter(zv::ListboxObject* l, int32_t);
void listUnderlineSetter(zv::ListboxObject* l, int32_t, uint8_t on);
}
