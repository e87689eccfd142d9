// PopupMenu: a closed drop-down list of text rows, at most one selected,
// each row able to carry a tag object.
//
// The rows live in the native control (a drop-down-list combo box), reached
// through PopupRows; the language object keeps what exists before the
// control does (the rows of InitialValue, a ListIndex assigned early, the
// font) and what the control cannot hold (the Change guard, the data
// receivers, a bound list provider).  Everything here but the control itself
// needs no window system: tests put a recording list in its place.
//
// Ownership: a row's tag is one reference held in the row's item data, given
// back when the row is deleted or its tag replaced.  A tag is detached from
// its row before it is released, so a destructor that reaches back into the
// popup finds the rows already consistent.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/assertion.h"
#include "binding/receivers.h"
#include "ui/windowobjects.h"

namespace zv {

// ListCount read before the window has made the control.
constexpr AssertionSite kPopupCountWithoutList = {kInternalCheck, 131, "runpopup.cpp", 143};

// The native control's rows.  Indexes are checked by the caller; nothing
// here notifies anybody.
class PopupRows {
 public:
  virtual ~PopupRows() = default;
  virtual int32_t count() = 0;
  virtual std::string text(int32_t row) = 0;
  virtual Object* tag(int32_t row) = 0;
  virtual void setTag(int32_t row, Object* tag) = 0;
  // Inserts at row (-1 appends; past the end the control refuses) and
  // answers the new row's index, or -1 when nothing was inserted.
  virtual int32_t insert(int32_t row, std::string_view text, Object* tag) = 0;
  virtual void remove(int32_t row) = 0;
  virtual void clear() = 0;
  virtual int32_t selection() = 0;
  // -1, or any index that names no row, leaves no row selected.
  virtual void select(int32_t row) = 0;
};

struct PopupMenuObject {
  ControlObject control;
  PopupRows* list;  // null until the window makes the control, and after it closes
  STRING textFont;
  STRING initialValue;       // rows separated by CR; consumed when the control is made
  int32_t pendingSelection;  // ListIndex assigned before the control exists; -1 none
  ReceiverList receivers;    // told of every change of the selection
  Object* boundProvider;     // a listDataProvider, or nil
  int16_t textSize;
  uint8_t bold, italic, underline;
  uint8_t inChange;  // the Change handler is running
  uint8_t spare[2];
};
static_assert(sizeof(void*) != 4 || sizeof(PopupMenuObject) == 124, "the PopupMenu instance size");

// The bound part that stands for the selected row's tag.
struct PopupRowTagObject {
  Object header;
  PopupMenuObject* popup;  // one reference
  ReceiverList receivers;
};
static_assert(sizeof(void*) != 4 || sizeof(PopupRowTagObject) == 32, "the sys$popupRowTag instance size");

// Where the popup keeps its five font values (controls/controlfont.h).
struct ControlFontFields;
ControlFontFields popupFontFields(PopupMenuObject* p);

void constructPopupMenu(Object* o, ClassRecord*);
void destroyPopupMenu(Object* o, ClassRecord*);
void destroyPopupRowTag(Object* o, ClassRecord*);

// The rows that an InitialValue describes: one per carriage return, and
// what follows the last one when it is not empty.
std::vector<std::string> initialRows(std::string_view text);

// The window has made the control: its InitialValue becomes rows (and is
// cleared) and a pending ListIndex is selected, without Change.
void attachPopupRows(PopupMenuObject* p, PopupRows* rows);
// The control goes: its rows and their tags, and the receivers, with it.
void detachPopupRows(PopupMenuObject* p);

// The selection changed (the user chose, or ListIndex was assigned): raises
// Change, then tells the receivers; not again while that runs.
void popupSelectionChanged(PopupMenuObject* p);

// The "CreatePane" routine of the PopupMenu class, in the Win32 glue: the
// combo box in the window's view at the popup's bounds.
void createPopupPane(Object* popup);

// PopupMenu's property list and its routines for the binding interfaces,
// and those of its row-tag part.  Needs the class tables and the binding
// interfaces installed.
void installPopupMenu();

}  // namespace zv

extern "C" {
void RuntimePopupEmpty(zv::PopupMenuObject* p);
void RuntimePopupAddRow(zv::PopupMenuObject* p, zv::STRING text);
void RuntimePopupAddSeparator(zv::PopupMenuObject* p);
void RuntimePopupInsertRow(zv::PopupMenuObject* p, int32_t row, zv::STRING text);
void RuntimePopupRemoveRow(zv::PopupMenuObject* p, int32_t row);
zv::STRING RuntimePopupGetRow(zv::PopupMenuObject* p, int32_t row);
void RuntimePopupSetRow(zv::STRING text, zv::PopupMenuObject* p, int32_t row);
zv::Object* RuntimePopupGetRowTag(zv::PopupMenuObject* p, int32_t row);
void RuntimePopupSetRowTag(zv::Object* tag, zv::PopupMenuObject* p, int32_t row);
zv::Object* getPopupRowTag(zv::PopupMenuObject* p, int32_t row);
void setPopupRowTag(zv::PopupMenuObject* p, int32_t row, zv::Object* tag);
int32_t RuntimePopupCountGetter(zv::PopupMenuObject* p);
int32_t RuntimePopupSelectionGetter(zv::PopupMenuObject* p);
void RuntimePopupSelectionSetter(zv::PopupMenuObject* p, int32_t, int32_t row);
zv::STRING popupTextGetter(zv::PopupMenuObject* p);
zv::STRING RuntimePopupGetString(zv::PopupMenuObject* p);
zv::Object* popupGetBoundPart(zv::PopupMenuObject* p, zv::STRING part);
zv::STRING popupTextFontGetter(zv::PopupMenuObject* p, int32_t);
void popupTextFontSetter(zv::PopupMenuObject* p, int32_t, zv::STRING face);
int32_t popupTextSizeGetter(zv::PopupMenuObject* p, int32_t);
void popupTextSizeSetter(zv::PopupMenuObject* p, int32_t, int32_t size);
uint8_t popupBoldGetter(zv::PopupMenuObject* p, int32_t);
void popupBoldSetter(zv::PopupMenuObject* p, int32_t, uint8_t on);
uint8_t popupItalicGetter(zv::PopupMenuObject* p, int32_t);
void popupItalicSetter(zv::PopupMenuObject* p, int32_t, uint8_t on);
uint8_t popupUnderlineGetter(zv::PopupMenuObject* p, int32_t);
void popupUnderlineSetter(zv::PopupMenuObject* p, int32_t, uint8_t on);
}
