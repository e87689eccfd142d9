/*
 * Tests the media classes against recording fakes installed as the MIDI output and the sound
 * device. TearDown checks that no note player is still counted, that the MIDI device is closed and
 * that the live object count is back to its starting value, then restores the previous devices.
 * The tests cover MIDI message packing, channel assignment and device open and close driven by the
 * player count, instrument changes, a seventeenth player, a refusing device, sample-sound buffers,
 * file sounds gated on a RIFF header, and movie services that yield nil or zero.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/fileclasses.h"
#include "media/mediaclasses.h"
#include "media/midi.h"
#include "media/movies.h"
#include "media/sound.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "values/valueclasses.h"

namespace {

// A MIDI device that records what it is asked; it may refuse to open.
class RecordingMidi : public zv::MidiOut {
 public:
  // Returned from open(), so a test can make the device refuse while opens is still counted.
  bool available = true;
  int opens = 0, closes = 0;
  std::vector<uint32_t> sent;
  bool open() override {
    ++opens;
    return available;
  }
  void send(uint32_t m) override { sent.push_back(m); }
  void close() override { ++closes; }
};

// A sound device that records buffers made and plays asked for.
class RecordingSound : public zv::SoundDevice {
 public:
  std::vector<std::string> files;  // "path" or "path loop"
  int stopsOfFiles = 0, buffersMade = 0, released = 0;
  std::vector<std::string> bufferCalls;
  std::vector<uint8_t> copied;
  // Its address is the opaque buffer handle that createBuffer gives back.
  int token = 0;
  bool playFile(const std::string& path, bool loop) override {
    files.push_back(path + (loop ? " loop" : ""));
    return true;
  }
  void stopFiles() override { ++stopsOfFiles; }
  void* createBuffer(const uint8_t* samples, uint32_t length) override {
    ++buffersMade;
    copied.assign(samples, samples + length);
    return &token;
  }
  void playBuffer(void*, bool loop) override { bufferCalls.push_back(loop ? "play loop" : "play"); }
  void stopBuffer(void*) override { bufferCalls.push_back("stop"); }
  void releaseBuffer(void*) override { ++released; }
};

class Media : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::installClassTables({zv::objectClasses(), zv::valueClasses(), zv::fileClasses(), zv::mediaClasses()});
    // Each setter returns the device it replaces, which TearDown puts back.
    midiBefore_ = zv::setMidiOut(&midi);
    soundBefore_ = zv::setSoundDevice(&sound);
    // Baseline for the leak check in TearDown.
    live_ = zv::liveObjectCount();
  }
  void TearDown() override {
    EXPECT_EQ(zv::notePlayerUseCount(), 0);
    EXPECT_FALSE(zv::midiDeviceOpen());
    EXPECT_EQ(zv::liveObjectCount(), live_) << "objects left alive";
    zv::setMidiOut(midiBefore_);
    zv::setSoundDevice(soundBefore_);
  }
  zv::NotePlayerObject* newPlayer() {
    return reinterpret_cast<zv::NotePlayerObject*>(zv::createObject(zv::builtinClass("NotePlayer")));
  }
  // Releasing a player's reference frees its channel, and releasing the last player closes the
  // device, as the tests below show.
  static void release(zv::NotePlayerObject* p) { zv::unlockObject(&p->header); }

  RecordingMidi midi;
  RecordingSound sound;

 private:
  zv::MidiOut* midiBefore_ = nullptr;
  zv::SoundDevice* soundBefore_ = nullptr;
  int32_t live_ = 0;
};

// A message packs the status (0x90 note-on or 0x80 note-off, ORed with the channel) in the low
// byte, then the note, then the velocity, each data byte masked to 7 bits.
TEST(MidiMessages, NoteOnNoteOffAndProgramWithSevenBitData) {
  const struct {
    int32_t channel, note, velocity;
    uint32_t message;
  } cases[] = {
      {0, 60, 100, 0x00643C90},
      {15, 60, 1, 0x00013C9F},
      {3, 60, 0, 0x00403C83},       // velocity 0: note-off with 64
      {0, 0x1BC, 100, 0x00643C90},  // wide values stay in their own byte
      {0, 60, 0x1FF, 0x007F3C90},
      {0, -1, 0, 0x00407F80},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zv::noteMessage(c.channel, c.note, c.velocity), c.message) << c.note << " " << c.velocity;
  // Program change 0xC0 on channel 2 gives 0xC2, and program 19 is 0x13; 0x193 masks to the same
  // 0x13.
  EXPECT_EQ(zv::programMessage(2, 19), 0x000013C2u);
  EXPECT_EQ(zv::programMessage(2, 0x193), 0x000013C2u);
}

// Only the first player opens the device; channels are the lowest free ones, so c reuses a's
// channel 0.
TEST_F(Media, TheDeviceOpensWithTheFirstPlayerAndClosesWithTheLast) {
  zv::NotePlayerObject* a = newPlayer();
  EXPECT_EQ(midi.opens, 1);
  EXPECT_TRUE(zv::midiDeviceOpen());
  zv::NotePlayerObject* b = newPlayer();
  EXPECT_EQ(midi.opens, 1);
  EXPECT_EQ(a->channel, 0);
  EXPECT_EQ(b->channel, 1);
  release(a);
  EXPECT_EQ(midi.closes, 0);
  zv::NotePlayerObject* c = newPlayer();  // the lowest free channel
  EXPECT_EQ(c->channel, 0);
  release(b);
  release(c);
  EXPECT_EQ(midi.closes, 1);
  EXPECT_EQ(zv::notePlayerUseCount(), 0);
}

TEST_F(Media, NotesGoOutOnThePlayersChannel) {
  zv::NotePlayerObject* a = newPlayer();
  zv::NotePlayerObject* b = newPlayer();
  notePlayerPlayNote(b, 60, 100);
  notePlayerPlayNote(b, 60, 0);
  notePlayerPlayNote(a, 64, 90);
  // b on channel 1: 0x91 note-on, then 0x81 note-off with 0x40; a on channel 0: note 64 = 0x40,
  // velocity 90 = 0x5A.
  EXPECT_EQ(midi.sent, (std::vector<uint32_t>{0x00643C91, 0x00403C81, 0x005A4090}));
  release(a);
  release(b);
}

TEST_F(Media, InstrumentSetToItsValueSendsNothing) {
  zv::NotePlayerObject* p = newPlayer();
  // 0 equals the starting instrument, so nothing is sent; 19 is sent once as 0xC0 with 0x13, and
  // repeating it sends nothing.
  notePlayerInstrumentSetter(p, 0, 0);
  EXPECT_TRUE(midi.sent.empty());
  notePlayerInstrumentSetter(p, 0, 19);
  notePlayerInstrumentSetter(p, 0, 19);
  EXPECT_EQ(midi.sent, (std::vector<uint32_t>{0x000013C0}));
  EXPECT_EQ(p->instrument, 19);
  release(p);
}

// Sixteen players take every channel; the seventeenth is counted but not open, stays silent, and
// keeps its stored instrument. The channel freed afterwards goes to the next new player, not to
// it.
TEST_F(Media, TheSeventeenthPlayerIsSilentAndGetsNoChannelLater) {
  std::vector<zv::NotePlayerObject*> players;
  for (int i = 0; i < 16; ++i) players.push_back(newPlayer());
  zv::NotePlayerObject* extra = newPlayer();
  EXPECT_FALSE(extra->open);
  EXPECT_EQ(zv::notePlayerUseCount(), 17);
  release(players[3]);
  notePlayerPlayNote(extra, 60, 100);
  notePlayerInstrumentSetter(extra, 0, 5);
  EXPECT_TRUE(midi.sent.empty());
  EXPECT_EQ(extra->instrument, 5);  // stored, though nothing is sent
  players.erase(players.begin() + 3);
  zv::NotePlayerObject* next = newPlayer();  // the freed channel goes to a new player
  EXPECT_TRUE(next->open);
  EXPECT_EQ(next->channel, 3);
  players.push_back(next);
  players.push_back(extra);
  for (auto* p : players) release(p);
  EXPECT_EQ(midi.closes, 1);
}

// With the device refusing, the player is still counted but not open, and close is never called
// because nothing opened.
TEST_F(Media, WithoutADevicePlayersAreSilentAndTheCountStillHolds) {
  midi.available = false;
  zv::NotePlayerObject* p = newPlayer();
  EXPECT_FALSE(p->open);
  EXPECT_EQ(zv::notePlayerUseCount(), 1);
  notePlayerPlayNote(p, 60, 100);
  EXPECT_TRUE(midi.sent.empty());
  release(p);
  EXPECT_EQ(midi.closes, 0);
}

// Three plays and stops share one buffer made from a copy of the samples; the buffer is released
// when the object dies, with no stop call added.
TEST_F(Media, ASampleSoundMakesItsBufferOnceAndReleasesItWhenItDies) {
  static const uint8_t samples[] = {0x80, 0x90, 0x70, 0x80};
  zv::Object* o = zv::newSampleSound(samples, sizeof samples);
  auto* s = reinterpret_cast<zv::SoundObject*>(o);
  soundPlay(s);
  soundPlayLooping(s);
  soundStop(s);
  EXPECT_EQ(sound.buffersMade, 1);
  EXPECT_EQ(sound.copied, std::vector<uint8_t>(samples, samples + sizeof samples));
  EXPECT_EQ(sound.bufferCalls, (std::vector<std::string>{"play", "play loop", "stop"}));
  EXPECT_EQ(sound.stopsOfFiles, 0);
  zv::unlockObject(o);
  EXPECT_EQ(sound.released, 1);
  EXPECT_EQ(sound.bufferCalls.back(), "stop");
}

class SoundFiles : public Media {
 protected:
  // Each file gets a prefixed name in the temp directory and is recorded so TearDown deletes it
  // before the base checks run.
  std::string write(const std::string& name, const std::string& bytes) {
    const auto p = std::filesystem::temp_directory_path() / ("zvmedia_" + name);
    std::ofstream(p, std::ios::binary) << bytes;
    made_.push_back(p);
    return p.string();
  }
  void TearDown() override {
    for (const auto& p : made_) std::filesystem::remove(p);
    Media::TearDown();
  }

 private:
  std::vector<std::filesystem::path> made_;
};

// Only content starting with "RIFF" opens as a sound; a three-byte "RIF", other text and an empty
// file give nil.
TEST_F(SoundFiles, OnlyAFileBeginningWithRiffOpensAsASound) {
  const struct {
    const char* name;
    std::string bytes;
    bool sound;
  } cases[] = {
      {"riff.wav", std::string("RIFF\x24\0\0\0WAVE", 12), true},
      {"text.wav", "hello world", false},
      {"short.wav", "RIF", false},
      {"empty.wav", "", false},
  };
  for (const auto& c : cases) {
    zv::FolderItem* f = zv::newFolderItem(write(c.name, c.bytes));
    zv::Object* s = FolderItemOpenSound(f);
    EXPECT_EQ(s != nullptr, c.sound) << c.name;
    if (s) zv::unlockObject(s);
    zv::unlockObject(&f->header);
  }
  // The suffix names a file that was never written, so opening it gives nil, as does a nil
  // FolderItem.
  zv::FolderItem* missing = zv::newFolderItem(write("x", "") + "_missing");
  EXPECT_EQ(FolderItemOpenSound(missing), nullptr);
  zv::unlockObject(&missing->header);
  EXPECT_EQ(FolderItemOpenSound(nullptr), nullptr);
}

TEST_F(SoundFiles, AFileSoundPlaysItsPathAndHoldsItsFolderItem) {
  const std::string path = write("play.wav", "RIFFxxxxWAVE");
  zv::FolderItem* f = zv::newFolderItem(path);
  auto* s = reinterpret_cast<zv::SoundObject*>(FolderItemOpenSound(f));
  ASSERT_NE(s, nullptr);
  zv::unlockObject(&f->header);  // the sound keeps it alive
  soundPlay(s);
  soundPlayLooping(s);
  soundStop(s);
  EXPECT_EQ(sound.files, (std::vector<std::string>{path, path + " loop"}));
  // A file sound plays by path through playFile, stops with stopFiles and never makes a buffer.
  EXPECT_EQ(sound.stopsOfFiles, 1);
  EXPECT_EQ(sound.buffersMade, 0);
  zv::unlockObject(&s->header);
}

// With no movie support, opening gives nil, the size getters read 0 even for nil, and entering
// movies fails.
TEST_F(Media, WithoutAMovieLibraryNothingOpensAndEverySizeIsZero) {
  zv::FolderItem* f = zv::newFolderItem("C:\\movie.mov");
  EXPECT_EQ(FolderItemOpenMovie(f), nullptr);
  zv::unlockObject(&f->header);
  EXPECT_EQ(openURLMovie(nullptr), nullptr);
  EXPECT_EQ(movieWidthGetter(nullptr, 0), 0);
  EXPECT_EQ(mediaControllerHeightGetter(nullptr, 0), 0);
  EXPECT_FALSE(ZOVAenterMovies());
}

}  // namespace
