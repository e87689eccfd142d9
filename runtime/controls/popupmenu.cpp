/*
 * Implements the PopupMenu control's rows, selection, Change event, font properties and data
 * binding. Until a PopupRows list is attached, the object keeps only InitialValue text and a
 * pending selection; attachPopupRows turns these into rows, and detachPopupRows empties the list
 * again. Each row may hold a tag object, which the list keeps locked while the tag is in place and
 * which is unlocked when the row is removed or the list is emptied. Binding runs in two
 * directions: a bound list provider fills the rows, and selection changes are broadcast to
 * receivers. Those receivers include the sys$popupRowTag parts handed out by popupGetBoundPart,
 * which pass the change on to their own receivers. installPopupMenu must run first, to give the
 * classes their properties and interface routines.
 */
#include "controls/popupmenu.h"

#include "base/callimage.h"
#include "binding/interfaces.h"
#include "controls/controlclasses.h"
#include "controls/controlfont.h"
#include "objects/builtins.h"
#include "objects/cleanup.h"
#include "objects/eventtrace.h"
#include "objects/hooks.h"
#include "plugins/declaration.h"
#include "text/namefold.h"
#include "ui/pane.h"
#include "values/variant.h"

namespace zv {

namespace {

// AddSeparator inserts a row with this text.
constexpr char kSeparatorText[] = "-";
// The one part name popupGetBoundPart answers, compared with sameName.
constexpr char kRowTagPart[] = "RowTagProvider";

std::string_view bytes(STRING s) { return {stringCView(s), size_t(stringLength(s))}; }

// An empty row text comes back as a null STRING, not an empty one.
STRING toString(const std::string& s) { return s.empty() ? nullptr : stringMake(s.data(), int32_t(s.size())); }

bool rowExists(PopupMenuObject* p, int32_t row) { return row >= 0 && row < p->list->count(); }

// The row services' check: out of range raises and changes nothing.
bool rowAllowed(PopupMenuObject* p, int32_t row) {
  if (rowExists(p, row)) return true;
  raiseNew("OutOfBoundsException");
  return false;
}

// Reads -1 whenever no list is attached, even if a pending selection is stored.
int32_t selected(PopupMenuObject* p) { return p && p->list ? p->list->selection() : -1; }

// The tags are gathered first and unlocked only after the list is cleared, so no row still holds a
// tag whose reference has been dropped.
void deleteAllRows(PopupMenuObject* p) {
  std::vector<Object*> tags;
  for (int32_t i = 0, n = p->list->count(); i < n; ++i)
    if (Object* t = p->list->tag(i)) tags.push_back(t);
  p->list->clear();
  for (Object* t : tags) unlockObject(t);
}

// The new tag is locked before the old one is unlocked, so storing a row's own tag again does not
// drop its last reference.
void storeTag(PopupMenuObject* p, int32_t row, Object* tag) {
  lockObject(tag);
  Object* old = p->list->tag(row);
  p->list->setTag(row, tag);
  unlockObject(old);
}

// Undoes what popupSelectionChanged set up: clears the reentry flag and drops the lock on the
// control.
void endChange(void* argument) {
  auto* p = static_cast<PopupMenuObject*>(argument);
  p->inChange = 0;
  unlockObject(&p->control.header);
}

// Objects held across calls into image code, given back however the calls
// end.
struct Held {
  // Unused slots stay null.
  Object* objects[2];
};

// Each slot is nulled before its object is unlocked, so a second run finds nothing to release.
void releaseHeld(void* argument) {
  auto* h = static_cast<Held*>(argument);
  for (Object*& o : h->objects) {
    Object* held = o;
    o = nullptr;
    unlockObject(held);
  }
}

// A Variant's text; nothing for any other tag, and for a Variant that holds
// an object or nil.
STRING tagText(Object* tag) {
  // Looked up once, on the first call.
  static ClassRecord* variant = builtinClass("Variant");
  if (!tag || !variant || !objectIsa(tag, variant)) return nullptr;
  auto* v = reinterpret_cast<VariantObject*>(tag);
  // Only scalar kinds become text; a Variant that holds an object or nil gives null.
  switch (v->kind) {
    case kVariantInteger:
    case kVariantDouble:
    case kVariantString:
    case kVariantBoolean: return variantToString(v);
    default: return nullptr;
  }
}

// The rows of a list provider, field 1 the text and field 2 (when there is
// one) a Variant tag.  The provider's code may close the window meanwhile.
void fillFromProvider(PopupMenuObject* p, Object* provider) {
  // Without GetCount the count is 0 and no row is added.
  void* getCount = lookUpInterfaceMethod(provider, Interface::listDataProvider, "GetCount");
  void* getRow = lookUpInterfaceMethod(provider, Interface::listDataProvider, "GetRow");
  const int32_t count = getCount ? int32_t(callImage(getCount, provider)) : 0;
  // Rows are numbered from 1. The list is checked on every pass, because the provider's code can
  // detach it mid-fill.
  for (int32_t i = 1; i <= count && getRow && p->list; ++i) {
    auto* row = reinterpret_cast<Object*>(uintptr_t(callImage(getRow, provider, reinterpret_cast<void*>(intptr_t(i)))));
    if (!row) continue;
    Held held{{row, nullptr}};
    CleanupScope scope(releaseHeld, &held);
    void* fieldCount = lookUpInterfaceMethod(row, Interface::tupleInterface, "FieldCount");
    void* getIndString = lookUpInterfaceMethod(row, Interface::tupleInterface, "getIndString");
    // A row without FieldCount counts as one field, its text.
    const int32_t fields = fieldCount ? int32_t(callImage(fieldCount, row)) : 1;
    if (getIndString && fields >= 1) {
      // The text is copied out before its reference is dropped.
      STRING text = reinterpret_cast<STRING>(uintptr_t(callImage(getIndString, row, reinterpret_cast<void*>(1))));
      const std::string first(bytes(text));
      stringUnlock(text);
      Object* tag = nullptr;
      if (fields > 1) {
        STRING second = reinterpret_cast<STRING>(uintptr_t(callImage(getIndString, row, reinterpret_cast<void*>(2))));
        // The second field becomes a new Variant. Its reference passes to the list if the insert
        // succeeds, and is dropped otherwise. With one field the tag is null.
        tag = &stringToVariant(second)->header;
        stringUnlock(second);
      }
      if (!p->list || p->list->insert(-1, first, tag) < 0) unlockObject(tag);
    }
    // Releases the row at the end of each pass.
    releaseHeld(&held);
  }
}

// The routines of the binding interfaces.

void popupBindList(PopupMenuObject* p, Object* provider) {
  // The new provider is locked before the old one is unlocked, so binding the same provider again
  // keeps it alive.
  if (!p) return;
  lockObject(provider);
  Object* old = p->boundProvider;
  p->boundProvider = provider;
  unlockObject(old);
  // Without a list, the provider is only remembered.
  if (!p->list) return;
  deleteAllRows(p);
  if (!provider) return;
  // The control and the provider stay locked while the provider's code runs, because that code can
  // drop either one.
  Held held{{&p->control.header, provider}};
  lockObject(held.objects[0]);
  lockObject(held.objects[1]);
  CleanupScope scope(releaseHeld, &held);
  fillFromProvider(p, provider);
  releaseHeld(&held);
}

void popupAddReceiver(PopupMenuObject* p, Object* receiver) {
  if (p) addReceiver(p->receivers, receiver);
}
void popupRemoveReceiver(PopupMenuObject* p, Object* receiver) {
  if (p) removeReceiver(p->receivers, receiver);
}
// Data is available only while a row is selected.
uint8_t popupDataAvailable(PopupMenuObject* p) { return selected(p) >= 0; }

// The text of the selected row's tag, or null when no row is selected or the tag is no scalar
// Variant.
STRING rowTagGetString(PopupRowTagObject* t) {
  PopupMenuObject* p = t ? t->popup : nullptr;
  const int32_t row = selected(p);
  return row >= 0 ? tagText(p->list->tag(row)) : nullptr;
}
uint8_t rowTagDataAvailable(PopupRowTagObject* t) { return t && selected(t->popup) >= 0; }
void rowTagAddReceiver(PopupRowTagObject* t, Object* receiver) {
  if (t) addReceiver(t->receivers, receiver);
}
void rowTagRemoveReceiver(PopupRowTagObject* t, Object* receiver) {
  if (t) removeReceiver(t->receivers, receiver);
}
void rowTagDataChanged(PopupRowTagObject* t) {
  if (t) broadcastDataChanged(t->receivers);
}

bool isRowTagOf(Object* o, PopupMenuObject* p) {
  // The class must match exactly, and the part must point back at this popup.
  static ClassRecord* part = builtinClass("sys$popupRowTag");
  return o && part && o->cls == part && reinterpret_cast<PopupRowTagObject*>(o)->popup == p;
}

// The parts that p handed out listen to p and are bound to binders that
// listen to them: emptying their lists too lets the binders and parts go.
void clearAllReceivers(PopupMenuObject* p) {
  // The parts are locked first, so emptying receiver lists cannot free one of them while this loop
  // still uses it.
  std::vector<Object*> parts;
  for (ReceiverNode* n = p->receivers; n; n = n->next)
    if (isRowTagOf(n->receiver, p)) {
      lockObject(n->receiver);
      parts.push_back(n->receiver);
    }
  // Each part's own receivers are cleared before the popup's list, which holds the parts.
  for (Object* part : parts) clearReceivers(reinterpret_cast<PopupRowTagObject*>(part)->receivers);
  clearReceivers(p->receivers);
  for (Object* part : parts) unlockObject(part);
}

// Returns a new reference to the caller. Once a list is attached the text has become rows and been
// cleared, so this reads null.
STRING initialValueGetter(PopupMenuObject* p, int32_t) {
  if (!p) return nullptr;
  stringLock(p->initialValue);
  return p->initialValue;
}
void initialValueSetter(PopupMenuObject* p, int32_t, STRING text) {
  if (p) stringAssign(p->initialValue, text);
}

template <class F>
void* routine(F f) {
  return reinterpret_cast<void*>(f);
}

struct PropertyRow {
  const char* name;
  const char* type;
  void* getter;
  void* setter;
};

// Runs once per class: a class that already has properties is left as it is. Rows are appended in
// the order given, through the tail pointer.
void installProperties(ClassRecord* c, std::initializer_list<PropertyRow> rows) {
  if (!c || c->properties) return;
  PropertyRecord** tail = &c->properties;
  for (const PropertyRow& row : rows) {
    auto* p = new PropertyRecord{nullptr, stringFromText(row.name),
                                 const_cast<TypeDescriptor*>(primitiveType(row.type)), row.getter, row.setter, 0};
    *tail = p;
    tail = &p->next;
  }
}

}  // namespace

// Gathers the font fields for the shared control-font routines. A null popup gives empty fields.
ControlFontFields popupFontFields(PopupMenuObject* p) {
  if (!p) return {};
  return {&p->control, &p->textFont, &p->textSize, &p->bold, &p->italic, &p->underline};
}

// -1 marks that no selection is pending.
void constructPopupMenu(Object* o, ClassRecord*) { reinterpret_cast<PopupMenuObject*>(o)->pendingSelection = -1; }

// The pane is retained around close and unlink, so it stays alive until it is out of the tree.
void destroyPopupMenu(Object* o, ClassRecord*) {
  auto* p = reinterpret_cast<PopupMenuObject*>(o);
  // A popup let go while its window is open takes its control with it.
  if (SubPane* pane = p->control.pane) {
    pane->retain();
    pane->close();
    pane->unlink();
    pane->release();
  }
  // Detaching unlocks the row tags and clears the parts' receivers.
  if (p->list) detachPopupRows(p);
  clearReceivers(p->receivers);
  stringAssign(p->initialValue, nullptr);
  stringAssign(p->textFont, nullptr);
  // The field is cleared before the provider is unlocked.
  Object* provider = p->boundProvider;
  p->boundProvider = nullptr;
  unlockObject(provider);
}

// Releases the lock on the popup that popupGetBoundPart took.
void destroyPopupRowTag(Object* o, ClassRecord*) {
  auto* t = reinterpret_cast<PopupRowTagObject*>(o);
  clearReceivers(t->receivers);
  PopupMenuObject* p = t->popup;
  t->popup = nullptr;
  if (p) unlockObject(&p->control.header);
}

// Splits at each carriage return. "A\r\rB" gives "A", "", "B"; "A\r" gives only "A", because a
// trailing CR adds no empty row; empty text gives no rows.
std::vector<std::string> initialRows(std::string_view text) {
  std::vector<std::string> rows;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\r') {
      rows.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  if (start < text.size()) rows.emplace_back(text.substr(start));
  return rows;
}

// InitialValue is used up on attach, and a selection set before attach is applied here.
void attachPopupRows(PopupMenuObject* p, PopupRows* rows) {
  p->list = rows;
  if (p->initialValue) {
    for (const std::string& row : initialRows(bytes(p->initialValue))) rows->insert(-1, row, nullptr);
    stringAssign(p->initialValue, nullptr);
  }
  if (p->pendingSelection != -1) rows->select(p->pendingSelection);
}

// The rows and their tags go first, then the list pointer, then the receivers with the parts they
// hold.
void detachPopupRows(PopupMenuObject* p) {
  if (!p->list) return;
  deleteAllRows(p);
  p->list = nullptr;
  clearAllReceivers(p);
}

// The inChange flag stops reentry: a selection made from the Change handler does not raise Change
// again.
void popupSelectionChanged(PopupMenuObject* p) {
  if (!p || p->inChange) return;
  Object* o = &p->control.header;
  // The handler may let go of the popup or close its window; and if an
  // exception leaves it, Change must still work the next time.
  lockObject(o);
  p->inChange = 1;
  {
    CleanupScope scope(endChange, p);
    if (void* h = findEventHandler(o, events::PopupMenu_Change)) {
      traceEvent(o, events::PopupMenu_Change, "");
      callHandler(h, o);
    }
    broadcastDataChanged(p->receivers);
  }
  // Clears the flag and drops the lock taken above.
  endChange(p);
}

void installPopupMenu() {
  using enum Interface;
  ClassRecord* c = builtinClass("PopupMenu");
  if (!c) return;
  // ListCount and Text have no setter, so they are read-only.
  installProperties(c, {
                           {"TextFont", "String", routine(popupTextFontGetter), routine(popupTextFontSetter)},
                           {"TextSize", "Integer", routine(popupTextSizeGetter), routine(popupTextSizeSetter)},
                           {"Bold", "Boolean", routine(popupBoldGetter), routine(popupBoldSetter)},
                           {"Italic", "Boolean", routine(popupItalicGetter), routine(popupItalicSetter)},
                           {"Underline", "Boolean", routine(popupUnderlineGetter), routine(popupUnderlineSetter)},
                           {"ListCount", "Integer", routine(RuntimePopupCountGetter), nullptr},
                           {"ListIndex", "Integer", routine(RuntimePopupSelectionGetter),
                            routine(RuntimePopupSelectionSetter)},
                           {"Text", "String", routine(popupTextGetter), nullptr},
                           {"InitialValue", "String", routine(initialValueGetter), routine(initialValueSetter)},
                       });
  // The popup provides its selected text, tells its receivers of changes, reports whether a row is
  // selected, takes a list provider and hands out the row-tag part.
  implementInterface(c, StringProvider, {routine(popupTextGetter)});
  implementInterface(c, dataNotifier, {routine(popupAddReceiver), routine(popupRemoveReceiver)});
  implementInterface(c, DataAvailableProvider, {routine(popupDataAvailable)});
  implementInterface(c, ListInterface, {routine(popupBindList)});
  implementInterface(c, bindingPartInterface, {routine(popupGetBoundPart)});
  ClassRecord* part = builtinClass("sys$popupRowTag");
  implementInterface(part, StringProvider, {routine(rowTagGetString)});
  implementInterface(part, dataNotifier, {routine(rowTagAddReceiver), routine(rowTagRemoveReceiver)});
  implementInterface(part, DataAvailableProvider, {routine(rowTagDataAvailable)});
  // The part also receives the popup's broadcasts, and rowTagDataChanged passes each one on to the
  // part's own receivers.
  implementInterface(part, dataNotificationReceiver, {routine(rowTagDataChanged)});
}

}  // namespace zv

