#include "controls/editstyle.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace zv {

bool operator==(const CharFormat& a, const CharFormat& b) {
  return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
         std::strncmp(a.face, b.face, kFaceFieldSize) == 0 && a.red == b.red && a.green == b.green &&
         a.blue == b.blue && a.heightTwips == b.heightTwips;
}

namespace {

uint8_t sizeByte(int32_t twips) { return uint8_t(std::clamp(twips / kTwipsPerPixel, 0, 255)); }

// The end of the run of format f that starts at start: galloping outward,
// then halving back, so a run of n characters costs about 2 log n reads.
// Runs of a text tend to repeat their lengths, so the length of the run
// before (hint) is tried first, and the search gallops from there: a run
// as long as the one before, or nearly, takes two or three reads.
int32_t runEnd(CharFormatSource& source, int32_t start, int32_t length, const CharFormat& f, int32_t hint) {
  int32_t good = start + 1, step = 1;
  CharFormat g;
  auto same = [&](int32_t end) { return source.uniformFormat(start, end, g) && g == f; };
  auto halve = [&](int32_t bad) {
    while (bad - good > 1) {
      const int32_t mid = good + (bad - good) / 2;
      if (same(mid)) good = mid;
      else bad = mid;
    }
    return good;
  };
  if (hint > 1 && hint < length - start) {
    if (!same(start + hint)) {
      // Shorter than the hint: galloping back from it.
      for (int32_t bad = start + hint, back = 1;; back *= 2) {
        const int32_t probe = std::max(good, bad - back);
        if (probe == good || same(probe)) {
          good = probe;
          return halve(bad);
        }
        bad = probe;
      }
    }
    good = start + hint;
    if (!same(good + 1)) return good;
    ++good;
  }
  while (good < length) {
    const int32_t probe = std::min(length, good + step);
    if (!same(probe)) return halve(probe);
    good = probe;
    step *= 2;
  }
  return good;
}

void appendRecord(std::string& out, const CharFormat& f, bool withFace) {
  const bool colored = f.red || f.green || f.blue;
  uint8_t flags = (f.bold ? kStyleBold : 0) | (f.italic ? kStyleItalic : 0) | (f.underline ? kStyleUnderline : 0) |
                  (withFace ? kStyleHasFace : 0) | (colored ? kStyleHasColor : 0);
  out += char(flags);
  if (withFace) {
    const size_t n = strnlen(f.face, kFaceFieldSize);
    out += char(n);
    out.append(f.face, n);
  }
  if (colored) {
    out += char(f.red);
    out += char(f.green);
    out += char(f.blue);
  }
  out += char(sizeByte(f.heightTwips));
}

// Reads one record at p, within end, on top of the previous format (whose
// face it keeps when it names none).  Null when the record is cut short.
const uint8_t* readRecord(const uint8_t* p, const uint8_t* end, CharFormat& f) {
  if (p >= end) return nullptr;
  const uint8_t flags = *p++;
  f.bold = flags & kStyleBold;
  f.italic = flags & kStyleItalic;
  f.underline = flags & kStyleUnderline;
  if (flags & kStyleHasFace) {
    if (p >= end) return nullptr;
    const uint8_t n = *p++;
    if (end - p < n) return nullptr;
    copyFaceName(f.face, std::string_view(reinterpret_cast<const char*>(p), n));
    p += n;
  }
  f.red = f.green = f.blue = 0;
  if (flags & kStyleHasColor) {
    if (end - p < 3) return nullptr;
    f.red = p[0], f.green = p[1], f.blue = p[2];
    p += 3;
  }
  if (p >= end) return nullptr;
  f.heightTwips = *p++ * kTwipsPerPixel;
  return p;
}

}  // namespace

std::string encodeStyleData(CharFormatSource& source) {
  std::string out;
  const int32_t length = source.length();
  // Every character takes a record of two bytes at least.
  out.reserve(size_t(std::max(length, 0)) * 2);
  char previousFace[kFaceFieldSize];
  copyFaceName(previousFace, kStartFace);
  CharFormat f;
  int32_t hint = 0;
  for (int32_t i = 0; i < length;) {
    if (!source.uniformFormat(i, i + 1, f)) f = CharFormat{};
    const int32_t end = runEnd(source, i, length, f, hint);
    hint = end - i;
    appendRecord(out, f, std::strncmp(f.face, previousFace, kFaceFieldSize) != 0);
    std::memcpy(previousFace, f.face, kFaceFieldSize);
    // The rest of the run repeats one record: copied in doubling blocks.
    std::string rest;
    appendRecord(rest, f, false);
    const size_t first = out.size(), total = rest.size() * size_t(end - i - 1);
    if (total) {
      out.append(rest);
      while (out.size() - first < total) out.append(out, first, std::min(out.size() - first, total - (out.size() - first)));
    }
    i = end;
  }
  return out;
}

namespace {

// How many whole records of size s repeat from p, at most limit bytes'
// worth: the bytes go on with period s exactly as long as each equals the
// one s before it, which memcmp checks in blocks that double.
std::ptrdiff_t repeatedRecords(const uint8_t* p, std::ptrdiff_t s, std::ptrdiff_t limit) {
  std::ptrdiff_t same = 0, block = s;
  while (same < limit) {
    std::ptrdiff_t n = std::min(block, limit - same);
    if (std::memcmp(p + same, p + same - s, size_t(n)) == 0) {
      same += n;
      block *= 2;
      continue;
    }
    // The first difference lies in these n bytes: halve down to it.
    while (n > 1) {
      const std::ptrdiff_t half = n / 2;
      if (std::memcmp(p + same, p + same - s, size_t(half)) == 0) same += half, n -= half;
      else n = half;
    }
    break;
  }
  return same / s;
}

}  // namespace

int32_t decodeStyleData(const uint8_t* data, int32_t size, int32_t textLength, CharFormatSink& sink) {
  const uint8_t* p = data;
  const uint8_t* end = data + std::max(size, 0);
  CharFormat current, next;
  copyFaceName(current.face, kStartFace);
  int32_t runStart = 0, i = 0;
  std::ptrdiff_t previousSize = 0;
  while (i < textLength) {
    // The same bytes as the record before give the same format: a run of
    // them is passed over whole.
    if (previousSize > 0) {
      const std::ptrdiff_t limit = std::min<std::ptrdiff_t>(end - p, std::ptrdiff_t(textLength - i) * previousSize);
      const std::ptrdiff_t repeats = repeatedRecords(p, previousSize, limit);
      p += repeats * previousSize;
      i += int32_t(repeats);
      if (i >= textLength) break;
    }
    next = current;
    const uint8_t* after = readRecord(p, end, next);
    if (!after) break;
    previousSize = after - p;
    p = after;
    if (i > runStart && !(next == current)) {
      sink.apply(runStart, i, current);
      runStart = i;
    }
    current = next;
    ++i;
  }
  if (i > runStart) sink.apply(runStart, i, current);
  return i;
}

}  // namespace zv
