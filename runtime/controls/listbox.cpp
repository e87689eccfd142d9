/*
 * Runs the Listbox control. A ListboxObject holds either stored rows in its ListModel or, once
 * bound, a data source object whose rows are fetched through the listDataProvider interface. The
 * on-screen ListPane is found through the control's pane and asked to finish edits, redraw rows or
 * redo its layout after each change. The extern "C" getters, setters and methods enter here from
 * the image. A typical change first finishes any cell edit, then changes the model, then redraws
 * or lays out, raising events through found handlers. Selection changes also tell the registered
 * receivers before and after the Change event.
 */
#include "controls/listbox.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "binding/interfaces.h"
#include "controls/controlclasses.h"
#include "controls/windowproperties.h"
#include "objects/cleanup.h"
#include "objects/eventtrace.h"
#include "objects/hooks.h"
#include "text/namefold.h"

namespace zv {

namespace {

// Tolerates a null list, so callers can test one pointer.
ListModel* modelOf(ListboxObject* l) { return l ? l->model : nullptr; }

// A list is bound while it has a data source; stored-row writes are refused then.
bool bound(ListboxObject* l) { return l && l->source; }

// The row index is within the list; otherwise OutOfBoundsException.
bool checkRow(ListboxObject* l, int32_t row) {
  // A null list or model fails quietly, without raising.
  if (!l || !l->model) return false;
  // For a bound list the limit is the source's GetCount.
  if (row >= 0 && row < listRowCount(l)) return true;
  raiseNew("OutOfBoundsException");
  return false;
}

// A stored row of a list that is not data-bound.
bool storedRow(ListboxObject* l, int32_t row) { return checkRow(l, row) && !bound(l); }

// Each helper does nothing when the list has no ListPane.
void finishEdit(ListboxObject* l) {
  if (ListPane* p = listPaneOf(l)) p->finishEdit();
}
void redrawRow(ListboxObject* l, int32_t row) {
  if (ListPane* p = listPaneOf(l)) p->redrawRow(row);
}
void layoutChanged(ListboxObject* l) {
  if (ListPane* p = listPaneOf(l)) p->layoutChanged();
}

// Calls method `name` of interface i on o with the arguments; 0 when o has
// no such method.
template <class... A>
uint32_t callInterface(Object* o, Interface i, const char* name, A... arguments) {
  // A missing method and a method that returns 0 look the same to the caller.
  void* routine = lookUpInterfaceMethod(o, i, name);
  return routine ? callImage(routine, o, arguments...) : 0;
}

// Tells the selection receivers; the list may change under the calls, so
// a held copy is walked.
void tellSelectionReceivers(ListboxObject* l, const char* name) {
  std::vector<Object*> receivers;
  for (ReceiverNode* n = l->selectionReceivers; n; n = n->next) {
    // Each receiver is locked so that a receiver dropped during a call stays alive until the walk
    // ends.
    lockObject(n->receiver);
    receivers.push_back(n->receiver);
  }
  for (Object* o : receivers) callInterface(o, Interface::listSelectionNotificationReceiver, name);
  for (Object* o : receivers) unlockObject(o);
}

// Cleanup routines for CleanupScope, given the list or model as a void pointer.
void clearInChange(void* list) { static_cast<ListboxObject*>(list)->inChange = 0; }
void endExpansion(void* model) { static_cast<ListModel*>(model)->endExpansion(); }

// inChange keeps a Change handler that changes the selection again from raising a nested Change.
// The scope covers a handler that does not return normally; on return the flag is cleared
// directly.
void raiseChange(ListboxObject* l) {
  if (l->inChange) return;
  l->inChange = 1;
  CleanupScope scope(clearInChange, l);
  raiseListEvent(l, events::Listbox_Change);
  l->inChange = 0;
}

// A selection change: receivers told before and after, Change between.
template <class F>
void changeSelection(ListboxObject* l, F&& change) {
  // A pending cell edit is finished before receivers hear of the change, so they see the list as
  // it will stay.
  finishEdit(l);
  tellSelectionReceivers(l, "selectionChanging");
  change();
  raiseChange(l);
  tellSelectionReceivers(l, "selectionChanged");
}

// The row goes to the handler as a pointer-sized argument; the result is the handler's, or 0 when
// there is none.
uint32_t raiseWithRow(ListboxObject* l, EventDeclaration* e, int32_t row) {
  Object* o = &l->control.header;
  void* h = findEventHandler(o, e);
  if (!h) return 0;
  if (eventTraceOn()) traceEvent(o, e, std::to_string(row));
  return callImage(h, o, reinterpret_cast<void*>(intptr_t(row)));
}

// The data source's row (a reference for the caller) from a 0-based index.
Object* sourceRow(ListboxObject* l, int32_t row) {
  // GetRow counts from 1, so index 0 asks for row 1.
  return reinterpret_cast<Object*>(
      callInterface(l->source, Interface::listDataProvider, "GetRow", reinterpret_cast<void*>(intptr_t(row + 1))));
}

// A cell's column outside 0 to 63 is refused like a bad row.
bool checkColumn(int32_t column) {
  if (column >= 0 && column < kListColumns) return true;
  raiseNew("OutOfBoundsException");
  return false;
}

template <class T, class Read>
T cellValue(ListboxObject* l, int32_t row, int32_t column, Read read) {
  // A bound list passes the row check and then yields the default, as does a cell that was never
  // stored.
  if (!checkRow(l, row) || !checkColumn(column) || bound(l)) return T{};
  const ListCell* c = l->model->findCell(row, column);
  return c ? read(*c) : T{};
}

// A cell to write; null for a bound list or a column outside 0 to 63, which
// raises OutOfBoundsException as a bad row does.
ListCell* writableCell(ListboxObject* l, int32_t row, int32_t column) {
  // The row check runs first, so a bad row raises before the column is looked at.
  if (!storedRow(l, row) || !checkColumn(column)) return nullptr;
  return l->model->cell(row, column);
}

// Stores one value of a cell and redraws its row.
template <class T>
void setCellField(ListboxObject* l, int32_t row, int32_t column, T ListCell::*field, T value) {
  // Finishes any cell edit before the value changes under it.
  if (ListCell* c = writableCell(l, row, column)) {
    finishEdit(l);
    c->*field = value;
    redrawRow(l, row);
  }
}

// Stores one per-column value and redraws the list.
void setColumnValue(ListboxObject* l, void (ListModel::*set)(int32_t, int32_t), int32_t column, int32_t value) {
  // The column goes to the model unchecked; any pane is redrawn whole, since a column spans every
  // row.
  if (!l || !l->model) return;
  finishEdit(l);
  (l->model->*set)(column, value);
  if (ListPane* p = listPaneOf(l)) p->redrawAll();
}

void setStyle(ListboxObject* l, int32_t row, int32_t column, uint8_t bit, bool on) {
  if (ListCell* c = writableCell(l, row, column)) {
    // Sets or clears only the given bit, leaving the cell's other style bits as they were.
    c->style = on ? (c->style | bit) : (c->style & ~bit);
    redrawRow(l, row);
  }
}

}  // namespace

// The pane takes its tab panel and bounds from the control.
ListPane::ListPane(SubPane* parent, ListboxObject* l)
    : SubPane(parent, l->control.tabPanelIndex, l->control.bounds), list(l) {}

// The list pointer is cleared first, so a second close leaves the list alone. The list's reference
// is released only while the list still names this pane.
void ListPane::close() {
  if (ListboxObject* l = list) {
    list = nullptr;
    if (l->control.pane == this) {
      l->control.pane = nullptr;
      release();
    }
  }
  SubPane::close();
}

// Null when the control has no pane or a pane of another kind.
ListPane* listPaneOf(ListboxObject* l) { return l ? dynamic_cast<ListPane*>(l->control.pane) : nullptr; }

void constructListbox(Object* o, ClassRecord*) {
  auto* l = reinterpret_cast<ListboxObject*>(o);
  l->model = new ListModel;
  // -1 means no heading is chosen; the vertical scroll bar is on by default.
  l->headingIndex = -1;
  l->scrollBarVertical = 1;
}

void destroyListbox(Object* o, ClassRecord*) {
  auto* l = reinterpret_cast<ListboxObject*>(o);
  if (SubPane* p = l->control.pane) {
    // close releases the list's reference, which may be the last one; the retain keeps the pane
    // alive for unlink and the final release.
    p->retain();
    p->close();
    p->unlink();
    p->release();
  }
  clearReceivers(l->selectionReceivers);
  clearReceivers(l->actionReceivers);
  // Drops the lock taken when the source was bound.
  if (l->source) unlockObject(l->source), l->source = nullptr;
  stringAssign(l->font.face, nullptr);
  stringAssign(l->columnWidths, nullptr);
  stringAssign(l->initialValue, nullptr);
  delete l->model;
  l->model = nullptr;
}

// A bound list's count is whatever GetCount returns, 0 when the source lacks it.
int32_t listRowCount(ListboxObject* l) {
  if (!l || !l->model) return 0;
  if (!l->source) return l->model->count();
  return int32_t(callInterface(l->source, Interface::listDataProvider, "GetCount"));
}

// Returns a locked string for the caller. A stored list gives null for an invalid row; a bound
// list gives null when the row has no tuple or the column is outside the tuple's fields.
STRING listCellText(ListboxObject* l, int32_t row, int32_t column) {
  if (!l || !l->model) return nullptr;
  if (!l->source) {
    STRING s = l->model->valid(row) ? l->model->text(row, column) : nullptr;
    stringLock(s);
    return s;
  }
  Object* tuple = sourceRow(l, row);
  if (!tuple) return nullptr;
  STRING s = nullptr;
  // Fields are counted from 1 in getIndString, so column 0 is field 1.
  const auto fields = int32_t(callInterface(tuple, Interface::tupleInterface, "FieldCount"));
  if (column >= 0 && column < fields)
    s = reinterpret_cast<STRING>(
        callInterface(tuple, Interface::tupleInterface, "getIndString", reinterpret_cast<void*>(intptr_t(column + 1))));
  // Drops the reference GetRow handed over.
  unlockObject(tuple);
  return s;
}

std::vector<int32_t> listColumnWidths(ListboxObject* l) {
  if (!l || !l->model) return {};
  // The vertical scroll bar's width is taken off first: 300 pixels with the bar shown share 300 -
  // kScrollBarWidth among the columns.
  const int32_t width = l->control.bounds.width() - (l->scrollBarVertical ? kScrollBarWidth : 0);
  return columnWidths({stringCView(l->columnWidths), size_t(stringLength(l->columnWidths))},
                      l->model->columnCount(), width);
}

// Splits the initial value on '\r', one row each: "a\rb" gives two rows. A trailing '\r' adds no
// empty row, because the loop ends when start reaches the end, but "a\r\rb" gives an empty middle
// row.
void addInitialRows(ListboxObject* l) {
  if (!l || !l->model || bound(l)) return;
  const std::string_view initial{stringCView(l->initialValue), size_t(stringLength(l->initialValue))};
  size_t start = 0;
  while (start < initial.size()) {
    size_t end = initial.find('\r', start);
    if (end == std::string_view::npos) end = initial.size();
    STRING s = stringMake(initial.data() + start, int32_t(end - start));
    l->model->add(s, false);
    // Drops this function's reference once the model has the row.
    stringUnlock(s);
    start = end + 1;
  }
  layoutChanged(l);
}

// Nothing happens without a handler; the trace gets an empty argument list.
void raiseListEvent(ListboxObject* l, EventDeclaration* e) {
  Object* o = &l->control.header;
  void* h = findEventHandler(o, e);
  if (!h) return;
  if (eventTraceOn()) traceEvent(o, e, "");
  callHandler(h, o);
}

// The handler's low byte says whether it handled the key; no handler counts as not handled.
bool raiseListKeyDown(ListboxObject* l, char key) {
  Object* o = &l->control.header;
  void* h = findEventHandler(o, events::Listbox_KeyDown);
  if (!h) return false;
  STRING s = stringMake(&key, 1);
  if (eventTraceOn()) traceEvent(o, events::Listbox_KeyDown, std::string(1, key));
  // The key text is the handler's argument, borrowed for the call.
  CleanupScope scope([](void* s) { stringUnlock(static_cast<STRING>(s)); }, s);
  const bool handled = uint8_t(callImage(h, o, s)) != 0;
  stringUnlock(s);
  return handled;
}

// The low byte of the result tells whether the handler took the drag; no handler means false.
bool raiseDragRow(ListboxObject* l, Object* drag, int32_t row) {
  Object* o = &l->control.header;
  void* h = findEventHandler(o, events::Listbox_DragRow);
  if (!h) return false;
  if (eventTraceOn()) traceEvent(o, events::Listbox_DragRow, "drag, " + std::to_string(row));
  return uint8_t(callImage(h, o, drag, reinterpret_cast<void*>(intptr_t(row)))) != 0;
}

void raiseCellAction(ListboxObject* l, int32_t row, int32_t column) {
  Object* o = &l->control.header;
  void* h = findEventHandler(o, events::Listbox_CellAction);
  if (!h) return;
  if (eventTraceOn()) traceEvent(o, events::Listbox_CellAction, std::to_string(row) + ", " + std::to_string(column));
  callImage(h, o, reinterpret_cast<void*>(intptr_t(row)), reinterpret_cast<void*>(intptr_t(column)));
}

// DoubleClick is raised before the action receivers are told.
void listRowChosen(ListboxObject* l) {
  raiseListEvent(l, events::Listbox_DoubleClick);
  broadcastAction(l->actionReceivers);
}

// Releases the list locked by listGetBoundPart; the pointer is cleared first, so a second call
// releases nothing.
void destroyListActionPart(Object* o, ClassRecord*) {
  auto* p = reinterpret_cast<ListActionPart*>(o);
  ListboxObject* l = p->list;
  p->list = nullptr;
  if (l) unlockObject(&l->control.header);
}

// Only stored rows can expand or collapse. Expanding marks the row and redraws it before the
// ExpandRow handler, so rows the handler adds land under it between beginExpansion and
// endExpansion. Collapsing raises CollapseRow first and changes state only afterwards.
void listExpand(ListboxObject* l, int32_t row, bool expand) {
  ListModel* m = modelOf(l);
  if (!m || bound(l) || !m->valid(row)) return;
  finishEdit(l);
  if (expand) {
    if (m->row(row).state != kCollapsedRow) return;
    m->setState(row, kExpandedRow);
    redrawRow(l, row);
    m->beginExpansion(row);
    // The scope ends the expansion if the handler does not return normally; the explicit call
    // handles a normal return.
    CleanupScope scope(endExpansion, m);
    raiseWithRow(l, events::Listbox_ExpandRow, row);
    m->endExpansion();
    layoutChanged(l);
    return;
  }
  if (m->row(row).state != kExpandedRow) return;
  raiseWithRow(l, events::Listbox_CollapseRow, row);
  // The handler may have changed the list: the row must still be there and
  // still expanded.
  if (l->model != m || !m->valid(row) || m->row(row).state != kExpandedRow) return;
  m->setState(row, kCollapsedRow);
  // Child rows are removed only in a hierarchical list.
  if (l->hierarchical) m->removeChildren(row);
  layoutChanged(l);
}

void listSelectOnly(ListboxObject* l, int32_t row) {
  ListModel* m = modelOf(l);
  if (!m) return;
  // Previously selected rows are redrawn, except the new one, which is redrawn after it is
  // selected. A row out of range, such as -1, just clears the selection, and Change is raised
  // either way.
  changeSelection(l, [&] {
    std::vector<SelectionRange> old = m->ranges();
    m->clearSelection();
    for (const SelectionRange& s : old)
      for (int32_t r = s.first; r < s.first + s.count; ++r)
        if (r != row) redrawRow(l, r);
    if (row >= 0 && row < listRowCount(l)) {
      m->select(row, true);
      redrawRow(l, row);
      if (ListPane* p = listPaneOf(l)) p->scrollToRow(row);
    }
  });
}

void listSetRowSelected(ListboxObject* l, int32_t row, bool on) {
  ListModel* m = modelOf(l);
  // The row is not checked here; listSetSelected has checked it and skips calls that would change
  // nothing.
  changeSelection(l, [&] {
    m->select(row, on);
    redrawRow(l, row);
  });
}

// The heading index is stored even when nothing is sorted, which happens for an empty or bound
// list. A SortColumn handler that returns a nonzero low byte replaces the built-in sort, and a
// handler that swapped the model stops it.
void listSort(ListboxObject* l, int32_t column) {
  ListModel* m = modelOf(l);
  if (!m) return;
  finishEdit(l);
  l->headingIndex = column;
  if (listRowCount(l) == 0 || bound(l)) return;
  if (uint8_t(raiseWithRow(l, events::Listbox_SortColumn, column)) != 0) return;
  if (l->model != m) return;
  m->sortGroups(column);
  layoutChanged(l);
}

// Stores the edited text, then raises CellAction with the row and column; bound lists and invalid
// rows are ignored.
void listCellEdited(ListboxObject* l, int32_t row, int32_t column, STRING text) {
  ListModel* m = modelOf(l);
  if (!m || bound(l) || !m->valid(row)) return;
  m->setText(row, column, text);
  redrawRow(l, row);
  raiseCellAction(l, row, column);
}

namespace {

extern "C" {
// Binding the current source again does nothing. The old source is unregistered and unlocked, and
// the new one is locked and registered. The selection is cleared, since old row numbers say
// nothing about the new rows.
void listBindList(ListboxObject* l, Object* data) {
  if (!l || l->source == data) return;
  finishEdit(l);
  if (l->source) {
    callInterface(l->source, Interface::listDataNotifier, "removeListDataNotificationReceiver", &l->control.header);
    unlockObject(l->source);
  }
  l->source = data;
  if (data) {
    lockObject(data);
    callInterface(data, Interface::listDataNotifier, "addListDataNotificationReceiver", &l->control.header);
  }
  l->model->clearSelection();
  layoutChanged(l);
}
// Row changes in the source only need a new layout; rows are fetched again when drawn.
void listDataInsertedRow(ListboxObject* l, int32_t) { layoutChanged(l); }
void listDataRemovedRow(ListboxObject* l, int32_t) { layoutChanged(l); }
// A reload also clears the selection, as its row numbers may no longer hold.
void listDataReload(ListboxObject* l) {
  if (l && l->model) l->model->clearSelection();
  layoutChanged(l);
}
}

}  // namespace

namespace {

// The design-time values that only construction sets: stored, read back.
extern "C" {
// Each getter gives 0 for a null list; each setter stores nonzero as 1.
uint8_t listHierarchicalGetter(ListboxObject* l, int32_t) { return l ? l->hierarchical : 0; }
void listHierarchicalSetter(ListboxObject* l, int32_t, uint8_t on) {
  if (l) l->hierarchical = on != 0;
}
uint8_t listHasHeadingGetter(ListboxObject* l, int32_t) { return l ? l->hasHeading : 0; }
void listHasHeadingSetter(ListboxObject* l, int32_t, uint8_t on) {
  if (!l) return;
  // A heading row changes the pane's layout, so HasHeading lays out again.
  l->hasHeading = on != 0;
  layoutChanged(l);
}
uint8_t listUseFocusRingGetter(ListboxObject* l, int32_t) { return l ? l->useFocusRing : 0; }
void listUseFocusRingSetter(ListboxObject* l, int32_t, uint8_t on) {
  if (l) l->useFocusRing = on != 0;
}
uint8_t listEnableDragGetter(ListboxObject* l, int32_t) { return l ? l->enableDrag : 0; }
uint8_t listHScrollBarGetter(ListboxObject* l, int32_t) { return l ? l->scrollBarHorizontal : 0; }
uint8_t listVScrollBarGetter(ListboxObject* l, int32_t) { return l ? l->scrollBarVertical : 0; }
int32_t listSelectionTypeGetter(ListboxObject* l, int32_t) { return l ? l->selectionType : 0; }
void listSelectionTypeSetter(ListboxObject* l, int32_t, int32_t type) {
  if (l) l->selectionType = type;
}
STRING listInitialValueGetter(ListboxObject* l, int32_t) {
  if (!l) return nullptr;
  stringLock(l->initialValue);
  return l->initialValue;
}
void listInitialValueSetter(ListboxObject* l, int32_t, STRING text) {
  if (l) stringAssign(l->initialValue, text);
}
}

// The Listbox's properties in the language's order, for construction and
// the image to find by name.
const PropertyRow kListboxRows[] = {
    {"TextFont", PropertyType::String, propertyRoutine(listTextFontGetter), propertyRoutine(listTextFontSetter)},
    {"TextSize", PropertyType::Integer, propertyRoutine(listTextSizeGetter), propertyRoutine(listTextSizeSetter)},
    {"Bold", PropertyType::Boolean, propertyRoutine(listBoldGetter), propertyRoutine(listBoldSetter)},
    {"Italic", PropertyType::Boolean, propertyRoutine(listItalicGetter), propertyRoutine(listItalicSetter)},
    {"Underline", PropertyType::Boolean, propertyRoutine(listUnderlineGetter), propertyRoutine(listUnderlineSetter)},
    {"ListCount", PropertyType::Integer, propertyRoutine(listCountGetter), nullptr},
    {"ListIndex", PropertyType::Integer, propertyRoutine(listSelectionGetter), propertyRoutine(listSelectionSetter)},
    {"Text", PropertyType::String, propertyRoutine(listTextGetter), propertyRoutine(listTextSetter)},
    {"ColumnCount", PropertyType::Integer, propertyRoutine(listColumnCountGetter), propertyRoutine(listColumnCountSetter)},
    {"ColumnWidths", PropertyType::String, propertyRoutine(listColumnWidthsGetter), propertyRoutine(listColumnWidthsSetter)},
    {"Hierarchical", PropertyType::Boolean, propertyRoutine(listHierarchicalGetter), propertyRoutine(listHierarchicalSetter)},
    {"LastIndex", PropertyType::Integer, propertyRoutine(listLastIndexGetter), nullptr},
    {"EnableDrag", PropertyType::Boolean, propertyRoutine(listEnableDragGetter), propertyRoutine(listEnableDragSetter)},
    {"SelectionType", PropertyType::Integer, propertyRoutine(listSelectionTypeGetter), propertyRoutine(listSelectionTypeSetter)},
    {"SelCount", PropertyType::Integer, propertyRoutine(listSelCountGetter), nullptr},
    {"InitialValue", PropertyType::String, propertyRoutine(listInitialValueGetter), propertyRoutine(listInitialValueSetter)},
    {"HasHeading", PropertyType::Boolean, propertyRoutine(listHasHeadingGetter), propertyRoutine(listHasHeadingSetter)},
    {"UseFocusRing", PropertyType::Boolean, propertyRoutine(listUseFocusRingGetter), propertyRoutine(listUseFocusRingSetter)},
    {"HeadingIndex", PropertyType::Integer, propertyRoutine(listHeadingIndexGetter), propertyRoutine(listHeadingIndexSetter)},
    {"ScrollPosition", PropertyType::Integer, propertyRoutine(listScrollPositionGetter), propertyRoutine(listScrollPositionSetter)},
    {"ScrollPositionX", PropertyType::Integer, propertyRoutine(listScrollPositionXGetter), propertyRoutine(listScrollPositionXSetter)},
    {"ScrollBarHorizontal", PropertyType::Boolean, propertyRoutine(listHScrollBarGetter), propertyRoutine(listHScrollBarSetter)},
    {"ScrollBarVertical", PropertyType::Boolean, propertyRoutine(listVScrollBarGetter), propertyRoutine(listVScrollBarSetter)},
};

}  // namespace

// Nothing is installed without the Listbox class; the action part's interface is installed only
// when its class exists.
void installListboxInterfaces() {
  ClassRecord* c = builtinClass("Listbox");
  if (!c) return;
  installProperties("Listbox", kListboxRows);
  implementInterface(c, Interface::bindingPartInterface, {reinterpret_cast<void*>(&listGetBoundPart)});
  if (ClassRecord* action = builtinClass("Sys$ListboxAction"))
    implementInterface(action, Interface::actionSource,
                       {reinterpret_cast<void*>(&lbaAddActionNotificationReceiver),
                        reinterpret_cast<void*>(&lbaRemoveActionNotificationReceiver)});
  implementInterface(c, Interface::ListInterface, {reinterpret_cast<void*>(&listBindList)});
  implementInterface(c, Interface::listSelectionNotifier,
                     {reinterpret_cast<void*>(&listAddLSNR), reinterpret_cast<void*>(&listRemoveLSNR)});
  implementInterface(c, Interface::listDataNotificationReceiver,
                     {reinterpret_cast<void*>(&listDataInsertedRow), reinterpret_cast<void*>(&listDataRemovedRow),
                      reinterpret_cast<void*>(&listDataReload)});
}

}  // namespace zv

