// PrinterSetup: the printing choices an application keeps between runs.
// The device settings are opaque bytes that only the system reads; the
// application stores them as its SetupString and hands them back later, so
// that string is checked before anything of it reaches a device.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/pagemapping.h"
#include "objects/object.h"
#include "text/string.h"

namespace zv {

// The device settings a print or page setup dialog hands back: the device
// mode and the names of driver, device and port, each as the system lays
// them out.
struct PrinterSettings {
  std::vector<uint8_t> deviceMode, deviceNames;
};

struct PrinterSetupObject {
  Object header;
  PrinterSettings* settings;  // null until a dialog or SetupString gives some
  int32_t verticalResolution, horizontalResolution;
  int32_t maxVerticalResolution, maxHorizontalResolution;  // 0: no limit
  uint8_t throughDialog;
};
static_assert(sizeof(PrinterSetupObject) <= 204, "fits the PrinterSetup instance size");

// The properties in their order; a getter or setter's parameter word is
// the property's place in that order.
enum PrinterSetupProperty : int32_t {
  kSetupVerticalResolution,
  kSetupHorizontalResolution,
  kSetupLeft,
  kSetupTop,
  kSetupWidth,
  kSetupHeight,
  kSetupPageLeft,
  kSetupPageTop,
  kSetupPageWidth,
  kSetupPageHeight,
  kSetupMaxVerticalResolution,
  kSetupMaxHorizontalResolution,
  kSetupString,
};

// The resolutions printing maps the page with: the one chosen (72 dots an
// inch until one is), no higher than the limit when one is set.
int32_t effectiveResolution(int32_t chosen, int32_t limit);

// One of the read-only figures of a setup, in dots of its resolution:
// Left and Top place the printable area on the sheet, PageLeft and PageTop
// the sheet's corner relative to the printable area; Width and Height are
// the printable area, PageWidth and PageHeight the sheet.  Any other
// property reads 0.
int32_t printerSetupFigure(const DeviceMetrics& device, int32_t horizontalResolution, int32_t verticalResolution,
                           int32_t property);

// The settings as one string and back.  Decoding takes only what the
// encoding made: a known tag, lengths that cover the bytes exactly, and
// both parts present.
std::string encodeSetupString(const PrinterSettings& settings);
std::optional<PrinterSettings> decodeSetupString(std::string_view text);

// What the setup's printer (or the default printer, with no settings)
// reports, or nothing when there is no such printer.
std::optional<DeviceMetrics> printerDeviceMetrics(const PrinterSettings* settings);

// Whether the system's parts of decoded settings are laid out as the
// system lays them out, so that handing them to a device reads nothing
// beyond them.
bool printerSettingsUsable(const PrinterSettings& settings);

void constructPrinterSetup(Object* o, ClassRecord*);
void destroyPrinterSetup(Object* o, ClassRecord*);

}  // namespace zv

extern "C" {
int32_t printerSetupInfoGetter(zv::PrinterSetupObject* setup, int32_t property);
void printerSetupResSetter(zv::PrinterSetupObject* setup, int32_t property, int32_t dotsPerInch);
void printerSetupMaxResSetter(zv::PrinterSetupObject* setup, int32_t property, int32_t dotsPerInch);
zv::STRING printerSetupStringGetter(zv::PrinterSetupObject* setup, int32_t);
void printerSetupStringSetter(zv::PrinterSetupObject* setup, int32_t, zv::STRING text);
uint8_t printerSetupPageSetup(zv::PrinterSetupObject* setup);
}
