/*
 * Checks that encodeRelocations emits the exact, shortest opcode sequences. It also checks that
 * the runtime's image::relocate, applied to an encoded stream, changes exactly the listed words to
 * their bases, and that tallyRelocations counts each opcode family and the cursor's end.
 */
#include "relocstream.h"

#include <gtest/gtest.h>

#include <vector>

#include "startup/image.h"

namespace zv::sdk {
namespace {

// Each pair of bytes is read little-endian, as the stream stores them.
std::vector<uint16_t> opcodes(const Bytes& stream) {
  std::vector<uint16_t> ops;
  for (size_t i = 0; i + 1 < stream.size(); i += 2) ops.push_back(uint16_t(stream[i] | stream[i + 1] << 8));
  return ops;
}

TEST(RelocationStream, RunsAndSkipsAreMaximal) {
  struct Case {
    const char* what;
    std::map<uint32_t, Base> words;
    std::vector<uint16_t> ops;
  } cases[] = {
      {"one code word at 0", {{0, Base::kCode}}, {0x4000}},
      {"a data word after one byte", {{1, Base::kData}}, {0x8000, 0x4200}},
      {"a gap of exactly 4096 bytes", {{4096, Base::kCode}}, {0x8FFF, 0x4000}},
      {"a gap of 4097 bytes", {{4097, Base::kCode}}, {0x8FFF, 0x8000, 0x4000}},
      {"code then data, adjacent", {{0, Base::kCode}, {4, Base::kData}}, {0x4000, 0x4200}},
  };
  for (const Case& c : cases) EXPECT_EQ(opcodes(encodeRelocations(c.words)), c.ops) << c.what;

  std::map<uint32_t, Base> long_run;
  // 513 adjacent words give a full run of 512 (0x43FF) and then a run of 1.
  for (uint32_t i = 0; i < 513; ++i) long_run[4 * i] = Base::kData;
  EXPECT_EQ(opcodes(encodeRelocations(long_run)), (std::vector<uint16_t>{0x43FF, 0x4200}));
}

// What the stream says is what the runtime's relocation does.
TEST(RelocationStream, RuntimeRelocatesExactlyTheEncodedWords) {
  std::map<uint32_t, Base> words;
  // Offsets divisible by 8 take the code base and the others the data base, so 12 and 9004 are
  // data words. The last word ends at 20004, which sizes the data exactly.
  for (uint32_t at : {8u, 12u, 16u, 5000u, 9000u, 9004u, 20000u}) words[at] = at % 8 ? Base::kData : Base::kCode;
  const Bytes stream = encodeRelocations(words);
  Bytes data(20004, 0);
  std::string error;
  ASSERT_TRUE(image::relocate(data.data(), uint32_t(data.size()), stream.data(), uint32_t(stream.size()), 0x1000,
                              0x200000, error))
      << error;
  // The data starts zeroed, so each listed word ends up equal to its base, and every other aligned
  // word must stay 0.
  for (uint32_t at = 0; at + 4 <= data.size(); ++at) {
    const uint32_t v = le32(&data[at]);
    auto it = words.find(at);
    if (it == words.end()) {
      if (at % 4 == 0) {
        EXPECT_EQ(v, 0u) << at;
      }
      continue;
    }
    EXPECT_EQ(v, it->second == Base::kCode ? 0x1000u : 0x200000u) << at;
  }
  const RelocationTally t = tallyRelocations(stream.data(), uint32_t(stream.size()));
  EXPECT_EQ(t.codeWords + t.dataWords, words.size());
  EXPECT_EQ(t.cursorEnd, 20004u);
}

TEST(RelocationStream, TallyCountsEveryFamily) {
  // The opcodes are two skips (4096 and 1 bytes), a 512-word code run, a 1-word data run, a 1-word
  // alternate code run, and two opcodes of no family.
  const uint16_t ops[] = {0x8FFF, 0x8000, 0x41FF, 0x4200, 0x4600, 0x4400, 0xC000};
  Bytes stream;
  for (uint16_t op : ops) appendLe16(stream, op);
  stream.push_back(0x40);  // an odd trailing byte is not an opcode
  const RelocationTally t = tallyRelocations(stream.data(), uint32_t(stream.size()));
  EXPECT_EQ(t.skips, 2u);
  EXPECT_EQ(t.codeRuns, 1u);
  EXPECT_EQ(t.dataRuns, 1u);
  EXPECT_EQ(t.altCodeRuns, 1u);
  EXPECT_EQ(t.ignored, 2u);
  EXPECT_EQ(t.codeWords, 513u);
  EXPECT_EQ(t.dataWords, 1u);
  EXPECT_EQ(t.cursorEnd, 4097u + 4 * 514);
}

}  // namespace
}  // namespace zv::sdk
