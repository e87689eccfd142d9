/*
 * Tests the line reader over memory streams that hand out at most a fixed number of bytes per
 * read, so line ends land on and across refill boundaries. Reader ties such a stream to a zeroed
 * heap LineBuffer and offers line() and eof(). Some tests also call takeBufferedLine and readAll
 * on the same buffer between lines.
 */
#include "files/linereader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "text/memorystream.h"

namespace {

// A memory stream that gives at most `chunk` bytes a read, as a pipe or a
// slow disk may.
class ChunkedStream final : public zv::DataStream {
 public:
  // bytes_ is declared before inner_, so it is constructed first and inner_ can point into its
  // data.
  ChunkedStream(const std::string& bytes, int32_t chunk)
      : bytes_(bytes), inner_(bytes_.data(), int32_t(bytes_.size())), chunk_(chunk) {}
  bool read(void* buffer, int32_t count, int32_t* countRead) override {
    return inner_.read(buffer, std::min(count, chunk_), countRead);
  }
  bool write(const void* buffer, int32_t count) override { return inner_.write(buffer, count); }
  void close() override {}
  bool atEnd() override { return inner_.atEnd(); }
  void setPosition(int32_t offset) override { inner_.setPosition(offset); }
  int32_t length() override { return inner_.length(); }
  bool setLength(int32_t n) override { return inner_.setLength(n); }
  int32_t position() override { return inner_.position(); }

 private:
  std::string bytes_;  // the memory stream reads it in place
  zv::MemoryStream inner_;
  int32_t chunk_;
};

struct Reader {
  ChunkedStream stream;
  std::unique_ptr<zv::LineBuffer> buffer = std::make_unique<zv::LineBuffer>();
  Reader(const std::string& bytes, int32_t chunk = zv::kLineBufferSize) : stream(bytes, chunk) {
    *buffer = {};
    buffer->file = &stream;
  }
  std::string line() {
    std::string l;
    EXPECT_TRUE(zv::readLine(*buffer, l));
    return l;
  }
  bool eof() { return zv::lineBufferAtEnd(*buffer); }
};

TEST(LineReader, EndsLinesAtCrLfAndCrLf) {
  for (int32_t chunk : {1, 2, 3, 1024}) {
    SCOPED_TRACE(chunk);
    // CR LF, CR and LF each end one line; the final LF after c\n ends a fourth, empty line.
    Reader r("a\r\nb\rc\n\n", chunk);
    EXPECT_EQ(r.line(), "a");
    EXPECT_EQ(r.line(), "b");
    EXPECT_EQ(r.line(), "c");
    // After "c" the second LF is still unread, so the reader is not yet at its end.
    EXPECT_FALSE(r.eof());
    EXPECT_EQ(r.line(), "");
    EXPECT_TRUE(r.eof());
  }
}

TEST(LineReader, GivesTheLastLineWithoutAnEndThenEmptyLines) {
  Reader r("first\nlast");
  EXPECT_EQ(r.line(), "first");
  EXPECT_EQ(r.line(), "last");
  EXPECT_TRUE(r.eof());
  EXPECT_EQ(r.line(), "");
  EXPECT_EQ(r.line(), "");
}

TEST(LineReader, CrLfSplitAcrossTwoRefillsIsOneLineEnd) {
  // 1023 x's plus the CR fill the 1024-byte buffer, so the LF arrives only with the next refill
  // and must not make an empty line.
  std::string text(1023, 'x');
  text += "\r\nnext\n";
  Reader r(text);
  EXPECT_EQ(r.line(), std::string(1023, 'x'));
  EXPECT_EQ(r.line(), "next");
  EXPECT_TRUE(r.eof());
}

TEST(LineReader, LinesLongerThanTheBufferStayWhole) {
  const std::string longLine(5000, 'y');
  Reader r(longLine + "\r\nz");
  EXPECT_EQ(r.line(), longLine);
  EXPECT_EQ(r.line(), "z");
}

TEST(LineReader, ReadAllTakesWhatIsLeftAfterALine) {
  std::string rest(3000, 'r');
  Reader r("head\r\n" + rest);
  EXPECT_EQ(r.line(), "head");
  std::string all;
  ASSERT_TRUE(zv::readAll(*r.buffer, all));
  EXPECT_EQ(all, rest);
  EXPECT_TRUE(r.eof());
}

TEST(LineReader, BufferedLinesAreTakenInPlaceUntilARefillIsNeeded) {
  // The CR after the x's is the buffer's last byte.
  const std::string text = "ab\r\ncd\n" + std::string(1016, 'x') + "\r\nz";
  Reader r(text);
  EXPECT_EQ(r.line(), "ab");  // fills the buffer
  const char* bytes = nullptr;
  int32_t n = 0;
  ASSERT_TRUE(zv::takeBufferedLine(*r.buffer, &bytes, &n));
  EXPECT_EQ(std::string(bytes, size_t(n)), "cd");
  // The x line ends in a CR that is the buffer's last byte, so it is refused, and readLine takes
  // it next.
  EXPECT_FALSE(zv::takeBufferedLine(*r.buffer, &bytes, &n));
  EXPECT_EQ(r.line(), std::string(1016, 'x'));
  EXPECT_EQ(r.line(), "z");
}

TEST(LineReader, ClosedReaderGivesNothing) {
  Reader r("text\n");
  // Nulling the stream is how the reader is marked closed.
  r.buffer->file = nullptr;
  std::string l;
  EXPECT_FALSE(zv::readLine(*r.buffer, l));
  EXPECT_FALSE(zv::readAll(*r.buffer, l));
  EXPECT_FALSE(zv::lineBufferAtEnd(*r.buffer));
}

}  // namespace
