/*
 * Tests the stream calls against real files made through the FileObjects fixture. Each test writes
 * a file or names one, opens a stream through a FolderItem call and drives it. It then compares
 * the bytes on disk or the values read back. Streams are released before their folder items, and
 * strings made with text are unlocked at the end.
 */
#include "files/streams.h"

#include <gtest/gtest.h>

#include <cstring>

#include "files/filestest.h"

namespace {

using Streams = zvtest::FileObjects;

// Builds a runtime string from a std::string and keeps embedded zero bytes, since the length is
// passed rather than found by a terminator.
zv::STRING text(const std::string& s) { return zv::stringMake(s.data(), int32_t(s.size())); }

TEST_F(Streams, TextInputReadsLinesOfEveryEndingThenEof) {
  // Three lines ending in CR LF, CR and LF, then a lone LF that leaves one more empty line to
  // read.
  write("in.txt", "a\r\nb\rc\n\n");
  zv::FolderItem* f = item("in.txt");
  zv::TextInputStreamObject* in = FolderItemOpenTextFile(f);
  ASSERT_NE(in, nullptr);
  for (const char* line : {"a", "b", "c"}) EXPECT_EQ(take(TextInputStreamReadLine(in)), line);
  // The stream is not yet at the end after "c", because the empty line is still pending.
  EXPECT_FALSE(TextInputStreamEOF(in));
  EXPECT_EQ(take(TextInputStreamReadLine(in)), "");
  EXPECT_TRUE(TextInputStreamEOF(in));
  TextInputStreamClose(in);
  // After Close every read gives nil, and EOF gives false rather than true.
  EXPECT_EQ(TextInputStreamReadLine(in), nullptr);
  EXPECT_EQ(TextInputStreamReadAll(in), nullptr);
  EXPECT_FALSE(TextInputStreamEOF(in));
  release(in);
  release(f);
}

TEST_F(Streams, OpeningAMissingFileGivesNil) {
  zv::FolderItem* f = item("missing.txt");
  EXPECT_EQ(FolderItemOpenTextFile(f), nullptr);
  // Both the read-only and the read-write opens fail on a missing file, unlike the create and
  // append calls.
  EXPECT_EQ(FolderItemOpenBinaryFile(f, 0), nullptr);
  EXPECT_EQ(FolderItemOpenBinaryFile(f, 1), nullptr);
  release(f);
}

TEST_F(Streams, WriteLineEndsWithTheDelimiterOrCrLf) {
  zv::FolderItem* f = item("out.txt");
  zv::TextOutputStreamObject* out = FolderItemCreateTextFile(f);
  ASSERT_NE(out, nullptr);
  zv::STRING one = text("one"), lf = text("\n"), two = text("two");
  TextOutputStreamWriteLine(out, one);
  // Delimiter is set by assigning the field, and the lock is taken because freeing the stream
  // unlocks it.
  out->delimiter = lf;
  zv::stringLock(lf);
  TextOutputStreamWriteLine(out, two);
  TextOutputStreamWrite(out, one);
  // A nil text writes only the delimiter, which ends the unterminated "one" left by Write.
  TextOutputStreamWriteLine(out, nullptr);
  // The bytes are the system's as soon as each call returns.
  EXPECT_EQ(contents("out.txt"), "one\r\ntwo\none\n");
  release(out);  // closes the file and gives back the Delimiter
  zv::stringUnlock(one);
  zv::stringUnlock(lf);
  zv::stringUnlock(two);
  release(f);
}

TEST_F(Streams, AppendWritesAfterTheEndAndCreatesAMissingFile) {
  write("log.txt", "old\r\n");
  zv::FolderItem* f = item("log.txt");
  zv::FolderItem* g = item("new.txt");
  zv::STRING line = text("new");
  // The same steps run against an existing file, which keeps "old\r\n" and gains a line, and
  // against a missing one, which is created.
  for (zv::FolderItem* target : {f, g}) {
    zv::TextOutputStreamObject* out = FolderItemAppendTextFile(target);
    ASSERT_NE(out, nullptr);
    TextOutputStreamWriteLine(out, line);
    release(out);
  }
  EXPECT_EQ(contents("log.txt"), "old\r\nnew\r\n");
  EXPECT_EQ(contents("new.txt"), "new\r\n");
  zv::stringUnlock(line);
  release(f);
  release(g);
}

TEST_F(Streams, BinaryValuesFollowTheChosenByteOrder) {
  zv::FolderItem* f = item("b.bin");
  zv::BinaryStreamObject* b = FolderItemCreateBinaryFile(f);
  ASSERT_NE(b, nullptr);
  // A new binary stream starts big-endian.
  EXPECT_EQ(b->littleEndian, 0);
  BinaryStreamWriteShort(b, 1);
  b->littleEndian = 1;
  BinaryStreamWriteShort(b, 1);
  BinaryStreamWriteLong(b, 0x01020304);
  b->littleEndian = 0;
  BinaryStreamWriteLong(b, 0x01020304);
  BinaryStreamWriteDouble(b, 1.5);
  BinaryStreamWriteFloat(b, -2.25);
  BinaryStreamWriteByte(b, 0x1FF);
  // These are 25 bytes. Short 1 is written big-endian and then little-endian (00 01, 01 00), and
  // long 0x01020304 little-endian and then big-endian. Then come 1.5 as a big-endian double, -2.25
  // as a big-endian float, and 0x1FF cut to its low byte FF.
  EXPECT_EQ(contents("b.bin"), std::string("\0\1\1\0\4\3\2\1\1\2\3\4\x3F\xF8\0\0\0\0\0\0\xC0\x10\0\0\xFF", 25));
  // The reads mirror the writes and switch littleEndian at the same points.
  BinaryStreamSetPosition(b, 0);
  EXPECT_EQ(BinaryStreamReadShort(b), 1);
  b->littleEndian = 1;
  EXPECT_EQ(BinaryStreamReadShort(b), 1);
  EXPECT_EQ(BinaryStreamReadLong(b), 0x01020304);
  b->littleEndian = 0;
  EXPECT_EQ(BinaryStreamReadLong(b), 0x01020304);
  EXPECT_EQ(BinaryStreamReadDouble(b), 1.5);
  EXPECT_EQ(BinaryStreamReadFloat(b), -2.25);
  EXPECT_EQ(BinaryStreamReadByte(b), 255);
  EXPECT_TRUE(BinaryStreamEOF(b));
  // Past the end, a read gives 0.
  EXPECT_EQ(BinaryStreamReadLong(b), 0);
  release(b);
  release(f);
}

TEST_F(Streams, ShortReadsGiveZeroAndSignExtend) {
  write("s.bin", "\xFF\xFE\xFF");
  zv::FolderItem* f = item("s.bin");
  zv::BinaryStreamObject* b = FolderItemOpenBinaryFile(f, 0);
  ASSERT_NE(b, nullptr);
  // FF FE read big-endian is 0xFFFE, which is sign-extended to -2.
  EXPECT_EQ(BinaryStreamReadShort(b), -2);
  // Only one byte is left, so the two-byte read gives 0.
  EXPECT_EQ(BinaryStreamReadShort(b), 0);  // one byte left
  BinaryStreamSetPosition(b, 2);
  EXPECT_EQ(BinaryStreamReadByte(b), 255);
  // The byte at position 2 has been read, so nothing is left.
  EXPECT_EQ(BinaryStreamReadByte(b), 0);
  release(b);
  release(f);
}

TEST_F(Streams, PStringsAreCutTo255Bytes) {
  zv::FolderItem* f = item("p.bin");
  zv::BinaryStreamObject* b = FolderItemCreateBinaryFile(f);
  ASSERT_NE(b, nullptr);
  std::string long300;
  // These are 300 bytes of repeating letters, more than a count byte can hold.
  for (int i = 0; i < 300; ++i) long300 += char('a' + i % 26);
  zv::STRING s = text(long300);
  BinaryStreamWritePString(b, s);
  BinaryStreamWritePString(b, nullptr);
  const std::string bytes = contents("p.bin");
  // One count byte and 255 bytes come from the cut string, then a zero count byte from the nil
  // string.
  ASSERT_EQ(bytes.size(), 257u);
  EXPECT_EQ(uint8_t(bytes[0]), 255);
  EXPECT_EQ(bytes.substr(1, 255), long300.substr(0, 255));
  EXPECT_EQ(bytes[256], '\0');
  BinaryStreamSetPosition(b, 0);
  EXPECT_EQ(take(BinaryStreamReadPString(b)), long300.substr(0, 255));
  // A zero count reads back as nil, not as the empty string.
  EXPECT_EQ(BinaryStreamReadPString(b), nullptr);
  zv::stringUnlock(s);
  release(b);
  release(f);
}

TEST_F(Streams, ReadTakesNoMoreThanTheFileHolds) {
  write("r.bin", "abcdef");
  zv::FolderItem* f = item("r.bin");
  zv::BinaryStreamObject* b = FolderItemOpenBinaryFile(f, 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(take(BinaryStreamRead(b, 2)), "ab");
  // A huge count from a damaged file must not become a huge allocation.
  EXPECT_EQ(take(BinaryStreamRead(b, 0x7FFFFFFF)), "cdef");
  // At the end any positive count gives nil, and so does a negative count.
  EXPECT_EQ(BinaryStreamRead(b, 10), nullptr);
  EXPECT_EQ(BinaryStreamRead(b, -1), nullptr);
  release(b);
  release(f);
}

TEST_F(Streams, SetLengthTruncatesAndExtendsKeepingThePosition) {
  write("l.bin", "0123456789");
  zv::FolderItem* f = item("l.bin");
  zv::BinaryStreamObject* b = FolderItemOpenBinaryFile(f, 1);
  ASSERT_NE(b, nullptr);
  BinaryStreamSetPosition(b, 3);
  // Truncating to 5 keeps the position at 3, which lies inside the new length.
  BinaryStreamSetLength(b, 5);
  EXPECT_EQ(BinaryStreamGetLength(b), 5);
  EXPECT_EQ(BinaryStreamGetPosition(b), 3);
  EXPECT_EQ(contents("l.bin"), "01234");
  BinaryStreamSetLength(b, 8);
  // Extending pads with zero bytes and leaves the position alone.
  EXPECT_EQ(contents("l.bin"), std::string("01234\0\0\0", 8));
  EXPECT_EQ(BinaryStreamGetPosition(b), 3);
  release(b);
  release(f);
}

TEST_F(Streams, CreateBinaryFileEmptiesAnExistingFile) {
  write("c.bin", "old contents");
  zv::FolderItem* f = item("c.bin");
  zv::BinaryStreamObject* b = FolderItemCreateBinaryFile(f);
  ASSERT_NE(b, nullptr);
  // Create starts at position 0 of an empty file even when the file held bytes before.
  EXPECT_EQ(BinaryStreamGetPosition(b), 0);
  EXPECT_EQ(BinaryStreamGetLength(b), 0);
  EXPECT_EQ(contents("c.bin"), "");
  release(b);
  release(f);
}

TEST_F(Streams, ClosedBinaryStreamsAreInert) {
  zv::FolderItem* f = item("z.bin");
  zv::BinaryStreamObject* b = FolderItemCreateBinaryFile(f);
  ASSERT_NE(b, nullptr);
  BinaryStreamClose(b);
  zv::STRING s = text("x");
  BinaryStreamWrite(b, s);
  BinaryStreamWritePString(b, s);
  BinaryStreamWriteLong(b, 7);
  BinaryStreamSetLength(b, 10);
  EXPECT_EQ(BinaryStreamReadLong(b), 0);
  EXPECT_EQ(BinaryStreamReadDouble(b), 0.0);
  EXPECT_EQ(BinaryStreamReadPString(b), nullptr);
  EXPECT_EQ(BinaryStreamRead(b, 4), nullptr);
  EXPECT_EQ(BinaryStreamGetLength(b), 0);
  EXPECT_TRUE(BinaryStreamEOF(b));
  // None of the calls after Close reached the file.
  EXPECT_EQ(contents("z.bin"), "");
  // A text output stream over the same item, closed at once, ignores WriteLine in the same way.
  zv::TextOutputStreamObject* out = FolderItemCreateTextFile(f);
  ASSERT_NE(out, nullptr);
  TextOutputStreamClose(out);
  TextOutputStreamWriteLine(out, s);
  EXPECT_EQ(contents("z.bin"), "");
  zv::stringUnlock(s);
  release(out);
  release(b);
  release(f);
}

}  // namespace
