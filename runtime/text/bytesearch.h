// Finding one run of bytes in another.  Every search returns the 0-based
// offset of the first occurrence that starts at or after offset k, or -1;
// k must lie in 0 .. n.
//
// findBytes is the exact search that InStrB promises: a plain scan for
// short needles and short texts, Boyer-Moore otherwise, with the same
// answer either way.  findBytesPlain is the plain scan alone, kept so that
// the fast path can be checked against it.
#pragma once
#include <cstdint>

namespace zv {

int32_t findBytesPlain(const uint8_t* s, int32_t n, const uint8_t* f, int32_t m, int32_t k);
int32_t findBytesFast(const uint8_t* s, int32_t n, const uint8_t* f, int32_t m, int32_t k);
int32_t findBytes(const uint8_t* s, int32_t n, const uint8_t* f, int32_t m, int32_t k);

// Bytes equal after mapping both through fold (a 256-byte table).
int32_t findBytesFolded(const uint8_t* s, int32_t n, const uint8_t* f, int32_t m, int32_t k,
                        const uint8_t* fold);

// Exact search on a double-byte page: candidates start only on character
// boundaries (k must be one), so no match begins on a second byte.
int32_t findCharacters(const uint8_t* s, int32_t n, const uint8_t* f, int32_t m, int32_t k);

// The needle lengths and candidate counts at which findBytes turns fast.
constexpr int32_t kFastSearchMinNeedle = 5;
constexpr int32_t kFastSearchMaxNeedle = 1024;
constexpr int32_t kFastSearchMinCandidates = 81;

}  // namespace zv
