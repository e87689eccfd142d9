// NotePlayer: single notes on MIDI output device 0.  Players share the one
// device and its sixteen channels; the device is open exactly while at least
// one player is counted, and a player that found every channel taken stays
// silent for its whole life.
//
// Messages are built here and handed to a MidiOut; the Windows build's opens
// the system's device (midi_win.cpp), tests record what is sent.
#pragma once
#include <cstdint>

#include "objects/object.h"

namespace zv {

class MidiOut {
 public:
  virtual ~MidiOut() = default;
  virtual bool open() = 0;  // device 0; false when there is none
  virtual void send(uint32_t message) = 0;
  virtual void close() = 0;
};

// The system's device, and the one in use (a test may put its own in place;
// null: the system's again).
MidiOut& systemMidiOut();
MidiOut* setMidiOut(MidiOut* out);

constexpr int kMidiChannels = 16;
constexpr uint8_t kNoteOn = 0x90, kNoteOff = 0x80, kProgramChange = 0xC0;
constexpr uint8_t kReleaseVelocity = 64;

// Short messages: status plus channel in the low byte, then the data bytes,
// each kept to the 7 bits a data byte has.
uint32_t noteMessage(int32_t channel, int32_t note, int32_t velocity);
uint32_t programMessage(int32_t channel, int32_t program);

struct NotePlayerObject {
  Object header;
  uint8_t control[92 - sizeof(Object)];  // the Control fields, the window layer's
  int32_t channel;
  int32_t instrument;
  uint8_t open;
  uint8_t reserved[3];
};
static_assert(sizeof(void*) != 4 || sizeof(NotePlayerObject) == 104, "the NotePlayer instance size");

// The class's constructor and destructor: a player opens as it is made and
// closes as it dies.
void openNotePlayer(Object* o, ClassRecord*);
void closeNotePlayer(Object* o, ClassRecord*);

// The players counted and whether the device is open, for tests.
int32_t notePlayerUseCount();
bool midiDeviceOpen();

}  // namespace zv

extern "C" {
void notePlayerPlayNote(zv::NotePlayerObject* p, int32_t note, int32_t velocity);
void notePlayerInstrumentSetter(zv::NotePlayerObject* p, int32_t, int32_t instrument);
}
