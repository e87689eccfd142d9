/*
 * Runtime side of the four button classes: their outer panes, the results of a click, radio
 * grouping, the default-button ring, and the property and interface tables that the image calls
 * through the extern "C" routines. A native click enters through pushButtonAct, checkBoxChanged or
 * radioChecked, which broadcast to the receiver lists and raise the image's Action event inside
 * raiseAction, with the object locked throughout. Radio buttons are grouped by the smallest
 * sibling rectangle on the same tab page that encloses them. Value setters called before a pane
 * exists only store the value, which the create routines later show. Action parts hold a lock on
 * their control from actionPart until destroyActionPart.
 */
#include "controls/buttons.h"

#include <string_view>

#include "binding/interfaces.h"
#include "controls/controlclasses.h"
#include "controls/mnemonic.h"
#include "controls/outerpane.h"
#include "controls/windowproperties.h"
#include "objects/cleanup.h"
#include "objects/eventtrace.h"
#include "objects/hooks.h"
#include "text/namefold.h"
#include "ui/runtimeview.h"

namespace zv {

namespace {

// Makes a view from the string's bytes and stored length, so the text is not cut at an embedded
// zero.
std::string_view view(STRING s) { return {stringCView(s), size_t(stringLength(s))}; }

// Edges are inclusive: a rectangle equal to outer counts as inside it.
bool inside(const Rect16& outer, const Rect16& r) {
  return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom;
}

// The object stays alive across the handler, which may close the window;
// the flag is reset even when an exception leaves the handler.
struct ActionRun {
  // Locked by raiseAction before the handler runs and unlocked by endActionRun.
  Object* object;
  // Set to 1 while the handler runs, so a reentrant change sees it; null when the caller keeps no
  // reentry flag.
  uint8_t* flag;
};

void endActionRun(void* p) {
  auto* run = static_cast<ActionRun*>(p);
  if (run->flag) *run->flag = 0;
  unlockObject(run->object);
}

// Without a handler nothing happens and the flag is not touched; on a normal return, endActionRun
// runs explicitly after callImage.
void raiseAction(Object* o, EventDeclaration* e, uint8_t* flag) {
  void* h = findEventHandler(o, e);
  if (!h) return;
  ActionRun run{o, flag};
  lockObject(o);
  if (flag) *flag = 1;
  CleanupScope scope(endActionRun, &run);
  traceEvent(o, e, "");
  callImage(h, o);
  endActionRun(&run);
}

// Null when the control has no pane or its pane is not a button outer pane.
ButtonOuterPane* outerPaneOf(const ControlObject* c) {
  return c && c->pane ? dynamic_cast<ButtonOuterPane*>(c->pane) : nullptr;
}

ButtonFace* faceOf(const ControlObject* c) {
  ButtonOuterPane* p = outerPaneOf(c);
  return p ? p->face() : nullptr;
}

SubPane* innerOf(const ControlObject* c) {
  ButtonOuterPane* p = outerPaneOf(c);
  return p ? p->inner() : nullptr;
}

// The unchecked receivers are told only when the value was set, so clearing a radio button that is
// already clear broadcasts nothing.
void uncheckRadio(ButtonOuterPane* p) {
  auto* r = reinterpret_cast<RadioButtonObject*>(p->control);
  if (!r) return;
  const bool was = r->value;
  r->value = 0;
  if (ButtonFace* f = p->face()) f->showCheck(false);
  if (was) broadcastAction(r->uncheckedReceivers);
}

// The caption is stored even before a pane exists; the native text, and for captions that carry a
// mnemonic the mnemonic too, change only once the inner pane has a native control.
void setCaption(ControlObject* c, STRING& field, STRING caption, bool mnemonic) {
  if (!c) return;
  stringAssign(field, caption);
  SubPane* inner = innerOf(c);
  if (!inner || !inner->native) return;
  nativePanes().setText(inner->native, stringCView(caption));
  if (mnemonic) setMnemonic(inner->native, view(caption));
}

// Getters hand back a locked reference, which becomes the caller's to release.
STRING locked(STRING s) {
  stringLock(s);
  return s;
}

void updateRingOf(const ControlObject* c) {
  if (ButtonOuterPane* p = outerPaneOf(c))
    if (WindowPane* w = p->root()) updateDefaultRing(w);
}

// Only the Checked and Unchecked part names give a part, with checked set to 1 or 0; any other
// name gives null. The control stays locked until destroyActionPart.
Object* actionPart(Object* control, STRING part, const char* className) {
  if (!control) return nullptr;
  int32_t checked;
  if (sameName(part, kCheckedPart)) checked = 1;
  else if (sameName(part, kUncheckedPart)) checked = 0;
  else return nullptr;
  auto* p = reinterpret_cast<ButtonActionPart*>(createObject(builtinClass(className)));
  if (!p) return nullptr;
  lockObject(control);
  p->control = control;
  p->checked = checked;
  return &p->header;
}

// Chooses the control's checked or unchecked receiver list from the part's flag; null once the
// part has let go of its control.
template <class T>
ReceiverList* partList(ButtonActionPart* p) {
  if (!p || !p->control) return nullptr;
  auto* c = reinterpret_cast<T*>(p->control);
  return p->checked ? &c->checkedReceivers : &c->uncheckedReceivers;
}

}  // namespace

// The window lets go of its controls before it closes their panes, so the
// pane keeps its control alive until then.
ButtonOuterPane::ButtonOuterPane(SubPane* parent, ControlObject* c, ButtonKind k)
    : SubPane(parent, c->tabPanelIndex, c->bounds), control(c), kind(k) {
  // This lock is given back by releaseControl in close.
  lockObject(&c->header);
}

// Null when there is no inner pane or the inner pane is not a ButtonFace.
ButtonFace* ButtonOuterPane::face() const { return dynamic_cast<ButtonFace*>(inner()); }

// A click reaches the inner pane only when it is visible and the point hits it.
bool ButtonOuterPane::mouseDown(int32_t x, int32_t y, uint16_t modifiers) {
  SubPane* in = inner();
  return in && in->isVisible() && in->hits(x, y) && in->mouseDown(x, y, modifiers);
}

// The inner pane is the one that holds the focus.
void ButtonOuterPane::takeFocus() {
  if (inner() && focusPane() == this) setFocus(inner());
}

void ButtonOuterPane::tabFocus() {
  if (inner()) inner()->tabFocus();
}

// The inner pane is kept to the same rectangle as the outer pane.
void ButtonOuterPane::setBounds(const Rect16& r, bool redraw) {
  SubPane::setBounds(r, redraw);
  if (inner()) inner()->setBounds(r, redraw);
}

// The inner pane closes first, while it still knows its control.
void ButtonOuterPane::close() {
  ControlObject* c = control;
  SubPane::close();
  // control is cleared before the lock is released, so nothing reached during the release finds a
  // control that may already be gone.
  control = nullptr;
  releaseControl(this, c);
}

// The first class in table order that the object is an instance of decides the kind, so subclasses
// match too; unknown objects give false and kind is left unset.
bool buttonKindOf(const Object* o, ButtonKind& kind) {
  static const struct {
    const char* name;
    ButtonKind kind;
  } kClasses[] = {{"PushButton", ButtonKind::kPush},
                  {"CheckBox", ButtonKind::kCheck},
                  {"RadioButton", ButtonKind::kRadio},
                  {"GroupBox", ButtonKind::kGroup}};
  if (!o) return false;
  for (const auto& c : kClasses) {
    ClassRecord* r = builtinClass(c.name);
    if (r && objectIsa(o, r)) {
      kind = c.kind;
      return true;
    }
  }
  return false;
}

// No events are raised once the window's view is closing, or for a control without a window or
// view.
bool mayAct(const ControlObject* c) {
  return c && c->window && c->window->view && !c->window->view->viewClosing;
}

// Receivers hear of the push before the image's Action handler runs; the lock keeps the button
// alive across both.
void pushButtonAct(PushButtonObject* b) {
  if (!b) return;
  Object* o = &b->control.header;
  lockObject(o);
  broadcastAction(b->actionReceivers);
  raiseAction(o, events::PushButton_Action, nullptr);
  unlockObject(o);
}

// Data receivers hear only of a real change, but the action and the checked or unchecked broadcast
// come on every call. Example: value 1 set to checked gives changed false, so there is no data
// broadcast but Action is still raised. inAction blocks the reentry that a handler setting Value
// would cause.
void checkBoxChanged(CheckBoxObject* c, bool checked) {
  if (!c) return;
  const bool changed = (c->value != 0) != checked;
  c->value = checked;
  Object* o = &c->control.header;
  lockObject(o);
  if (changed) broadcastDataChanged(c->dataReceivers);
  if (mayAct(&c->control) && !c->inAction) {
    raiseAction(o, events::CheckBox_Action, &c->inAction);
    // Reads value after the handler, so the broadcast follows whatever the handler left.
    broadcastAction(c->value ? c->checkedReceivers : c->uncheckedReceivers);
  }
  unlockObject(o);
}

void radioChecked(RadioButtonObject* r) {
  if (!r) return;
  // The rest of the group is unchecked before this button's value is set, so only one button in
  // the group ends up checked.
  if (r->control.pane) uncheckRadioGroup(r->control.pane);
  r->value = 1;
  Object* o = &r->control.header;
  lockObject(o);
  if (mayAct(&r->control) && !r->inAction) {
    raiseAction(o, events::RadioButton_Action, &r->inAction);
    broadcastAction(r->checkedReceivers);
  }
  unlockObject(o);
}

namespace {

// The smallest sibling of p, on p's tab page, whose rectangle holds p's.
SubPane* containerOf(SubPane* p) {
  // Any enclosing sibling counts, not only group boxes. A candidate replaces the current one only
  // when it is strictly smaller in both width and height.
  SubPane* container = nullptr;
  for (SubPane* s = p->parent->firstChild; s; s = s->nextSibling) {
    if (s == p || s->tabPanelIndex != p->tabPanelIndex || !inside(s->rect, p->rect)) continue;
    if (!container || (s->rect.width() < container->rect.width() && s->rect.height() < container->rect.height()))
      container = s;
  }
  return container;
}

}  // namespace

// Radio buttons outside every container form one group of their own: a
// click there leaves the groups inside boxes alone.
void uncheckRadioGroup(SubPane* radio) {
  if (!radio || !radio->parent) return;
  SubPane* container = containerOf(radio);
  for (SubPane* s = radio->parent->firstChild; s; s = s->nextSibling) {
    if (s == radio || s == container || s->tabPanelIndex != radio->tabPanelIndex) continue;
    auto* p = dynamic_cast<ButtonOuterPane*>(s);
    if (!p || p->kind != ButtonKind::kRadio) continue;
    // Example: with the radio button inside box B, only siblings inside B are cleared; with no
    // container, only radio buttons that are themselves outside every container are cleared.
    if (container ? !inside(container->rect, s->rect) : containerOf(s) != nullptr) continue;
    uncheckRadio(p);
  }
}

namespace {

// Descends into every child that is not a push button; the style is changed only where it differs,
// which avoids needless redraws.
void ringPushButtons(SubPane* p, SubPane* ring) {
  for (SubPane* c = p->firstChild; c; c = c->nextSibling) {
    auto* outer = dynamic_cast<ButtonOuterPane*>(c);
    if (outer && outer->kind == ButtonKind::kPush) {
      if (ButtonFace* f = outer->face()) {
        const bool on = outer->inner() == ring;
        if (f->showsDefaultRing() != on) f->showDefaultRing(on);
      }
      continue;
    }
    ringPushButtons(c, ring);
  }
}

}  // namespace

// A focused pane in this window that wants Return, such as a push button, takes the ring;
// otherwise the window's default button does, and a null result turns every ring off.
void updateDefaultRing(WindowPane* w) {
  if (!w) return;
  SubPane* f = focusPane();
  SubPane* ring = f && f->root() == w && f->wantsReturnKey() ? f : w->defaultButton();
  showDefaultRingOn(w, ring);
}

void showDefaultRingOn(WindowPane* w, SubPane* ring) {
  if (w) ringPushButtons(w, ring);
}

// Frees the strings and receiver lists that each kind holds; objects that are not buttons are left
// alone.
void destroyButton(Object* o, ClassRecord*) {
  ButtonKind kind;
  if (!buttonKindOf(o, kind)) return;
  switch (kind) {
    case ButtonKind::kPush: {
      auto* b = reinterpret_cast<PushButtonObject*>(o);
      stringAssign(b->caption, nullptr);
      stringAssign(b->font.face, nullptr);
      clearReceivers(b->actionReceivers);
      break;
    }
    case ButtonKind::kCheck: {
      auto* c = reinterpret_cast<CheckBoxObject*>(o);
      stringAssign(c->caption, nullptr);
      stringAssign(c->font.face, nullptr);
      clearReceivers(c->checkedReceivers);
      clearReceivers(c->uncheckedReceivers);
      clearReceivers(c->dataReceivers);
      break;
    }
    case ButtonKind::kRadio: {
      auto* r = reinterpret_cast<RadioButtonObject*>(o);
      stringAssign(r->caption, nullptr);
      stringAssign(r->font.face, nullptr);
      clearReceivers(r->checkedReceivers);
      clearReceivers(r->uncheckedReceivers);
      break;
    }
    case ButtonKind::kGroup: {
      auto* g = reinterpret_cast<GroupBoxObject*>(o);
      stringAssign(g->caption, nullptr);
      stringAssign(g->font.face, nullptr);
      break;
    }
  }
}

// CheckBox offers a Boolean provider, a data notifier and bound parts; the Sys$ action classes are
// the parts that the GetBoundPart routines create.
void installButtonBindings() {
  auto r = [](auto f) { return reinterpret_cast<void*>(f); };
  implementInterface(builtinClass("PushButton"), Interface::actionSource,
                     {r(&pbAddActionNotificationReceiver), r(&pbRemoveActionNotificationReceiver)});
  implementInterface(builtinClass("CheckBox"), Interface::BooleanProvider,
                     {r(&checkBoxGetBoolean), r(&checkBoxSetBoolean)});
  implementInterface(builtinClass("CheckBox"), Interface::dataNotifier,
                     {r(&checkBoxAddDataNotificationReceiver), r(&checkBoxRemoveDataNotificationReceiver)});
  implementInterface(builtinClass("CheckBox"), Interface::bindingPartInterface, {r(&checkBoxGetBoundPart)});
  implementInterface(builtinClass("Sys$CheckBoxAction"), Interface::actionSource,
                     {r(&cbaAddActionNotificationReceiver), r(&cbaRemoveActionNotificationReceiver)});
  implementInterface(builtinClass("RadioButton"), Interface::bindingPartInterface, {r(&radioGetBoundPart)});
  implementInterface(builtinClass("Sys$RadioButtonAction"), Interface::actionSource,
                     {r(&rbaAddActionNotificationReceiver), r(&rbaRemoveActionNotificationReceiver)});
}

namespace {

// The five font rows that every button class shares, with routine names formed from the prefix.
#define ZV_FONT_ROWS(prefix)                                                                           \
  {"TextFont", PropertyType::String, propertyRoutine(prefix##TextFontGetter), propertyRoutine(prefix##TextFontSetter)},   \
      {"TextSize", PropertyType::Integer, propertyRoutine(prefix##TextSizeGetter), propertyRoutine(prefix##TextSizeSetter)}, \
      {"Bold", PropertyType::Boolean, propertyRoutine(prefix##BoldGetter), propertyRoutine(prefix##BoldSetter)},           \
      {"Italic", PropertyType::Boolean, propertyRoutine(prefix##ItalicGetter), propertyRoutine(prefix##ItalicSetter)},     \
      {"Underline", PropertyType::Boolean, propertyRoutine(prefix##UnderlineGetter), propertyRoutine(prefix##UnderlineSetter)}

const PropertyRow kPushButtonRows[] = {
    {"Caption", PropertyType::String, propertyRoutine(pushButtonTitleGetter), propertyRoutine(pushButtonTitleSetter)},
    {"Default", PropertyType::Boolean, propertyRoutine(pushButtonDefaultGetter), propertyRoutine(pushButtonDefaultSetter)},
    {"Cancel", PropertyType::Boolean, propertyRoutine(pushButtonCancelGetter), propertyRoutine(pushButtonCancelSetter)},
    ZV_FONT_ROWS(pushButton),
};
// "State" and "Value" share the same routines, so both name the same check.
const PropertyRow kCheckBoxRows[] = {
    {"Caption", PropertyType::String, propertyRoutine(checkBoxTitleGetter), propertyRoutine(checkBoxTitleSetter)},
    {"Value", PropertyType::Boolean, propertyRoutine(checkBoxValueGetter), propertyRoutine(checkBoxValueSetter)},
    {"State", PropertyType::Boolean, propertyRoutine(checkBoxValueGetter), propertyRoutine(checkBoxValueSetter)},
    ZV_FONT_ROWS(checkBox),
};
const PropertyRow kRadioButtonRows[] = {
    {"Caption", PropertyType::String, propertyRoutine(radioTitleGetter), propertyRoutine(radioTitleSetter)},
    {"Value", PropertyType::Boolean, propertyRoutine(radioValueGetter), propertyRoutine(radioValueSetter)},
    ZV_FONT_ROWS(radio),
};
const PropertyRow kGroupBoxRows[] = {
    {"Caption", PropertyType::String, propertyRoutine(groupCaptionGetter), propertyRoutine(groupCaptionSetter)},
    ZV_FONT_ROWS(group),
};

#undef ZV_FONT_ROWS

}  // namespace

void installButtonProperties() {
  installProperties("PushButton", kPushButtonRows);
  installProperties("CheckBox", kCheckBoxRows);
  installProperties("RadioButton", kRadioButtonRows);
  installProperties("GroupBox", kGroupBoxRows);
}

// Releases the lock that actionPart took on the control; the field is cleared first so partList
// sees no control afterwards.
void destroyActionPart(Object* o, ClassRecord*) {
  auto* p = reinterpret_cast<ButtonActionPart*>(o);
  Object* c = p->control;
  p->control = nullptr;
  unlockObject(c);
}

}  // namespace zv

using namespace zv;

extern "C" {

uint8_t pushButtonDefaultGetter(PushButtonObject* b, int32_t) { return b ? b->isDefault : 0; }
void pushButtonDefaultSetter(PushButtonObject* b, int32_t, uint8_t on) {
  if (!b) return;
  b->isDefault = on != 0;
  // Changing Default moves the ring at once; Cancel has no display, so its setter only stores the
  // flag.
  updateRingOf(&b->control);
}
uint8_t pushButtonCancelGetter(PushButtonObject* b, int32_t) { return b ? b->isCancel : 0; }
void pushButtonCancelSetter(PushButtonObject* b, int32_t, uint8_t on) {
  if (b) b->isCancel = on != 0;
}
ZV_CONTROL_FONT_SERVICES(pushButton, PushButtonObject)
STRING pushButtonTitleGetter(PushButtonObject* b, int32_t) { return b ? locked(b->caption) : nullptr; }
void pushButtonTitleSetter(PushButtonObject* b, int32_t, STRING caption) {
  if (b) setCaption(&b->control, b->caption, caption, true);
}
// With a pane, press decides and checks enabled there; without one, an enabled button acts
// directly, and a disabled one does nothing.
void pushButtonPush(PushButtonObject* b) {
  if (SubPane* in = b ? innerOf(&b->control) : nullptr) {
    in->press();
  } else if (b && b->control.enabled) {
    pushButtonAct(b);
  }
}
void pbAddActionNotificationReceiver(PushButtonObject* b, Object* receiver) {
  if (b) addReceiver(b->actionReceivers, receiver);
}
void pbRemoveActionNotificationReceiver(PushButtonObject* b, Object* receiver) {
  if (b) removeReceiver(b->actionReceivers, receiver);
}

uint8_t checkBoxValueGetter(CheckBoxObject* c, int32_t) { return c ? c->value : 0; }
// Setting the value acts as a click does, even when it does not change.
void checkBoxValueSetter(CheckBoxObject* c, int32_t, uint8_t on) {
  if (!c) return;
  if (!c->control.pane) {  // construction: stored until the pane shows it
    c->value = on != 0;
    return;
  }
  // The new check is shown before checkBoxChanged, so handlers find the native state already
  // matching.
  if (ButtonFace* f = faceOf(&c->control)) f->showCheck(on != 0);
  checkBoxChanged(c, on != 0);
}
ZV_CONTROL_FONT_SERVICES(checkBox, CheckBoxObject)
STRING checkBoxTitleGetter(CheckBoxObject* c, int32_t) { return c ? locked(c->caption) : nullptr; }
void checkBoxTitleSetter(CheckBoxObject* c, int32_t, STRING caption) {
  if (c) setCaption(&c->control, c->caption, caption, true);
}
// The Boolean interface goes through the property routines, so a binding that sets the value acts
// as a click.
uint8_t checkBoxGetBoolean(CheckBoxObject* c) { return checkBoxValueGetter(c, 0); }
void checkBoxSetBoolean(CheckBoxObject* c, uint8_t on) { checkBoxValueSetter(c, 0, on); }
void checkBoxAddDataNotificationReceiver(CheckBoxObject* c, Object* receiver) {
  if (c) addReceiver(c->dataReceivers, receiver);
}
void checkBoxRemoveDataNotificationReceiver(CheckBoxObject* c, Object* receiver) {
  if (c) removeReceiver(c->dataReceivers, receiver);
}
Object* checkBoxGetBoundPart(CheckBoxObject* c, STRING part) {
  return actionPart(c ? &c->control.header : nullptr, part, "Sys$CheckBoxAction");
}
void cbaAddActionNotificationReceiver(ButtonActionPart* p, Object* receiver) {
  if (ReceiverList* l = partList<CheckBoxObject>(p)) addReceiver(*l, receiver);
}
void cbaRemoveActionNotificationReceiver(ButtonActionPart* p, Object* receiver) {
  if (ReceiverList* l = partList<CheckBoxObject>(p)) removeReceiver(*l, receiver);
}

uint8_t radioValueGetter(RadioButtonObject* r, int32_t) { return r ? r->value : 0; }
// Checking acts as a click does; unchecking only clears the check.
void radioValueSetter(RadioButtonObject* r, int32_t, uint8_t on) {
  if (!r) return;
  // During construction the value is only stored, and createRadioButtonPane shows it.
  if (!r->control.pane) {
    r->value = on != 0;
    return;
  }
  if (ButtonFace* f = faceOf(&r->control)) f->showCheck(on != 0);
  if (on) {
    radioChecked(r);
  } else {
    // Unchecking raises no Action event; the unchecked receivers hear of it only if the button was
    // checked.
    const bool was = r->value;
    r->value = 0;
    if (was) broadcastAction(r->uncheckedReceivers);
  }
}
ZV_CONTROL_FONT_SERVICES(radio, RadioButtonObject)
STRING radioTitleGetter(RadioButtonObject* r, int32_t) { return r ? locked(r->caption) : nullptr; }
void radioTitleSetter(RadioButtonObject* r, int32_t, STRING caption) {
  if (r) setCaption(&r->control, r->caption, caption, true);
}
Object* radioGetBoundPart(RadioButtonObject* r, STRING part) {
  return actionPart(r ? &r->control.header : nullptr, part, "Sys$RadioButtonAction");
}
void rbaAddActionNotificationReceiver(ButtonActionPart* p, Object* receiver) {
  if (ReceiverList* l = partList<RadioButtonObject>(p)) addReceiver(*l, receiver);
}
void rbaRemoveActionNotificationReceiver(ButtonActionPart* p, Object* receiver) {
  if (ReceiverList* l = partList<RadioButtonObject>(p)) removeReceiver(*l, receiver);
}

STRING groupCaptionGetter(GroupBoxObject* g, int32_t) { return g ? locked(g->caption) : nullptr; }
void groupCaptionSetter(GroupBoxObject* g, int32_t, STRING caption) {
  // false: a group box gets no mnemonic, as in openButton.
  if (g) setCaption(&g->control, g->caption, caption, false);
}
ZV_CONTROL_FONT_SERVICES(group, GroupBoxObject)

}  // extern "C"
