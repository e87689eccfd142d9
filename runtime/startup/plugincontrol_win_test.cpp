// The stand-in plug-in zevizad1.dll entered as start-up enters it, and its
// BevelButton on a window: registered, drawn through the runtime's
// Graphics, and looked at.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/screenshot_win.h"
#include "controls/controlclasses.h"
#include "controls/plugincontrol.h"
#include "controls/windowgraphics_win.h"
#include "graphics/graphicsclasses.h"
#include "objects/builtins.h"
#include "objects/hooks.h"
#include "objects/objectclasses.h"
#include "plugins/registry.h"
#include "startup/pluginservices.h"
#include "ui/controlservices.h"
#include "ui/uiclasses.h"
#include "ui/window_win.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

using PluginMain = void (*)(void* (*)(const char*));

// The library the Windows build puts in <build>/plugins, beside this
// program's folder.
HMODULE standIn() {
  // Loaded once per process; later calls return the same handle, or null every time if the load
  // failed.
  static HMODULE module = [] {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string p(path, n);
    // Keeps the executable's folder with its trailing separator and climbs one level:
    // C:\b\bin\t.exe becomes C:\b\bin\..\plugins\zevizad1.dll.
    p = p.substr(0, p.find_last_of("\\/") + 1) + "..\\plugins\\zevizad1.dll";
    return LoadLibraryA(p.c_str());
  }();
  return module;
}

// Linear search by the exact declaration text, letter case included; null when none matches.
MethodRecord* method(ClassRecord* c, const char* declaration) {
  for (MethodRecord* m = c->methods; m; m = m->next)
    if (std::string(stringCView(m->declaration)) == declaration) return m;
  return nullptr;
}

PropertyRecord* property(ClassRecord* c, const char* name) {
  for (PropertyRecord* p = c->properties; p; p = p->next)
    if (std::string(stringCView(p->name)) == name) return p;
  return nullptr;
}

class BevelButton : public ::testing::Test {
 protected:
  // Class tables, windows, graphics and pane hooks are installed before the plug-in runs, and the
  // registries are emptied so each test registers BevelButton afresh.
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), uiClasses(), graphicsClasses(), controlClasses()});
    installWin32Windows();
    installGraphicsHooks();
    installPluginPanes();
    resetPluginRegistries();
    ASSERT_NE(standIn(), nullptr);
    auto main = reinterpret_cast<PluginMain>(reinterpret_cast<void*>(GetProcAddress(standIn(), "ZOVAPluginMain")));
    ASSERT_NE(main, nullptr);
    // The plug-in's entry point runs between beginPlugin and endPlugin and is handed
    // resolvePluginService to find the runtime's services.
    beginPlugin();
    main(resolvePluginService);
    endPlugin();
    cls = findPluginClass("BevelButton");
    ASSERT_NE(cls, nullptr);
  }
  // Controls are unlocked first, then the window's view is closed before the window itself is
  // unlocked.
  void TearDown() override {
    for (ControlObject* c : controls) unlockObject(&c->header);
    if (w) {
      if (w->view) w->view->close();
      unlockObject(&w->header);
    }
    resetPluginRegistries();
  }

  ControlObject* onWindow(Rect16 bounds) {
    // One window per test, made on first use and shared by every control placed afterwards.
    if (!w) {
      w = reinterpret_cast<WindowObject*>(createObject(builtinClass("Window")));
      w->title = stringFromText("Plug-in controls");
      w->placement = -1;
      w->bounds = {80, 80, 240, 400};
      w->visible = 1;
      w->closeBox = 1;
      openWindow(w);
    }
    auto* c = reinterpret_cast<ControlObject*>(createObject(cls));
    c->window = w;
    // Rect16 is given as top, left, bottom, right: {20, 20, 44, 160} makes the 140 by 24 control
    // that the later tests expect.
    c->bounds = bounds;
    c->visible = c->enabled = 1;
    controls.push_back(c);
    // Running the control's pane-creation handler gives c->pane, which the paint tests draw
    // through.
    callHandler(findEventHandler(&c->header, events::Control_CreatePane), &c->header);
    return c;
  }

  // Paints the control's pane into a white memory bitmap, as WM_PAINT would.
  template <class Check>
  void paintInMemory(ControlObject* c, Check check) {
    const int wd = c->bounds.width(), ht = c->bounds.height();
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, wd, ht);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The memory DC is set only for this paint and cleared before the bitmap is destroyed.
    c->pane->drawingContext = dc;
    paintPluginPane(c->pane);
    c->pane->drawingContext = nullptr;
    check([&](int x, int y) {
      const COLORREF p = GetPixel(dc, x, y);
      // COLORREF keeps red in its low byte; this reorders it to 0xRRGGBB so the expected colours
      // read as ordinary hex.
      return int32_t((GetRValue(p) << 16) | (GetGValue(p) << 8) | GetBValue(p));
    });
    // The original bitmap is selected back before the new one is deleted, since GDI cannot delete
    // a bitmap still selected into a DC.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }

  ClassRecord* cls = nullptr;
  WindowObject* w = nullptr;
  std::vector<ControlObject*> controls;
};

