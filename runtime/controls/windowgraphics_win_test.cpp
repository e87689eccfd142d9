/*
 * Exercises window and canvas Graphics against real Win32 windows: Paint is raised and drawn with,
 * a cached window Graphics outlives its window but stops drawing, a canvas gets mouse events in
 * its own coordinates, closing a window clears a canvas's pane, and canvas scrolling moves
 * enclosed controls. The fixture installs the class tables, the Win32 window layer and the
 * graphics hooks, then builds a Window subclass and a Canvas subclass whose event handlers are the
 * C functions below. The handlers record into globals that SetUp resets.
 */
#include "controls/windowgraphics_win.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/screenshot_win.h"
#include "controls/canvas.h"
#include "controls/controlclasses.h"
#include "graphics/graphicsclasses.h"
#include "graphics/picture.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/uiclasses.h"
#include "ui/window_win.h"
#include "values/valueclasses.h"

extern "C" {
// The header does not declare these routines, so the tests declare them with their C names to call
// them directly.
zv::GraphicsObject* windowGraphicsGetter(zv::WindowObject* w, int32_t);
void windowBackdropSetter(zv::WindowObject* w, int32_t, zv::Object* picture);
zv::GraphicsObject* canvasGraphicsGetter(zv::CanvasObject* c, int32_t);
void canvasScroll(zv::CanvasObject* c, int32_t dx, int32_t dy, int32_t left, int32_t top, int32_t width,
                  int32_t height, uint8_t moveControls);
}

