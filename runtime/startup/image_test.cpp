/*
 * Tests the image linker, relocator, packed-image splitter and service table against byte buffers
 * built in memory. Link records are written with writeNamedImport and writeDataFixup, and call
 * chains are threaded through a code buffer by chain. link then runs them against FakeTarget,
 * which answers service, library and deferral requests with fixed values and records every
 * request. A patched call site is checked by turning its stored displacement back into an absolute
 * address with target. Relocation tests encode 16-bit opcodes little-endian and compare a data
 * block's words before and after.
 */
#include "startup/image.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "startup/services.h"

namespace {

using namespace zv::image;
using zv::le32;
using zv::putLe32;
using Bytes = std::vector<uint8_t>;

// named drops writeNamedImport's result; every name passed through it here fits in a length byte.
void named(Bytes& links, uint32_t head, const std::string& name) { writeNamedImport(links, head, name); }
void fixup(Bytes& links, uint32_t offset) { writeDataFixup(links, offset); }
// Writes a call chain through the given sites of code.
void chain(Bytes& code, std::vector<uint32_t> sites) {
  // Each listed site gets, as a little-endian word, the offset of the next site, and the last gets
  // 0, which ends the chain. For {5, 20, 40} the words at 5, 20 and 40 become 20, 40 and 0.
  for (size_t i = 0; i < sites.size(); ++i) putLe32(&code[sites[i]], i + 1 < sites.size() ? sites[i + 1] : 0);
}

// A link target with made-up routine addresses that records what it is asked.
struct FakeTarget : LinkTarget {
  // Keys must be upper case, because service folds the asked name to upper case before the lookup;
  // this lets the tests exercise case-insensitive matching.
  std::map<std::string, uint32_t> services;
  std::vector<std::string> missing, libraries;
  std::vector<std::pair<std::string, uint32_t>> deferred;
  bool libraryLoads = true, routineExists = true;

