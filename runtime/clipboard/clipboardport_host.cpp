// Where there is no window system the clipboard never opens.
#include "clipboard/clipboard.h"

namespace zv {
namespace {

class ClosedClipboard final : public ClipboardPort {
 public:
  bool open() override { return false; }
  void close() override {}
  void empty() override {}
  bool has(uint32_t) override { return false; }
  bool read(uint32_t, std::vector<uint8_t>&) override { return false; }
  void write(uint32_t, const void*, size_t) override {}
  uint32_t registerFormat(const std::string&) override { return 0; }
};

}  // namespace

ClipboardPort& systemClipboard() {
  static ClosedClipboard closed;
  return closed;
}

}  // namespace zv
