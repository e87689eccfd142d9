// Without the system's printing there is never a printer: every figure
// that needs one reads 0 and the page setup dialog is never shown.
#include "graphics/printersetup.h"

namespace zv {

std::optional<DeviceMetrics> printerDeviceMetrics(const PrinterSettings*) { return std::nullopt; }

bool printerSettingsUsable(const PrinterSettings&) { return true; }

}  // namespace zv

extern "C" uint8_t printerSetupPageSetup(zv::PrinterSetupObject*) { return 0; }
