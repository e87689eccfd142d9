// The system's code-page conversion in the native build: promises what
// widechar.h says through iconv.  Like the Windows calls without flags, a
// byte sequence that does not decode becomes U+FFFD, and a character that
// the code page lacks becomes "?".
#include "intl/widechar.h"

#include <errno.h>
#include <iconv.h>

#include <cstdio>


namespace zv::intl::sys {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// iconv's name of a code page; "CPnnn" covers the DOS and Windows pages.
std::string iconvName(int32_t codePage) {
  switch (codePage) {
    case 37: return "IBM037";
    case 708: return "ASMO-708";
    case 1361: return "JOHAB";
    case 10000: return "MACINTOSH";
    case 10007: return "MAC-CYRILLIC";
    case 10079: return "MAC-IS";
    case 65000: return "UTF-7";
    case 65001: return "UTF-8";
    default: break;
  }
  char name[16];
  std::snprintf(name, sizeof name, "CP%d", int(codePage));
  return name;
}

class Iconv {
 public:
  Iconv(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != kNoConverter; }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Converts in, replacing each unconvertible input unit (unitSize bytes) with
// the replacement bytes.  False when iconv fails otherwise.
bool run(Iconv& cd, const char* in, size_t inLeft, size_t unitSize, std::string_view replacement,
         std::string& out) {
  char buf[4096];
  auto* src = const_cast<char*>(in);
  for (;;) {
    char* dst = buf;
    size_t room = sizeof buf;
    const size_t r = iconv(cd.get(), &src, &inLeft, &dst, &room);
    out.append(buf, size_t(dst - buf));
    if (r != size_t(-1)) break;
    if (errno == E2BIG) continue;
    if (errno != EILSEQ && errno != EINVAL) return false;
    const size_t skip = inLeft < unitSize ? inLeft : unitSize;
    src += skip;
    inLeft -= skip;
    out.append(replacement);
  }
  char* dst = buf;
  size_t room = sizeof buf;
  iconv(cd.get(), nullptr, nullptr, &dst, &room);
  out.append(buf, size_t(dst - buf));
  return true;
}

}  // namespace

bool isValidCodePage(int32_t codePage) {
  if (codePage <= 0) return false;
  Iconv cd("UTF-16LE", iconvName(codePage));
  return cd.ok();
}

bool multiByteToWideChar(int32_t codePage, std::string_view bytes, std::u16string& out) {
  out.clear();
  if (!isValidCodePage(codePage)) return false;
  Iconv cd("UTF-16LE", iconvName(codePage));
  std::string wide;
  static const char kReplacement[] = {char(0xFD), char(0xFF)};
  if (!run(cd, bytes.data(), bytes.size(), 1, std::string_view(kReplacement, 2), wide)) return false;
  out.resize(wide.size() / 2);
  for (size_t i = 0; i < out.size(); i++)
    out[i] = char16_t(uint8_t(wide[2 * i]) | uint8_t(wide[2 * i + 1]) << 8);
  return !out.empty() || bytes.empty();
}

bool wideCharToMultiByte(int32_t codePage, std::u16string_view text, std::string& out) {
  out.clear();
  if (!isValidCodePage(codePage)) return false;
  Iconv cd(iconvName(codePage), "UTF-16LE");
  std::string wide(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); i++) {
    wide[2 * i] = char(text[i] & 0xFF);
    wide[2 * i + 1] = char(text[i] >> 8);
  }
  return run(cd, wide.data(), wide.size(), 2, "?", out) && (!out.empty() || text.empty());
}

}  // namespace zv::intl::sys