TEST_F(BevelButton, RegistersARectControlWithItsMethodsAndProperty) {
  EXPECT_EQ(cls->super, builtinClass("RectControl"));
  EXPECT_GT(cls->instanceSize, 96);
  // The plug-in's instance data starts at byte 96 of the object, and MenuValue's setter parameter
  // is that same offset.
  EXPECT_EQ(pluginControlDefinition(cls)->dataOffset, 96);
  for (const char* d : {"DeleteAllRows", "AddSeparator", "AddRow(text As String)", "List(row As Integer) As String"})
    EXPECT_NE(method(cls, d), nullptr) << d;
  const Declaration* list = pluginDeclaration(method(cls, "List(row As Integer) As String"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->name, "List");
  ASSERT_EQ(list->parameters.size(), 1u);
  PropertyRecord* menuValue = property(cls, "MenuValue");
  ASSERT_NE(menuValue, nullptr);
  EXPECT_EQ(menuValue->setter, reinterpret_cast<void*>(&intInvalidateSetter));
  EXPECT_EQ(menuValue->parameter, 96);
}

TEST_F(BevelButton, DrawsABevelledFaceThroughTheRuntimesGraphics) {
  ControlObject* c = onWindow({20, 20, 44, 160});
  ASSERT_NE(pluginPaneOf(c), nullptr);
  ASSERT_NE(c->pane->native, nullptr);
  paintInMemory(c, [&](auto pixel) {
    const int wd = c->bounds.width(), ht = c->bounds.height();
    EXPECT_EQ(pixel(0, ht / 2), 0xFFFFFF) << "the light edge";
    EXPECT_EQ(pixel(wd / 2, 0), 0xFFFFFF) << "the light edge";
    EXPECT_EQ(pixel(wd - 1, ht / 2), 0x404040) << "the dark edge";
    EXPECT_EQ(pixel(wd / 2, ht - 1), 0x404040) << "the dark edge";
    EXPECT_EQ(pixel(wd - 2, ht / 2), 0x808080) << "the shade inside it";
    EXPECT_EQ(pixel(4, 4), 0xD4D0C8) << "the face";
    // For the 140 by 24 control this is pixel (129, 10).
    EXPECT_EQ(pixel(wd - 11, ht / 2 - 2), 0x000000) << "the arrow";
  });
}

TEST_F(BevelButton, AControlThatIsGoneLeavesOnlyTheBackground) {
  ControlObject* c = onWindow({20, 20, 44, 160});
  PluginPane* p = pluginPaneOf(c);
  // The extra retain keeps the pane alive after its control is unlocked, which clears p->control.
  p->retain();
  controls.clear();
  unlockObject(&c->header);
  EXPECT_EQ(p->control, nullptr);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 140, 24);
  HGDIOBJ old = SelectObject(dc, bitmap);
  p->drawingContext = dc;
  EXPECT_TRUE(paintPluginPane(p));
  p->drawingContext = nullptr;
  // Both sides are COLORREF values, so no reordering is needed here.
  EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_BTNFACE));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  p->release();
}

TEST_F(BevelButton, AGraphicsOutsideAPaintDrawsOnTheControl) {
  ControlObject* c = onWindow({20, 20, 44, 160});
  GraphicsObject* g = ZOVAGetControlGraphics(c);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(graphicsWidthGetter(g, 0), 140);
  EXPECT_EQ(graphicsHeightGetter(g, 0), 24);
  unlockObject(&g->header);
  EXPECT_EQ(ZOVAGetControlGraphics(nullptr), nullptr);
}

// For people to look at, not a check: with ZV_SCREENSHOT naming a file,
// two BevelButtons (one with a caption, one showing its chosen row) are put
// on a window and the screen is saved there.
TEST_F(BevelButton, Screenshot) {
  const char* file = std::getenv("ZV_SCREENSHOT");
  if (!file) GTEST_SKIP() << "set ZV_SCREENSHOT to a file name";
  ControlObject* a = onWindow({20, 20, 46, 180});
  ControlObject* b = onWindow({70, 20, 96, 180});
  PropertyRecord* caption = property(cls, "Caption");
  // The setter takes the control, the property's parameter and the string.
  auto setCaption = reinterpret_cast<void (*)(ControlObject*, int32_t, STRING)>(caption->setter);
  STRING text = stringFromText("Options");
  setCaption(a, caption->parameter, text);
  stringUnlock(text);
  auto addRow = reinterpret_cast<void (*)(ControlObject*, STRING)>(method(cls, "AddRow(text As String)")->routine);
  for (const char* row : {"Connect", "Disconnect", "Settings"}) {
    STRING s = stringFromText(row);
    addRow(b, s);
    stringUnlock(s);
  }
  intInvalidateSetter(b, property(cls, "MenuValue")->parameter, 2);
  // About 20 rounds of 20 ms, dispatching pending messages so the windows paint before the screen
  // is saved.
  for (int i = 0; i < 20; ++i) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(20);
  }
  saveScreen(file);
}

}  // namespace
}  // namespace zv
