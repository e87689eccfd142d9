/*
 * Implements the Sound class over whichever SoundDevice is current: a replacement set by
 * setSoundDevice, or the system's. A sound opened from a file holds a locked FolderItem and plays
 * through the device's file player. A sample sound points at image data and turns it into a device
 * buffer on its first play. releaseSound stops and releases that buffer and unlocks the file,
 * clearing both so that a second call does nothing.
 */
#include "media/sound.h"

#include <cstdio>
#include <cstring>

#include "objects/builtins.h"

namespace zv {
namespace {

SoundDevice* replacement;
SoundDevice& device() { return replacement ? *replacement : systemSoundDevice(); }

SoundObject* newSound() { return reinterpret_cast<SoundObject*>(createObject(builtinClass("Sound"))); }

void play(SoundObject* s, bool loop) {
  if (!s) return;
  if (s->file) {
    device().playFile(folderItemPath(s->file), loop);
    return;
  }
  // The buffer is made once and kept. If the device returns null, the next play tries again. A
  // sound with null samples or length 0 never asks for one.
  if (!s->buffer && s->samples && s->sampleLength) s->buffer = device().createBuffer(s->samples, s->sampleLength);
  if (s->buffer) device().playBuffer(s->buffer, loop);
}

}  // namespace

SoundDevice* setSoundDevice(SoundDevice* d) {
  SoundDevice* before = replacement;
  replacement = d;
  return before;
}

void releaseSound(Object* o, ClassRecord*) {
  auto* s = reinterpret_cast<SoundObject*>(o);
  if (s->buffer) {
    device().stopBuffer(s->buffer);
    device().releaseBuffer(s->buffer);
    s->buffer = nullptr;
  }
  if (s->file) {
    unlockObject(&s->file->header);
    s->file = nullptr;
  }
}

void stopFileSounds() { device().stopFiles(); }

bool isRiff(const uint8_t* bytes, size_t length) { return length >= 4 && std::memcmp(bytes, "RIFF", 4) == 0; }

Object* newSampleSound(const uint8_t* samples, uint32_t length) {
  SoundObject* s = newSound();
  if (!s) return nullptr;
  s->samples = samples;
  // A null pointer never pairs with a nonzero length.
  s->sampleLength = samples ? length : 0;
  return &s->header;
}

}  // namespace zv

using namespace zv;

extern "C" void soundPlay(SoundObject* s) { play(s, false); }
extern "C" void soundPlayLooping(SoundObject* s) { play(s, true); }

extern "C" void soundStop(SoundObject* s) {
  if (!s) return;
  // Without a buffer, stopping falls back to the file player, which stops any file sound, not only
  // this one.
  if (s->buffer) device().stopBuffer(s->buffer);
  else device().stopFiles();
}

extern "C" Object* FolderItemOpenSound(FolderItem* f) {
  if (!f) return nullptr;
  const std::string path = folderItemPath(f);
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return nullptr;
  uint8_t head[4];
  const size_t got = std::fread(head, 1, sizeof head, in);
  std::fclose(in);
  // Only a file whose first four bytes read RIFF becomes a sound; a file shorter than 4 bytes
  // fails because got is below 4.
  if (!isRiff(head, got)) return nullptr;
  SoundObject* s = newSound();
  if (!s) return nullptr;
  // The sound keeps this reference until releaseSound gives it back.
  lockObject(&f->header);
  s->file = f;
  return &s->header;
}
