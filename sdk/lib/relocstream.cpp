/*
 * Encodes and tallies the relocation stream: 16-bit little-endian opcodes that move a cursor over
 * the data block. 0x8000|(n-1) skips n bytes, for n from 1 to 4096. 0x4000|(n-1) and 0x4200|(n-1)
 * relocate n consecutive words, for n from 1 to 512, by the code or data base. tallyRelocations
 * only counts opcodes and how far the cursor moves.
 */
#include "relocstream.h"

namespace zv::sdk {

Bytes encodeRelocations(const std::map<uint32_t, Base>& words) {
  Bytes out;
  uint32_t cursor = 0;
  auto it = words.begin();
  while (it != words.end()) {
    // Gaps above 4096 bytes are split. A gap of 5000 gives 0x8FFF (4096 bytes) and then 0x8387
    // (904 bytes).
    for (uint32_t gap = it->first - cursor; gap > 0;) {
      const uint32_t step = gap > 4096 ? 4096 : gap;
      appendLe16(out, uint16_t(0x8000 | (step - 1)));
      gap -= step;
      cursor += step;
    }
    const Base base = it->second;
    uint32_t run = 0;
    // A run ends at a change of base, at a word not adjacent to the cursor, or after 512 words.
    while (it != words.end() && it->first == cursor && it->second == base && run < 512) {
      cursor += 4;
      ++run;
      ++it;
    }
    appendLe16(out, uint16_t((base == Base::kCode ? 0x4000 : 0x4200) | (run - 1)));
  }
  return out;
}

RelocationTally tallyRelocations(const uint8_t* stream, uint32_t length) {
  RelocationTally t;
  // An odd trailing byte is not read. Opcodes of no family are counted as ignored and do not move
  // the cursor.
  for (uint32_t i = 0; i + 1 < length; i += 2) {
    const uint16_t n = uint16_t(stream[i] | stream[i + 1] << 8);
    if ((n & 0xF000) == 0x8000) {
      ++t.skips;
      t.cursorEnd += (n & 0x0FFF) + 1;
      continue;
    }
    const uint32_t words = (n & 0x01FF) + 1;
    switch (n & 0xFE00) {
      case 0x4000: ++t.codeRuns; t.codeWords += words; break;
      case 0x4600: ++t.altCodeRuns; t.codeWords += words; break;
      case 0x4200: ++t.dataRuns; t.dataWords += words; break;
      default: ++t.ignored; continue;
    }
    t.cursorEnd += 4ull * words;
  }
  return t;
}

}  // namespace zv::sdk