  uint32_t service(const std::string& name) override {
    std::string folded = name;
    for (char& c : folded) c = char(std::toupper(uint8_t(c)));
    auto it = services.find(folded);
    return it == services.end() ? 0 : it->second;
  }
  // Records the name and returns a fixed address, so a test can see both that link fell back here
  // and that the chain was patched to that address.
  uint32_t missingService(const std::string& name) override {
    missing.push_back(name);
    return 0xDEAD0000;
  }
  // Each request is logged as library|routine before any failure, so failed requests are visible
  // too. The two flags choose which error text is produced, worded like the runtime's own.
  uint32_t libraryRoutine(const std::string& lib, const std::string& routine, std::string& error) override {
    libraries.push_back(lib + "|" + routine);
    if (!libraryLoads) {
      error = "a necessary shared library " + lib + " could not be found";
      return 0;
    }
    if (!routineExists) {
      error = "the routine " + routine + " could not be found in the shared library " + lib;
      return 0;
    }
    return 0x77000000;
  }
  void defer(const std::string& name, uint32_t head) override { deferred.emplace_back(name, head); }
};

// Code and data get distinct bases, so a patched word shows which base it received.
constexpr uint32_t kCodeBase = 0x00400000, kDataBase = 0x00800000;

uint32_t displacementAt(const Bytes& code, uint32_t site) { return le32(&code[site]); }
// Inverts a rel32 patch. The operand at site ends at site + 4, so the target is the code base plus
// that end plus the stored displacement, mod 2^32. For site 5 and routine 0x10001000 the stored
// word is 0x10001000 - 0x00400009 = 0x0FC00FF7.
uint32_t target(const Bytes& code, uint32_t site) { return kCodeBase + site + 4 + displacementAt(code, site); }

bool doLink(Bytes& code, const Bytes& links, FakeTarget& t, std::string& error) {
  return link(code.data(), uint32_t(code.size()), kCodeBase, links.data(), uint32_t(links.size()), kDataBase, t,
              error);
}

// One named record with head 5 patches all three sites, because link follows the words that chain
// wrote.
TEST(Link, PatchesEverySiteOfAChainWithTheDisplacementToItsRoutine) {
  Bytes code(64, 0x90), links;
  chain(code, {5, 20, 40});
  named(links, 5, "RuntimeRun");
  FakeTarget t;
  t.services["RUNTIMERUN"] = 0x10001000;
  std::string error;
  ASSERT_TRUE(doLink(code, links, t, error)) << error;
  for (uint32_t site : {5u, 20u, 40u}) EXPECT_EQ(target(code, site), 0x10001000u) << site;
}

TEST(Link, RecordsOfEveryKind) {
  // Unknown kind bytes are one-byte records; a data fix-up adds the data base;
  // two records of one service in different letter case patch two chains.
  Bytes code(64, 0), links;
  putLe32(&code[48], 0x1234);
  chain(code, {4, 12});
  chain(code, {24});
  links.push_back(0);
  links.push_back(7);
  fixup(links, 48);
  links.push_back(0xFF);
  named(links, 4, "runtimerun");
  named(links, 24, "RUNTIMERUN");
  FakeTarget t;
  t.services["RUNTIMERUN"] = 0x10001000;
  std::string error;
  ASSERT_TRUE(doLink(code, links, t, error)) << error;
  // The word 0x1234 at 48 gains the data base: 0x00800000 + 0x1234 = 0x00801234.
  EXPECT_EQ(le32(&code[48]), kDataBase + 0x1234);
  for (uint32_t site : {4u, 12u, 24u}) EXPECT_EQ(target(code, site), 0x10001000u);
}

// The positions show the record sizes. Kinds 0 and 9 take one byte each, and the fix-up at byte 2
// takes five (kind plus a four-byte offset), so 0x41 sits at byte 7.
TEST(Link, LinkReaderSeesUnknownKindsAsSingleBytes) {
  Bytes links = {0, 9};
  fixup(links, 3);
  links.push_back(0x41);
  LinkReader reader(links.data(), uint32_t(links.size()));
  LinkRecord r;
  std::string error;
  std::vector<std::pair<uint32_t, uint8_t>> seen;
  while (reader.next(r, error)) seen.emplace_back(r.position, r.kind);
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, uint8_t>>{{0, 0}, {1, 9}, {2, 2}, {7, 0x41}}));
}

// A named import is a kind byte, a four-byte chain head, a length byte and the name: 6 + 255 = 261
// bytes, or 6 for an empty name. With the 5-byte fix-up that makes 272 bytes, which also shows the
// refused 256-byte name appended nothing.
TEST(Link, TheWriterWritesWhatTheReaderReads) {
  Bytes links;
  writeDataFixup(links, 0x1234);
  ASSERT_TRUE(writeNamedImport(links, 0xABCDEF01, std::string(255, 'n')));
  EXPECT_FALSE(writeNamedImport(links, 7, std::string(256, 'n')));  // a length byte cannot say it
  ASSERT_TRUE(writeNamedImport(links, 0, ""));
  ASSERT_EQ(links.size(), 5u + 261 + 6);
  LinkReader reader(links.data(), uint32_t(links.size()));
  LinkRecord r;
  std::string error;
  ASSERT_TRUE(reader.next(r, error));
  EXPECT_EQ(std::make_tuple(r.position, r.kind, r.offset), std::make_tuple(0u, kDataFixup, 0x1234u));
  ASSERT_TRUE(reader.next(r, error));
  EXPECT_EQ(std::make_tuple(r.position, r.kind, r.offset), std::make_tuple(5u, kNamedImport, 0xABCDEF01u));
  EXPECT_EQ(r.name, std::string(255, 'n'));
  ASSERT_TRUE(reader.next(r, error));
  EXPECT_EQ(std::make_tuple(r.position, r.kind, r.offset, r.name),
            std::make_tuple(266u, kNamedImport, 0u, std::string()));
  // Running off the end is not an error: next returns false with error left empty.
  EXPECT_FALSE(reader.next(r, error));
  EXPECT_EQ(error, "");
}

