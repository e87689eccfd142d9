// The line reader against a plain reference splitter, over reads cut at
// boundaries the input chooses.  The first byte picks the chunk sizes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/linereader.h"
#include "text/memorystream.h"

namespace {

// Serves the input in short reads whose sizes follow a sequence seeded by the first input byte, so
// refills cut lines and CR LF pairs at varying places.
class ChunkedStream final : public zv::DataStream {
 public:
  ChunkedStream(const uint8_t* bytes, int32_t n, uint8_t seed) : inner_(bytes, n), seed_(seed) {}
  bool read(void* buffer, int32_t count, int32_t* countRead) override {
    seed_ = uint8_t(seed_ * 37 + 11);
    // Odd seeds give chunks of 1 to 7 bytes; even seeds give 1 + 5 × seed in int arithmetic, e.g.
    // seed 2 gives 11, up to 1271 for seed 254. Reads are never larger than count.
    const int32_t chunk = seed_ & 1 ? 1 + seed_ % 7 : 1 + seed_ * 5;
    return inner_.read(buffer, count < chunk ? count : chunk, countRead);
  }
  bool write(const void*, int32_t) override { return false; }
  void close() override {}
  bool atEnd() override { return inner_.atEnd(); }
  void setPosition(int32_t offset) override { inner_.setPosition(offset); }
  int32_t length() override { return inner_.length(); }
  bool setLength(int32_t) override { return false; }
  int32_t position() override { return inner_.position(); }

 private:
  zv::MemoryStream inner_;
  uint8_t seed_;
};

// Any CR, LF or CR LF ends a line; trailing text without an end is one more line, but an empty
// tail adds none.
std::vector<std::string> referenceLines(const std::string& s) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
    } else {
      line += s[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  ChunkedStream stream(data + 1, int32_t(size - 1), data[0]);
  static zv::LineBuffer buffer;
  // The static buffer would otherwise keep the previous input's bytes and positions.
  buffer = {};
  buffer.file = &stream;
  std::vector<std::string> got;
  while (!zv::lineBufferAtEnd(buffer)) {
    // As the text stream reads: in place when the line lies in the buffer.
    const char* bytes = nullptr;
    int32_t n = 0;
    std::string line;
    if (zv::takeBufferedLine(buffer, &bytes, &n))
      line.assign(bytes, size_t(n));
    else if (!zv::readLine(buffer, line))
      std::abort();
    got.push_back(line);
    // More lines than input bytes plus one means the reader has stopped advancing.
    if (got.size() > text.size() + 1) std::abort();
  }
  if (got != referenceLines(text)) std::abort();
  std::string more;
  // Once at the end, a further read must still succeed and give an empty line.
  if (!zv::readLine(buffer, more) || !more.empty()) std::abort();
  return 0;
}
