// GDI+ through its flat interface, loaded by name on first use so that the
// runtime starts without it and a system lacking it only reads fewer
// formats.
#include <windows.h>
#include <objbase.h>

#include <cstring>

#include "graphics/systemimage.h"

namespace zv {
namespace {

using Status = int;
// GDI+ status meaning success; each call below is compared with it.
constexpr Status kOk = 0;
constexpr int kPixelFormat32bppRGB = 0x00022009;
constexpr UINT kLockRead = 1;

// Arguments to GdiplusStartup: version 1, no debug callback, and the background thread and
// external codecs left on.
struct StartupInput {
  UINT32 version = 1;
  void* debugCallback = nullptr;
  BOOL suppressBackgroundThread = FALSE;
  BOOL suppressExternalCodecs = FALSE;
};
// Filled by lockBits: scan0 points at the first row and stride is the byte step from one row to
// the next.
struct LockedBits {
  UINT width, height;
  INT stride;
  INT format;
  void* scan0;
  UINT_PTR reserved;
};
struct LockRect {
  INT x, y, width, height;
};

// Entry points bound by name; ready is true only when all seven bound and startup returned kOk.
struct GdiPlus {
  Status(WINAPI* startup)(ULONG_PTR*, const StartupInput*, void*);
  Status(WINAPI* fromStream)(IStream*, void**);
  Status(WINAPI* width)(void*, UINT*);
  Status(WINAPI* height)(void*, UINT*);
  Status(WINAPI* lockBits)(void*, const LockRect*, UINT, INT, LockedBits*);
  Status(WINAPI* unlockBits)(void*, LockedBits*);
  Status(WINAPI* dispose)(void*);
  bool ready = false;
};

template <class F>
bool bind(HMODULE m, F& f, const char* name) {
  // GetProcAddress returns a generic function pointer, so it is cast through void* to the exact
  // signature.
  f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, name)));
  return f != nullptr;
}

const GdiPlus& gdiPlus() {
  // A function-local static, so the library is loaded and started once, on the first call, and the
  // result is reused by every later call.
  static GdiPlus g = [] {
    GdiPlus p{};
    HMODULE m = LoadLibraryA("gdiplus.dll");
    // Any failure returns p with ready false, and decodeSystemImage then refuses every call.
    if (!m) return p;
    if (!bind(m, p.startup, "GdiplusStartup") || !bind(m, p.fromStream, "GdipCreateBitmapFromStream") ||
        !bind(m, p.width, "GdipGetImageWidth") || !bind(m, p.height, "GdipGetImageHeight") ||
        !bind(m, p.lockBits, "GdipBitmapLockBits") || !bind(m, p.unlockBits, "GdipBitmapUnlockBits") ||
        !bind(m, p.dispose, "GdipDisposeImage"))
      return p;
    ULONG_PTR token = 0;
    StartupInput input;
    p.ready = p.startup(&token, &input, nullptr) == kOk;
    return p;
  }();
  return g;
}

}  // namespace

bool decodeSystemImage(const uint8_t* data, size_t size, DecodedImage& out) {
  const GdiPlus& g = gdiPlus();
  // A null or empty buffer, a size above 0x7FFFFFFF bytes or an unready library gives false before
  // anything is allocated.
  if (!g.ready || !data || !size || size > 0x7FFFFFFF) return false;
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!copy) return false;
  std::memcpy(GlobalLock(copy), data, size);
  GlobalUnlock(copy);
  IStream* stream = nullptr;
  // With TRUE the stream owns copy and frees it on Release; only when creation fails is the block
  // freed here.
  if (FAILED(CreateStreamOnHGlobal(copy, TRUE, &stream))) {
    GlobalFree(copy);
    return false;
  }
  void* bitmap = nullptr;
  bool read = false;
  UINT w = 0, h = 0;
  // The pixel count is taken in 64 bits so width times height cannot wrap before the
  // kMaxPicturePixels check, e.g. 70000 x 70000 = 4900000000.
  if (g.fromStream(stream, &bitmap) == kOk && bitmap && g.width(bitmap, &w) == kOk && g.height(bitmap, &h) == kOk &&
      w > 0 && h > 0 && int64_t(w) * h <= kMaxPicturePixels) {
    const LockRect all{0, 0, INT(w), INT(h)};
    LockedBits bits{};
    if (g.lockBits(bitmap, &all, kLockRead, kPixelFormat32bppRGB, &bits) == kOk) {
      // out is written only once the bits are locked, so a failed decode leaves it as it was.
      out.width = int32_t(w);
      out.height = int32_t(h);
      out.pixels.resize(size_t(w) * h);
      for (UINT y = 0; y < h; ++y) {
        // Rows are stride bytes apart, so each row start is computed from scan0 rather than
        // assuming rows of w * 4 bytes.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(bits.scan0) + INT(y) * bits.stride);
        // Pixels are stored row-major at y * w + x; the mask keeps the low 24 colour bits and
        // clears the top byte.
        for (UINT x = 0; x < w; ++x) out.pixels[size_t(y) * w + x] = row[x] & 0xFFFFFF;
      }
      g.unlockBits(bitmap, &bits);
      read = true;
    }
  }
  // The bitmap is disposed before the stream is released; releasing the stream also frees the
  // global copy.
  if (bitmap) g.dispose(bitmap);
  stream->Release();
  return read;
}

}  // namespace zv
