// The open and save dialogs on the system's common dialogs.  Their filters
// come from the application's file types (filetypes.h).
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/dialogs.h"
#include "files/filetypes.h"
#include "system/systemhooks.h"
#include "text/string.h"

namespace zv {
namespace {

// Longer than the longest path the ANSI calls take, so that no choice is cut.
constexpr DWORD kFileBuffer = 1024;

struct Dialog {
  OPENFILENAMEA ofn{};
  DialogFilter filter;
  std::vector<char> file = std::vector<char>(kFileBuffer, '\0');

  explicit Dialog(STRING types) {
    filter = dialogFilter(fileTypes(), std::string_view(stringCView(types), size_t(stringLength(types))));
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;  // the 76-byte form
    ofn.hwndOwner = static_cast<HWND>(messageBoxOwner());
    // A filter of no pair is the lone final NUL: no filter at all.
    ofn.lpstrFilter = filter.filter.size() > 1 ? filter.filter.c_str() : nullptr;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = kFileBuffer;
  }
  // Only a positive answer with a path is a choice: a dialog that could not
  // be made may answer -1.
  FolderItem* chosen(BOOL answer) {
    file.back() = '\0';
    return answer > 0 && file[0] ? newFolderItem(std::string(file.data())) : nullptr;
  }
};

}  // namespace

}  // namespace zv

using namespace zv;

extern "C" FolderItem* RuntimeGetOpenFolderItem(STRING types) {
  Dialog d(types);
  d.ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  return d.chosen(GetOpenFileNameA(&d.ofn));
}

extern "C" FolderItem* RuntimeGetSaveFolderItem(STRING types, STRING defaultName) {
  Dialog d(types);
  const size_t n = std::min(size_t(stringLength(defaultName)), d.file.size() - 1);
  std::copy_n(stringCView(defaultName), n, d.file.begin());
  if (!d.filter.defaultExtension.empty()) d.ofn.lpstrDefExt = d.filter.defaultExtension.c_str();
  d.ofn.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  return d.chosen(GetSaveFileNameA(&d.ofn));
}
