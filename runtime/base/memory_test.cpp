/*
 * Tests the memory service's small tier, its size-class reuse, its guarded records, its release
 * from other threads, and the failed-assertion report. The fixture swaps in a hook that appends
 * each report to the global reports vector, and it restores the previous hook after every test, so
 * an assertion is recorded instead of shown. Most tests read smallBytesInUse before they start and
 * expect the same value once every block is released, so each allocate must be matched by a
 * release of the same size.
 */
#include "base/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "base/assertion.h"

namespace {

struct Report {
  int code;
  std::string file;
  int line;
};
std::vector<Report> reports;
// The category argument is ignored; only the code, the file and the line are kept for the tests to
// inspect.
void capture(int, int code, const char* file, int line) { reports.push_back({code, file, line}); }

struct MemoryService : ::testing::Test {
  void SetUp() override {
    reports.clear();
    // setAssertionHook returns the hook it replaces; TearDown puts that hook back so that later
    // tests see the usual report.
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
    // release is given the same size that allocate was given; the counter must fall by that much.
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
  // The test expects the block freed last in a class to be the next one that class hands out.
  EXPECT_EQ(a, b);
  void* c = zv::allocate(13);
  EXPECT_NE(c, b);
  zv::release(b, 12);
  zv::release(c, 13);
}

TEST_F(MemoryService, BlocksDoNotOverlapAcrossChunks) {
  // Enough 252-byte blocks to need several 8,192-byte chunks.
  std::vector<unsigned char*> blocks;
  // 200 blocks of 252 bytes is 50,400 bytes, which is more than six chunks of 8,192 bytes, so the
  // blocks must span several chunks.
  for (int i = 0; i < 200; ++i) {
    auto* p = static_cast<unsigned char*>(zv::allocate(252));
    // i & 0xFF gives each block its own fill byte, because 200 is below 256.
    std::memset(p, i & 0xFF, 252);
    blocks.push_back(p);
  }
  // Checking only after every block is written means that any overlap would show as a byte from a
  // later block.
  for (int i = 0; i < 200; ++i)
    for (int k = 0; k < 252; ++k) ASSERT_EQ(blocks[i][k], i & 0xFF);
  std::set<unsigned char*> unique(blocks.begin(), blocks.end());
  EXPECT_EQ(unique.size(), blocks.size());
  for (auto* p : blocks) zv::release(p, 252);
}

TEST_F(MemoryService, RecordGuardIsCheckedAndTheRecordStillFreed) {
  auto* r = static_cast<uint32_t*>(zv::allocateRecord(16));
  ASSERT_NE(r, nullptr);
  // A record's word just before its start holds kRecordGuard, and the word before that holds the
  // requested size (16 here).
  EXPECT_EQ(r[-1], zv::kRecordGuard);
  EXPECT_EQ(r[-2], 16u);
  zv::releaseRecord(r);
  EXPECT_TRUE(reports.empty());

  const int32_t before = zv::smallBytesInUse();
  auto* bad = static_cast<uint32_t*>(zv::allocateRecord(16));
  bad[-1] = 0x12345678;  // a write before the record's start
  zv::releaseRecord(bad);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].file, "dump");
  EXPECT_EQ(reports[0].line, 64);
  EXPECT_EQ(zv::smallBytesInUse(), before);  // freed all the same
}

TEST_F(MemoryService, ThreadsAllocateAndGiveBackEachOthersBlocks) {
  const int32_t before = zv::smallBytesInUse();
  // Blocks made on this thread are freed on the workers and the reverse.
  std::vector<unsigned char*> fromMain;
  for (int i = 0; i < 4000; ++i) {
    // Sizes cycle through 8..207, so every block is in the small tier.
    auto* p = static_cast<unsigned char*>(zv::allocate(8 + i % 200));
    std::memset(p, 0x5A, 8 + i % 200);
    fromMain.push_back(p);
  }
  std::vector<std::vector<unsigned char*>> fromWorkers(4);
  std::vector<std::thread> workers;
  bool corrupt[4] = {};
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&, w] {
      // Worker w frees the main blocks w, w+4, w+8 and so on, so the four workers together free
      // all 4000 blocks, each one once.
      for (int i = w; i < 4000; i += 4) zv::release(fromMain[i], 8 + i % 200);
      std::vector<std::pair<unsigned char*, int>> mine;
      for (int round = 0; round < 20000; ++round) {
        // Sizes run over 4..252, the whole small tier.
        const int size = 4 + (round * 7 + w) % 249;
        auto* p = static_cast<unsigned char*>(zv::allocate(size));
        std::memset(p, w + 1, size_t(size));
        mine.emplace_back(p, size);
        // Each worker keeps at most 64 blocks alive. The oldest block is checked for its fill byte
        // w+1 before it is freed, so a live block that another thread also received would show as
        // corrupt.
        if (mine.size() > 64) {
          auto [q, qsize] = mine.front();
          for (int k = 0; k < qsize; ++k) corrupt[w] |= q[k] != w + 1;
          zv::release(q, qsize);
          mine.erase(mine.begin());
        }
      }
      // These 500 blocks are left for the main thread to check and free after the join.
      for (int i = 0; i < 500; ++i) {
        auto* p = static_cast<unsigned char*>(zv::allocate(100));
        std::memset(p, 0xC0 + w, 100);
        fromWorkers[w].push_back(p);
      }
      for (auto [q, qsize] : mine) zv::release(q, qsize);
    });
  }
  for (auto& t : workers) t.join();
  for (int w = 0; w < 4; ++w) {
    EXPECT_FALSE(corrupt[w]) << w;
    for (auto* p : fromWorkers[w]) {
      for (int k = 0; k < 100; ++k) ASSERT_EQ(p[k], 0xC0 + w);
      zv::release(p, 100);
    }
  }
  EXPECT_EQ(zv::smallBytesInUse(), before);
}

TEST(FailedAssertion, TextNamesCodeFileAndLine) {
  // The expected text shows the code after "Failed Assertion: ", and the module and line at the
  // end.
  EXPECT_EQ(zv::failedAssertionText(4, "string", 812),
            "Failed Assertion: 4\nPress OK to Continue\nPress Cancel to Quit.\n\n"
            "Please report what caused this error\nalong with the information below.\n\n string : 812");
  // The code is shown as a 16-bit signed number.
  EXPECT_NE(zv::failedAssertionText(0xFFFF, "x", 1).find("Failed Assertion: -1\n"), std::string::npos);
}

zv::AssertionSite lastSite;
std::string lastModule;
void captureSite(int category, int code, const char* module, int line) {
  // The module text is copied into lastModule, and the site keeps a null pointer in its place.
  lastSite = {category, code, nullptr, line};
  lastModule = module;
}

TEST(FailedAssertion, ASiteIsReportedFieldForField) {
  const zv::AssertionHook old = zv::setAssertionHook(captureSite);
  const zv::AssertionSite sites[] = {{2, 3, "m", 7}, zv::internalCheck("objects", 5745)};
  for (const auto& site : sites) {
    // The hook must receive every field of the site unchanged.
    zv::failedAssertion(site);
    EXPECT_EQ(lastSite.category, site.category) << site.module;
    EXPECT_EQ(lastSite.code, site.code) << site.module;
    EXPECT_EQ(lastModule, site.module);
    EXPECT_EQ(lastSite.line, site.line) << site.module;
  }
  EXPECT_EQ(sites[1].code, 4) << "internal checks show code 4";
  zv::setAssertionHook(old);
}

}  // namespace
