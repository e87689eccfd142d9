// The printer behind a setup: its device context, and its settings moved
// in and out of the memory blocks the printing dialogs take.
#pragma once
#include <windows.h>

#include <vector>

#include "graphics/pagemapping.h"
#include "graphics/printersetup.h"

namespace zv {

DeviceMetrics metricsOf(HDC dc);
bool hasDefaultPrinter();
// A device context for the settings' printer, or for the default printer
// with no settings; null when there is none.
HDC printerDC(const PrinterSettings* settings);
// A movable block holding bytes (null for none), and the bytes a dialog
// left in one.
HGLOBAL globalCopy(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> globalBytes(HGLOBAL block);

}  // namespace zv
