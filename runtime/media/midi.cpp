/*
 * Tracks note players that share one MIDI output. The first player to find the device closed opens
 * it, and each player takes the lowest free of the sixteen channels. The device closes when the
 * use count falls back to zero. Note and program messages are packed here and sent through
 * whichever MidiOut midiOut() picks: a replacement set by setMidiOut, or the system's device.
 * Every player is counted, whether or not it got a channel, so each open must be paired with
 * exactly one close.
 */
#include "media/midi.h"

namespace zv {
namespace {

struct MidiState {
  MidiOut* out = nullptr;  // the device opened; null while closed
  int32_t useCount = 0;
  // One flag per channel; a close frees a flag only for a player that opened with a channel.
  bool channelUsed[kMidiChannels] = {};
};
MidiState state;
MidiOut* replacement;

MidiOut& midiOut() { return replacement ? *replacement : systemMidiOut(); }

}  // namespace

MidiOut* setMidiOut(MidiOut* out) {
  MidiOut* before = replacement;
  replacement = out;
  return before;
}

uint32_t noteMessage(int32_t channel, int32_t note, int32_t velocity) {
  const uint32_t status = velocity != 0 ? kNoteOn : kNoteOff;
  // Velocity 0 becomes a note-off with release velocity 64. For example, channel 2, note 60,
  // velocity 100 gives status 0x92, 60 << 8 = 0x3C00 and 100 << 16 = 0x640000, which is 0x643C92.
  const uint32_t data2 = velocity != 0 ? uint32_t(velocity) & 0x7F : kReleaseVelocity;
  return (status | (uint32_t(channel) & 0x0F)) | ((uint32_t(note) & 0x7F) << 8) | (data2 << 16);
}

uint32_t programMessage(int32_t channel, int32_t program) {
  return (kProgramChange | (uint32_t(channel) & 0x0F)) | ((uint32_t(program) & 0x7F) << 8);
}

void openNotePlayer(Object* o, ClassRecord*) {
  auto* p = reinterpret_cast<NotePlayerObject*>(o);
  // Each new player retries the open while the device is closed. state.out records the MidiOut
  // that was opened, so the later close reaches that same object even if setMidiOut has swapped
  // the replacement since.
  if (!state.out && midiOut().open()) state.out = &midiOut();
  if (state.out) {
    for (int c = 0; c < kMidiChannels; ++c) {
      if (state.channelUsed[c]) continue;
      state.channelUsed[c] = true;
      p->channel = c;
      p->open = 1;
      break;
    }
  }
  // The count rises even without a channel or device, so the matching close balances it.
  ++state.useCount;
}

void closeNotePlayer(Object* o, ClassRecord*) {
  auto* p = reinterpret_cast<NotePlayerObject*>(o);
  if (p->open) {
    state.channelUsed[p->channel & 0x0F] = false;
    p->open = 0;
  }
  // Only the close of the last counted player closes the device; a close at count zero changes
  // nothing.
  if (state.useCount > 0 && --state.useCount == 0 && state.out) {
    state.out->close();
    state.out = nullptr;
  }
}

int32_t notePlayerUseCount() { return state.useCount; }
bool midiDeviceOpen() { return state.out != nullptr; }

}  // namespace zv

using namespace zv;

extern "C" void notePlayerPlayNote(NotePlayerObject* p, int32_t note, int32_t velocity) {
  if (!p || !p->open || !state.out) return;
  state.out->send(noteMessage(p->channel, note, velocity));
}

extern "C" void notePlayerInstrumentSetter(NotePlayerObject* p, int32_t, int32_t instrument) {
  if (!p || p->instrument == instrument) return;
  p->instrument = instrument;
  if (p->open && state.out) state.out->send(programMessage(p->channel, instrument));
}
