// The runtime's Japanese conversions against iconv on the same 10 MB of
// Japanese text, in all six directions between Shift_JIS, EUC-JP and
// ISO-2022-JP.  Prints the time of the runtime's conversion over iconv's
// (best of several runs each): below 1.0 the runtime is faster.
#include <iconv.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "intl/encodings.h"
#include "intl/japanese.h"
#include "intl/jis.h"
#include "intl/textconvert.h"

namespace {

using namespace zv::intl;
using Clock = std::chrono::steady_clock;

// Shift_JIS text shaped like prose: mostly hiragana and level-1 kanji, some
// katakana, punctuation, ASCII words and digits, a line break every few
// dozen characters.  No half-width katakana (iconv's ISO-2022-JP has none)
// and no backslash or tilde (iconv's EUC-JP has no yen sign or overline).
std::string makeText(size_t size) {
  std::string text;
  text.reserve(size + 64);
  uint32_t seed = 11;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  auto jis = [&](int row, int cell) {
    const BytePair p = jisToShiftJis(uint8_t(row + 0x20), uint8_t(cell + 0x20));
    text += char(p.lead);
    text += char(p.trail);
  };
  static const char* words[] = {"OK", "port 3230", "Socket", "log.txt", "2026", "ID", "http"};
  size_t column = 0;
  while (text.size() < size) {
    const uint32_t r = next(100);
    if (r < 45) {
      jis(4, 1 + int(next(83)));
    } else if (r < 80) {
      jis(16 + int(next(31)), 1 + int(next(94)));
    } else if (r < 88) {
      jis(5, 1 + int(next(86)));
    } else if (r < 94) {
      jis(1, 2 + int(next(2)));
    } else {
      text += words[next(7)];
    }
    if (++column > 30 + next(30)) {
      text += "\r\n";
      column = 0;
    }
  }
  return text;
}

template <class F>
double bestSeconds(F f) {
  double best = 1e9;
  for (int i = 0; i < 5; i++) {
    const auto t0 = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
  }
  return best;
}

std::string iconvAll(iconv_t cd, const std::string& in) {
  std::string out(in.size() * 3 + 64, '\0');
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  auto* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char* dst = out.data();
  size_t room = out.size();
  if (iconv(cd, &src, &left, &dst, &room) == size_t(-1) || iconv(cd, nullptr, nullptr, &dst, &room) == size_t(-1)) {
    std::fprintf(stderr, "iconv failed with %zu bytes left\n", left);
    std::exit(1);
  }
  out.resize(out.size() - room);
  return out;
}

const char* iconvName(int32_t codePage) {
  return codePage == kCodePageShiftJis ? "SHIFT_JIS" : codePage == kCodePageEucJp ? "EUC-JP" : "ISO-2022-JP";
}
const char* name(int32_t codePage) {
  return codePage == kCodePageShiftJis ? "Shift_JIS" : codePage == kCodePageEucJp ? "EUC-JP" : "ISO-2022-JP";
}

}  // namespace

int main() {
  const std::string sjis = makeText(10 << 20);
  std::string euc, iso;
  shiftJisToEucJp(sjis, euc);
  shiftJisToIso2022Jp(sjis, iso);
  auto textIn = [&](int32_t codePage) -> const std::string& {
    return codePage == kCodePageShiftJis ? sjis : codePage == kCodePageEucJp ? euc : iso;
  };
  const int32_t pages[] = {kCodePageShiftJis, kCodePageEucJp, kCodePageIso2022Jp};
  std::printf("intl: 10 MB of Japanese text, runtime time / iconv time\n");
  for (int32_t from : pages) {
    for (int32_t to : pages) {
      if (from == to) continue;
      const std::string& in = textIn(from);
      iconv_t cd = iconv_open(iconvName(to), iconvName(from));
      std::string ours, theirs;
      const double t = bestSeconds([&] { convertText(from, to, in, ours); });
      const double b = bestSeconds([&] { theirs = iconvAll(cd, in); });
      iconv_close(cd);
      // Both must have read the text the same way: compare through Shift_JIS.
      std::string a = ours, c = theirs;
      if (to != kCodePageShiftJis) {
        convertText(to, kCodePageShiftJis, ours, a);
        convertText(to, kCodePageShiftJis, theirs, c);
      }
      if (a != c || a != sjis) {
        std::fprintf(stderr, "%s -> %s: the runtime and iconv disagree\n", name(from), name(to));
        return 1;
      }
      std::printf("  %-11s -> %-11s %5.2f  (runtime %.1f ms, iconv %.1f ms)\n", name(from), name(to), t / b,
                  t * 1e3, b * 1e3);
    }
  }
  return 0;
}
