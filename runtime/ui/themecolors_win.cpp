// The theme colours of the language, read from the system's colours so
// that an application drawing its own controls matches the ones around
// them.  Each is a language colour (0x00RRGGBB).
#include <windows.h>

#include <cstdint>

#include "ui/windowpane.h"

namespace {

int32_t systemColor(int index) { return int32_t(zv::colorRef(GetSysColor(index))); }

}  // namespace

extern "C" {
int32_t getFrameColor() { return systemColor(COLOR_WINDOWFRAME); }
int32_t getFillColor() { return systemColor(COLOR_WINDOW); }
int32_t getTextColor() { return systemColor(COLOR_WINDOWTEXT); }
int32_t getLightTingeColor() { return systemColor(COLOR_3DLIGHT); }
int32_t getDarkTingeColor() { return systemColor(COLOR_3DSHADOW); }
int32_t getLightBevelColor() { return systemColor(COLOR_3DHILIGHT); }
int32_t getDarkBevelColor() { return systemColor(COLOR_3DDKSHADOW); }
int32_t getHilightColor() { return systemColor(COLOR_HIGHLIGHT); }
}