namespace zv {
namespace {

// Counts Paint events on the test window, so a test can see that painting reached the handler.
int paints;
// Created in SetUp, drawn by onWindowPaint and released in TearDown.
PictureObject* demoPicture;

// A little of everything the drawing services do.
extern "C" uint32_t onWindowPaint(Object*, GraphicsObject* g) {
  ++paints;
  graphicsForeColorSetter(g, 0, 0x0000C0);
  // Eight lines fan out: at i=0 from (10,10) to (150,60), at i=7 from (10,52) to (150,18).
  for (int i = 0; i < 8; ++i) RuntimeGraphicsDrawLine(g, 10, 10 + 6 * i, 150, 60 - 6 * i);
  graphicsPenWidthSetter(g, 0, 3);
  graphicsForeColorSetter(g, 0, 0xC00000);
  RuntimeGraphicsDrawRect(g, 170, 10, 80, 50);
  graphicsPenWidthSetter(g, 0, 1);
  graphicsForeColorSetter(g, 0, 0x00A000);
  RuntimeGraphicsFillOval(g, 270, 10, 60, 50);
  RuntimeGraphicsDrawOval(g, 340, 10, 40, 50);
  graphicsForeColorSetter(g, 0, 0xE0A000);
  RuntimeGraphicsFillRoundRect(g, 10, 80, 100, 40, 16, 16);
  graphicsForeColorSetter(g, 0, 0x000000);
  STRING hello = stringFromText("Graphics say hello");
  STRING wrapped = stringFromText("a string wrapped at eighty units wide");
  graphicsTextSizeSetter(g, 0, 14);
  graphicsBoldSetter(g, 0, 1);
  RuntimeGraphicsDrawString(g, hello, 130, 100, 0);
  graphicsBoldSetter(g, 0, 0);
  graphicsTextSizeSetter(g, 0, 0);
  // The final 80 is the wrap width; the string above, given 0, is drawn on one line.
  RuntimeGraphicsDrawString(g, wrapped, 300, 90, 80);
  stringUnlock(hello);
  stringUnlock(wrapped);
  // kNaturalSize for both sizes draws the 60 by 40 picture unscaled; the next call stretches the
  // whole picture into 120 by 60.
  RuntimeGraphicsDrawPicture(g, demoPicture, 10, 140, kNaturalSize, kNaturalSize, 0, 0, kNaturalSize, kNaturalSize);
  RuntimeGraphicsDrawPicture(g, demoPicture, 80, 140, 120, 60, 0, 0, kNaturalSize, kNaturalSize);
  graphicsDrawStopIcon(g, 220, 150);
  graphicsDrawNoteIcon(g, 260, 150);
  graphicsDrawCautionIcon(g, 300, 150);
  return 0;
}

extern "C" uint32_t onCanvasPaint(Object*, GraphicsObject* g) {
  graphicsForeColorSetter(g, 0, 0xFFFFFF);
  STRING text = stringFromText("canvas");
  RuntimeGraphicsDrawString(g, text, 8, 20, 0);
  stringUnlock(text);
  return 0;
}

std::vector<std::string> mouseEvents;

extern "C" uint32_t onCanvasMouseDown(Object*, intptr_t x, intptr_t y) {
  mouseEvents.push_back("down " + std::to_string(x) + "," + std::to_string(y));
  // Answering 1 (True) makes the canvas track the mouse, which the test asserts; the drag and
  // release reports follow only from that.
  return 1;
}
extern "C" uint32_t onCanvasMouseDrag(Object*, intptr_t x, intptr_t y) {
  mouseEvents.push_back("drag " + std::to_string(x) + "," + std::to_string(y));
  return 0;
}
extern "C" uint32_t onCanvasMouseUp(Object*, intptr_t x, intptr_t y) {
  mouseEvents.push_back("up " + std::to_string(x) + "," + std::to_string(y));
  return 0;
}

// A picture of bands of colour, 60 by 40.
PictureObject* bands(int32_t width, int32_t height) {
  PictureObject* p = newPicture(width, height, 32);
  RGBSurfaceObject* s = pictureRGBSurfaceGetter(p, 0);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) rgbSurfaceSetPixel(s, x, y, ((x * 255 / width) << 16) | ((y * 255 / height) << 8) | 0x60);
  // The surface getter handed back a reference, which is dropped once the pixels are set.
  unlockObject(&s->header);
  return p;
}

class WindowGraphics : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), graphicsClasses(), uiClasses(), controlClasses()});
    installWin32Windows();
    installGraphicsHooks();
    paints = 0;
    cls = newClassRecord();
    cls->name = stringFromText("PaintWindow");
    cls->super = builtinClass("Window");
    cls->instanceSize = 120;
    // The window layer calls onWindowPaint with a Graphics when a window of this subclass paints.
    addEventHandler(cls, stringFromText("Paint"), 0, reinterpret_cast<void*>(onWindowPaint));
    canvasClass = newClassRecord();
    canvasClass->name = stringFromText("DemoCanvas");
    canvasClass->super = builtinClass("Canvas");
    canvasClass->instanceSize = 104;
    addEventHandler(canvasClass, stringFromText("Paint"), 0, reinterpret_cast<void*>(onCanvasPaint));
    addEventHandler(canvasClass, stringFromText("MouseDown"), 0, reinterpret_cast<void*>(onCanvasMouseDown));
    addEventHandler(canvasClass, stringFromText("MouseDrag"), 0, reinterpret_cast<void*>(onCanvasMouseDrag));
    addEventHandler(canvasClass, stringFromText("MouseUp"), 0, reinterpret_cast<void*>(onCanvasMouseUp));
    // The handlers write into globals, so these are reset for each test.
    mouseEvents.clear();
    demoPicture = bands(60, 40);
  }
  void TearDown() override {
    for (WindowObject* w : windows) {
      // A view still open is closed before the window's reference is dropped.
      if (w->view) w->view->close();
      unlockObject(&w->header);
    }
    unlockObject(&demoPicture->header);
  }
  WindowObject* make(Rect16 bounds) {
    auto* w = reinterpret_cast<WindowObject*>(createObject(cls));
    w->title = stringFromText("Paint");
    w->placement = -1;
    w->bounds = bounds;
    w->visible = 1;
    w->controls = reinterpret_cast<CollectionObject*>(createObject(builtinClass("Collection")));
    windows.push_back(w);
    return w;
  }
  CanvasObject* addCanvas(WindowObject* w, Rect16 bounds) {
    auto* c = reinterpret_cast<CanvasObject*>(createObject(canvasClass));
    c->control.window = w;
    c->control.bounds = bounds;
    c->control.visible = 1;
    openCanvasPane(&c->control.header);
    STRING name = stringFromText("Canvas1");
    collectionAdd(w->controls, &c->control.header, name);
    stringUnlock(name);
    // The creation reference is dropped here, so a test that reads c after closing the window
    // takes its own first.
    unlockObject(&c->control.header);
    return c;
  }
  static void pump() {
    MSG msg;
    // Drains every pending message on this thread, so posted paints and mouse messages are handled
    // before the assertions.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  ClassRecord* cls = nullptr;
  ClassRecord* canvasClass = nullptr;
  std::vector<WindowObject*> windows;
};

