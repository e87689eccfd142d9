// Case-insensitive comparison of names: classes, events, properties,
// methods, fonts, keys, database tables and columns.
//
// Bytes are folded through one 256-byte table: ASCII letters to upper case,
// and the lower-case letters of the Mac OS Roman set to their upper-case
// pairs.  The table is applied to ANSI text as it stands, because the names
// that images and stored files carry were matched that way.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/string.h"

namespace zv {

extern const std::array<uint8_t, 256> kNameFold;

// NUL-terminated names; a name that ends first is the smaller.  -1, 0, 1.
int32_t compareNames(const char* a, const char* b);

// Counted runs (negative counts are empty); then the longer is greater.
int32_t compareNameBytes(const void* a, int32_t na, const void* b, int32_t nb);

// Whether two names are the same name.
bool sameName(std::string_view a, std::string_view b);
bool sameName(STRING a, STRING b);
bool sameName(STRING a, std::string_view b);

// The name with every byte folded: two names are the same exactly when their
// folded forms are equal, so maps of names use it as their key.
std::string foldedName(std::string_view name);
std::string foldedName(STRING name);

}  // namespace zv
