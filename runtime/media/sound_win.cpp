// Sounds on Windows: files through PlaySoundA, samples through DirectSound
// secondary buffers.  DirectSound is loaded by name, so that a system without
// it (or without an audio device) plays sample sounds silently.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <cstring>

#include "media/sound.h"
#include "system/systemhooks.h"

namespace zv {
namespace {

constexpr DWORD kSampleRate = 22050;
using DirectSoundCreateFn = HRESULT(WINAPI*)(LPCGUID, LPDIRECTSOUND*, LPUNKNOWN);

// The window that DirectSound's cooperative level is set on: the MDI frame,
// the default owner, else a hidden window of our own off the screen.
HWND cooperativeWindow() {
  SystemHooks& h = systemHooks();
  if (h.mdi && h.mdi() && h.mdiFrame)
    if (void* frame = h.mdiFrame()) return static_cast<HWND>(frame);
  if (h.defaultOwner)
    if (void* owner = h.defaultOwner()) return static_cast<HWND>(owner);
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "ZVSoundWnd";
  RegisterClassA(&wc);
  return CreateWindowA("ZVSoundWnd", "", 0, -100, -100, 20, 20, nullptr, nullptr, wc.hInstance, nullptr);
}

class WinSoundDevice : public SoundDevice {
 public:
  bool playFile(const std::string& path, bool loop) override {
    return PlaySoundA(path.c_str(), nullptr, SND_ASYNC | (loop ? SND_LOOP : 0));
  }
  void stopFiles() override { PlaySoundA(nullptr, nullptr, SND_ASYNC); }

  void* createBuffer(const uint8_t* samples, uint32_t length) override {
    IDirectSound* ds = directSound();
    if (!ds) return nullptr;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kSampleRate;
    format.nAvgBytesPerSec = kSampleRate;
    format.nBlockAlign = 1;
    format.wBitsPerSample = 8;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwBufferBytes = length;
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(ds->CreateSoundBuffer(&desc, &buffer, nullptr)) || !buffer) return nullptr;
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD size1 = 0, size2 = 0;
    if (FAILED(buffer->Lock(0, length, &part1, &size1, &part2, &size2, 0))) {
      buffer->Release();
      return nullptr;
    }
    std::memcpy(part1, samples, size1);
    if (part2) std::memcpy(part2, samples + size1, size2);
    buffer->Unlock(part1, size1, part2, size2);
    return buffer;
  }
  void playBuffer(void* b, bool loop) override {
    static_cast<IDirectSoundBuffer*>(b)->Play(0, 0, loop ? DSBPLAY_LOOPING : 0);
  }
  void stopBuffer(void* b) override { static_cast<IDirectSoundBuffer*>(b)->Stop(); }
  void releaseBuffer(void* b) override { static_cast<IDirectSoundBuffer*>(b)->Release(); }

 private:
  // Made on the first sample sound and kept for the process; a failure is
  // tried again by the next sound.
  IDirectSound* directSound() {
    if (ds_) return ds_;
    static HMODULE library = LoadLibraryA("dsound.dll");
    if (!library) return nullptr;
    auto create =
        reinterpret_cast<DirectSoundCreateFn>(reinterpret_cast<void*>(GetProcAddress(library, "DirectSoundCreate")));
    if (!create || FAILED(create(nullptr, &ds_, nullptr)) || !ds_) {
      ds_ = nullptr;
      return nullptr;
    }
    ds_->SetCooperativeLevel(cooperativeWindow(), DSSCL_NORMAL);
    return ds_;
  }
  IDirectSound* ds_ = nullptr;
};

}  // namespace

SoundDevice& systemSoundDevice() {
  static WinSoundDevice d;
  return d;
}

}  // namespace zv
