// The relocation stream of an image: written from the set of data words
// that hold addresses, and tallied for inspection.
//
// Writing promises the shortest plain form: maximal runs (at most 512 words
// each, code or data) and skips of at most 4,096 bytes between them.
#pragma once
#include <cstdint>
#include <map>

#include "files.h"

namespace zv::sdk {

enum class Base : uint8_t { kCode, kData };

// offset in the data block -> which base the word at that offset receives.
// Offsets must be at least 4 apart.
Bytes encodeRelocations(const std::map<uint32_t, Base>& words);

struct RelocationTally {
  uint32_t skips = 0;
  uint32_t codeRuns = 0;       // 0x4000
  uint32_t dataRuns = 0;       // 0x4200
  uint32_t altCodeRuns = 0;    // 0x4600
  uint32_t ignored = 0;        // opcodes of no family
  uint32_t codeWords = 0;      // relocated by the code base
  uint32_t dataWords = 0;      // relocated by the data base
  uint64_t cursorEnd = 0;      // byte offset where the cursor stops
};

// Counts what the stream does; bounds are the caller's concern (the
// runtime's relocate() checks them).
RelocationTally tallyRelocations(const uint8_t* stream, uint32_t length);

}  // namespace zv::sdk
