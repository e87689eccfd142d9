// Sound: a sound file played by the system's wave-file player, or sample
// data (8-bit unsigned, one channel, 22,050 samples a second) played through
// a sound buffer that is made on the first play and kept until the sound
// dies.
//
// The playing itself is a SoundDevice's: the Windows build's uses PlaySoundA
// and DirectSound (sound_win.cpp); tests record what is asked of it.
#pragma once
#include <cstdint>
#include <string>

#include "files/folderitem.h"
#include "objects/object.h"

namespace zv {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // False when the system refused the file.
  virtual bool playFile(const std::string& path, bool loop) = 0;
  virtual void stopFiles() = 0;
  // A buffer holding the samples, or null when the device cannot make one.
  virtual void* createBuffer(const uint8_t* samples, uint32_t length) = 0;
  virtual void playBuffer(void* buffer, bool loop) = 0;
  virtual void stopBuffer(void* buffer) = 0;
  virtual void releaseBuffer(void* buffer) = 0;
};

SoundDevice& systemSoundDevice();
// The device in use; a test may put its own in place (null: the system's).
SoundDevice* setSoundDevice(SoundDevice* d);

struct SoundObject {
  Object header;
  uint32_t sampleLength;
  const uint8_t* samples;  // not owned: the image's data, which outlives every sound
  void* buffer;
  FolderItem* file;  // one reference
};
static_assert(sizeof(void*) != 4 || sizeof(SoundObject) == 40, "the Sound instance size");

// The class's destructor: stops and releases the buffer, gives back the file.
void releaseSound(Object* o, ClassRecord*);

// True when the bytes begin a RIFF file.
bool isRiff(const uint8_t* bytes, size_t length);

// Stops the system's wave-file player, as the application ends.
void stopFileSounds();

// A sound project item: its data are the samples themselves.
Object* newSampleSound(const uint8_t* samples, uint32_t length);

}  // namespace zv

extern "C" {
void soundPlay(zv::SoundObject* s);
void soundPlayLooping(zv::SoundObject* s);
void soundStop(zv::SoundObject* s);
zv::Object* FolderItemOpenSound(zv::FolderItem* f);
}
