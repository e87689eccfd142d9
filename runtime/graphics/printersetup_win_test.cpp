/*
 * Windows-only tests: the settings check against forged layouts, and a saved SetupString that
 * names a printer that does not exist. madeUp builds settings laid out as the dialogs return them,
 * so each forged case changes one thing and must be refused.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/graphicsclasses.h"
#include "graphics/printersetup.h"
#include "graphics/printing.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"

namespace zv {
namespace {

constexpr WORD kExtra = 6;

// Settings laid out as the dialogs hand them back, for a printer that does
// not exist.
PrinterSettings madeUp() {
  PrinterSettings s;
  // The mode is one DEVMODEA followed by kExtra driver bytes, matching dmSize + dmDriverExtra
  // exactly.
  s.deviceMode.resize(sizeof(DEVMODEA) + kExtra);
  DEVMODEA mode{};
  std::strcpy(reinterpret_cast<char*>(mode.dmDeviceName), "No Such Printer");
  mode.dmSize = sizeof mode;
  mode.dmDriverExtra = kExtra;
  std::memcpy(s.deviceMode.data(), &mode, sizeof mode);
  const char names[] = "winspool\0No Such Printer\0FILE:";
  // Offsets in bytes from the block's start: the driver name right after the header, the device 9
  // bytes later (8 characters + NUL), and the port 16 bytes after that.
  DEVNAMES head{sizeof(DEVNAMES), sizeof(DEVNAMES) + 9, sizeof(DEVNAMES) + 25, 0};
  s.deviceNames.resize(sizeof head + sizeof names);
  std::memcpy(s.deviceNames.data(), &head, sizeof head);
  std::memcpy(s.deviceNames.data() + sizeof head, names, sizeof names);
  return s;
}

TEST(PrinterSettingsCheck, TakesTheSystemsLayoutAndRefusesForgedSizes) {
  EXPECT_TRUE(printerSettingsUsable(madeUp()));
  auto forged = [](auto change) {
    PrinterSettings s = madeUp();
    change(s);
    return printerSettingsUsable(s);
  };
  // One byte short of dmSize + dmDriverExtra.
  EXPECT_FALSE(forged([](PrinterSettings& s) { s.deviceMode.pop_back(); }));
  // Too short to reach dmFields.
  EXPECT_FALSE(forged([](PrinterSettings& s) { s.deviceMode.resize(20); }));
  EXPECT_FALSE(forged([](PrinterSettings& s) {
    DEVMODEA* m = reinterpret_cast<DEVMODEA*>(s.deviceMode.data());
    m->dmDriverExtra = 60000;  // claims bytes that are not there
  }));
  // The device name fills its whole array with no NUL.
  EXPECT_FALSE(forged([](PrinterSettings& s) { std::memset(s.deviceMode.data(), 'a', CCHDEVICENAME); }));
  // Shorter than the DEVNAMES header.
  EXPECT_FALSE(forged([](PrinterSettings& s) { s.deviceNames.resize(4); }));
  EXPECT_FALSE(forged([](PrinterSettings& s) { s.deviceNames.pop_back(); }));  // the port's name never ends
  // An offset past the block's end has no NUL after it.
  EXPECT_FALSE(forged([](PrinterSettings& s) { reinterpret_cast<DEVNAMES*>(s.deviceNames.data())->wDeviceOffset = 900; }));
  // An offset inside the header is refused.
  EXPECT_FALSE(forged([](PrinterSettings& s) { reinterpret_cast<DEVNAMES*>(s.deviceNames.data())->wDriverOffset = 2; }));
}

class PrinterSetupsOnWindows : public ::testing::Test {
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

TEST_F(PrinterSetupsOnWindows, ASavedSetupStringComesBackAsItWasAndNamesItsPrinter) {
  const std::string text = encodeSetupString(madeUp());
  STRING saved = stringMake(text.data(), int32_t(text.size()));
  // 12 is kSetupString and 4 (below) is kSetupWidth.
  printerSetupStringSetter(setup, 12, saved);
  ASSERT_NE(setup->settings, nullptr);
  STRING back = printerSetupStringGetter(setup, 12);
  EXPECT_EQ(std::string(stringCView(back), size_t(stringLength(back))), text);
  // The printer it names is not there: nothing prints and nothing is measured.
  EXPECT_EQ(RuntimeOpenPrinter(&setup->header), nullptr);
  EXPECT_EQ(printerSetupInfoGetter(setup, 4), 0);
  stringUnlock(back);
  stringUnlock(saved);
}

}  // namespace
}  // namespace zv
