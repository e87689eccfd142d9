/*
 * Tests of the range model without Win32. FakeRange stands in for the native control and clamps
 * like the system ones. Enabling records the enabled flag the pane sends for the marker handle.
 * The fixture installs the class tables and property lists and puts Enabling in place of the
 * native panes. Its make subclasses Slider or ScrollBar with a ValueChanged handler that logs into
 * heard, then opens the panes with a callback that attaches a FakeRange. The tests cover
 * scrolledPosition, reporting, LiveScroll, clamping by properties, disabling an empty range,
 * setters without a pane, and what the outer pane hands on.
 */
#include "controls/rangecontrol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/controlclasses.h"
#include "controls/windowproperties.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/uiclasses.h"
#include "ui/windowpane.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// One "ValueChanged n" entry per event, holding the object's value when the handler ran.
std::vector<std::string> heard;

extern "C" uint32_t onValueChanged(Object* o) {
  heard.push_back("ValueChanged " + std::to_string(reinterpret_cast<RangeControlObject*>(o)->value));
  return 0;
}

// A native control that clamps as the system's do, and lets a test place
// the thumb of a drag.
class FakeRange : public RangeNative {
 public:
  int32_t position() override { return position_; }
  // Clamps into minimum … max(minimum, maximum), the same rule as scrolledPosition, so an inverted
  // range pins the position to its minimum.
  void setPosition(int32_t p) override { position_ = std::clamp(p, minimum_, std::max(minimum_, maximum_)); }
  void setRange(int32_t minimum, int32_t maximum) override {
    minimum_ = minimum, maximum_ = maximum;
    // A new range clamps the current position again, as the native controls do.
    setPosition(position_);
  }
  void setSteps(int32_t line, int32_t page) override { steps = std::to_string(line) + "/" + std::to_string(page); }
  int32_t trackPosition() override { return track; }

  int32_t track = 0;
  std::string steps;
  // A track bar moves itself before it reports.
  void move(int32_t p) { setPosition(p); }

 private:
  int32_t position_ = 0, minimum_ = 0, maximum_ = 0;
};

// Records only calls for its own marker, so calls for any other native handle leave enabled as it
// was.
class Enabling : public NativePanes {
 public:
  void setEnabled(void* native, bool e) override {
    if (native == &marker) enabled = e;
  }
  int marker = 0;
  bool enabled = true;
};

class Ranges : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), uiClasses(), controlClasses()});
    installWindowProperties();
    installRangeProperties();
    // The native panes in use before are kept and put back in TearDown.
    previous = setNativePanes(&native);
    heard.clear();
    window = new WindowPane({0, 0, 300, 400}, 8);
  }
  void TearDown() override {
    for (RangeControlObject* c : made) {
      // Panes a test already closed are skipped; the others are closed before the object is
      // unlocked.
      if (c->control.pane) c->control.pane->close();
      unlockObject(&c->control.header);
    }
    window->close();
    window->release();
    setNativePanes(previous);
  }
  RangeControlObject* make(const char* cls, RangeKind kind, int32_t minimum, int32_t value, int32_t maximum,
                           FakeRange** fake) {
    // A fresh subclass on each call, named after cls with "1" added and sized like its builtin,
    // carries the ValueChanged handler.
    ClassRecord* sub = newClassRecord();
    sub->name = stringFromText((std::string(cls) + "1").c_str());
    sub->super = builtinClass(cls);
    sub->instanceSize = sub->super->instanceSize;
    addEventHandler(sub, stringFromText("ValueChanged"), 0, reinterpret_cast<void*>(onValueChanged));
    auto* c = reinterpret_cast<RangeControlObject*>(createObject(sub));
    c->control.bounds = {10, 10, 30, 210};
    c->control.visible = c->control.enabled = 1;
    c->minimum = minimum, c->value = value, c->maximum = maximum;
    c->lineStep = 1, c->pageStep = 10;
    // Statics, because the callback given to openRangePanes is a plain function pointer and cannot
    // capture. made_ is reset so a make that attaches nothing leaves *fake null.
    static FakeRange* made_;
    static void* marker;
    made_ = nullptr;
    marker = &native.marker;
    RangePane* p = openRangePanes(c, window, kind, [](RangePane* inner) {
      auto f = std::make_unique<FakeRange>();
      made_ = f.get();
      // The pane's native handle is the marker, so Enabling hears the enable calls for this pane.
      inner->native = marker;
      inner->attach(std::move(f));
    });
    EXPECT_NE(p, nullptr);
    *fake = made_;
    made.push_back(c);
    return c;
  }

  Enabling native;
  NativePanes* previous = nullptr;
  WindowPane* window = nullptr;
  std::vector<RangeControlObject*> made;
};

