/*
 * Tests the platform-independent drawing services against a recording surface, which logs each
 * drawing call as a line of text in the fixture's log. Each test starts from freshly installed
 * class tables and one Graphics over that surface, and tear-down gives back the fixture's
 * reference. The tests cover property round trips, the no-op rule for nil arguments, how polygon
 * arrays are read and that releasing the Graphics frees its surface.
 */
#include "graphics/graphics.h"

#include <gtest/gtest.h>

#include "graphics/graphicsclasses.h"
#include "graphics/recordingsurface.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "values/array.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

using Log = std::vector<std::string>;

// Fixture owning the log and the single reference to g; a test that releases g itself must set it
// to null so TearDown does not release it again.
class GraphicsServices : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), graphicsClasses()});
    g = newGraphics(std::make_unique<RecordingSurface>(&log));
    ASSERT_NE(g, nullptr);
  }
  void TearDown() override {
    if (g) unlockObject(&g->header);
  }
  Log log;
  GraphicsObject* g = nullptr;
};

TEST_F(GraphicsServices, PropertiesReadBackWhatWasSet) {
  graphicsForeColorSetter(g, 0, 0xFF0000);
  // A colour set as hexadecimal reads back as the same int, 0xFF0000 being 16711680.
  EXPECT_EQ(graphicsForeColorGetter(g, 0), 16711680);
  graphicsPenWidthSetter(g, 0, 4);
  graphicsPenHeightSetter(g, 0, 2);
  graphicsTextSizeSetter(g, 0, 18);
  graphicsItalicSetter(g, 0, 1);
  STRING face = stringFromText("Courier New");
  graphicsTextFontSetter(g, 0, face);
  stringUnlock(face);
  EXPECT_EQ(graphicsPenWidthGetter(g, 0), 4);
  EXPECT_EQ(graphicsPenHeightGetter(g, 0), 2);
  EXPECT_EQ(graphicsTextSizeGetter(g, 0), 18);
  EXPECT_EQ(graphicsItalicGetter(g, 0), 1);
  EXPECT_EQ(graphicsBoldGetter(g, 0), 0);
  STRING back = graphicsTextFontGetter(g, 0);
  EXPECT_STREQ(stringCView(back), "Courier New");
  stringUnlock(back);
  // 640 × 480 is the size the recording surface reports; Width and Height come from the surface,
  // not from anything set here.
  EXPECT_EQ(graphicsWidthGetter(g, 0), 640);
  EXPECT_EQ(graphicsHeightGetter(g, 0), 480);
  // Copies is a printer field, so a Graphics on any other surface reads 0.
  EXPECT_EQ(graphicsCopiesGetter(g, 0), 0);
}

TEST_F(GraphicsServices, NilArgumentsDoNothing) {
  RuntimeGraphicsDrawLine(nullptr, 0, 0, 1, 1);
  RuntimeGraphicsDrawString(nullptr, nullptr, 0, 0, 0);
  // A valid Graphics with nil text must also draw nothing, so the log stays empty.
  RuntimeGraphicsDrawString(g, nullptr, 0, 0, 0);
  RuntimeGraphicsDrawPicture(g, nullptr, 0, 0, 1, 1, 0, 0, 1, 1);
  graphicsDrawPolygon(g, nullptr);
  EXPECT_EQ(RuntimeGraphicsStringWidth(nullptr, nullptr), 0);
  EXPECT_EQ(graphicsForeColorGetter(nullptr, 0), 0);
  EXPECT_EQ(graphicsTextFontGetter(nullptr, 0), nullptr);
  EXPECT_TRUE(log.empty());
}

TEST_F(GraphicsServices, PolygonArraysAreReadFromElementOne) {
  ArrayRecord* a = RuntimeCreateArray();
  RuntimeArrayCreateAddIndex(a, 0, 6);
  // Element 0 holds 99, which must not show up in the log; elements 1 to 6 make the three points
  // (1,2), (3,4) and (5,6).
  const int32_t values[] = {99, 1, 2, 3, 4, 5, 6};
  for (int32_t i = 0; i <= 6; ++i) RuntimeDirectWriteIntArray(a, i, values[i]);
  graphicsFillPolygon(g, a);
  RuntimeDisposeIntArray(a);
  EXPECT_EQ(log, Log{"fillPolygon 1,2 3,4 5,6"});
}

TEST_F(GraphicsServices, ReleasingTheGraphicsFreesItsSurface) {
  // The fixture's reference is the only one, so this unlock destroys the Graphics and the surface
  // logs "gone".
  unlockObject(&g->header);
  g = nullptr;
  EXPECT_EQ(log, Log{"gone"});
}

}  // namespace
}  // namespace zv
