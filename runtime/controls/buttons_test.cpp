// The button family's model: radio groups, the Action rules, the default
// ring and the bound action parts, on panes whose native side is a fake.
#include "controls/buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/controlclasses.h"
#include "graphics/graphicsclasses.h"
#include "objects/builtins.h"
#include "objects/classes.h"
#include "controls/windowproperties.h"
#include "objects/objectclasses.h"
#include "ui/runtimeview.h"
#include "ui/uiclasses.h"
#include "values/collection.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// Each Action the handler sees is appended as "Action <name>", in order; SetUp clears it so a test
// compares only its own events.
std::vector<std::string> heard;
// Null unless a test sets it; the handler then sets that check box's Value again from inside its
// own Action.
Object* flipOnAction;  // a check box whose Action handler sets its Value again

// Reads the name through ControlObject, which works for every button struct here because each one
// begins with its ControlObject.
std::string nameOf(Object* o) { return stringCView(reinterpret_cast<ControlObject*>(o)->name); }

// Installed by add as the "Action" event handler of every test class. For flipOnAction it stores
// the opposite of the current value, so a test can check that a setter called during Action raises
// no second Action.
extern "C" uint32_t buttonActionHandler(Object* o) {
  heard.push_back("Action " + nameOf(o));
  if (o == flipOnAction) {
    auto* c = reinterpret_cast<CheckBoxObject*>(o);
    checkBoxValueSetter(c, 0, !c->value);
  }
  return 0;
}

// The inner pane's native side: a check mark and a ring.
class FakeFace : public SubPane, public ButtonFace {
 public:
  // The fake takes the outer pane's tab panel index and rect and is made with the outer pane as
  // its parent; add and face rely on it then being the pane that inner() returns.
  FakeFace(SubPane* outer, bool push) : SubPane(outer, outer->tabPanelIndex, outer->rect), push_(push) {}
  void showCheck(bool on) override { checked = on; }
  bool shownCheck() override { return checked; }
  void showDefaultRing(bool on) override { ring = on; }
  bool showsDefaultRing() override { return ring; }
  // Only push fakes want Return, so updateDefaultRing picks a focused push button over the default
  // one, and a focused check box leaves the ring with the default.
  bool wantsReturnKey() override { return push_; }
  // The answer comes from the model, through the outer pane's control: storing isDefault with
  // pushButtonDefaultSetter is enough for the window's default-button query to reach this face.
  SubPane* defaultButton() override {
    auto* b = reinterpret_cast<PushButtonObject*>(static_cast<ButtonOuterPane*>(parent)->control);
    return push_ && b->isDefault ? this : nullptr;
  }
  bool checked = false, ring = false;

 private:
  bool push_;
};

