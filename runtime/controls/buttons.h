// The button family: PushButton, CheckBox, RadioButton and GroupBox.
//
// Each control has two panes.  The outer pane (ButtonOuterPane, no native
// window) sits in the window's pane tree at the control's bounds and is the
// control's pane; it passes presses, bounds, focus and default and cancel
// questions to the inner pane, which owns the native button and hears its
// notifications.  The inner pane is the Win32 glue's; what the model asks
// of it goes through ButtonFace, so that everything here (the services, the
// Action rules, radio groups, the default ring) needs no window system.
//
// Action rules: a push button's click tells its action receivers, then
// raises "Action".  A check box or radio button stores its new value, raises
// "Action" (not while its own "Action" runs, and not once its window is
// closing or gone), then tells its checked or unchecked receivers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "binding/receivers.h"
#include "controls/controlfont.h"
#include "ui/pane.h"
#include "ui/windowobjects.h"

namespace zv {

class WindowPane;

struct PushButtonObject {
  ControlObject control;
  STRING caption;
  void* listener;  // the inner pane, while there is one
  uint8_t isDefault, isCancel;
  uint8_t reserved[2];
  ControlFont font;
  ReceiverList actionReceivers;
};
static_assert(sizeof(void*) != 4 || sizeof(PushButtonObject) == 120, "the PushButton instance size");
static_assert(sizeof(void*) != 4 || offsetof(PushButtonObject, caption) == 92);

struct CheckBoxObject {
  ControlObject control;
  STRING caption;
  void* listener;
  uint8_t value;    // Value and State
  uint8_t inAction; // its Action handler is running
  uint8_t reserved[2];
  ControlFont font;
  ReceiverList checkedReceivers, uncheckedReceivers;
  ReceiverList dataReceivers;  // told whenever Value changes
  Object* spare;
};
static_assert(sizeof(void*) != 4 || sizeof(CheckBoxObject) == 132, "the CheckBox instance size");

struct RadioButtonObject {
  ControlObject control;
  STRING caption;
  void* listener;
  uint8_t value;
  uint8_t inAction;
  uint8_t reserved[2];
  ControlFont font;
  ReceiverList checkedReceivers, uncheckedReceivers;
};
static_assert(sizeof(void*) != 4 || sizeof(RadioButtonObject) == 124, "the RadioButton instance size");

struct GroupBoxObject {
  ControlObject control;
  STRING caption;
  ControlFont font;
};
static_assert(sizeof(void*) != 4 || sizeof(GroupBoxObject) == 108, "the GroupBox instance size");

// Sys$CheckBoxAction and Sys$RadioButtonAction: the checked or unchecked
// action of a check box or radio button, as getBoundPart hands it out.
struct ButtonActionPart {
  Object header;
  Object* control;  // one reference
  int32_t checked;
};
static_assert(sizeof(void*) != 4 || sizeof(ButtonActionPart) == 32, "the bound action part's instance size");

// The part names that getBoundPart knows (case ignored).
constexpr char kCheckedPart[] = "Checked";
constexpr char kUncheckedPart[] = "Unchecked";

enum class ButtonKind { kPush, kCheck, kRadio, kGroup };

// What the model asks of a native button.
class ButtonFace {
 public:
  virtual ~ButtonFace() = default;
  virtual void showCheck(bool on) = 0;
  virtual bool shownCheck() = 0;
  virtual void showDefaultRing(bool on) = 0;
  virtual bool showsDefaultRing() = 0;
};

class ButtonOuterPane : public SubPane {
 public:
  ButtonOuterPane(SubPane* parent, ControlObject* control, ButtonKind kind);

  SubPane* inner() const { return firstChild; }
  ButtonFace* face() const;

  bool mouseDown(int32_t x, int32_t y, uint16_t modifiers) override;
  bool canTakeFocus() override { return inner() && inner()->canTakeFocus(); }
  void takeFocus() override;
  void tabFocus() override;
  void setBounds(const Rect16& r, bool redraw) override;
  SubPane* defaultButton() override { return inner() ? inner()->defaultButton() : nullptr; }
  SubPane* cancelButton() override { return inner() ? inner()->cancelButton() : nullptr; }
  void press() override {
    if (inner()) inner()->press();
  }
  // Lets go of the control: its pane field and the reference it held.
  void close() override;

