// The native build has no sound device: nothing plays and no buffer is made.
#include "media/sound.h"

namespace zv {
namespace {

class NoSoundDevice : public SoundDevice {
 public:
  bool playFile(const std::string&, bool) override { return false; }
  void stopFiles() override {}
  void* createBuffer(const uint8_t*, uint32_t) override { return nullptr; }
  void playBuffer(void*, bool) override {}
  void stopBuffer(void*) override {}
  void releaseBuffer(void*) override {}
};

}  // namespace

SoundDevice& systemSoundDevice() {
  static NoSoundDevice d;
  return d;
}

}  // namespace zv
