// The native build runs without a desktop: no monitor, no font, no key down.
#include "system/desktop.h"

namespace zv {
namespace {

class NoDesktop : public Desktop {
 public:
  std::vector<ScreenArea> monitors() override { return {}; }
  ScreenArea primaryScreen() override { return {}; }
  int32_t monitorCount() override { return 0; }
  std::vector<std::string> fontNames() override { return {}; }
  bool keyDown(int32_t) override { return false; }
  bool asyncKeyDown(int32_t) override { return false; }
  void mousePosition(int32_t& x, int32_t& y) override { x = y = 0; }
  bool primaryButtonDown() override { return false; }
};

}  // namespace

Desktop& systemDesktop() {
  static NoDesktop d;
  return d;
}

}  // namespace zv
