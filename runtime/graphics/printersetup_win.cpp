/*
 * Win32 side of PrinterSetup. It checks the settings a dialog or SetupString supplies before any
 * of them reach GDI, opens a printer device context from them (or from the default printer),
 * measures that context, and runs the page setup dialog. Dialog blocks are copied in and out
 * through global memory: globalCopy fills the dialog's blocks, globalBytes reads them back into
 * vectors, and freeBlocks releases them afterwards. printerDC and metricsOf are also used by the
 * printing code.
 */
#include <windows.h>

#include <cstddef>
#include <cstring>

#include "graphics/printerdevice_win.h"
#include "graphics/printersetup.h"

namespace zv {
namespace {

// Nulls both handles after freeing them, so a second call frees nothing twice.
void freeBlocks(HGLOBAL& mode, HGLOBAL& names) {
  if (mode) GlobalFree(mode);
  if (names) GlobalFree(names);
  mode = names = nullptr;
}

// True when a NUL lies somewhere from `from` to the end; false when `from` is at or past the end.
bool nulBefore(const std::vector<uint8_t>& b, size_t from) {
  return from < b.size() && std::memchr(b.data() + from, 0, b.size() - from) != nullptr;
}

// The offset is not checked here; callers first pass the settings through printerSettingsUsable.
const char* namesAt(const std::vector<uint8_t>& names, WORD offset) {
  return reinterpret_cast<const char*>(names.data()) + offset;
}

}  // namespace

// The fields follow DeviceMetrics' order: sheet size, printable size, dots per inch, then the
// printable area's offset.
DeviceMetrics metricsOf(HDC dc) {
  return {GetDeviceCaps(dc, PHYSICALWIDTH),   GetDeviceCaps(dc, PHYSICALHEIGHT), GetDeviceCaps(dc, HORZRES),
          GetDeviceCaps(dc, VERTRES),         GetDeviceCaps(dc, LOGPIXELSX),     GetDeviceCaps(dc, LOGPIXELSY),
          GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY)};
}

bool hasDefaultPrinter() {
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  // PD_RETURNDEFAULT asks for the default printer without showing a dialog; the blocks it returns
  // are freed at once.
  pd.Flags = PD_RETURNDEFAULT;
  const bool found = PrintDlgA(&pd);
  freeBlocks(pd.hDevMode, pd.hDevNames);
  return found;
}

HGLOBAL globalCopy(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return nullptr;
  if (void* p = GlobalLock(block)) {
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
  }
  GlobalFree(block);
  return nullptr;
}

// Copies all GlobalSize bytes of the block; the result is empty when the block is null or cannot
// be locked.
std::vector<uint8_t> globalBytes(HGLOBAL block) {
  std::vector<uint8_t> bytes;
  if (!block) return bytes;
  const SIZE_T n = GlobalSize(block);
  if (const void* p = GlobalLock(block)) {
    bytes.assign(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    GlobalUnlock(block);
  }
  return bytes;
}

// The device mode says its own size and its driver's extra bytes, which
// must account for every byte; each name of the names block must lie
// inside it and end there.
bool printerSettingsUsable(const PrinterSettings& s) {
  const std::vector<uint8_t>& mode = s.deviceMode;
  // The mode must reach at least through the dmFields word before the header is read.
  if (mode.size() < offsetof(DEVMODEA, dmFields) + sizeof(DWORD)) return false;
  DEVMODEA head{};
  // Copies at most one DEVMODEA; a shorter mode leaves the rest of head zeroed.
  std::memcpy(&head, mode.data(), std::min(mode.size(), sizeof head));
  if (head.dmSize < offsetof(DEVMODEA, dmFields) + sizeof(DWORD)) return false;
  // Example: a mode of sizeof(DEVMODEA) + 6 bytes passes only with dmSize = sizeof(DEVMODEA) and
  // dmDriverExtra = 6.
  if (size_t(head.dmSize) + head.dmDriverExtra != mode.size()) return false;
  if (!std::memchr(head.dmDeviceName, 0, sizeof head.dmDeviceName)) return false;
  const std::vector<uint8_t>& names = s.deviceNames;
  if (names.size() < sizeof(DEVNAMES)) return false;
  DEVNAMES n;
  std::memcpy(&n, names.data(), sizeof n);
  // Each offset must lie past the header and have a terminating NUL inside the block.
  for (WORD offset : {n.wDriverOffset, n.wDeviceOffset, n.wOutputOffset})
    if (offset < sizeof(DEVNAMES) || !nulBefore(names, offset)) return false;
  return true;
}

// Usable settings name the driver and device directly; otherwise, including when settings are
// rejected, the default printer is asked for a context. A missing named printer gives null rather
// than falling back. The caller deletes the context.
HDC printerDC(const PrinterSettings* s) {
  if (s && printerSettingsUsable(*s)) {
    DEVNAMES n;
    std::memcpy(&n, s->deviceNames.data(), sizeof n);
    return CreateDCA(namesAt(s->deviceNames, n.wDriverOffset), namesAt(s->deviceNames, n.wDeviceOffset), nullptr,
                     reinterpret_cast<const DEVMODEA*>(s->deviceMode.data()));
  }
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  const bool found = PrintDlgA(&pd);
  freeBlocks(pd.hDevMode, pd.hDevNames);
  return found ? pd.hDC : nullptr;
}

std::optional<DeviceMetrics> printerDeviceMetrics(const PrinterSettings* settings) {
  HDC dc = printerDC(settings);
  if (!dc) return std::nullopt;
  const DeviceMetrics m = metricsOf(dc);
  DeleteDC(dc);
  return m;
}

}  // namespace zv

using namespace zv;

// A machine with no printer shows no dialog (it could only complain) and
// the setup keeps what it had.
extern "C" uint8_t printerSetupPageSetup(PrinterSetupObject* setup) {
  // Returns 0 without showing a dialog when there is no setup or no default printer.
  if (!setup || !hasDefaultPrinter()) return 0;
  PAGESETUPDLGA psd{};
  psd.lStructSize = sizeof psd;
  psd.hwndOwner = GetActiveWindow();
  // When the stored settings are usable they seed the dialog; otherwise it opens on the default
  // printer.
  if (setup->settings && printerSettingsUsable(*setup->settings)) {
    psd.hDevMode = globalCopy(setup->settings->deviceMode);
    psd.hDevNames = globalCopy(setup->settings->deviceNames);
  }
  const bool chosen = PageSetupDlgA(&psd);
  if (chosen) {
    PrinterSettings s{globalBytes(psd.hDevMode), globalBytes(psd.hDevNames)};
    // Returned settings that fail the check are dropped and the setup keeps what it had, but the
    // result still reports the choice.
    if (printerSettingsUsable(s)) {
      if (!setup->settings) setup->settings = new PrinterSettings;
      *setup->settings = std::move(s);
      // Marks the settings as chosen by the user; the print dialog only seeds itself from settings
      // marked this way.
      setup->throughDialog = 1;
    }
  }
  // Frees the blocks whether or not the user chose, including the copies made above.
  freeBlocks(psd.hDevMode, psd.hDevNames);
  return chosen;
}
