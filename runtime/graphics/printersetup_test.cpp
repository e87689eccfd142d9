/*
 * Tests the platform-independent parts of PrinterSetup: figures in dots of a chosen resolution,
 * the 72-dot default and its limit, the SetupString round trip and its refusal of damaged strings,
 * and how a created PrinterSetup object keeps its resolutions and settings. The fixture makes a
 * real object through the installed class tables, and TearDown checks that unlocking it brings the
 * live object count back to where it was. Tests that depend on a printer or on the system's
 * settings layout branch or skip on what the machine reports.
 */
#include "graphics/printersetup.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/graphicsclasses.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"

namespace zv {
namespace {

TEST(PrinterSetupFigures, AreDotsOfTheResolutionAndPlaceTheSheetAroundThePrintableArea) {
  // Letter at 600 dpi: 5100 × 6600 dots, printable 4800 × 6300 from (150, 150).
  const DeviceMetrics letter{5100, 6600, 4800, 6300, 600, 600, 150, 150};
  // at72 is the figure with both resolutions 72; at300by150 is with 300 across and 150 down, so
  // horizontal and vertical figures scale differently.
  struct Case {
    int32_t property, at72, at300by150;
  } cases[] = {
      {kSetupLeft, 18, 75},          {kSetupTop, 18, 37},         {kSetupWidth, 576, 2400},
      {kSetupHeight, 756, 1575},     {kSetupPageLeft, -18, -75},  {kSetupPageTop, -18, -37},
      {kSetupPageWidth, 612, 2550},  {kSetupPageHeight, 792, 1650}, {kSetupString, 0, 0},
      {-1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printerSetupFigure(letter, 72, 72, c.property), c.at72) << c.property;
    EXPECT_EQ(printerSetupFigure(letter, 300, 150, c.property), c.at300by150) << c.property;
  }
  // The resolution properties read back the resolutions passed in, not the device's 600.
  EXPECT_EQ(printerSetupFigure(letter, 300, 150, kSetupHorizontalResolution), 300);
  EXPECT_EQ(printerSetupFigure(letter, 300, 150, kSetupVerticalResolution), 150);
}

TEST(PrinterSetupFigures, TheResolutionIsPointsUntilChosenAndNeverAboveItsLimit) {
  EXPECT_EQ(effectiveResolution(0, 0), 72);
  // A negative choice counts as unchosen, just like 0.
  EXPECT_EQ(effectiveResolution(-3, 0), 72);
  EXPECT_EQ(effectiveResolution(600, 0), 600);
  EXPECT_EQ(effectiveResolution(600, 300), 300);
  EXPECT_EQ(effectiveResolution(150, 300), 150);
}

// Arbitrary bytes for the codec tests; they are not laid out as any system's settings.
PrinterSettings sample() { return {{1, 2, 3, 0, 5}, {8, 0, 9, 0, 'w', 0}}; }

TEST(SetupString, CarriesTheSettingsThroughAndBack) {
  const std::string text = encodeSetupString(sample());
  const std::optional<PrinterSettings> back = decodeSetupString(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->deviceMode, sample().deviceMode);
  EXPECT_EQ(back->deviceNames, sample().deviceNames);
  // Empty settings encode to an empty string.
  EXPECT_EQ(encodeSetupString({}), "");
}

TEST(SetupString, RefusesEveryStringItDidNotMake) {
  const std::string good = encodeSetupString(sample());
  std::string wrongTag = good;
  wrongTag[0] = 'X';
  std::string longer = good;
  // Byte 4 is overwritten on the assumption that it holds the device mode's length, so the length
  // no longer covers the bytes exactly.
  longer[4] = char(200);  // the device mode claims more than there is
  std::string zeroPart = good;
  // A zero length breaks the rule that both parts must be present.
  zeroPart[4] = 0;
  for (const std::string& bad : {std::string(), std::string("ZVP1"), wrongTag, good + "x", longer, zeroPart})
    EXPECT_FALSE(decodeSetupString(bad)) << bad.size();
  // Every proper prefix, including the empty string, must be refused.
  for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(decodeSetupString(good.substr(0, n))) << n;
}

class PrinterSetups : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), graphicsClasses()});
    live = liveObjectCount();
    setup = reinterpret_cast<PrinterSetupObject*>(createObject(builtinClass("PrinterSetup")));
    ASSERT_TRUE(setup);
  }
  void TearDown() override {
    unlockObject(&setup->header);
    EXPECT_EQ(liveObjectCount(), live);
  }
  int32_t live = 0;
  PrinterSetupObject* setup = nullptr;
};

