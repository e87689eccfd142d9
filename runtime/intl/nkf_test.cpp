// The guesser against nkf's guess (native build only, when nkf is
// installed): texts cut from testdata/japanese.txt, each written in
// Shift_JIS, EUC-JP and ISO-2022-JP, are guessed by both.  Where the bytes
// form characters of only one of Shift_JIS and EUC-JP, both must name that
// one; where they form characters of both, the guesser may say nothing,
// but if it names one, it must be the right one.
#if ZV_HOST
#include <errno.h>
#include <iconv.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "intl/guess.h"
#include "intl/japanese.h"

namespace zv::intl {
namespace {

std::optional<std::string> iconvStrict(const char* to, const char* from, const std::string& text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 4 + 16, '\0');
  auto* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* dst = out.data();
  size_t room = out.size();
  const bool ok = iconv(cd, &in, &inLeft, &dst, &room) != size_t(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(out.size() - room);
  return out;
}

// The multi-byte characters of an encoding as byte ranges: a first byte
// range and the range of each byte after it.
struct Form {
  uint8_t lo, hi;
  int more;
  uint8_t nextLo, nextHi;
  bool skip7F;
};
const Form kShiftJisPairs[] = {{0x81, 0x9F, 1, 0x40, 0xFC, true}, {0xE0, 0xFC, 1, 0x40, 0xFC, true},
                               {0xA1, 0xDF, 0, 0, 0, false}, {}};
const Form kEucJpPairs[] = {{0xA1, 0xFE, 1, 0xA1, 0xFE, false}, {0x8E, 0x8E, 1, 0xA1, 0xDF, false},
                            {0x8F, 0x8F, 2, 0xA1, 0xFE, false}, {}};

// Whether the bytes are a sequence of ASCII and the encoding's characters.
bool readsAs(const std::string& text, const Form* forms) {
  for (size_t i = 0; i < text.size();) {
    const uint8_t c = uint8_t(text[i]);
    if (c < 0x80) {
      i++;
      continue;
    }
    const Form* f = forms;
    while (f->hi && !(c >= f->lo && c <= f->hi)) f++;
    if (!f->hi || i + size_t(f->more) >= text.size()) return false;
    for (int k = 1; k <= f->more; k++) {
      const uint8_t t = uint8_t(text[i + size_t(k)]);
      if (t < f->nextLo || t > f->nextHi || (f->skip7F && t == 0x7F)) return false;
    }
    i += size_t(1 + f->more);
  }
  return true;
}

std::vector<std::string> lines() {
  std::string path = __FILE__;
  path = path.substr(0, path.find_last_of('/')) + "/testdata/japanese.txt";
  std::ifstream f(path, std::ios::binary);
  std::vector<std::string> all;
  for (std::string line; std::getline(f, line);) all.push_back(line);
  return all;
}

// nkf's answer for a file, as a text-encoding base; 0 for ASCII, -1 for
// anything else.
long baseOfNkfName(const std::string& name) {
  if (name == "Shift_JIS" || name == "CP932" || name == "Windows-31J") return 0xA01;
  if (name == "EUC-JP" || name == "eucJP-ms" || name == "CP51932") return 0x920;
  if (name == "ISO-2022-JP" || name == "CP50221" || name == "CP50220") return 0x820;
  if (name == "ASCII") return 0;
  return -1;
}

struct Sample {
  std::string path;
  std::string bytes;
  long truth;  // the base it is written in, 0 for ASCII only
  bool ambiguous;
};

TEST(GuessAgainstNkf, GeneratedTexts) {
  if (system("command -v nkf >/dev/null 2>&1") != 0) GTEST_SKIP() << "nkf is not installed (./x setup installs it)";
  const std::vector<std::string> text = lines();
  ASSERT_GT(text.size(), 100u);
  char dir[] = "/tmp/zvguessXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);

  std::vector<Sample> samples;
  unsigned seed = 11;
  for (size_t i = 0; i < 400; i++) {
    seed = seed * 1103515245 + 12345;
    const size_t first = (seed >> 8) % text.size(), count = 1 + (seed >> 20) % 3;
    std::string utf8;
    for (size_t k = 0; k < count && first + k < text.size(); k++) utf8 += text[first + k] + "\n";
    const auto sjis = iconvStrict("SHIFT_JIS", "UTF-8", utf8);
    const auto euc = iconvStrict("EUC-JP", "UTF-8", utf8);
    ASSERT_TRUE(sjis && euc);
    std::string iso;
    shiftJisToIso2022Jp(*sjis, iso);
    const bool ascii = *sjis == utf8;
    const bool sjisAlsoEuc = readsAs(*sjis, kEucJpPairs);
    const bool eucAlsoSjis = readsAs(*euc, kShiftJisPairs);
    const std::string stem = std::string(dir) + "/" + std::to_string(i);
    samples.push_back({stem + ".sjis", *sjis, ascii ? 0 : 0xA01, !ascii && sjisAlsoEuc});
    samples.push_back({stem + ".euc", *euc, ascii ? 0 : 0x920, !ascii && eucAlsoSjis});
    samples.push_back({stem + ".iso", iso, ascii ? 0 : 0x820, false});
  }
  std::string command = "nkf --guess";
  for (const Sample& s : samples) {
    std::ofstream(s.path, std::ios::binary) << s.bytes;
    command += " " + s.path;
  }
  std::map<std::string, long> nkf;
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char line[512];
  while (fgets(line, sizeof line, p)) {
    std::string l(line);
    const size_t colon = l.find(": ");
    if (colon == std::string::npos) continue;
    std::string name = l.substr(colon + 2);
    name = name.substr(0, name.find_first_of(" \r\n"));
    nkf[l.substr(0, colon)] = baseOfNkfName(name);
  }
  pclose(p);

  int clear = 0, ambiguous = 0, ambiguousNamed = 0;
  for (const Sample& s : samples) {
    const long ours = guessJapaneseBase(s.bytes).value_or(0);
    ASSERT_EQ(nkf.count(s.path), 1u) << s.path;
    if (s.ambiguous) {
      ambiguous++;
      if (ours) {
        ambiguousNamed++;
        EXPECT_EQ(ours, s.truth) << s.path;
      }
    } else {
      clear++;
      EXPECT_EQ(ours, s.truth) << s.path;
      EXPECT_EQ(nkf[s.path], s.truth) << s.path;
    }
    unlink(s.path.c_str());
  }
  rmdir(dir);
  RecordProperty("unambiguous", clear);
  RecordProperty("ambiguous", ambiguous);
  std::printf("%d unambiguous texts agree; %d ambiguous, of which the guesser named %d rightly\n", clear,
              ambiguous, ambiguousNamed);
  EXPECT_GT(clear, 900);
}

}  // namespace
}  // namespace zv::intl
#endif