// A head of 0 means the chain has no sites, so the code is left untouched. The library is still
// loaded and the routine looked up, and a failure there still fails link with the target's error.
TEST(Link, ChainHeadZeroPatchesNothingButStillLoadsALibrary) {
  Bytes code(16, 0x90), links;
  named(links, 0, "!Xuser32.dll!MessageBoxA");
  named(links, 0, "RuntimeRun");
  FakeTarget t;
  std::string error;
  ASSERT_TRUE(doLink(code, links, t, error)) << error;
  EXPECT_EQ(code, Bytes(16, 0x90));
  EXPECT_EQ(t.libraries, std::vector<std::string>{"user32.dll|MessageBoxA"});

  t.libraryLoads = false;
  EXPECT_FALSE(doLink(code, links, t, error));
  EXPECT_EQ(error, "a necessary shared library user32.dll could not be found");
  t.libraryLoads = true;
  t.routineExists = false;
  EXPECT_FALSE(doLink(code, links, t, error));
  EXPECT_EQ(error, "the routine MessageBoxA could not be found in the shared library user32.dll");
}

// The "!X" prefix is split into library and routine at the second "!", and the chain is patched to
// the address the target returns.
TEST(Link, LibraryImportsPatchTheirChain) {
  Bytes code(16, 0), links;
  chain(code, {8});
  named(links, 8, "!Xkernel32.dll!ExitProcess");
  FakeTarget t;
  std::string error;
  ASSERT_TRUE(doLink(code, links, t, error)) << error;
  EXPECT_EQ(t.libraries, std::vector<std::string>{"kernel32.dll|ExitProcess"});
  EXPECT_EQ(target(code, 8), 0x77000000u);
}

// Records with prefixes "!M" and "!G" go to defer with the leading "!" removed, in record order
// and with their heads, even a head of 0. Their chain words are left as written.
TEST(Link, PlugInImportsAreDeferredUnpatched) {
  Bytes code(32, 0), links;
  chain(code, {4, 16});
  named(links, 4, "!MBevelButton!AddRow(text As String)");
  named(links, 0, "!GBevelButton!MenuValue");
  FakeTarget t;
  std::string error;
  ASSERT_TRUE(doLink(code, links, t, error)) << error;
  ASSERT_EQ(t.deferred.size(), 2u);
  EXPECT_EQ(t.deferred[0], std::make_pair(std::string("MBevelButton!AddRow(text As String)"), 4u));
  EXPECT_EQ(t.deferred[1], std::make_pair(std::string("GBevelButton!MenuValue"), 0u));
  EXPECT_EQ(le32(&code[4]), 16u);  // still the chain
}

// A name the target does not know (service returns 0) goes to missingService, and the address it
// returns is patched into the chain.
TEST(Link, NamesNoSlotCarriesGoToTheMissingServiceReport) {
  Bytes code(16, 0), links;
  chain(code, {4});
  named(links, 4, "NoSuchService");
  FakeTarget t;
  std::string error;
  ASSERT_TRUE(doLink(code, links, t, error)) << error;
  EXPECT_EQ(t.missing, std::vector<std::string>{"NoSuchService"});
  EXPECT_EQ(target(code, 4), 0xDEAD0000u);
}