TEST_F(WindowGraphics, PaintIsRaisedWithAGraphicsOnTheWindow) {
  WindowObject* w = make({60, 40, 300, 440});
  RuntimeViewWindow* view = openWindow(w);
  ASSERT_NE(view, nullptr);
  // Invalidating and then calling UpdateWindow sends WM_PAINT at once, so paints is counted before
  // the check.
  InvalidateRect(static_cast<HWND>(view->native), nullptr, TRUE);
  UpdateWindow(static_cast<HWND>(view->native));
  EXPECT_GE(paints, 1);
  // Once the paint is over, the pane holds no paint context, so later drawing borrows its own DC.
  EXPECT_EQ(view->drawingContext, nullptr);
}

TEST_F(WindowGraphics, ACachedGraphicsOutlivesItsWindowAndThenDrawsNothing) {
  WindowObject* w = make({60, 40, 300, 440});
  ASSERT_NE(openWindow(w), nullptr);
  GraphicsObject* g = windowGraphicsGetter(w, 0);
  ASSERT_NE(g, nullptr);
  GraphicsObject* again = windowGraphicsGetter(w, 0);
  // The cache returns the same Graphics with a new reference on each call, so again is unlocked
  // once.
  EXPECT_EQ(again, g);
  unlockObject(&again->header);
  // Width is the bounds' right minus left: 440 - 40 = 400.
  EXPECT_EQ(graphicsWidthGetter(g, 0), 400);
  RuntimeGraphicsFillRect(g, 0, 0, 10, 10);
  w->view->close();
  // After the view closes, the getter prunes its cache entry and returns null.
  EXPECT_EQ(windowGraphicsGetter(w, 0), nullptr);
  // These calls on the detached Graphics are expected to draw nothing and leave the closed window
  // alone.
  RuntimeGraphicsFillRect(g, 0, 0, 10, 10);
  STRING text = stringFromText("late");
  RuntimeGraphicsDrawString(g, text, 0, 10, 0);
  stringUnlock(text);
  EXPECT_EQ(ZOVAGraphicsDC(g), nullptr);
  // Drops the reference from the first getter call.
  unlockObject(&g->header);
}

TEST_F(WindowGraphics, ACanvasGetsPressDragAndReleaseInItsOwnCoordinates) {
  WindowObject* w = make({60, 40, 300, 440});
  ASSERT_NE(openWindow(w), nullptr);
  CanvasObject* c = addCanvas(w, {10, 20, 110, 220});
  ASSERT_NE(c->control.pane, nullptr);
  HWND h = static_cast<HWND>(w->view->native);
  // (5,7) is given in the canvas's own window, so it is reported unchanged.
  SendMessageA(static_cast<HWND>(c->control.pane->native), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 7));
  ASSERT_EQ(capturePane(), c->control.pane) << "a press answered True tracks the mouse";
  // Drags come from polling the mouse while it is tracked.
  capturePane()->mouseDrag(300, 150);
  // The release goes to the window, but the tracked canvas receives it as 301-20, 151-10 =
  // 281,141.
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(301, 151));
  pump();
  ASSERT_EQ(mouseEvents.size(), 3u);
  EXPECT_EQ(mouseEvents.front(), "down 5,7");
  EXPECT_EQ(mouseEvents[1], "drag 280,140");
  EXPECT_EQ(mouseEvents.back(), "up 281,141");
  // Outside the canvas a press is the window's.
  mouseEvents.clear();
  // (5,5) lies above and to the left of the canvas, which starts at left 20 and top 10, so no
  // canvas handler records it.
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(mouseEvents.empty());
}

TEST_F(WindowGraphics, ClosingTheWindowTakesTheCanvasPaneAway) {
  WindowObject* w = make({60, 40, 300, 440});
  ASSERT_NE(openWindow(w), nullptr);
  CanvasObject* c = addCanvas(w, {10, 20, 110, 220});
  ASSERT_NE(c->control.pane, nullptr);
  // Taking a reference keeps c readable after the window closes.
  lockObject(&c->control.header);
  w->view->close();
  EXPECT_EQ(c->control.pane, nullptr);
  unlockObject(&c->control.header);
}

