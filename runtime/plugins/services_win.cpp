// The plug-in services that ask the system.
#include <windows.h>

#include "plugins/services.h"

// The character set of the system's ANSI code page, for the fonts a
// plug-in makes itself (SHIFTJIS_CHARSET under code page 932).
extern "C" int32_t ZOVAGetWin32Charset() {
  CHARSETINFO info = {};
  if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(uintptr_t(GetACP())), &info, TCI_SRCCODEPAGE))
    return DEFAULT_CHARSET;
  return int32_t(info.ciCharset);
}