// Each row gives a code, the position, the thumb position, the state and the expected result.
TEST(ScrollCodes, EachCodeMovesAndClampsIntoTheRange) {
  const RangeState s{0, 100, 3, 25, false};
  const RangeState live{0, 100, 3, 25, true};
  struct Case {
    int32_t code, position, track;
    const RangeState* state;
    std::optional<int32_t> expected;
  } cases[] = {
      {kScrollLineUp, 50, 0, &s, 47},
      {kScrollLineDown, 50, 0, &s, 53},
      {kScrollPageUp, 50, 0, &s, 25},
      {kScrollPageDown, 50, 0, &s, 75},
      {kScrollPageUp, 10, 0, &s, 0},         // clamped at Minimum
      {kScrollPageDown, 90, 0, &s, 100},     // clamped at Maximum
      {kScrollLineUp, 0, 0, &s, std::nullopt},  // already there: no change
      {kScrollThumbPosition, 50, 80, &s, 80},
      {kScrollThumbPosition, 50, 500, &s, 100},
      {kScrollThumbTrack, 50, 80, &s, std::nullopt},  // not live
      {kScrollThumbTrack, 50, 80, &live, 80},
      {kScrollTop, 50, 0, &s, 0},
      {kScrollBottom, 50, 0, &s, 100},
      {kScrollEnd, 50, 0, &s, std::nullopt},
      {9, 50, 0, &s, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(scrolledPosition(c.code, *c.state, c.position, c.track), c.expected) << "code " << c.code;
}

// 5 + INT32_MAX and -5 - INT32_MAX are computed in 64 bits and clamp to 10 and -10.
TEST(ScrollCodes, LargeStepsDoNotOverflow) {
  const RangeState s{-10, 10, INT32_MAX, INT32_MAX, false};
  EXPECT_EQ(scrolledPosition(kScrollLineDown, s, 5, 0), 10);
  EXPECT_EQ(scrolledPosition(kScrollPageUp, s, -5, 0), -10);
}

// The position goes from 5 to 6 by line down, then to 16 by page down. The next page down gives
// 26, which clamps to 20. Bottom finds it already at 20, and End is no move, so three events are
// heard.
TEST_F(Ranges, AScrollBarMovesByItsCodesAndReportsOnlyChanges) {
  FakeRange* f;
  RangeControlObject* c = make("ScrollBar", RangeKind::kScrollBar, 0, 5, 20, &f);
  EXPECT_TRUE(heard.empty()) << "nothing is reported at creation";
  EXPECT_EQ(f->steps, "1/10");
  RangePane* p = rangePaneOf(c);
  p->hScroll(kScrollLineDown);
  p->vScroll(kScrollPageDown);
  p->hScroll(kScrollPageDown);  // 16 + 10 clamps to 20
  p->hScroll(kScrollBottom);    // already at the bottom
  p->hScroll(kScrollEnd);
  EXPECT_EQ(heard, (std::vector<std::string>{"ValueChanged 6", "ValueChanged 16", "ValueChanged 20"}));
  EXPECT_EQ(scrollerPropGetter(c, kRangeValue), 20);
}

// For the slider, move stands for the track bar moving itself. The first thumb track is still
// ignored, because LiveScroll is off.
TEST_F(Ranges, ThumbTrackingReportsOnlyWithLiveScroll) {
  for (RangeKind kind : {RangeKind::kScrollBar, RangeKind::kSlider}) {
    heard.clear();
    FakeRange* f;
    RangeControlObject* c = make(kind == RangeKind::kSlider ? "Slider" : "ScrollBar", kind, 0, 0, 100, &f);
    RangePane* p = rangePaneOf(c);
    f->track = 40;
    if (kind == RangeKind::kSlider) f->move(40);
    p->hScroll(kScrollThumbTrack);
    EXPECT_TRUE(heard.empty());
    // The range setter does not handle LiveScroll's offset, so the test sets the byte directly.
    scrollerPropSetter(c, int32_t(offsetof(RangeControlObject, liveScroll)), 1);  // no such range property
    EXPECT_EQ(c->liveScroll, 0);
    c->liveScroll = 1;
    p->hScroll(kScrollThumbTrack);
    EXPECT_EQ(heard, (std::vector<std::string>{"ValueChanged 40"}));
    // The scroll bar computes 40 again, and the slider reads back 40 again, so neither reports.
    p->hScroll(kScrollThumbPosition);  // the release at the same place
    EXPECT_EQ(heard.size(), 1u);
  }
}

// Value 50 is unchanged, so nothing is raised. 500 clamps to 100 and is reported. Maximum 30 pulls
// the position to 30, which is reported. Minimum 10 leaves 30 inside the range, and the line step
// changes only the steps.
TEST_F(Ranges, SettingPropertiesReportsTheClampedPositionOnce) {
  FakeRange* f;
  RangeControlObject* c = make("Slider", RangeKind::kSlider, 0, 50, 100, &f);
  scrollerPropSetter(c, kRangeValue, 50);
  EXPECT_TRUE(heard.empty()) << "the same value is no change";
  scrollerPropSetter(c, kRangeValue, 500);
  EXPECT_EQ(scrollerPropGetter(c, kRangeValue), 100);
  scrollerPropSetter(c, kRangeMaximum, 30);  // pulls the position down with it
  scrollerPropSetter(c, kRangeMinimum, 10);
  scrollerPropSetter(c, kRangeLineStep, 5);
  EXPECT_EQ(f->steps, "5/10");
  EXPECT_EQ(heard, (std::vector<std::string>{"ValueChanged 100", "ValueChanged 30"}));
}

// Range 7 … 7 is empty, so the scroll bar is disabled natively, takes no focus and no press, until
// Maximum becomes 9.
TEST_F(Ranges, AScrollBarWithAnEmptyRangeIsDisabled) {
  FakeRange* f;
  RangeControlObject* c = make("ScrollBar", RangeKind::kScrollBar, 7, 7, 7, &f);
  RangePane* p = rangePaneOf(c);
  EXPECT_FALSE(native.enabled);
  EXPECT_FALSE(p->canTakeFocus());
  EXPECT_FALSE(c->control.pane->canTakeFocus());
  EXPECT_FALSE(c->control.pane->mouseDown(20, 20, 0));
  scrollerPropSetter(c, kRangeMaximum, 9);
  EXPECT_TRUE(native.enabled);
  EXPECT_TRUE(c->control.pane->canTakeFocus());
  // Enabled False wins over a usable range, and True gives it back.
  c->control.pane->setState(kStateDisable);
  EXPECT_FALSE(native.enabled);
  c->control.pane->setState(kStateEnable);
  EXPECT_TRUE(native.enabled);
  // Minimum 9 with Maximum 9 empties the range again.
  scrollerPropSetter(c, kRangeMinimum, 9);
  EXPECT_FALSE(native.enabled);
}

// Without a pane nothing is clamped: Value 50 stays above Maximum 10.
TEST_F(Ranges, SettersWithoutAPaneOnlyStore) {
  auto* c = reinterpret_cast<RangeControlObject*>(createObject(builtinClass("ScrollBar")));
  scrollerPropSetter(c, kRangeMaximum, 10);
  scrollerPropSetter(c, kRangeValue, 50);
  EXPECT_EQ(scrollerPropGetter(c, kRangeValue), 50);
  // 3 is not the offset of any range field.
  EXPECT_EQ(scrollerPropGetter(c, 3), 0) << "no property at that parameter";
  EXPECT_TRUE(setPropertyFromText(&c->control.header, "PageStep", "12"));
  // The property name is matched here in lower case, and "True" sets the byte to 1.
  EXPECT_TRUE(setPropertyFromText(&c->control.header, "livescroll", "True"));
  EXPECT_EQ(c->pageStep, 12);
  EXPECT_EQ(c->liveScroll, 1);
  scrollerPropSetter(nullptr, kRangeValue, 1);
  EXPECT_EQ(scrollerPropGetter(nullptr, kRangeValue), 0);
  unlockObject(&c->control.header);
}

// Hiding the outer pane, or taking it off its tab page, keeps the inner pane invisible; its bounds
// follow the outer pane.
TEST_F(Ranges, TheOuterPaneHandsVisibilityAndBoundsToTheInner) {
  FakeRange* f;
  RangeControlObject* c = make("Slider", RangeKind::kSlider, 0, 0, 10, &f);
  SubPane* outer = c->control.pane;
  RangePane* inner = rangePaneOf(c);
  ASSERT_NE(inner, outer);
  outer->setState(kStateHide);
  EXPECT_FALSE(inner->isVisible());
  EXPECT_FALSE(outer->canTakeFocus());
  outer->setShown(false);
  outer->setState(kStateShow);
  EXPECT_FALSE(inner->isVisible()) << "still off its tab page";
  outer->setShown(true);
  EXPECT_TRUE(inner->isVisible());
  outer->setBounds({1, 2, 3, 4}, false);
  EXPECT_EQ(inner->rect, (Rect16{1, 2, 3, 4}));
  // Closing gives back the control's reference and cuts the panes loose.
  outer->close();
  EXPECT_EQ(c->control.pane, nullptr);
}

}  // namespace
}  // namespace zv