class Buttons : public ::testing::Test {
 protected:
  void SetUp() override {
    // The class tables are installed for each test so that builtinClass can resolve "Window",
    // "Collection", the button classes and the action part classes.
    installClassTables({objectClasses(), valueClasses(), graphicsClasses(), uiClasses(), controlClasses()});
    heard.clear();
    flipOnAction = nullptr;
    // The window gets a view so that mayAct lets Actions through; tests that need no Action clear
    // w->view or set viewClosing.
    w = reinterpret_cast<WindowObject*>(createObject(builtinClass("Window")));
    view = new RuntimeViewWindow(w, {0, 0, 400, 600}, 0, false);
    w->view = view;
  }
  void TearDown() override {
    // Focus is cleared before the view closes, so it is left on none of the panes being closed.
    setFocus(nullptr);
    if (view) {
      // A test may have left w->view null, so the window is pointed at the view again before
      // closing it.
      w->view = view;
      view->close();  // lets go of the view
    }
    // Drops the reference each listed control holds from createObject; a test that hands its
    // controls to the window clears the list first.
    for (ControlObject* c : controls) unlockObject(&c->header);
    unlockObject(&w->header);
  }
  // A control of an image class of `super` that handles Action, with its
  // outer pane in the view and a fake inner pane.
  template <class T>
  T* add(const char* super, ButtonKind kind, const char* name, Rect16 bounds, int32_t tabPanel = 0) {
    // Each control gets its own class whose super is the builtin, so buttonKindOf can find the
    // kind from the class chain and the Action handler is only this class's.
    ClassRecord* cls = newClassRecord();
    cls->name = stringFromText((std::string(name) + "Class").c_str());
    cls->super = builtinClass(super);
    // The builtin's instance size is copied so that createObject allocates the whole struct T.
    cls->instanceSize = cls->super->instanceSize;
    addEventHandler(cls, stringFromText("Action"), 0, reinterpret_cast<void*>(buttonActionHandler));
    auto* o = reinterpret_cast<T*>(createObject(cls));
    ControlObject* c = &o->control;
    c->name = stringFromText(name);
    c->bounds = bounds;
    c->tabPanelIndex = tabPanel;
    c->window = w;
    c->visible = c->enabled = 1;
    // The outer pane sits in the view, is stored as the control's pane, and gets a fake inner pane
    // as its child.
    auto* outer = new ButtonOuterPane(view, c, kind);
    c->pane = outer;
    new FakeFace(outer, kind == ButtonKind::kPush);
    // Drops the creating reference, leaving the outer pane's as the only one.
    outer->inner()->release();  // the outer pane's reference keeps it
    controls.push_back(c);
    return o;
  }
  static FakeFace* face(void* control) {
    // Goes from the control to its outer pane to the inner pane; valid only for controls made by
    // add whose pane is still open.
    return static_cast<FakeFace*>(static_cast<ButtonOuterPane*>(static_cast<ControlObject*>(control)->pane)->inner());
  }
  RadioButtonObject* radio(const char* name, Rect16 r, int32_t tabPanel = 0) {
    // Each radio starts checked in both model and face, so a test can see which ones a group
    // unchecks.
    auto* o = add<RadioButtonObject>("RadioButton", ButtonKind::kRadio, name, r, tabPanel);
    o->value = 1;
    face(o)->checked = true;
    return o;
  }
  WindowObject* w = nullptr;
  RuntimeViewWindow* view = nullptr;
  std::vector<ControlObject*> controls;
};

// The window lets go of its controls before it closes their panes: a
// button that nothing else holds lives until its pane has let go of it.
TEST_F(Buttons, AButtonHeldOnlyByItsWindowOutlivesThePanesClosing) {
  // The window's collection and the panes become the only holders: each control is added, then our
  // reference is dropped, and the list is cleared so TearDown does not drop it again.
  w->controls = reinterpret_cast<CollectionObject*>(createObject(builtinClass("Collection")));
  ControlObject* made[] = {&add<PushButtonObject>("PushButton", ButtonKind::kPush, "ok", {10, 10, 30, 100})->control,
                           &add<CheckBoxObject>("CheckBox", ButtonKind::kCheck, "check", {40, 10, 60, 100})->control};
  for (ControlObject* c : made) {
    collectionAdd(w->controls, &c->header, c->name);
    unlockObject(&c->header);
  }
  controls.clear();
  const int32_t live = liveObjectCount();
  w->view = view;
  view->close();
  view = nullptr;
  // Both buttons are freed once their panes let go of them, two objects fewer than before the
  // close.
  EXPECT_EQ(liveObjectCount(), live - 2);
}

// The rects put l1 and l2 inside Left, r1 and r2 inside Right, o1 and o2 inside neither, and page
// on tab panel 2.
TEST_F(Buttons, RadioButtonsInTwoGroupBoxesFormTwoGroupsAndThoseOutsideOne) {
  add<GroupBoxObject>("GroupBox", ButtonKind::kGroup, "Left", {10, 10, 110, 200});
  add<GroupBoxObject>("GroupBox", ButtonKind::kGroup, "Right", {10, 210, 110, 400});
  RadioButtonObject* l1 = radio("l1", {30, 20, 50, 190});
  RadioButtonObject* l2 = radio("l2", {60, 20, 80, 190});
  RadioButtonObject* r1 = radio("r1", {30, 220, 50, 390});
  RadioButtonObject* r2 = radio("r2", {60, 220, 80, 390});
  RadioButtonObject* o1 = radio("o1", {150, 20, 170, 190});
  RadioButtonObject* o2 = radio("o2", {180, 20, 200, 190});
  RadioButtonObject* page = radio("page", {210, 20, 230, 190}, 2);  // another tab page

  // All radios start at 1, so in the order l1 l2 r1 r2 o1 o2 page, setting l1 unchecks only l2:
  // "1011111".
  radioValueSetter(l1, 0, 1);
  auto values = [&] {
    std::string v;
    for (RadioButtonObject* r : {l1, l2, r1, r2, o1, o2, page}) v += char('0' + r->value);
    return v;
  };
  EXPECT_EQ(values(), "1011111");
  EXPECT_FALSE(face(l2)->checked);
  EXPECT_TRUE(face(r1)->checked);

  // r2 unchecks only r1 in its box, giving "1001111".
  radioValueSetter(r2, 0, 1);
  EXPECT_EQ(values(), "1001111");
  // o2 unchecks o1, its only unboxed sibling on panel 0; page stays 1 because its tab panel index
  // differs.
  radioValueSetter(o2, 0, 1);
  EXPECT_EQ(values(), "1001011");  // the boxed groups and the other page keep theirs
  EXPECT_FALSE(face(o1)->checked);
  // Only the radios that were set raise Action; the ones their groups unchecked raise none.
  EXPECT_EQ(heard, (std::vector<std::string>{"Action l1", "Action r2", "Action o2"}));
}

