// Comparison of texts under the user's locale, as the language's string
// comparison operators need it: case-insensitive, by the locale's collation,
// with explicit lengths so that NUL bytes take part.
//
// The Windows build asks the system (CompareStringA).  The host build has no
// locale collation: its stand-in compares bytes after folding the ASCII
// letters, which agrees with the system on plain ASCII words and on letter
// case, and orders other bytes (punctuation, accented and double-byte
// characters) by their value instead of the locale's weights.
#pragma once
#include <cstdint>

namespace zv {

// false when the system comparison failed; *order is -1, 0 or 1 otherwise.
bool compareLocaleText(const char* a, int32_t na, const char* b, int32_t nb, int32_t* order);

// Unsigned bytes after folding ASCII letters to upper case; a run that is a
// prefix of the other is the smaller.  -1, 0 or 1.
int32_t compareCaseless(const uint8_t* a, int32_t na, const uint8_t* b, int32_t nb);

}  // namespace zv
