/*
 * Gives a printer setup's figures and its saved string. Resolutions fall back to kPointsPerInch
 * when not positive and are capped by maxima, where a maximum of zero means no cap. Device
 * metrics, counted in device dots, are rescaled to those resolutions. The printer settings, a
 * device-mode blob and a device-names blob, are saved as the tag followed by two length-prefixed
 * parts. A string is taken back only when it parses completely and printerSettingsUsable accepts
 * the settings.
 */
#include "graphics/printersetup.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"

namespace zv {
namespace {

constexpr char kTag[4] = {'Z', 'V', 'P', '1'};

// Computed in 64 bits and clamped to int32. 600 dots at 300 dots per inch at resolution 72 gives
// 144. A device reporting no dots per inch leaves the dots as they are.
int32_t scaled(int32_t dots, int32_t resolution, int32_t dotsPerInch) {
  if (dotsPerInch <= 0) return dots;
  const int64_t v = int64_t(dots) * resolution / dotsPerInch;
  return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Each part is a four-byte length written with putLe32, then the bytes; takePart reads the length
// back with le32.
void appendPart(std::string& out, const std::vector<uint8_t>& part) {
  uint8_t n[4];
  putLe32(n, uint32_t(part.size()));
  out.append(reinterpret_cast<const char*>(n), 4);
  out.append(reinterpret_cast<const char*>(part.data()), part.size());
}

// Takes one length-prefixed part off the front of text.
bool takePart(std::string_view& text, std::vector<uint8_t>& part) {
  if (text.size() < 4) return false;
  const uint32_t n = le32(reinterpret_cast<const uint8_t*>(text.data()));
  text.remove_prefix(4);
  // Refuses a zero length as well as one that runs past the text. encodeSetupString never writes
  // an empty part.
  if (n == 0 || n > text.size()) return false;
  part.assign(text.begin(), text.begin() + n);
  text.remove_prefix(n);
  return true;
}

}  // namespace

// A chosen value of 600 with a limit of 300 gives 300. A limit of zero or less means no cap.
int32_t effectiveResolution(int32_t chosen, int32_t limit) {
  const int32_t r = chosen > 0 ? chosen : kPointsPerInch;
  return limit > 0 ? std::min(r, limit) : r;
}

int32_t printerSetupFigure(const DeviceMetrics& d, int32_t hres, int32_t vres, int32_t property) {
  switch (property) {
    case kSetupVerticalResolution: return vres;
    case kSetupHorizontalResolution: return hres;
    case kSetupLeft: return scaled(d.printableLeft, hres, d.dotsPerInchX);
    case kSetupTop: return scaled(d.printableTop, vres, d.dotsPerInchY);
    case kSetupWidth: return scaled(d.printableWidth, hres, d.dotsPerInchX);
    case kSetupHeight: return scaled(d.printableHeight, vres, d.dotsPerInchY);
    // Negated: from the printable area, the paper's own corner lies up and to the left.
    case kSetupPageLeft: return -scaled(d.printableLeft, hres, d.dotsPerInchX);
    case kSetupPageTop: return -scaled(d.printableTop, vres, d.dotsPerInchY);
    case kSetupPageWidth: return scaled(d.physicalWidth, hres, d.dotsPerInchX);
    case kSetupPageHeight: return scaled(d.physicalHeight, vres, d.dotsPerInchY);
    default: return 0;
  }
}

std::string encodeSetupString(const PrinterSettings& settings) {
  // With either blob missing there is nothing to save, and the getter then answers nil.
  if (settings.deviceMode.empty() || settings.deviceNames.empty()) return {};
  std::string out(kTag, sizeof kTag);
  appendPart(out, settings.deviceMode);
  appendPart(out, settings.deviceNames);
  return out;
}

std::optional<PrinterSettings> decodeSetupString(std::string_view text) {
  if (text.size() < sizeof kTag || std::memcmp(text.data(), kTag, sizeof kTag) != 0) return std::nullopt;
  text.remove_prefix(sizeof kTag);
  PrinterSettings s;
  // Bytes left after the second part make the whole string invalid.
  if (!takePart(text, s.deviceMode) || !takePart(text, s.deviceNames) || !text.empty()) return std::nullopt;
  return s;
}

void constructPrinterSetup(Object* o, ClassRecord*) {
  auto* setup = reinterpret_cast<PrinterSetupObject*>(o);
  setup->verticalResolution = setup->horizontalResolution = kPointsPerInch;
}

void destroyPrinterSetup(Object* o, ClassRecord*) {
  auto* setup = reinterpret_cast<PrinterSetupObject*>(o);
  // The setup owns its settings. Clearing the pointer keeps a second call from freeing them again.
  delete setup->settings;
  setup->settings = nullptr;
}

}  // namespace zv

using namespace zv;

extern "C" int32_t printerSetupInfoGetter(PrinterSetupObject* setup, int32_t property) {
  if (!setup) return 0;
  // Both resolutions are worked out first, because the resolution answers and every scaled figure
  // use them. With no printer metrics, every figure except the resolutions is 0.
  const int32_t h = effectiveResolution(setup->horizontalResolution, setup->maxHorizontalResolution);
  const int32_t v = effectiveResolution(setup->verticalResolution, setup->maxVerticalResolution);
  if (property == kSetupVerticalResolution) return v;
  if (property == kSetupHorizontalResolution) return h;
  const std::optional<DeviceMetrics> device = printerDeviceMetrics(setup->settings);
  return device ? printerSetupFigure(*device, h, v, property) : 0;
}

// The two resolutions are told apart by the parameter's parity, so either
// numbering (the property's place, or 0 and 1) finds the same one.
extern "C" void printerSetupResSetter(PrinterSetupObject* setup, int32_t property, int32_t dotsPerInch) {
  if (!setup) return;
  // A request that is not positive resets the resolution to kPointsPerInch rather than storing the
  // value.
  const int32_t r = dotsPerInch > 0 ? dotsPerInch : kPointsPerInch;
  (property % 2 == 0 ? setup->verticalResolution : setup->horizontalResolution) = r;
}

extern "C" void printerSetupMaxResSetter(PrinterSetupObject* setup, int32_t property, int32_t dotsPerInch) {
  if (!setup) return;
  (property % 2 == 0 ? setup->maxVerticalResolution : setup->maxHorizontalResolution) = std::max(dotsPerInch, 0);
}

extern "C" STRING printerSetupStringGetter(PrinterSetupObject* setup, int32_t) {
  if (!setup || !setup->settings) return nullptr;
  const std::string text = encodeSetupString(*setup->settings);
  // Settings with an empty blob give nil rather than an empty string.
  return text.empty() ? nullptr : stringMake(text.data(), int32_t(text.size()));
}

// A string that is not one this runtime made (damaged, cut short, from
// elsewhere) changes nothing: the setup keeps the printer it had.  An
// empty one goes back to the default printer.
extern "C" void printerSetupStringSetter(PrinterSetupObject* setup, int32_t, STRING text) {
  if (!setup) return;
  if (stringLength(text) == 0) {
    delete setup->settings;
    setup->settings = nullptr;
    // Clearing the settings also drops the dialog flag.
    setup->throughDialog = 0;
    return;
  }
  std::optional<PrinterSettings> s = decodeSetupString(std::string_view(stringCView(text), size_t(stringLength(text))));
  if (!s || !printerSettingsUsable(*s)) return;
  // Reuses the settings already held when there are some, so only the first accepted string
  // allocates.
  if (!setup->settings) setup->settings = new PrinterSettings;
  *setup->settings = std::move(*s);
  setup->throughDialog = 1;
}