// Properties 0 and 10 (even) are vertical and 1 and 11 (odd) horizontal, so passing 0 to the limit
// setter limits the vertical resolution.
TEST_F(PrinterSetups, StartInPointsAndTellTheResolutionsApartByParity) {
  EXPECT_EQ(printerSetupInfoGetter(setup, kSetupVerticalResolution), 72);
  EXPECT_EQ(printerSetupInfoGetter(setup, kSetupHorizontalResolution), 72);
  printerSetupResSetter(setup, kSetupHorizontalResolution, 600);
  printerSetupResSetter(setup, kSetupVerticalResolution, 300);
  EXPECT_EQ(printerSetupInfoGetter(setup, kSetupHorizontalResolution), 600);
  EXPECT_EQ(printerSetupInfoGetter(setup, kSetupVerticalResolution), 300);
  printerSetupMaxResSetter(setup, kSetupMaxHorizontalResolution, 360);
  printerSetupMaxResSetter(setup, 0, 200);
  // 600 is capped to the 360 limit and 300 to 200.
  EXPECT_EQ(printerSetupInfoGetter(setup, kSetupHorizontalResolution), 360);
  EXPECT_EQ(printerSetupInfoGetter(setup, kSetupVerticalResolution), 200);
  // Setting 0 returns to 72, which is still below the 200 limit.
  printerSetupResSetter(setup, kSetupVerticalResolution, 0);
  EXPECT_EQ(printerSetupInfoGetter(setup, kSetupVerticalResolution), 72);
}

TEST_F(PrinterSetups, ADamagedSetupStringLeavesTheSettingsAndAnEmptyOneForgetsThem) {
  EXPECT_EQ(printerSetupStringGetter(setup, kSetupString), nullptr);
  const std::string text = encodeSetupString(sample());
  STRING good = stringMake(text.data(), int32_t(text.size()));
  printerSetupStringSetter(setup, kSetupString, good);
  // On hosts where every layout counts as usable the sample is kept; where it is refused, the
  // setter stores nothing.
  if (!printerSettingsUsable(sample())) {
    // The system lays its settings out otherwise: the sample is refused.
    EXPECT_EQ(setup->settings, nullptr);
  } else {
    ASSERT_NE(setup->settings, nullptr);
    // Dropping the last byte damages the string; the setter must keep the settings it already had,
    // so the getter still returns the original text.
    STRING damaged = stringMake(text.data(), int32_t(text.size() - 1));
    printerSetupStringSetter(setup, kSetupString, damaged);
    STRING back = printerSetupStringGetter(setup, kSetupString);
    EXPECT_EQ(std::string(stringCView(back), size_t(stringLength(back))), text);
    stringUnlock(back);
    stringUnlock(damaged);
    // A nil string forgets the settings and clears the mark that they came from a dialog.
    printerSetupStringSetter(setup, kSetupString, nullptr);
    EXPECT_EQ(setup->settings, nullptr);
    EXPECT_EQ(setup->throughDialog, 0);
  }
  stringUnlock(good);
}

TEST_F(PrinterSetups, WithoutAPrinterTheSheetReadsZeroAndNoDialogIsShown) {
  if (printerDeviceMetrics(nullptr)) GTEST_SKIP() << "this machine has a printer";
  // Properties 2 to 9 are the sheet figures, which all need printer metrics.
  for (int32_t p = kSetupLeft; p <= kSetupPageHeight; ++p) EXPECT_EQ(printerSetupInfoGetter(setup, p), 0) << p;
  EXPECT_EQ(printerSetupPageSetup(setup), 0);
  EXPECT_EQ(setup->settings, nullptr);
}

// Each service must tolerate a nil setup and answer 0 or nil.
TEST(PrinterSetupServices, NilSetupsAreIgnored) {
  EXPECT_EQ(printerSetupInfoGetter(nullptr, kSetupWidth), 0);
  printerSetupResSetter(nullptr, 0, 300);
  printerSetupMaxResSetter(nullptr, 0, 300);
  printerSetupStringSetter(nullptr, 0, nullptr);
  EXPECT_EQ(printerSetupStringGetter(nullptr, 0), nullptr);
  EXPECT_EQ(printerSetupPageSetup(nullptr), 0);
}

}  // namespace
}  // namespace zv