using namespace zv;

extern "C" {

void RuntimePopupEmpty(PopupMenuObject* p) {
  if (p && p->list) deleteAllRows(p);
}

// -1 appends at the end.
void RuntimePopupAddRow(PopupMenuObject* p, STRING text) {
  if (p && p->list) p->list->insert(-1, bytes(text), nullptr);
}

void RuntimePopupAddSeparator(PopupMenuObject* p) {
  if (p && p->list) p->list->insert(-1, kSeparatorText, nullptr);
}

// No range check is made here: the row goes to insert as given, and the selection index from
// before is selected again afterwards.
void RuntimePopupInsertRow(PopupMenuObject* p, int32_t row, STRING text) {
  if (!p || !p->list) return;
  const int32_t before = p->list->selection();
  p->list->insert(row, bytes(text), nullptr);
  if (before != -1) p->list->select(before);
}

// With row 3 selected, removing row 1 selects 2, so the same row stays selected. Removing the
// selected row itself selects whatever now sits at its index. The removed tag is unlocked only
// after the row is gone.
void RuntimePopupRemoveRow(PopupMenuObject* p, int32_t row) {
  if (!p || !p->list || !rowAllowed(p, row)) return;
  const int32_t before = p->list->selection();
  Object* tag = p->list->tag(row);
  p->list->remove(row);
  // The row that takes the removed one's place is selected in its stead.
  if (before == row) p->list->select(row);
  else if (before > row) p->list->select(before - 1);
  unlockObject(tag);
}

STRING RuntimePopupGetRow(PopupMenuObject* p, int32_t row) {
  if (!p || !p->list || !rowAllowed(p, row)) return nullptr;
  return toString(p->list->text(row));
}

// The tag's reference moves to the new row without relocking. A selection on this row is cleared;
// any other selection index is kept.
void RuntimePopupSetRow(STRING text, PopupMenuObject* p, int32_t row) {
  if (!p || !p->list || !rowAllowed(p, row)) return;
  const int32_t before = p->list->selection();
  Object* tag = p->list->tag(row);
  p->list->remove(row);
  p->list->insert(row, bytes(text), tag);
  p->list->select(before == row ? -1 : before);
}

// Returns the tag without adding a reference; getPopupRowTag adds one.
Object* RuntimePopupGetRowTag(PopupMenuObject* p, int32_t row) {
  if (!p || !p->list || !rowAllowed(p, row)) return nullptr;
  return p->list->tag(row);
}

void RuntimePopupSetRowTag(Object* tag, PopupMenuObject* p, int32_t row) {
  if (p && p->list && rowAllowed(p, row)) storeTag(p, row, tag);
}

Object* getPopupRowTag(PopupMenuObject* p, int32_t row) {
  Object* tag = RuntimePopupGetRowTag(p, row);
  lockObject(tag);
  return tag;
}

void setPopupRowTag(PopupMenuObject* p, int32_t row, Object* tag) { RuntimePopupSetRowTag(tag, p, row); }

int32_t RuntimePopupCountGetter(PopupMenuObject* p) {
  if (!p) return 0;
  if (!p->list) {
    failedAssertion(kPopupCountWithoutList);
    return 0;
  }
  return p->list->count();
}

int32_t RuntimePopupSelectionGetter(PopupMenuObject* p) { return selected(p); }

// Without a list, the row is kept until attach. An out-of-range row clears the selection, and
// Change runs on every set with a list, even when the index does not change.
void RuntimePopupSelectionSetter(PopupMenuObject* p, int32_t, int32_t row) {
  if (!p) return;
  if (!p->list) {
    p->pendingSelection = row;
    return;
  }
  p->list->select(rowExists(p, row) ? row : -1);
  popupSelectionChanged(p);
}

STRING popupTextGetter(PopupMenuObject* p) {
  const int32_t row = selected(p);
  return row >= 0 ? toString(p->list->text(row)) : nullptr;
}

STRING RuntimePopupGetString(PopupMenuObject* p) { return popupTextGetter(p); }

// Each call makes a new part that holds a lock on the popup. It joins the popup's receivers only
// while a list is attached.
Object* popupGetBoundPart(PopupMenuObject* p, STRING part) {
  ClassRecord* c = builtinClass("sys$popupRowTag");
  if (!p || !c || !sameName(bytes(part), kRowTagPart)) return nullptr;
  auto* t = reinterpret_cast<PopupRowTagObject*>(createObject(c));
  lockObject(&p->control.header);
  t->popup = p;
  // It hears of the popup's changes while the control exists; the control's
  // end breaks the pair up again.
  if (p->list) addReceiver(p->receivers, &t->header);
  return &t->header;
}

// Every font accessor goes through popupFontFields to the shared control-font routines.
STRING popupTextFontGetter(PopupMenuObject* p, int32_t) { return textFontOf(popupFontFields(p)); }
void popupTextFontSetter(PopupMenuObject* p, int32_t, STRING face) { setTextFont(popupFontFields(p), face); }
int32_t popupTextSizeGetter(PopupMenuObject* p, int32_t) { return textSizeOf(popupFontFields(p)); }
void popupTextSizeSetter(PopupMenuObject* p, int32_t, int32_t size) { setTextSize(popupFontFields(p), size); }
uint8_t popupBoldGetter(PopupMenuObject* p, int32_t) { return fontStyleOf(popupFontFields(p), FontStyle::kBold); }
void popupBoldSetter(PopupMenuObject* p, int32_t, uint8_t on) { setFontStyle(popupFontFields(p), FontStyle::kBold, on); }
uint8_t popupItalicGetter(PopupMenuObject* p, int32_t) { return fontStyleOf(popupFontFields(p), FontStyle::kItalic); }
void popupItalicSetter(PopupMenuObject* p, int32_t, uint8_t on) {
  setFontStyle(popupFontFields(p), FontStyle::kItalic, on);
}
uint8_t popupUnderlineGetter(PopupMenuObject* p, int32_t) {
  return fontStyleOf(popupFontFields(p), FontStyle::kUnderline);
}
void popupUnderlineSetter(PopupMenuObject* p, int32_t, uint8_t on) {
  setFontStyle(popupFontFields(p), FontStyle::kUnderline, on);
}

}  // extern "C"