using namespace zv;

extern "C" {

// Each row-changing method refuses a bound list, finishes any cell edit and then lays out again.
void RuntimeListEmpty(ListboxObject* l) {
  if (!l || !l->model || bound(l)) return;
  finishEdit(l);
  l->model->clear();
  layoutChanged(l);
}

void RuntimeListAddRow(ListboxObject* l, STRING text) {
  if (!l || !l->model || bound(l)) return;
  finishEdit(l);
  l->model->add(text, false);
  layoutChanged(l);
}

void RuntimeListAddParent(ListboxObject* l, STRING text) {
  if (!l || !l->model || bound(l)) return;
  finishEdit(l);
  l->model->add(text, true);
  layoutChanged(l);
}

void RuntimeListInsertRow(ListboxObject* l, int32_t row, STRING text) {
  if (!l || !l->model || bound(l)) return;
  finishEdit(l);
  // The row goes to the model without a range check.
  l->model->insert(row, text);
  layoutChanged(l);
}

void RuntimeRemoveRow(ListboxObject* l, int32_t row) {
  // A bad row raises OutOfBoundsException; a bound list is refused without raising.
  if (!storedRow(l, row)) return;
  finishEdit(l);
  l->model->remove(row);
  layoutChanged(l);
}

// Works for bound lists too, reading column 0 through listCellText.
STRING RuntimeGetRow(ListboxObject* l, int32_t row) {
  if (!checkRow(l, row)) return nullptr;
  return listCellText(l, row, 0);
}

void RuntimeSetRow(ListboxObject* l, int32_t row, STRING text) {
  if (!storedRow(l, row)) return;
  finishEdit(l);
  l->model->setText(row, 0, text);
  redrawRow(l, row);
}

int32_t listCountGetter(ListboxObject* l, int32_t) {
  if (!l) return 0;
  // A list without a pane fails the assertion and counts 0 rows.
  if (!l->control.pane) {
    failedAssertion(kListWithoutPane);
    return 0;
  }
  return listRowCount(l);
}

// -1 when nothing is selected or there is no model.
int32_t listSelectionGetter(ListboxObject* l, int32_t) { return l && l->model ? l->model->listIndex() : -1; }

void listSelectionSetter(ListboxObject* l, int32_t, int32_t row) { listSelectOnly(l, row); }

// The text of column 0 of the selected row, or null without a selection.
STRING listTextGetter(ListboxObject* l, int32_t) {
  const int32_t row = listSelectionGetter(l, 0);
  return row >= 0 ? listCellText(l, row, 0) : nullptr;
}

void listTextSetter(ListboxObject* l, int32_t, STRING text) {
  const int32_t row = listSelectionGetter(l, 0);
  // row >= 0 only comes from a list with a model, so l and its model are known here.
  if (row >= 0 && !bound(l) && l->model->valid(row)) {
    finishEdit(l);
    l->model->setText(row, 0, text);
    redrawRow(l, row);
  }
}

// A null list reports 1 column.
int32_t listColumnCountGetter(ListboxObject* l, int32_t) { return l && l->model ? l->model->columnCount() : 1; }

void listColumnCountSetter(ListboxObject* l, int32_t, int32_t n) {
  if (!l || !l->model) return;
  finishEdit(l);
  l->model->setColumnCount(n);
  layoutChanged(l);
}

STRING listColumnWidthsGetter(ListboxObject* l, int32_t) {
  if (!l) return nullptr;
  // Locked for the caller, like the other string getters.
  stringLock(l->columnWidths);
  return l->columnWidths;
}

void listColumnWidthsSetter(ListboxObject* l, int32_t, STRING text) {
  if (!l) return;
  finishEdit(l);
  stringAssign(l->columnWidths, text);
  layoutChanged(l);
}

// Unlike the cell style getters, this reads bound lists through the source.
STRING listGetCell(ListboxObject* l, int32_t row, int32_t column) {
  if (!checkRow(l, row) || !checkColumn(column)) return nullptr;
  return listCellText(l, row, column);
}

void listSetCell(ListboxObject* l, int32_t row, int32_t column, STRING text) {
  if (ListCell* c = writableCell(l, row, column)) {
    finishEdit(l);
    stringAssign(c->text, text);
    redrawRow(l, row);
  }
}

// Each style getter reads one bit of the cell's style; cells never stored read as 0.
uint8_t listGetCellBold(ListboxObject* l, int32_t row, int32_t column) {
  return cellValue<uint8_t>(l, row, column, [](const ListCell& c) { return uint8_t((c.style & kCellBold) != 0); });
}
void listSetCellBold(ListboxObject* l, int32_t row, int32_t column, uint8_t on) {
  setStyle(l, row, column, kCellBold, on);
}
uint8_t listGetCellItalic(ListboxObject* l, int32_t row, int32_t column) {
  return cellValue<uint8_t>(l, row, column, [](const ListCell& c) { return uint8_t((c.style & kCellItalic) != 0); });
}
void listSetCellItalic(ListboxObject* l, int32_t row, int32_t column, uint8_t on) {
  setStyle(l, row, column, kCellItalic, on);
}
uint8_t listGetCellUnderline(ListboxObject* l, int32_t row, int32_t column) {
  return cellValue<uint8_t>(l, row, column,
                            [](const ListCell& c) { return uint8_t((c.style & kCellUnderline) != 0); });
}
void listSetCellUnderline(ListboxObject* l, int32_t row, int32_t column, uint8_t on) {
  setStyle(l, row, column, kCellUnderline, on);
}

// Only column 0 holds the row picture; the result is locked for the caller.
Object* listGetRowPicture(ListboxObject* l, int32_t row) {
  Object* p = cellValue<Object*>(l, row, 0, [](const ListCell& c) { return c.picture; });
  lockObject(p);
  return p;
}

void listSetRowPicture(ListboxObject* l, int32_t row, Object* picture) {
  // Stored rows only; a bad row raises.
  if (!storedRow(l, row)) return;
  l->model->setPicture(row, picture);
  redrawRow(l, row);
}

int32_t listLastIndexGetter(ListboxObject* l, int32_t) { return l && l->model ? l->model->lastIndex() : -1; }

void listEnableDragSetter(ListboxObject* l, int32_t, uint8_t on) {
  if (l) l->enableDrag = on != 0;
}

int32_t listSelCountGetter(ListboxObject* l, int32_t) { return l && l->model ? l->model->selCount() : 0; }

uint8_t listGetSelected(ListboxObject* l, int32_t row) {
  if (!checkRow(l, row)) return 0;
  return l->model->selected(row);
}

// Asking for the state a row already has raises no Change and tells no receivers.
void listSetSelected(ListboxObject* l, int32_t row, uint8_t on) {
  if (!checkRow(l, row) || l->model->selected(row) == (on != 0)) return;
  listSetRowSelected(l, row, on != 0);
}

// A bound list has no expansion state and reads 0.
uint8_t listGetExpanded(ListboxObject* l, int32_t row) {
  if (!checkRow(l, row) || bound(l)) return 0;
  return l->model->row(row).state == kExpandedRow;
}

void listSetExpanded(ListboxObject* l, int32_t row, uint8_t on) {
  if (!storedRow(l, row)) return;
  listExpand(l, row, on != 0);
}

STRING listGetHeading(ListboxObject* l, int32_t column) {
  if (!l || !l->model) return nullptr;
  STRING s = l->model->heading(column);
  stringLock(s);
  return s;
}

void listSetHeading(ListboxObject* l, int32_t column, STRING text) {
  if (!l || !l->model) return;
  l->model->setHeading(column, text);
  if (ListPane* p = listPaneOf(l)) p->redrawAll();
}

// Selection receivers are told around each selection change.
void listAddLSNR(ListboxObject* l, Object* receiver) {
  if (l) addReceiver(l->selectionReceivers, receiver);
}

void listRemoveLSNR(ListboxObject* l, Object* receiver) {
  if (l) removeReceiver(l->selectionReceivers, receiver);
}

int32_t listCellCheckGetter(ListboxObject* l, int32_t row, int32_t column) {
  return cellValue<int32_t>(l, row, column, [](const ListCell& c) { return int32_t(c.check); });
}
// The setters take the value first and the list after, unlike the getters; the value is cut to one
// byte before it is stored.
void listCellCheckSetter(int32_t check, ListboxObject* l, int32_t row, int32_t column) {
  setCellField(l, row, column, &ListCell::check, uint8_t(check));
}

int32_t listCellTypeGetter(ListboxObject* l, int32_t row, int32_t column) {
  return cellValue<int32_t>(l, row, column, [](const ListCell& c) { return int32_t(c.type); });
}
void listCellTypeSetter(int32_t type, ListboxObject* l, int32_t row, int32_t column) {
  setCellField(l, row, column, &ListCell::type, uint8_t(type));
}

int32_t listColumnTypeGetter(ListboxObject* l, int32_t column) {
  return l && l->model ? l->model->columnType(column) : 0;
}
void listColumnTypeSetter(int32_t type, ListboxObject* l, int32_t column) {
  setColumnValue(l, &ListModel::setColumnType, column, type);
}

int32_t listHeadingIndexGetter(ListboxObject* l, int32_t) { return l ? l->headingIndex : -1; }

// A column outside the list's columns, such as -1, clears the heading without sorting; a column
// inside it sorts through listSort, which can raise SortColumn.
void listHeadingIndexSetter(ListboxObject* l, int32_t, int32_t column) {
  if (!l || !l->model) return;
  if (column < 0 || column >= l->model->columnCount()) {
    l->headingIndex = -1;
    if (ListPane* p = listPaneOf(l)) p->redrawAll();
    return;
  }
  listSort(l, column);
}

int32_t listCellAlignmentGetter(ListboxObject* l, int32_t row, int32_t column) {
  return cellValue<int32_t>(l, row, column, [](const ListCell& c) { return c.alignment; });
}
// Alignment and its offset are stored per cell or per column; cells read 0 until one is set.
void listCellAlignmentSetter(int32_t a, ListboxObject* l, int32_t row, int32_t column) {
  setCellField(l, row, column, &ListCell::alignment, a);
}
int32_t listColumnAlignmentGetter(ListboxObject* l, int32_t column) {
  return l && l->model ? l->model->columnAlignment(column) : 0;
}
void listColumnAlignmentSetter(int32_t a, ListboxObject* l, int32_t column) {
  setColumnValue(l, &ListModel::setColumnAlignment, column, a);
}
int32_t listCellAlignmentOffsetGetter(ListboxObject* l, int32_t row, int32_t column) {
  return cellValue<int32_t>(l, row, column, [](const ListCell& c) { return c.alignmentOffset; });
}
void listCellAlignmentOffsetSetter(int32_t a, ListboxObject* l, int32_t row, int32_t column) {
  setCellField(l, row, column, &ListCell::alignmentOffset, a);
}
int32_t listColumnAlignmentOffsetGetter(ListboxObject* l, int32_t column) {
  return l && l->model ? l->model->columnAlignmentOffset(column) : 0;
}
void listColumnAlignmentOffsetSetter(int32_t a, ListboxObject* l, int32_t column) {
  setColumnValue(l, &ListModel::setColumnAlignmentOffset, column, a);
}

int32_t listScrollPositionGetter(ListboxObject* l, int32_t) { return l ? l->scrollPosition : 0; }

void listScrollPositionSetter(ListboxObject* l, int32_t, int32_t row) {
  if (!l) return;
  finishEdit(l);
  // Clamped to the rows: with 10 rows, 25 becomes 9 and -3 becomes 0. An empty list gives min(row,
  // -1), which the max lifts to 0.
  l->scrollPosition = std::max(0, std::min(row, listRowCount(l) - 1));
  layoutChanged(l);
}

int32_t listScrollPositionXGetter(ListboxObject* l, int32_t) { return l ? l->scrollPositionX : 0; }

void listScrollPositionXSetter(ListboxObject* l, int32_t, int32_t x) {
  if (!l) return;
  finishEdit(l);
  // Negative horizontal positions become 0; there is no upper bound.
  l->scrollPositionX = std::max(0, x);
  layoutChanged(l);
}

// Either scroll bar changes the space left for rows and columns, so both setters lay out again.
void listHScrollBarSetter(ListboxObject* l, int32_t, uint8_t on) {
  if (!l) return;
  l->scrollBarHorizontal = on != 0;
  layoutChanged(l);
}

void listVScrollBarSetter(ListboxObject* l, int32_t, uint8_t on) {
  if (!l) return;
  l->scrollBarVertical = on != 0;
  layoutChanged(l);
}

Object* listGetBoundPart(ListboxObject* l, STRING part) {
  // Only the part named kListActionPart is served. The new part locks the list, so the list
  // outlives the part until destroyListActionPart releases it.
  if (!l || !sameName(part, kListActionPart)) return nullptr;
  auto* p = reinterpret_cast<ListActionPart*>(createObject(builtinClass("Sys$ListboxAction")));
  if (!p) return nullptr;
  lockObject(&l->control.header);
  p->list = l;
  return &p->header;
}

void lbaAddActionNotificationReceiver(ListActionPart* p, Object* receiver) {
  // Action receivers are stored on the list and told by listRowChosen; a part whose list was
  // cleared ignores the calls.
  if (p && p->list) addReceiver(p->list->actionReceivers, receiver);
}

void lbaRemoveActionNotificationReceiver(ListActionPart* p, Object* receiver) {
  if (p && p->list) removeReceiver(p->list->actionReceivers, receiver);
}

// The font properties go through the list's font fields, and each setter lays the pane out again,
// since text size changes the row heights.
STRING listTextFontGetter(ListboxObject* l, int32_t) { return textFontOf(fontFields(l)); }
void listTextFontSetter(ListboxObject* l, int32_t, STRING face) {
  setTextFont(fontFields(l), face);
  layoutChanged(l);
}
int32_t listTextSizeGetter(ListboxObject* l, int32_t) { return textSizeOf(fontFields(l)); }
void listTextSizeSetter(ListboxObject* l, int32_t, int32_t size) {
  setTextSize(fontFields(l), size);
  layoutChanged(l);
}
uint8_t listBoldGetter(ListboxObject* l, int32_t) { return fontStyleOf(fontFields(l), FontStyle::kBold); }
void listBoldSetter(ListboxObject* l, int32_t, uint8_t on) {
  setFontStyle(fontFields(l), FontStyle::kBold, on);
  layoutChanged(l);
}
uint8_t listItalicGetter(ListboxObject* l, int32_t) { return fontStyleOf(fontFields(l), FontStyle::kItalic); }
void listItalicSetter(ListboxObject* l, int32_t, uint8_t on) {
  setFontStyle(fontFields(l), FontStyle::kItalic, on);
  layoutChanged(l);
}
uint8_t listUnderlineGetter(ListboxObject* l, int32_t) { return fontStyleOf(fontFields(l), FontStyle::kUnderline); }
void listUnderlineSetter(ListboxObject* l, int32_t, uint8_t on) {
  setFontStyle(fontFields(l), FontStyle::kUnderline, on);
  layoutChanged(l);
}

}  // extern "C"
