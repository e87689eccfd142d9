// MIDI output device 0, without a callback.
#include <windows.h>
#include <mmsystem.h>

#include "media/midi.h"

namespace zv {
namespace {

class WinMidiOut : public MidiOut {
 public:
  // Opens device 0 with no callback; only MMSYSERR_NOERROR counts as success.
  bool open() override { return midiOutOpen(&handle_, 0, 0, 0, CALLBACK_NULL) == MMSYSERR_NOERROR; }
  void send(uint32_t message) override {
    if (handle_) midiOutShortMsg(handle_, message);
  }
  void close() override {
    // handle_ is reset so that send and close do nothing until open succeeds again.
    if (handle_) midiOutClose(handle_);
    handle_ = nullptr;
  }

 private:
  HMIDIOUT handle_ = nullptr;
};

}  // namespace

MidiOut& systemMidiOut() {
  static WinMidiOut out;
  return out;
}

}  // namespace zv
