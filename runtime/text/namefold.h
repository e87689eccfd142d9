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

namespace zv {

extern const std::array<uint8_t, 256> kNameFold;

// NUL-terminated names; a name that ends first is the smaller.  -1, 0, 1.
int32_t compareNames(const char* a, const char* b);

// Counted runs (negative counts are empty); then the longer is greater.
int32_t compareNameBytes(const void* a, int32_t na, const void* b, int32_t nb);

}  // namespace zv
