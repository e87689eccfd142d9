// The system clipboard through Win32.  The clipboard is opened with a
// hidden message-only window of the runtime as its owner: emptying a
// clipboard opened with no owner leaves it ownerless, and setting data may
// then fail.  Blocks read are copied out by the size the system gives
// them, never further.
#include <windows.h>

#include <cstring>

#include "clipboard/clipboard.h"

namespace zv {
namespace {

HWND ownerWindow() {
  static HWND owner;
  if (!owner || !IsWindow(owner))
    owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr);
  return owner;
}

class Win32Clipboard final : public ClipboardPort {
 public:
  bool open() override { return OpenClipboard(ownerWindow()) != 0; }
  void close() override { CloseClipboard(); }
  void empty() override { EmptyClipboard(); }
  bool has(uint32_t format) override { return IsClipboardFormatAvailable(format) != 0; }
  bool read(uint32_t format, std::vector<uint8_t>& block) override {
    HANDLE h = GetClipboardData(format);
    if (!h) return false;
    const SIZE_T size = GlobalSize(h);
    const void* p = GlobalLock(h);
    if (!p) return false;
    block.assign(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + size);
    GlobalUnlock(h);
    return true;
  }
  void write(uint32_t format, const void* bytes, size_t size) override {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size ? size : 1);
    if (!h) return;
    if (void* p = GlobalLock(h)) {
      if (size) std::memcpy(p, bytes, size);
      GlobalUnlock(h);
      if (SetClipboardData(format, h)) return;  // the system owns the block now
    }
    GlobalFree(h);
  }
  uint32_t registerFormat(const std::string& name) override { return RegisterClipboardFormatA(name.c_str()); }
};

}  // namespace

ClipboardPort& systemClipboard() {
  static Win32Clipboard win32;
  return win32;
}

}  // namespace zv
