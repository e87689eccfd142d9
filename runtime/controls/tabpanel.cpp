/*
 * Keeps a TabPanel control, its native tabs and the window's other controls in step. TabDefinition
 * is split into tab labels, and each label with a mnemonic is registered as a shortcut keyed by
 * the native handle and the tab index. A selection change made by a click, a shortcut or the Value
 * setter goes through TabPane::changed, which stores the zero-based Value, shows only the controls
 * inside the panel whose TabPanelIndex equals the 1-based page, and then raises Change.
 * openTabPanes builds an outer pane with a TabPane inside it and brings the native selection in
 * line with Value.
 */
#include "controls/tabpanel.h"

#include <iterator>

#include "controls/controlclasses.h"
#include "controls/mnemonic.h"
#include "controls/windowproperties.h"
#include "objects/builtins.h"
#include "ui/shortcuts.h"
#include "ui/windowpane.h"
#include "values/collection.h"

namespace zv {

// Splits on ';', CR or LF, with CR LF counted as one break; empty labels are kept. Traced:
// "One;;Two\r\n" gives "One", "", "Two", "". An empty string gives no labels.
std::vector<std::string> tabLabels(std::string_view d) {
  std::vector<std::string> labels;
  if (d.empty()) return labels;
  std::string current;
  for (size_t i = 0; i < d.size(); ++i) {
    const char ch = d[i];
    if (ch == '\r' || ch == '\n' || ch == ';') {
      labels.push_back(current);
      current.clear();
      if (ch == '\r' && i + 1 < d.size() && d[i + 1] == '\n') ++i;
    } else {
      current += ch;
    }
  }
  labels.push_back(current);
  return labels;
}

namespace {

// Inclusive on every edge, so a control touching the panel's border still counts as on a page.
bool inside(const Rect16& inner, const Rect16& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// False for null, and also when no TabPanel class is registered.
bool isTabPanel(const Object* o) {
  ClassRecord* c = builtinClass("TabPanel");
  return o && c && objectIsa(o, c);
}

}  // namespace

// Walks the 1-based collection, unlocking each item it fetches. It skips the panel itself,
// non-controls, controls without a pane and controls not inside the panel. Page 0, reported when
// there is no native tab, shows only index-0 controls.
void showTabPage(TabPanelObject* tabs, int32_t page) {
  WindowObject* w = tabs ? tabs->control.window : nullptr;
  if (!w || !w->controls) return;
  for (int32_t i = 1; i <= collectionCount(w->controls); ++i) {
    auto* c = reinterpret_cast<ControlObject*>(collectionIdxItem(w->controls, i));
    if (!c) continue;
    if (&c->header != &tabs->control.header && objectIsa(&c->header, builtinClass("Control")) && c->pane &&
        inside(c->bounds, tabs->control.bounds))
      c->pane->setShown(c->tabPanelIndex == page);
    unlockObject(&c->header);
  }
}

// For each TabPanel in the window, its tab control is lowered before its current page is applied.
void showTabPages(WindowObject* w) {
  if (!w || !w->controls) return;
  for (int32_t i = 1; i <= collectionCount(w->controls); ++i) {
    Object* o = collectionIdxItem(w->controls, i);
    if (isTabPanel(o))
      if (TabPane* p = tabPaneOf(reinterpret_cast<TabPanelObject*>(o))) {
        if (p->tabNative()) p->tabNative()->lower();
        showTabPage(p->tabs, p->page());
      }
    unlockObject(o);
  }
}

// Releases the two strings the panel owns.
void destroyTabPanel(Object* o, ClassRecord*) {
  auto* t = reinterpret_cast<TabPanelObject*>(o);
  stringAssign(t->tabDefinition, nullptr);
  stringAssign(t->font.face, nullptr);
}

// The pane takes the panel control's own TabPanelIndex and bounds.
TabPane::TabPane(SubPane* parent, TabPanelObject* t)
    : ControlPane(parent, t->control.tabPanelIndex, t->control.bounds), tabs(t) {}

// tabs is cleared first, so changed() and showLabels() do nothing while closing. Mnemonics are
// removed while the native handle is still known, and the native tabs are dropped only after the
// base pane closes.
void TabPane::close() {
  tabs = nullptr;
  clearMnemonics();
  dropFont();
  ControlPane::close();
  native_.reset();
}

// Removes one shortcut per label registered; the tab index sits in the upper 16 bits of the key.
void TabPane::clearMnemonics() {
  for (int32_t i = 0; i < labelCount_; ++i)
    shortcuts().remove(reinterpret_cast<uintptr_t>(native), kShortcutTab | (uint32_t(i) << 16));
  labelCount_ = 0;
}

// Old mnemonics are cleared first, so renamed or removed tabs keep none. Labels reach the native
// tabs even when there is no native handle to register shortcuts under.
void TabPane::showLabels() {
  if (!tabs || !native_) return;
  clearMnemonics();
  const std::vector<std::string> labels = tabLabels(stringCView(tabs->tabDefinition));
  native_->setLabels(labels);
  labelCount_ = int32_t(labels.size());
  if (!native) return;
  for (int32_t i = 0; i < labelCount_; ++i) {
    const std::string text = captionMnemonic(labels[size_t(i)]);
    if (!text.empty()) shortcuts().add(reinterpret_cast<uintptr_t>(native), kShortcutTab | (uint32_t(i) << 16), text);
  }
}

// 1-based page, or 0 when there are no native tabs.
int32_t TabPane::page() { return native_ ? native_->current() + 1 : 0; }

void TabPane::notify(void* header) {
  if (header && static_cast<NotifyHeader*>(header)->code == kTabSelectionChanged) changed();
}

// Value is set and the pages are switched before Change is raised, so handlers see the new page
// already shown.
void TabPane::changed() {
  if (!tabs) return;
  const int32_t p = page();
  tabs->value = p - 1;
  showTabPage(tabs, p);
  raiseControlEvent(this, &tabs->control, events::TabPanel_Change);
}

// Returns false and raises nothing when the tab is already current, unlike the Value setter.
bool TabPane::selectTab(int32_t index) {
  if (!tabs || !native_ || native_->current() == index) return false;
  native_->select(index);
  changed();
  return true;
}

// Refuses a panel that already has a pane. The outer pane is stored on the control, and make
// builds the native tabs inside the inner pane. The stored Value is then selected and replaced
// with what the native tabs report as current; no Change is raised here.
TabPane* openTabPanes(TabPanelObject* t, SubPane* parent, void (*make)(TabPane*)) {
  if (!t || !parent || t->control.pane) return nullptr;
  t->control.pane = new OuterPane(parent, &t->control);
  auto* inner = new TabPane(t->control.pane, t);
  inner->release();  // the outer pane holds it
  if (make) make(inner);
  if (TabNative* n = inner->tabNative()) {
    inner->showLabels();
    n->select(t->value);
    t->value = n->current();
  }
  applyControlFont(fontFields(t));
  return inner;
}

TabPane* tabPaneOf(const TabPanelObject* t) {
  return t ? dynamic_cast<TabPane*>(innerPane(t->control.pane)) : nullptr;
}

}  // namespace zv

using namespace zv;

extern "C" int32_t tabPanelValueGetter(TabPanelObject* t, int32_t) { return t ? t->value : 0; }

// Selecting a tab from code is a change like the user's: the pages switch
// and "Change" is raised, even for the tab that is current already.
extern "C" void tabPanelValueSetter(TabPanelObject* t, int32_t, int32_t value) {
  // Without a pane the value is only stored; openTabPanes selects it when the panes are made.
  if (!t) return;
  TabPane* p = tabPaneOf(t);
  if (!p || !p->tabNative()) {
    t->value = value;
    return;
  }
  p->tabNative()->select(value);
  p->changed();
}

extern "C" void tabPanelTextFontSetter(TabPanelObject* t, int32_t, STRING face) { setTextFont(fontFields(t), face); }
extern "C" void tabPanelTextSizeSetter(TabPanelObject* t, int32_t, int32_t size) { setTextSize(fontFields(t), size); }
extern "C" void tabPanelBoldSetter(TabPanelObject* t, int32_t, uint8_t on) {
  setFontStyle(fontFields(t), FontStyle::kBold, on);
}
extern "C" void tabPanelItalicSetter(TabPanelObject* t, int32_t, uint8_t on) {
  setFontStyle(fontFields(t), FontStyle::kItalic, on);
}
extern "C" void tabPanelUnderlineSetter(TabPanelObject* t, int32_t, uint8_t on) {
  setFontStyle(fontFields(t), FontStyle::kUnderline, on);
}

namespace {

// TabDefinition is stored; the tabs show it again.
extern "C" void tabDefinitionSetter(Object* o, int32_t offset, STRING v) {
  // Before the panes exist only the string is stored, and openTabPanes shows the labels later.
  fieldStringSetter(o, offset, v);
  if (TabPane* p = tabPaneOf(reinterpret_cast<TabPanelObject*>(o))) p->showLabels();
}

}  // namespace

namespace zv {

void installTabPanelProperties() {
  static const PropertyRow rows[] = {
      {"TabDefinition", PropertyType::String, propertyRoutine(fieldStringGetter), propertyRoutine(tabDefinitionSetter),
       int32_t(offsetof(TabPanelObject, tabDefinition))},
      {"Value", PropertyType::Integer, propertyRoutine(tabPanelValueGetter), propertyRoutine(tabPanelValueSetter)},
      {"Facing", PropertyType::Integer, propertyRoutine(fieldIntGetter), propertyRoutine(fieldIntSetter),
       int32_t(offsetof(TabPanelObject, facing))},
      {"SmallTabs", PropertyType::Boolean, propertyRoutine(fieldByteGetter), propertyRoutine(fieldByteSetter),
       int32_t(offsetof(TabPanelObject, smallTabs))},
      {"TextFont", PropertyType::String, propertyRoutine(fieldStringGetter), propertyRoutine(tabPanelTextFontSetter),
       int32_t(offsetof(TabPanelObject, font.face))},
      {"TextSize", PropertyType::Integer, propertyRoutine(fieldShortGetter), propertyRoutine(tabPanelTextSizeSetter),
       int32_t(offsetof(TabPanelObject, font.size))},
      {"Bold", PropertyType::Boolean, propertyRoutine(fieldByteGetter), propertyRoutine(tabPanelBoldSetter),
       int32_t(offsetof(TabPanelObject, font.bold))},
      {"Italic", PropertyType::Boolean, propertyRoutine(fieldByteGetter), propertyRoutine(tabPanelItalicSetter),
       int32_t(offsetof(TabPanelObject, font.italic))},
      {"Underline", PropertyType::Boolean, propertyRoutine(fieldByteGetter), propertyRoutine(tabPanelUnderlineSetter),
       int32_t(offsetof(TabPanelObject, font.underline))},
  };
  // Value has no field offset because its own routines read and write it. The shortcut action
  // resolves the pane to its TabPane and fails when the tab is already current.
  installProperties("TabPanel", rows);
  shortcutActions().selectTab = [](SubPane* pane, int32_t index) {
    auto* tabs = dynamic_cast<TabPane*>(innerPane(pane));
    return tabs && tabs->selectTab(index);
  };
}

}  // namespace zv