TEST(Link, DamagedImagesAreRefusedWithAReason) {
  struct Case {
    const char* what;
    Bytes code;
    Bytes links;
    const char* error;
  };
  auto linksOf = [](auto fill) {
    Bytes l;
    fill(l);
    return l;
  };
  // loop chains 4 to 12, then points 12 back to 4. selfLoop's site 8 names itself. outside's site
  // 4 names 30, whose four bytes would end at 34 in a 32-byte block. overlap's sites 4 and 6 share
  // bytes 6 and 7.
  Bytes loop(32, 0);
  chain(loop, {4, 12});
  putLe32(&loop[12], 4);  // back to the first site
  Bytes selfLoop(32, 0);
  putLe32(&selfLoop[8], 8);
  Bytes outside(32, 0);
  chain(outside, {4});
  putLe32(&outside[4], 30);  // a site whose 4 bytes run past the end
  Bytes overlap(32, 0);
  chain(overlap, {4, 6});
  // Offsets in messages are hexadecimal: head 100 is 0x64, and head 13 fails because 13 + 4
  // exceeds 16. {1,0,0,0,0,10,'A','B'} declares a 10-byte name with 2 bytes left.
  // {2,0,0,0,0,1,4,0} is a whole fix-up followed by a named import at byte 5 with only 2 head
  // bytes. {0,2,4,0} is a one-byte unknown kind, then a fix-up at byte 1 with 2 of its 4 offset
  // bytes.
  const Case cases[] = {
      {"name longer than its record", Bytes(16, 0),
       linksOf([](Bytes& l) { l = {1, 0, 0, 0, 0, 10, 'A', 'B'}; }),
       "the link record at byte 0 runs past the end of the link records"},
      {"kind 1 cut in its head", Bytes(16, 0), linksOf([](Bytes& l) { l = {2, 0, 0, 0, 0, 1, 4, 0}; }),
       "the link record at byte 5 runs past the end of the link records"},
      {"kind 2 cut short", Bytes(16, 0), linksOf([](Bytes& l) { l = {0, 2, 4, 0}; }),
       "the link record at byte 1 runs past the end of the link records"},
      {"chain head outside", Bytes(16, 0), linksOf([](Bytes& l) { named(l, 100, "RuntimeRun"); }),
       "a call of RuntimeRun at code offset 0x64 lies outside the code block"},
      {"chain head in the last 3 bytes", Bytes(16, 0), linksOf([](Bytes& l) { named(l, 13, "RuntimeRun"); }),
       "a call of RuntimeRun at code offset 0xD lies outside the code block"},
      {"chain runs outside", outside, linksOf([](Bytes& l) { named(l, 4, "RuntimeRun"); }),
       "a call of RuntimeRun at code offset 0x1E lies outside the code block"},
      {"chain loops", loop, linksOf([](Bytes& l) { named(l, 4, "RuntimeRun"); }),
       "the calls of RuntimeRun loop or overlap at code offset 0x4"},
      {"site points at itself", selfLoop, linksOf([](Bytes& l) { named(l, 8, "RuntimeRun"); }),
       "the calls of RuntimeRun loop or overlap at code offset 0x8"},
      {"sites overlap", overlap, linksOf([](Bytes& l) { named(l, 4, "RuntimeRun"); }),
       "the calls of RuntimeRun loop or overlap at code offset 0x6"},
      {"two chains share a site", Bytes(16, 0),
       linksOf([](Bytes& l) {
         named(l, 4, "RuntimeRun");
         // The second chain to reach an already claimed site is the one reported.
         named(l, 4, "RuntimeInit");
       }),
       "the calls of RuntimeInit loop or overlap at code offset 0x4"},
      {"data fix-up outside", Bytes(16, 0), linksOf([](Bytes& l) { fixup(l, 13); }),
       "the data fix-up at code offset 0xD lies outside the code block or overlaps another"},
      {"data fix-up on a call site", Bytes(16, 0),
       linksOf([](Bytes& l) {
         named(l, 4, "RuntimeRun");
         // The call claims bytes 4..7, so a fix-up at 6 overlaps it.
         fixup(l, 6);
       }),
       "the data fix-up at code offset 0x6 lies outside the code block or overlaps another"},
      {"empty code block", Bytes(), linksOf([](Bytes& l) { fixup(l, 0); }),
       "the data fix-up at code offset 0x0 lies outside the code block or overlaps another"},
  };
  // Each case links a fresh copy of its code, so patches from one case cannot carry into the next.
  for (const Case& c : cases) {
    Bytes code = c.code;
    FakeTarget t;
    std::string error;
    EXPECT_FALSE(doLink(code, c.links, t, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

// Null records with length 0 succeed, and the cleared stale text shows that link empties error on
// success.
TEST(Link, EmptyLinkRecordsLinkNothing) {
  Bytes code(8, 0x90);
  FakeTarget t;
  std::string error = "stale";
  EXPECT_TRUE(link(code.data(), 8, kCodeBase, nullptr, 0, kDataBase, t, error));
  EXPECT_TRUE(error.empty());
}

// Relocation: each case runs a stream over a data block of 16,384 words
// holding 0, 1, 2, ... and lists the words that changed, by how much.
TEST(Relocate, OpcodeFamilies) {
  struct Case {
    const char* what;
    std::vector<uint16_t> stream;
    std::vector<std::pair<uint32_t, uint32_t>> changed;  // (word, base added)
  };
  // Opcodes as these cases use them: 0x4000 | n relocates n + 1 words by the code base, and 0x4200
  // | n by the data base (0x4201 covers words 0 and 1). 0x8000 | n moves the cursor n + 1 bytes,
  // so 0x8FFF moves 4,096 bytes, to word 1024. 0x0000 also leaves both block and cursor alone.
  const Case cases[] = {
      {"code run of one word", {0x4000}, {{0, kCodeBase}}},
      {"data run", {0x4201}, {{0, kDataBase}, {1, kDataBase}}},
      {"0x4600 adds the code base", {0x4600}, {{0, kCodeBase}}},
      {"0x8000 skips one byte: the run is unaligned", {0x8003, 0x4000}, {{1, kCodeBase}}},
      {"0x8FFF skips 4,096 bytes", {0x8FFF, 0x4000}, {{1024, kCodeBase}}},
      {"0x4400 and 0xC000 do nothing, the cursor stays", {0x4400, 0xC000, 0x0000, 0x4000}, {{0, kCodeBase}}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> words(16384);
    // Word i starts as i, so any word whose value differs was relocated, and the difference is the
    // base added.
    for (uint32_t i = 0; i < words.size(); ++i) words[i] = i;
    Bytes stream;
    for (uint16_t op : c.stream) stream.push_back(uint8_t(op)), stream.push_back(uint8_t(op >> 8));
    stream.push_back(0x40);  // an odd trailing byte is ignored
    std::string error;
    ASSERT_TRUE(relocate(reinterpret_cast<uint8_t*>(words.data()), uint32_t(words.size() * 4), stream.data(),
                         uint32_t(stream.size()), kCodeBase, kDataBase, error))
        << c.what << ": " << error;
    std::vector<std::pair<uint32_t, uint32_t>> changed;
    for (uint32_t i = 0; i < words.size(); ++i)
      if (words[i] != i) changed.emplace_back(i, words[i] - i);
    if (std::string(c.what).find("unaligned") != std::string::npos) {
      // Bytes 4..7 hold little-endian word 1 shifted: check the unaligned word directly.
      uint32_t w = le32(reinterpret_cast<uint8_t*>(words.data()) + 4);
      EXPECT_EQ(w, 1u + kCodeBase) << c.what;
      continue;
    }
    EXPECT_EQ(changed, c.changed) << c.what;
  }
}

// 0x41FF is 0x4000 | 511, so words 0 through 511 are relocated and word 512 is the first one left
// alone.
TEST(Relocate, A512WordRunAndItsEnd) {
  std::vector<uint32_t> words(513, 0);
  Bytes stream = {0xFF, 0x41};  // 0x41FF: 512 words
  std::string error;
  ASSERT_TRUE(relocate(reinterpret_cast<uint8_t*>(words.data()), 513 * 4, stream.data(), 2, kCodeBase, kDataBase,
                       error));
  EXPECT_EQ(words[511], kCodeBase);
  EXPECT_EQ(words[512], 0u);
}

TEST(Relocate, RunsPastTheDataBlockAreRefusedBeforeWriting) {
  std::vector<uint32_t> words(4, 0);
  Bytes stream = {0x08, 0x80, 0x01, 0x40};  // skip 9 bytes, then 2 words: past 16 bytes
  std::string error;
  // 0x8008 moves the cursor to byte 9, and 0x4001 then needs bytes 9..16, one past the 16-byte
  // block. Opcodes are counted from 0, so it is opcode 1; the unchanged words show nothing was
  // written.
  EXPECT_FALSE(relocate(reinterpret_cast<uint8_t*>(words.data()), 16, stream.data(), 4, kCodeBase, kDataBase, error));
  EXPECT_EQ(error, "relocation opcode 1 (0x4001) runs past the end of the data block");
  EXPECT_EQ(words, std::vector<uint32_t>(4, 0));
}

// Each block is a little-endian length followed by that many bytes, in the order code, links,
// data, relocations. Lengths 3, 0, 8 and 2 give 29 bytes, with each block filled with its own
// length.
TEST(Packed, BlocksMustFitTheFile) {
  Bytes image;
  for (uint32_t len : {3u, 0u, 8u, 2u}) {
    zv::appendLe32(image, len);
    image.insert(image.end(), len, uint8_t(len));
  }
  BlockView blocks[kBlockCount];
  std::string error;
  ASSERT_TRUE(splitPacked(image.data(), image.size(), blocks, error));
  EXPECT_EQ(blocks[kCode].length, 3u);
  EXPECT_EQ(blocks[kData].bytes[0], 8);
  EXPECT_EQ(blocks[kRelocations].bytes, image.data() + image.size() - 2);

  // One byte short leaves the 2-byte relocation stream incomplete. At 13 bytes, the code block
  // (bytes 4..6) and the empty link block (length at 7..10) fit, but the data length at 11..14
  // does not.
  EXPECT_FALSE(splitPacked(image.data(), image.size() - 1, blocks, error));
  EXPECT_EQ(error, "its relocation stream (2 bytes) runs past the end of the file");
  EXPECT_FALSE(splitPacked(image.data(), 13, blocks, error));
  EXPECT_EQ(error, "the image ends before the length of its data block");
  // A length of 4294967295 with one byte after it is refused as running past the file rather than
  // accepted.
  Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, 0};
  EXPECT_FALSE(splitPacked(huge.data(), huge.size(), blocks, error));
  EXPECT_EQ(error, "its code block (4294967295 bytes) runs past the end of the file");
}

TEST(Services, TableNamesAndLookUp) {
  zv::ServiceIndex index;
  EXPECT_STREQ(zv::kServiceSlots[0].name, "RuntimeInit");
  EXPECT_STREQ(zv::kServiceSlots[4].name, "RuntimeRun");
  // Lookup ignores case (runtimerun finds slot 4) and returns -1 for an unknown name.
  EXPECT_EQ(index.find("runtimerun"), 4);
  EXPECT_EQ(index.find("NoSuchThing"), -1);
  // Names listed twice: the first slot wins.  Two names share one routine.
  int seen = 0;
  for (int i = 0; i < zv::kServiceSlotCount; ++i)
    if (std::string(zv::kServiceSlots[i].name) == "getSerialPortCount") ++seen;
  EXPECT_EQ(seen, 2);
  EXPECT_STREQ(zv::kServiceSlots[index.find("getterWinHWND")].routine, "windowHWNDGetter");
  EXPECT_STREQ(zv::kServiceSlots[index.find("GetControlBounds")].routine, "PluginGetControlBounds");
}

}  // namespace