TEST_F(Buttons, TheSmallestContainerDecidesTheGroup) {
  // Outer contains Inner and every radio here.
  add<GroupBoxObject>("GroupBox", ButtonKind::kGroup, "Outer", {0, 0, 300, 300});
  add<GroupBoxObject>("GroupBox", ButtonKind::kGroup, "Inner", {10, 10, 110, 200});
  RadioButtonObject* in1 = radio("in1", {30, 20, 50, 190});
  RadioButtonObject* in2 = radio("in2", {60, 20, 80, 190});
  RadioButtonObject* out = radio("out", {150, 20, 170, 190});
  // in1's smallest containing sibling is Inner, so its group is in2 alone and out keeps 1.
  radioValueSetter(in1, 0, 1);
  EXPECT_EQ(in2->value, 0);
  EXPECT_EQ(out->value, 1);
  // out's smallest container is Outer, whose members include in1 and in2, so in1 is unchecked.
  radioValueSetter(out, 0, 1);  // the outer box holds the inner radios too
  EXPECT_EQ(in1->value, 0);
}

TEST_F(Buttons, CheckBoxActsOnEverySetEvenWithoutAChange) {
  auto* c = add<CheckBoxObject>("CheckBox", ButtonKind::kCheck, "c", {10, 10, 30, 100});
  // Three sets, including a repeated 1 and a 0 through checkBoxSetBoolean, give three Actions: no
  // set is skipped for an unchanged value.
  checkBoxValueSetter(c, 0, 1);
  checkBoxValueSetter(c, 0, 1);
  EXPECT_EQ(c->value, 1);
  EXPECT_TRUE(face(c)->checked);
  // checkBoxSetBoolean and checkBoxGetBoolean work on the same stored Value and face as the
  // property setter.
  checkBoxSetBoolean(c, 0);
  EXPECT_EQ(checkBoxGetBoolean(c), 0);
  EXPECT_FALSE(face(c)->checked);
  EXPECT_EQ(heard, (std::vector<std::string>{"Action c", "Action c", "Action c"}));
}

TEST_F(Buttons, AnActionHandlerThatSetsTheValueRaisesNoSecondAction) {
  auto* c = add<CheckBoxObject>("CheckBox", ButtonKind::kCheck, "c", {10, 10, 30, 100});
  flipOnAction = &c->control.header;
  // The stored 1 raises Action, and the handler sets 0 while inAction is set, so that set raises
  // none.
  checkBoxChanged(c, true);  // a click that checked it
  EXPECT_EQ(heard, (std::vector<std::string>{"Action c"}));
  // The handler's later value is what remains in both model and face.
  EXPECT_EQ(c->value, 0);  // the handler's value stands
  EXPECT_FALSE(face(c)->checked);
  // inAction is cleared afterwards, which is why the next click acts again.
  EXPECT_EQ(c->inAction, 0);
  heard.clear();
  checkBoxChanged(c, true);  // and the next click acts again
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(Buttons, NoActionWhileTheWindowClosesOrHasNoView) {
  auto* c = add<CheckBoxObject>("CheckBox", ButtonKind::kCheck, "c", {10, 10, 30, 100});
  RadioButtonObject* r = radio("r", {40, 10, 60, 100});
  // Both the closing view and the missing view block Action for check box and radio alike.
  view->viewClosing = true;
  checkBoxValueSetter(c, 0, 1);
  radioValueSetter(r, 0, 1);
  view->viewClosing = false;
  w->view = nullptr;
  checkBoxValueSetter(c, 0, 0);
  w->view = view;
  EXPECT_TRUE(heard.empty());
  // Blocked sets still store their values: c ends at 0 from the set made without a view.
  EXPECT_EQ(c->value, 0);  // the values are still stored
  EXPECT_EQ(r->value, 1);
  checkBoxValueSetter(c, 0, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"Action c"}));
}

