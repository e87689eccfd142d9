// TabPanel: pages of controls behind a row of tabs.
//
// Pages are numbered from 1: the current page is the selected tab's index
// + 1, and Value is the page − 1.  Every other control lying wholly inside
// the tab panel belongs to the page its TabPanelIndex names, and is shown
// exactly while that page is current, so a control with TabPanelIndex 0
// inside a tab panel stays hidden.  When the tab changes, the pages switch
// first and "Change" is raised after.
//
// What the pane asks of the native tab control goes through TabNative,
// which the Win32 glue fills and tests replace with a fake.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/controlfont.h"
#include "controls/outerpane.h"
#include "ui/controlpane.h"
#include "ui/windowobjects.h"

namespace zv {

struct TabPanelObject {
  ControlObject control;
  int32_t reserved;
  STRING tabDefinition;  // the tabs' labels
  int32_t value;         // the current page − 1
  int32_t facing;
  ControlFont font;
  uint8_t smallTabs, spare[3];
};
static_assert(sizeof(void*) != 4 || sizeof(TabPanelObject) == 124, "the TabPanel instance size");

void destroyTabPanel(Object* o, ClassRecord*);

// The tab control's notification of a new selection.
constexpr int32_t kTabSelectionChanged = -551;

// The head of a notification as the native control sends it.
struct NotifyHeader {
  void* from;
  uintptr_t id;
  int32_t code;
};

// The labels of a TabDefinition: one a line (CR, LF or CR LF), or
// separated by ";".  Empty labels between separators are kept.
std::vector<std::string> tabLabels(std::string_view definition);

// Shows each control of the tab panel's window that lies wholly inside it
// exactly when its TabPanelIndex is page.
void showTabPage(TabPanelObject* tabs, int32_t page);
// The same for every tab panel of w, at each one's current page.
void showTabPages(WindowObject* w);

class TabNative {
 public:
  virtual ~TabNative() = default;
  // The selected tab's index, -1 for none.
  virtual int32_t current() = 0;
  virtual void select(int32_t index) = 0;
  virtual void setLabels(const std::vector<std::string>& labels) = 0;
  // Puts the tabs under every other control of the window, so that the
  // controls of its pages lie on top.
  virtual void lower() {}
};

// Each tab whose label marks a mnemonic ("&Options") is selected by Alt
// and that letter: a tab shortcut with the tab's index.
class TabPane : public ControlPane, public FontHolder {
 public:
  TabPane(SubPane* parent, TabPanelObject* tabs);
  void attach(std::unique_ptr<TabNative> native) { native_ = std::move(native); }
  TabNative* tabNative() const { return native_.get(); }

  void notify(void* header) override;
  bool canTakeFocus() override { return enabled && isVisible(); }
  void close() override;

  // The page the native control shows, from 1; 0 when no tab is selected.
  int32_t page();
  // The new tab's page: its controls shown, Value stored, then "Change".
  void changed();
  // Selects tab index; false (nothing done) when it is current already.
  bool selectTab(int32_t index);
  // Gives the native control the labels of the TabDefinition and registers
  // their mnemonics, replacing the previous ones.
  void showLabels();

  TabPanelObject* tabs;  // null once closed

 private:
  void clearMnemonics();
  std::unique_ptr<TabNative> native_;
  int32_t labelCount_ = 0;
};

TabPane* openTabPanes(TabPanelObject* tabs, SubPane* parent, void (*make)(TabPane* inner));
TabPane* tabPaneOf(const TabPanelObject* tabs);

void installTabPanelProperties();

}  // namespace zv

extern "C" {
int32_t tabPanelValueGetter(zv::TabPanelObject* tabs, int32_t);
void tabPanelValueSetter(zv::TabPanelObject* tabs, int32_t, int32_t value);
void tabPanelTextFontSetter(zv::TabPanelObject* tabs, int32_t, zv::STRING face);
void tabPanelTextSizeSetter(zv::TabPanelObject* tabs, int32_t, int32_t size);
void tabPanelBoldSetter(zv::TabPanelObject* tabs, int32_t, uint8_t on);
void tabPanelItalicSetter(zv::TabPanelObject* tabs, int32_t, uint8_t on);
void tabPanelUnderlineSetter(zv::TabPanelObject* tabs, int32_t, uint8_t on);
}
