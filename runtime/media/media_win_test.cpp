/*
 * Runs the media classes against the real system devices instead of fakes; SetUp only installs the
 * class tables. A generated WAV file is played both directly through the system sound device and
 * through a Sound opened from a FolderItem. A sample sound must keep one buffer across plays. A
 * note player's open flag must match whether the system MIDI device is open, and releasing it must
 * leave the device closed. The last two tests are written to hold whether or not the machine has
 * audio hardware.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/fileclasses.h"
#include "media/mediaclasses.h"
#include "media/midi.h"
#include "media/sound.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "values/valueclasses.h"

namespace {

class SystemMedia : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::installClassTables({zv::objectClasses(), zv::valueClasses(), zv::fileClasses(), zv::mediaClasses()});
  }
};

// Little-endian writers, as the WAV header needs.
void put16(std::string& s, uint16_t v) { s += char(v & 0xFF), s += char(v >> 8); }
void put32(std::string& s, uint32_t v) { put16(s, uint16_t(v)), put16(s, uint16_t(v >> 16)); }

// A tenth of a second of a 441 Hz square wave: 8-bit mono PCM at 22,050 Hz.
std::string squareWave() {
  std::string samples;
  // 2205 samples are 0.1 s at 22,050 Hz; the level flips every 25 samples, a period of 50, and
  // 22050 / 50 gives 441 Hz.
  for (int i = 0; i < 2205; ++i) samples += char((i / 25) % 2 ? 0xC0 : 0x40);
  std::string wav = "RIFF";
  // The RIFF size counts everything after this field: 4 bytes of "WAVE", an 8-byte fmt header, 16
  // bytes of fmt and an 8-byte data header make 36, plus the samples.
  put32(wav, uint32_t(36 + samples.size()));
  wav += "WAVEfmt ";
  put32(wav, 16);
  // PCM (1), one channel, 22,050 Hz, a byte rate of 22,050 and a block align of 1 because each
  // sample is one byte, and 8 bits per sample.
  put16(wav, 1), put16(wav, 1), put32(wav, 22050), put32(wav, 22050), put16(wav, 1), put16(wav, 8);
  wav += "data";
  put32(wav, uint32_t(samples.size()));
  return wav + samples;
}

TEST_F(SystemMedia, AWaveFilePlaysThroughTheSystemsPlayer) {
  const auto path = std::filesystem::temp_directory_path() / "zvmedia_square.wav";
  std::ofstream(path, std::ios::binary) << squareWave();
  // The system player must accept the file; stopFiles then halts it before the Sound path is
  // tried.
  EXPECT_TRUE(zv::systemSoundDevice().playFile(path.string(), false));
  zv::systemSoundDevice().stopFiles();

  zv::FolderItem* f = zv::newFolderItem(path.string());
  zv::Object* s = FolderItemOpenSound(f);
  ASSERT_NE(s, nullptr);
  soundPlay(reinterpret_cast<zv::SoundObject*>(s));
  soundStop(reinterpret_cast<zv::SoundObject*>(s));
  zv::unlockObject(s);
  zv::unlockObject(&f->header);
  std::filesystem::remove(path);
}

// With or without an audio device, a sample sound plays or stays silent
// without a fault, and keeps whatever buffer it got.
TEST_F(SystemMedia, ASampleSoundKeepsItsBufferAcrossPlays) {
  static uint8_t samples[2205];
  for (size_t i = 0; i < sizeof samples; ++i) samples[i] = uint8_t((i / 25) % 2 ? 0xC0 : 0x40);
  auto* s = reinterpret_cast<zv::SoundObject*>(zv::newSampleSound(samples, sizeof samples));
  soundPlay(s);
  // The buffer may be null when there is no audio device; the test only requires the same one
  // after the looping play.
  void* first = s->buffer;
  soundPlayLooping(s);
  EXPECT_EQ(s->buffer, first);
  soundStop(s);
  zv::unlockObject(&s->header);
}

TEST_F(SystemMedia, APlayerIsOpenExactlyWhenTheDeviceIs) {
  auto* p = reinterpret_cast<zv::NotePlayerObject*>(zv::createObject(zv::builtinClass("NotePlayer")));
  EXPECT_EQ(zv::notePlayerUseCount(), 1);
  // Holds both when the system MIDI device opens and when it refuses.
  EXPECT_EQ(bool(p->open), zv::midiDeviceOpen());
  notePlayerPlayNote(p, 60, 100);
  notePlayerPlayNote(p, 60, 0);
  zv::unlockObject(&p->header);
  EXPECT_EQ(zv::notePlayerUseCount(), 0);
  EXPECT_FALSE(zv::midiDeviceOpen());
}

}  // namespace