TEST_F(Buttons, APushActsOnlyWhenEnabled) {
  auto* b = add<PushButtonObject>("PushButton", ButtonKind::kPush, "b", {10, 10, 30, 100});
  // The fake's press is the framework's: the inner pane decides.  Without
  // a pane, pushing follows the stored Enabled.
  b->control.pane->close();
  // close() nulls the control's pane field, so pushButtonPush has no inner pane to ask.
  ASSERT_EQ(b->control.pane, nullptr);
  pushButtonPush(b);
  b->control.enabled = 0;
  pushButtonPush(b);
  // Without a pane, the first push acts while Enabled is 1 and the second, after Enabled is 0,
  // does not.
  EXPECT_EQ(heard, (std::vector<std::string>{"Action b"}));
}

TEST_F(Buttons, TheRingFollowsAFocusedPushButtonElseTheDefaultButton) {
  auto* ok = add<PushButtonObject>("PushButton", ButtonKind::kPush, "ok", {10, 10, 30, 100});
  auto* other = add<PushButtonObject>("PushButton", ButtonKind::kPush, "other", {40, 10, 60, 100});
  auto* box = add<CheckBoxObject>("CheckBox", ButtonKind::kCheck, "box", {70, 10, 90, 100});
  // Setting Default updates the ring at once: only ok shows it.
  pushButtonDefaultSetter(ok, 0, 1);
  EXPECT_TRUE(face(ok)->ring);
  EXPECT_FALSE(face(other)->ring);
  // The view's query reaches ok's face through its outer pane, which forwards to the inner pane.
  EXPECT_EQ(view->defaultButton(), face(ok));  // the window asks its children

  // updateDefaultRing is called by hand here because the fake faces report no focus changes.
  setFocus(face(other));
  updateDefaultRing(view);
  EXPECT_FALSE(face(ok)->ring);
  EXPECT_TRUE(face(other)->ring);

  // The check box's fake wants no Return key, so the ring goes back to the default button ok.
  setFocus(face(box));  // wants no Return key
  updateDefaultRing(view);
  EXPECT_TRUE(face(ok)->ring);
  EXPECT_FALSE(face(other)->ring);

  // Clearing Default leaves no push button ringed.
  pushButtonDefaultSetter(ok, 0, 0);
  EXPECT_FALSE(face(ok)->ring);
  setFocus(nullptr);
}

TEST_F(Buttons, BoundActionPartsFeedTheCheckedOrUncheckedReceivers) {
  auto* c = add<CheckBoxObject>("CheckBox", ButtonKind::kCheck, "c", {10, 10, 30, 100});
  // Part names are matched with case ignored, so "checked" finds the Checked part; "Value" is not
  // a part name.
  STRING checked = stringFromText("checked"), unchecked = stringFromText("Unchecked"), other = stringFromText("Value");
  auto* on = reinterpret_cast<ButtonActionPart*>(checkBoxGetBoundPart(c, checked));
  auto* off = reinterpret_cast<ButtonActionPart*>(checkBoxGetBoundPart(c, unchecked));
  EXPECT_EQ(checkBoxGetBoundPart(c, other), nullptr);
  // A null control gives no part.
  EXPECT_EQ(checkBoxGetBoundPart(nullptr, checked), nullptr);
  ASSERT_NE(on, nullptr);
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(on->header.cls, builtinClass("Sys$CheckBoxAction"));

  Object* receiver = createObject(builtinClass("Object"));
  // A part adds to the list its flag picks: on feeds checkedReceivers, off feeds
  // uncheckedReceivers.
  cbaAddActionNotificationReceiver(on, receiver);
  EXPECT_EQ(receiverCount(c->checkedReceivers), 1);
  EXPECT_EQ(receiverCount(c->uncheckedReceivers), 0);
  cbaAddActionNotificationReceiver(off, receiver);
  // Removing through on leaves the unchecked list alone.
  cbaRemoveActionNotificationReceiver(on, receiver);
  EXPECT_EQ(receiverCount(c->checkedReceivers), 0);
  EXPECT_EQ(receiverCount(c->uncheckedReceivers), 1);
  // A receiver without PerformAction is passed over by the broadcast.
  checkBoxValueSetter(c, 0, 0);
  EXPECT_EQ(heard.size(), 1u);

  // Each part holds a reference to the control and is dropped here along with the strings.
  unlockObject(&on->header);
  unlockObject(&off->header);
  unlockObject(receiver);
  for (STRING s : {checked, unchecked, other}) stringUnlock(s);
}

