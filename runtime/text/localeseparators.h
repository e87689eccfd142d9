// The user's number separators (locale 0x400, items 14 and 15), asked of the
// system at every use, as CStr and CDbl need them.
#pragma once
#include <string>

namespace zv {

std::string localeDecimalSeparator();    // at most 3 bytes; "." when the system gives none
std::string localeThousandsSeparator();  // at most 3 bytes; may be empty

}  // namespace zv
