#include <windows.h>

#include <gtest/gtest.h>

#include "files/dialogs.h"
#include "files/filestest.h"
#include "files/filetypes.h"
#include "text/string.h"

namespace {

using Dialogs = zvtest::FileObjects;

int dialogsSeen;


// Cancels every dialog of this thread as the user would, from a timer that
// runs inside the dialog's own message loop.
BOOL CALLBACK cancelDialog(HWND h, LPARAM) {
  char cls[16] = {};
  GetClassNameA(h, cls, sizeof cls);
  if (lstrcmpA(cls, "#32770") == 0) {
    ++dialogsSeen;
    PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
  }
  return TRUE;
}
void CALLBACK cancelDialogs(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), cancelDialog, 0); }

TEST_F(Dialogs, CancelledDialogsGiveNil) {
  zv::setFileTypes({{"Text", "ttxt", "TEXT", ".txt;.text"}});
  zv::STRING types = zv::stringFromText("Text");
  zv::STRING name = zv::stringFromText(std::string(2000, 'n').c_str());  // longer than the buffer
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, cancelDialogs);
  dialogsSeen = 0;
  EXPECT_EQ(RuntimeGetOpenFolderItem(types), nullptr);
  EXPECT_EQ(dialogsSeen, 1);
  dialogsSeen = 0;
  EXPECT_EQ(RuntimeGetSaveFolderItem(types, name), nullptr);
  EXPECT_EQ(dialogsSeen, 1);
  dialogsSeen = 0;
  EXPECT_EQ(RuntimeGetOpenFolderItem(nullptr), nullptr);  // no filter at all
  EXPECT_EQ(dialogsSeen, 1);
  KillTimer(nullptr, timer);
  zv::stringUnlock(types);
  zv::stringUnlock(name);
  zv::setFileTypes({});
}

}  // namespace
