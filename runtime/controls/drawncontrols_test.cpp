#include "controls/drawncontrols.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/controlclasses.h"
#include "controls/windowproperties.h"
#include "graphics/recordingsurface.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/runtimeview.h"
#include "ui/uiclasses.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

class Invalidations : public NativePanes {
 public:
  void invalidate(void* native) override {
    // Panes opened without a native handle are not counted.
    if (native) ++count;
  }
  void setBounds(void*, const Rect16& r, bool) override { moved.push_back(r); }
  int count = 0;
  std::vector<Rect16> moved;
};

class Drawn : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), uiClasses(), controlClasses()});
    installWindowProperties();
    installDrawnProperties();
    previous = setNativePanes(&native);
    live = liveObjectCount();
    w = reinterpret_cast<WindowObject*>(createObject(builtinClass("Window")));
    w->controls = reinterpret_cast<CollectionObject*>(createObject(builtinClass("Collection")));
    view = new RuntimeViewWindow(w, {0, 0, 300, 400}, 8, false);
  }
  void TearDown() override {
    if (w->view) w->view->close();
    for (ControlObject* c : made) unlockObject(&c->header);
    unlockObject(&w->header);
    setNativePanes(previous);
    EXPECT_EQ(liveObjectCount(), live);
  }
  template <class T>
  T* make(const char* cls, Rect16 bounds, std::vector<std::pair<const char*, const char*>> properties = {}) {
    auto* c = reinterpret_cast<ControlObject*>(createObject(builtinClass(cls)));
    c->bounds = bounds;
    c->window = w;
    c->visible = c->enabled = 1;
    // Goes through the installed rows, so the real setters run and, for a Line, the bounds follow.
    for (auto& [name, value] : properties) EXPECT_TRUE(setPropertyFromText(&c->header, name, value)) << name;
    made.push_back(c);
    return reinterpret_cast<T*>(c);
  }
  // What drawing the control in its bounds asks of the surface.
  std::vector<std::string> draw(const ControlObject* c) {
    std::vector<std::string> log;
    {
      // The Port owns the surface; the inner scope ends it before the log is returned.
      Port port(std::make_unique<RecordingSurface>(&log));
      drawControl(port, c, c->bounds.width(), c->bounds.height());
    }
    log.pop_back();  // the surface's going
    return log;
  }

  Invalidations native;
  NativePanes* previous = nullptr;
  int32_t live = 0;
  WindowObject* w = nullptr;
  RuntimeViewWindow* view = nullptr;
  std::vector<ControlObject*> made;
};

TEST_F(Drawn, ARectangleFillsThenDrawsItsTwoPairsOfEdges) {
  auto* r = make<RectangleObject>("Rectangle", {0, 0, 30, 40},
                                  {{"FillColor", "16711680"}, {"BorderWidth", "2"}, {"TopLeftColor", "255"},
                                   {"BottomRightColor", "65280"}});
  // The fill comes first, then top, left, bottom and right, as drawRectangle orders them.
  EXPECT_EQ(draw(&r->control), (std::vector<std::string>{
                                   "fill 0,0-40,30 0000FF",    // red, as a colour reference
                                   "fill 0,0-40,2 FF0000",     // top, blue
                                   "fill 0,0-2,30 FF0000",     // left
                                   "fill 0,28-40,30 00FF00",   // bottom, green
                                   "fill 38,0-40,30 00FF00",   // right
                               }));
  r->borderWidth = 0;
  // Border 0 leaves only the fill.
  EXPECT_EQ(draw(&r->control).size(), 1u) << "no border at width 0";
}

TEST_F(Drawn, OvalsAndRoundRectanglesKeepTheirBorderInside) {
  auto* o = make<OvalObject>("Oval", {0, 0, 20, 40}, {{"BorderWidth", "4"}, {"BorderColor", "255"}});
  // Border 4 insets the outline by 2, leaving 36 by 16.
  EXPECT_EQ(draw(&o->control), (std::vector<std::string>{"fillOval 0,0-40,20 w1 000000",
                                                         "oval 2,2-38,18 w4 FF0000"}));
  auto* rr = make<RoundRectangleObject>("RoundRectangle", {0, 0, 20, 40},
                                        {{"BorderWidth", "1"}, {"OvalWidth", "8"}, {"OvalHeight", "6"}});
  // Border 1 halves to 0, so the outline is at 0,0 and one pixel shorter each way.
  EXPECT_EQ(draw(&rr->control), (std::vector<std::string>{"fillRound 0,0-40,20 8,6", "round 0,0-39,19 8,6"}));
}

