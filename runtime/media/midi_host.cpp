// The native build has no MIDI device: every player stays silent.
#include "media/midi.h"

namespace zv {
namespace {

class NoMidiOut : public MidiOut {
 public:
  bool open() override { return false; }
  void send(uint32_t) override {}
  void close() override {}
};

}  // namespace

MidiOut& systemMidiOut() {
  static NoMidiOut out;
  return out;
}

}  // namespace zv
