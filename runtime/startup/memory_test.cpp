/*
 * Exercises the two-tier allocator and the record guard with the assertion hook redirected into a
 * list, so failed assertions are recorded for the checks to read.
 */
#include "memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "assertion.h"

namespace {

struct Report {
  int code;
  std::string file;
  int line;
};
std::vector<Report> reports;
void capture(int, int code, const char* file, int line) { reports.push_back({code, file, line}); }

struct MemoryService : ::testing::Test {
  void SetUp() override {
    reports.clear();
    // Keeps the previous hook so TearDown can put it back.
    old = zv::setAssertionHook(capture);
  }
  void TearDown() override { zv::setAssertionHook(old); }
  zv::AssertionHook old;
};

TEST_F(MemoryService, SmallTierCountsRequestedBytesUpTo252) {
  struct Case {
    int32_t size;
    int32_t counted;
  } cases[] = {{1, 1}, {4, 4}, {5, 5}, {251, 251}, {252, 252}, {253, 0}, {4096, 0}};
  for (auto c : cases) {
    const int32_t before = zv::smallBytesInUse();
    void* p = zv::allocate(c.size);
    ASSERT_NE(p, nullptr) << c.size;
    std::memset(p, 0xAB, size_t(c.size));
    EXPECT_EQ(zv::smallBytesInUse() - before, c.counted) << c.size;
    EXPECT_EQ(zv::isSmallBlock(c.size), c.counted != 0) << c.size;
    zv::release(p, c.size);
    EXPECT_EQ(zv::smallBytesInUse(), before) << c.size;
  }
}

TEST_F(MemoryService, NonPositiveRequestsYieldNull) {
  EXPECT_EQ(zv::allocate(0), nullptr);
  EXPECT_EQ(zv::allocate(-5), nullptr);
  EXPECT_EQ(zv::allocateRecord(0), nullptr);
}

TEST_F(MemoryService, FreedBlocksAreReusedBySizeClass) {
  // 9..12 bytes share the three-word class; 13 does not.
  void* a = zv::allocate(10);
  zv::release(a, 10);
  void* b = zv::allocate(12);
  // The released 10-byte block heads the three-word list, so the next 12-byte request pops that
  // same address.
  EXPECT_EQ(a, b);
  void* c = zv::allocate(13);
  // 13 bytes rounds up to four words, a different list.
  EXPECT_NE(c, b);
  zv::release(b, 12);
  zv::release(c, 13);
}

TEST_F(MemoryService, BlocksDoNotOverlapAcrossChunks) {
  // Enough 252-byte blocks to need several 8,192-byte chunks.
  std::vector<unsigned char*> blocks;
  for (int i = 0; i < 200; ++i) {
    // 200 blocks of 252 bytes are 50,400 bytes in all.
    auto* p = static_cast<unsigned char*>(zv::allocate(252));
    std::memset(p, i & 0xFF, 252);
    blocks.push_back(p);
  }
  for (int i = 0; i < 200; ++i)
    for (int k = 0; k < 252; ++k) ASSERT_EQ(blocks[i][k], i & 0xFF);
  // Distinct addresses plus the intact fill patterns show that no block was handed out twice.
  std::set<unsigned char*> unique(blocks.begin(), blocks.end());
  EXPECT_EQ(unique.size(), blocks.size());
  for (auto* p : blocks) zv::release(p, 252);
}

TEST_F(MemoryService, RecordGuardIsCheckedAndTheRecordStillFreed) {
  auto* r = static_cast<uint32_t*>(zv::allocateRecord(16));
  ASSERT_NE(r, nullptr);
  // The header sits just before the record: the size at index -2, the guard at -1.
  EXPECT_EQ(r[-1], zv::kRecordGuard);
  EXPECT_EQ(r[-2], 16u);
  zv::releaseRecord(r);
  EXPECT_TRUE(reports.empty());

  const int32_t before = zv::smallBytesInUse();
  auto* bad = static_cast<uint32_t*>(zv::allocateRecord(16));
  bad[-1] = 0x12345678;  // a write before the record's start
  zv::releaseRecord(bad);
  // The damaged guard gives exactly one report, caught by the hook installed in SetUp.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].file, "dump");
  EXPECT_EQ(reports[0].line, 64);
  EXPECT_EQ(zv::smallBytesInUse(), before);  // freed all the same
}

TEST(FailedAssertion, TextNamesCodeFileAndLine) {
  EXPECT_EQ(zv::failedAssertionText(4, "string", 812),
            "Failed Assertion: 4\nPress OK to Continue\nPress Cancel to Quit.\n\n"
            "Please report what caused this error\nalong with the information below.\n\n string : 812");
  // The code is shown as a 16-bit signed number.
  EXPECT_NE(zv::failedAssertionText(0xFFFF, "x", 1).find("Failed Assertion: -1\n"), std::string::npos);
}

}  // namespace