  ControlObject* control;  // null once closed
  const ButtonKind kind;
};

// The kind of a button class's object, from its class chain; false for
// any other object.
bool buttonKindOf(const Object* o, ButtonKind& kind);

// The clicks and presses, whether from the native button or from code.
void pushButtonAct(PushButtonObject* b);
// The check box shows `checked` already: store it and act.
void checkBoxChanged(CheckBoxObject* c, bool checked);
// The radio button shows its check already: uncheck its group, store it
// and act.
void radioChecked(RadioButtonObject* r);

// No Action while the control's window is closing or has no view.
bool mayAct(const ControlObject* c);

// The other members of r's group (sibling panes with the same tab panel
// index: those inside the smallest sibling that contains r, else all).
void uncheckRadioGroup(SubPane* radio);

// The push button that shows the default ring in w: the focus pane if it
// wants the Return key, else the window's default button.  Each push
// button's face is told whether it is that one.
void updateDefaultRing(WindowPane* w);
// Tells each push button of w whether it is ring.
void showDefaultRingOn(WindowPane* w, SubPane* ring);

}  // namespace zv

extern "C" {
uint8_t pushButtonDefaultGetter(zv::PushButtonObject* b, int32_t);
void pushButtonDefaultSetter(zv::PushButtonObject* b, int32_t, uint8_t on);
uint8_t pushButtonCancelGetter(zv::PushButtonObject* b, int32_t);
void pushButtonCancelSetter(zv::PushButtonObject* b, int32_t, uint8_t on);
zv::STRING pushButtonTextFontGetter(zv::PushButtonObject* b, int32_t);
void pushButtonTextFontSetter(zv::PushButtonObject* b, int32_t, zv::STRING face);
int32_t pushButtonTextSizeGetter(zv::PushButtonObject* b, int32_t);
void pushButtonTextSizeSetter(zv::PushButtonObject* b, int32_t, int32_t size);
uint8_t pushButtonBoldGetter(zv::PushButtonObject* b, int32_t);
void pushButtonBoldSetter(zv::PushButtonObject* b, int32_t, uint8_t on);
uint8_t pushButtonItalicGetter(zv::PushButtonObject* b, int32_t);
void pushButtonItalicSetter(zv::PushButtonObject* b, int32_t, uint8_t on);
uint8_t pushButtonUnderlineGetter(zv::PushButtonObject* b, int32_t);
void pushButtonUnderlineSetter(zv::PushButtonObject* b, int32_t, uint8_t on);
zv::STRING pushButtonTitleGetter(zv::PushButtonObject* b, int32_t);
void pushButtonTitleSetter(zv::PushButtonObject* b, int32_t, zv::STRING caption);
void pushButtonPush(zv::PushButtonObject* b);
void pbAddActionNotificationReceiver(zv::PushButtonObject* b, zv::Object* receiver);
void pbRemoveActionNotificationReceiver(zv::PushButtonObject* b, zv::Object* receiver);

uint8_t checkBoxValueGetter(zv::CheckBoxObject* c, int32_t);
void checkBoxValueSetter(zv::CheckBoxObject* c, int32_t, uint8_t on);
zv::STRING checkBoxTextFontGetter(zv::CheckBoxObject* c, int32_t);
void checkBoxTextFontSetter(zv::CheckBoxObject* c, int32_t, zv::STRING face);
int32_t checkBoxTextSizeGetter(zv::CheckBoxObject* c, int32_t);
void checkBoxTextSizeSetter(zv::CheckBoxObject* c, int32_t, int32_t size);
uint8_t checkBoxBoldGetter(zv::CheckBoxObject* c, int32_t);
void checkBoxBoldSetter(zv::CheckBoxObject* c, int32_t, uint8_t on);
uint8_t checkBoxItalicGetter(zv::CheckBoxObject* c, int32_t);
void checkBoxItalicSetter(zv::CheckBoxObject* c, int32_t, uint8_t on);
uint8_t checkBoxUnderlineGetter(zv::CheckBoxObject* c, int32_t);
void checkBoxUnderlineSetter(zv::CheckBoxObject* c, int32_t, uint8_t on);
zv::STRING checkBoxTitleGetter(zv::CheckBoxObject* c, int32_t);
void checkBoxTitleSetter(zv::CheckBoxObject* c, int32_t, zv::STRING caption);
uint8_t checkBoxGetBoolean(zv::CheckBoxObject* c);
void checkBoxSetBoolean(zv::CheckBoxObject* c, uint8_t on);
void checkBoxAddDataNotificationReceiver(zv::CheckBoxObject* c, zv::Object* receiver);
void checkBoxRemoveDataNotificationReceiver(zv::CheckBoxObject* c, zv::Object* receiver);
zv::Object* checkBoxGetBoundPart(zv::CheckBoxObject* c, zv::STRING part);
void cbaAddActionNotificationReceiver(zv::ButtonActionPart* p, zv::Object* receiver);
void cbaRemoveActionNotificationReceiver(zv::ButtonActionPart* p, zv::Object* receiver);

uint8_t radioValueGetter(zv::RadioButtonObject* r, int32_t);
void radioValueSetter(zv::RadioButtonObject* r, int32_t, uint8_t on);
zv::STRING radioTextFontGetter(zv::RadioButtonObject* r, int32_t);
void radioTextFontSetter(zv::RadioButtonObject* r, int32_t, zv::STRING face);
int32_t radioTextSizeGetter(zv::RadioButtonObject* r, int32_t);
void radioTextSizeSetter(zv::RadioButtonObject* r, int32_t, int32_t size);
uint8_t radioBoldGetter(zv::RadioButtonObject* r, int32_t);
void radioBoldSetter(zv::RadioButtonObject* r, int32_t, uint8_t on);
uint8_t radioItalicGetter(zv::RadioButtonObject* r, int32_t);
void radioItalicSetter(zv::RadioButtonObject* r, int32_t, uint8_t on);
uint8_t radioUnderlineGetter(zv::RadioButtonObject* r, int32_t);
void radioUnderlineSetter(zv::RadioButtonObject* r, int32_t, uint8_t on);
zv::STRING radioTitleGetter(zv::RadioButtonObject* r, int32_t);
void radioTitleSetter(zv::RadioButtonObject* r, int32_t, zv::STRING caption);
zv::Object* radioGetBoundPart(zv::RadioButtonObject* r, zv::STRING part);
void rbaAddActionNotificationReceiver(zv::ButtonActionPart* p, zv::Object* receiver);
void rbaRemoveActionNotificationReceiver(zv::ButtonActionPart* p, zv::Object* receiver);

zv::STRING groupCaptionGetter(zv::GroupBoxObject* g, int32_t);
void groupCaptionSetter(zv::GroupBoxObject* g, int32_t, zv::STRING caption);
zv::STRING groupTextFontGetter(zv::GroupBoxObject* g, int32_t);
void groupTextFontSetter(zv::GroupBoxObject* g, int32_t, zv::STRING face);
int32_t groupTextSizeGetter(zv::GroupBoxObject* g, int32_t);
void groupTextSizeSetter(zv::GroupBoxObject* g, int32_t, int32_t size);
uint8_t groupBoldGetter(zv::GroupBoxObject* g, int32_t);
void groupBoldSetter(zv::GroupBoxObject* g, int32_t, uint8_t on);
uint8_t groupItalicGetter(zv::GroupBoxObject* g, int32_t);
void groupItalicSetter(zv::GroupBoxObject* g, int32_t, uint8_t on);
uint8_t groupUnderlineGetter(zv::GroupBoxObject* g, int32_t);
void groupUnderlineSetter(zv::GroupBoxObject* g, int32_t, uint8_t on);
}

namespace zv {
void destroyButton(Object* o, ClassRecord*);
void destroyActionPart(Object* o, ClassRecord*);
// The routines of the binding interfaces that the four classes and their
// bound parts implement.
void installButtonBindings();
}  // namespace zv