TEST_F(Drawn, ALineLiesInTheBoxOfItsEndsAndFollowsThem) {
  auto* l = make<LineObject>("Line", {}, {{"X1", "50"}, {"Y1", "40"}, {"X2", "10"}, {"Y2", "20"}, {"BorderWidth", "3"}});
  // Top 20, left 10 from the smaller ends; bottom 40 + 3 and right 50 + 3 from the larger ends and
  // the border.
  EXPECT_EQ(l->control.bounds, (Rect16{20, 10, 43, 53}));
  // The pane is its own native handle, so invalidations of it are counted.
  DrawnPane* p = openDrawnPane(&l->control, [](DrawnPane* pane) { pane->native = pane; });
  ASSERT_NE(p, nullptr);
  const std::vector<std::string> lines = draw(&l->control);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "line w3 000000 0,0 40,20");
  linePosSetter(l, kLineX2, 100);
  // Left is now min(50, 100) = 50 and right 100 + 3 = 103.
  EXPECT_EQ(l->control.bounds, (Rect16{20, 50, 43, 103}));
  EXPECT_EQ(p->rect, l->control.bounds);
  EXPECT_EQ(native.count, 2) << "where it was and where it is";
  linePosSetter(l, 1000, 5);  // no end point
  EXPECT_EQ(native.count, 2);
}

TEST_F(Drawn, StaticTextAlignsEachLineAndWrapsOnlyWhenMultiLine) {
  // The recording surface makes each character 7 wide and a line 16 high.
  auto* t = make<StaticTextObject>("StaticText", {0, 0, 60, 100},
                                   {{"Text", "ab cd ef\rgh"}, {"TextAlign", "2"}, {"TextColor", "255"}});
  std::vector<std::string> texts;
  for (const std::string& s : draw(&t->control))
    if (s.rfind("text", 0) == 0) texts.push_back(s);
  // Right-aligned in 100: 8 characters are 56 wide, so the first line starts at 44; "gh" is 14
  // wide and starts at 86, one 16-pixel line lower.
  EXPECT_EQ(texts, (std::vector<std::string>{"text 'ab cd ef' 44,0-30000,32767 FF0000",
                                             "text 'gh' 86,16-30000,32767 FF0000"}));
  staticAttributeSetter(t, int32_t(offsetof(StaticTextObject, multiLine)), 1);
  staticTextAlignSetter(t, 0, kAlignCenter);
  Port port(std::make_unique<RecordingSurface>(nullptr));
  // At width 40, "ab cd" is 35 and fits, adding "ef" makes 56; at width 10 every 14-pixel word
  // stands alone.
  EXPECT_EQ(staticTextLines(port, t, 40), (std::vector<std::string>{"ab cd", "ef", "gh"}));
  EXPECT_EQ(staticTextLines(port, t, 10), (std::vector<std::string>{"ab", "cd", "ef", "gh"}));
  texts.clear();
  for (const std::string& s : draw(&t->control))
    if (s.rfind("text", 0) == 0) texts.push_back(s);
  ASSERT_FALSE(texts.empty());
  // Centred: (100 - 56) / 2 = 22.
  EXPECT_EQ(texts.front(), "text 'ab cd ef' 22,0-30000,32767 FF0000");
}

TEST_F(Drawn, StaticTextSettersStoreAndRedraw) {
  auto* t = make<StaticTextObject>("StaticText", {0, 0, 20, 100});
  openDrawnPane(&t->control, [](DrawnPane* pane) { pane->native = pane; });
  STRING s = stringFromText("Hello");
  STRING face = stringFromText("Times");
  staticCaptionSetter(t, 0, s);
  staticTextFontSetter(t, 0, face);
  staticTextSizeSetter(t, 0, 14);
  staticTextColorSetter(t, 0, 0x123456);
  staticAttributeSetter(t, int32_t(offsetof(StaticTextObject, font.bold)), 1);
  staticAttributeSetter(t, int32_t(offsetof(StaticTextObject, textColor)), 1);  // no attribute
  stringUnlock(s);
  stringUnlock(face);
  // Caption, font, size, colour and bold each redraw once; the refused attribute adds none.
  EXPECT_EQ(native.count, 5);
  EXPECT_STREQ(stringCView(t->text), "Hello");
  EXPECT_EQ(t->textColor, 0x123456);
  EXPECT_EQ(t->font.bold, 1);
  EXPECT_TRUE(setPropertyFromText(&t->control.header, "Caption", "Bye"));
  EXPECT_STREQ(stringCView(t->text), "Bye") << "Caption and Text are one field";
  std::vector<std::string> log = draw(&t->control);
  ASSERT_FALSE(log.empty());
  // The font request carries face, size and bold as the setters stored them.
  EXPECT_EQ(log.front(), "font 'Times' 14 1");
}

}  // namespace
}  // namespace zv