TEST_F(WindowGraphics, CanvasScrollByNothingDoesNothingAndOtherwiseMovesWhatItEncloses) {
  WindowObject* w = make({60, 40, 300, 440});
  openWindow(w);
  CanvasObject* c = addCanvas(w, {10, 10, 110, 210});
  auto* inside = reinterpret_cast<ControlObject*>(createObject(builtinClass("PushButton")));
  inside->window = w;
  // Setting canvas marks the button as one the canvas encloses, which canvasScroll may move.
  inside->canvas = &c->control.header;
  inside->bounds = {20, 20, 40, 100};
  inside->pane = openPane(w->view, inside->bounds);
  STRING name = stringFromText("Inside");
  collectionAdd(w->controls, &inside->header, name);
  stringUnlock(name);
  unlockObject(&inside->header);
  // A zero offset leaves enclosed controls in place even with moveControls set.
  canvasScroll(c, 0, 0, 0, 0, kNaturalSize, kNaturalSize, 1);
  EXPECT_EQ(inside->bounds, (Rect16{20, 20, 40, 100}));
  // With moveControls 0, the scroll leaves control bounds unchanged.
  canvasScroll(c, 5, 7, 0, 0, kNaturalSize, kNaturalSize, 0);
  EXPECT_EQ(inside->bounds, (Rect16{20, 20, 40, 100}));
  // dx 5 shifts left and right and dy 7 shifts top and bottom, so {20,20,40,100} becomes
  // {27,25,47,105}.
  canvasScroll(c, 5, 7, 0, 0, kNaturalSize, kNaturalSize, 1);
  EXPECT_EQ(inside->bounds, (Rect16{27, 25, 47, 105}));
  RECT r;
  GetWindowRect(static_cast<HWND>(inside->pane->native), &r);
  // Maps the button's screen rectangle into the window's client coordinates, to check that its
  // native window moved with its bounds.
  MapWindowPoints(HWND_DESKTOP, static_cast<HWND>(w->view->native), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 25);
  EXPECT_EQ(r.top, 27);
  GraphicsObject* g = canvasGraphicsGetter(c, 0);
  ASSERT_NE(g, nullptr);
  // The canvas Graphics is as wide as the canvas: 210 - 10 = 200.
  EXPECT_EQ(graphicsWidthGetter(g, 0), 200);
  unlockObject(&g->header);
  // A null canvas is expected to be accepted without effect.
  canvasScroll(nullptr, 1, 1, 0, 0, 1, 1, 1);
}

// For people to look at: a window whose Paint draws lines, rectangles,
// ovals, strings, pictures and icons, over a backdrop, with a canvas whose
// backdrop is larger than itself.
TEST_F(WindowGraphics, Screenshot) {
  const char* file = std::getenv("ZV_SCREENSHOT");
  if (!file) GTEST_SKIP() << "set ZV_SCREENSHOT to a file name";
  WindowObject* w = make({60, 40, 340, 480});
  PictureObject* backdrop = bands(440, 280);
  RGBSurfaceObject* s = pictureRGBSurfaceGetter(backdrop, 0);
  for (int y = 0; y < 280; ++y)
    for (int x = 0; x < 440; ++x) rgbSurfaceSetPixel(s, x, y, 0xF0F0F0 - ((x / 20 + y / 20) % 2) * 0x101010);
  unlockObject(&s->header);
  // Set before opening, so the first paint draws it; the setter locks the picture, so this test's
  // reference is dropped next.
  windowBackdropSetter(w, 0, &backdrop->header);
  unlockObject(&backdrop->header);
  RuntimeViewWindow* view = openWindow(w);
  // The canvas is 120 by 60, smaller than the 400 by 300 backdrop given to it next.
  CanvasObject* c = addCanvas(w, {210, 300, 270, 420});
  PictureObject* big = bands(400, 300);
  canvasBackdropSetter(c, 0, &big->header);
  unlockObject(&big->header);
  UpdateWindow(static_cast<HWND>(view->native));
  // Repeated pumps let the window and canvas paints finish before the screen is saved.
  for (int i = 0; i < 20; ++i) pump();
  saveScreen(file);
}

}  // namespace
}  // namespace zv