TEST_F(Buttons, CaptionsAndFontsAreStoredAndNilControlsIgnored) {
  auto* b = add<PushButtonObject>("PushButton", ButtonKind::kPush, "b", {10, 10, 30, 100});
  auto* g = add<GroupBoxObject>("GroupBox", ButtonKind::kGroup, "g", {40, 10, 60, 100});
  STRING caption = stringFromText("&Save");
  // The setters keep the given STRING itself: the getter returns the same pointer, with a
  // reference that is dropped at once.
  pushButtonTitleSetter(b, 0, caption);
  groupCaptionSetter(g, 0, caption);
  STRING got = pushButtonTitleGetter(b, 0);
  EXPECT_EQ(got, caption);
  stringUnlock(got);
  pushButtonBoldSetter(b, 0, 1);
  // The size set through the group setter is what the box's font field stores, here 15.
  groupTextSizeSetter(g, 0, 15);
  EXPECT_EQ(pushButtonBoldGetter(b, 0), 1);
  EXPECT_EQ(groupTextSizeGetter(g, 0), 15);
  EXPECT_EQ(g->font.size, 15);

  // Calls on a null control do nothing, and getters return 0 or null.
  pushButtonTitleSetter(nullptr, 0, caption);
  checkBoxValueSetter(nullptr, 0, 1);
  radioValueSetter(nullptr, 0, 1);
  pushButtonPush(nullptr);
  EXPECT_EQ(checkBoxValueGetter(nullptr, 0), 0);
  EXPECT_EQ(radioTitleGetter(nullptr, 0), nullptr);
  // The count is 3, ours, the button's and the box's, so the null-control calls took no reference.
  EXPECT_EQ(caption->refCount, 3);  // ours, the button's and the box's
  stringUnlock(caption);
}

TEST_F(Buttons, DescriptorPropertiesAreStoredBeforeThePaneWithoutAction) {
  // Registers the properties that setPropertyFromText can set by name from text.
  installButtonProperties();
  auto* c = add<CheckBoxObject>("CheckBox", ButtonKind::kCheck, "c", {10, 10, 30, 100});
  auto* b = add<PushButtonObject>("PushButton", ButtonKind::kPush, "b", {40, 10, 60, 100});
  auto* r = add<RadioButtonObject>("RadioButton", ButtonKind::kRadio, "r", {70, 10, 90, 100});
  // The panes are closed first, so each value is only stored in the model.
  for (ControlObject* o : {&c->control, &b->control, &r->control}) o->pane->close();  // as during construction
  struct Case {
    Object* o;
    const char* name;
    const char* value;
  } cases[] = {{&c->control.header, "Value", "True"}, {&c->control.header, "caption", "&Wrap"},
               {&b->control.header, "Default", "True"}, {&b->control.header, "Cancel", "True"},
               {&b->control.header, "TextSize", "14"},  {&b->control.header, "Underline", "True"},
               {&r->control.header, "Value", "True"},   {&r->control.header, "TextFont", "Geneva"}};
  for (const Case& k : cases) EXPECT_TRUE(setPropertyFromText(k.o, k.name, k.value)) << k.name;
  // A push button has no Value property, so the call returns false.
  EXPECT_FALSE(setPropertyFromText(&b->control.header, "Value", "True"));  // a push button has none
  EXPECT_EQ(c->value, 1);
  EXPECT_STREQ(stringCView(c->caption), "&Wrap");
  EXPECT_EQ(b->isDefault, 1);
  EXPECT_EQ(b->isCancel, 1);
  EXPECT_EQ(b->font.size, 14);
  EXPECT_EQ(b->font.underline, 1);
  EXPECT_EQ(r->value, 1);
  EXPECT_STREQ(stringCView(r->font.face), "Geneva");
  // Values set this way raise no Action, not even the check box's and radio's Value.
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace zv
