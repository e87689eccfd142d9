// The Clipboard object on the system's own clipboard, and what other
// processes see of it: a second process of this program reads the
// clipboard with the plain Win32 calls and reports what it found.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "clipboard/clipboard.h"
#include "clipboard/clipboardclasses.h"
#include "clipboard/foreigndata.h"
#include "files/fileclasses.h"
#include "graphics/graphicsclasses.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// Its value is the file the second process writes its report to; when it is unset the report test
// skips.
constexpr const char* kReportVariable = "ZV_CLIPBOARD_REPORT";

class SystemClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    // No port is set, so clipboardPort gives the Win32 one.
    installClassTables({objectClasses(), valueClasses(), graphicsClasses(), fileClasses(), clipboardClasses()});
  }
  static ClipboardObject* newClipboard() {
    return reinterpret_cast<ClipboardObject*>(createObject(builtinClass("Clipboard")));
  }
  static std::string take(STRING s) {
    std::string out(stringCView(s), size_t(stringLength(s)));
    stringUnlock(s);
    return out;
  }
  static void setText(ClipboardObject* c, const char* text) {
    STRING s = stringFromText(text);
    clipboardSetText(c, s);
    stringUnlock(s);
  }
  // The plain text on the clipboard, read with the system's calls only.
  static std::string systemText() {
    // "(closed)" and "(none)" tell a failed open apart from missing text, so a mismatch shows
    // which.
    std::string out = "(closed)";
    if (!OpenClipboard(nullptr)) return out;
    out = "(none)";
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
      if (const char* p = static_cast<const char*>(GlobalLock(h))) {
        // strnlen stops at the block's size, so text without a zero byte is not read past its
        // block.
        out.assign(p, strnlen(p, GlobalSize(h)));
        GlobalUnlock(h);
      }
    }
    CloseClipboard();
    return out;
  }
};

TEST_F(SystemClipboard, WritesReachTheSystemAndHoldItOpenUntilClosed) {
  ClipboardObject* c = newClipboard();
  setText(c, "runtime text");
  STRING data = stringFromText("42"), type = stringFromText("ZVDT");
  clipboardAddMacData(c, data, type);
  EXPECT_TRUE(clipboardMacDataAvailable(c, type));
  // The object lets go of the clipboard so that systemText can open it with the plain calls.
  clipboardClose(c);
  EXPECT_EQ(systemText(), "runtime text");
  EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormatA("ZVDT")));
  // Reading after the close opens the clipboard again through the object.
  EXPECT_EQ(take(clipboardMacData(c, type)), "42");
  EXPECT_EQ(take(clipboardTextGetter(c, 0)), "runtime text");
  stringUnlock(data);
  stringUnlock(type);
  // The last reference goes, so destroyClipboard closes the clipboard reopened by the reads above.
  unlockObject(&c->header);  // dying closes it

  // A second object empties what the first put there.
  ClipboardObject* d = newClipboard();
  setText(d, "second");
  // d's first write empties, so the typed data c put there is gone.
  unlockObject(&d->header);
  EXPECT_EQ(systemText(), "second");
  EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormatA("ZVDT")));
}

TEST_F(SystemClipboard, APictureGoesOnAsADibBesideTheText) {
  ClipboardObject* c = newClipboard();
  setText(c, "caption");
  PictureObject* p = newPictureObject(5, 3);
  pictureImage(p)->pixels[0] = 0x123456;
  clipboardPictureSetter(c, 0, p);
  clipboardClose(c);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_EQ(systemText(), "caption");
  PictureObject* back = clipboardPictureGetter(c, 0);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(pictureWidthGetter(back, 0), 5);
  EXPECT_EQ(pictureHeightGetter(back, 0), 3);
  EXPECT_EQ(pictureImage(back)->pixels[0], 0x123456u);
  // Only a picture now: text reads as nil.
  clipboardClose(c);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  ClipboardObject* d = newClipboard();
  clipboardPictureSetter(d, 0, p);
  EXPECT_EQ(clipboardTextGetter(d, 0), nullptr);
  EXPECT_FALSE(clipboardTextAvailable(d));
  unlockObject(&d->header);
  unlockObject(&back->header);
  unlockObject(&p->header);
  unlockObject(&c->header);
}

// Run by the test below in a process of its own.
TEST_F(SystemClipboard, ReportOfASecondProcess) {
  const char* report = std::getenv(kReportVariable);
  // Run as a normal test it skips.
  if (!report) GTEST_SKIP() << "run by TextSetByTheRuntimeIsReadByAnotherProcess";
  std::ofstream(report, std::ios::binary) << systemText();
}

TEST_F(SystemClipboard, TextSetByTheRuntimeIsReadByAnotherProcess) {
  ClipboardObject* c = newClipboard();
  setText(c, "seen from outside");
  clipboardClose(c);
  unlockObject(&c->header);

  char exe[MAX_PATH], folder[MAX_PATH], report[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  GetTempPathA(MAX_PATH, folder);
  // The temporary file is created empty with a unique name.
  GetTempFileNameA(folder, "zvt", 0, report);
  // The child inherits this environment; the variable is removed right after starting it, so this
  // process's own run of the report test still skips.
  SetEnvironmentVariableA(kReportVariable, report);
  // The path is quoted in case it holds spaces, and the filter runs only the report test.
  std::string command = std::string("\"") + exe + "\" --gtest_filter=SystemClipboard.ReportOfASecondProcess";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  const BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  SetEnvironmentVariableA(kReportVariable, nullptr);
  ASSERT_TRUE(started);
  WaitForSingleObject(pi.hProcess, INFINITE);
  // Starting at 1 means a failed GetExitCodeProcess counts as failure.
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  std::ifstream in(report, std::ios::binary);
  const std::string seen{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The stream is closed before the file is deleted.
  in.close();
  DeleteFileA(report);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(seen, "seen from outside");
}

}  // namespace
}  // namespace zv
