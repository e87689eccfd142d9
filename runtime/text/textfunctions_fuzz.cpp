// Every text function against a slow, obvious reference on the single-byte
// page; the double-byte family on page 932 for memory safety and the
// relations that must hold between character and byte counts.
//
// Input: a control byte, then the text, a 0xFF byte, the needle, a 0xFF
// byte, the replacement.
#include "text/textfunctions.h"

#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

#include "text/texttestpage.h"

using zv::STRING;
using zvtest::Text;
using zvtest::take;

namespace {

// Aborting turns a failed relation into a crash that the fuzzer records.
void check(bool ok) {
  if (!ok) std::abort();
}

// ASCII-only upper-casing, the reference for case-insensitive matching on the single-byte page.
char fold(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

bool equalFolded(const std::string& s, size_t at, const std::string& f, bool ignoreCase) {
  for (size_t j = 0; j < f.size(); j++)
    if (ignoreCase ? fold(s[at + j]) != fold(f[j]) : s[at + j] != f[j]) return false;
  return true;
}

// InStr as the language defines it, one candidate at a time.
int32_t inStr(int32_t start, const std::string& s, const std::string& f, bool ignoreCase) {
  if (s.empty()) return 0;
  // Like the runtime, an empty needle returns start unchanged, even 0, negative or past the end.
  if (f.empty()) return start;
  // Tries every byte offset from start - 1. The 64-bit k keeps k + f.size() from overflowing.
  for (int64_t k = start > 0 ? start - 1 : 0; k + int64_t(f.size()) <= int64_t(s.size()); k++)
    if (equalFolded(s, size_t(k), f, ignoreCase)) return int32_t(k + 1);
  return 0;
}

// Each search resumes after the previous separator, and the remainder is always the last field, so
// "a,b," split on "," gives "a", "b" and "".
std::vector<std::string> fields(const std::string& s, const std::string& sep) {
  std::vector<std::string> out;
  size_t from = 0;
  for (int32_t at; (at = inStr(int32_t(from) + 1, s, sep, true)) > 0;) {
    out.push_back(s.substr(from, size_t(at - 1) - from));
    from = size_t(at - 1) + sep.size();
  }
  out.push_back(s.substr(from));
  return out;
}

// Space plus tab, line feed, vertical tab, form feed and carriage return.
bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }  // the space class

void singleByte(const std::string& s, const std::string& f, const std::string& r, int32_t start) {
  Text ts(s), tf(f), tr(r);
  check(StringInStr(start, ts, tf) == inStr(start, s, f, true));
  check(StringInStrB(start, ts, tf) == inStr(start, s, f, false));
  check(StringInStrB(1, ts, tf) == inStr(1, s, f, false));
  // The replacement's length doubles as a Mid length. Start 0, length 3 on "abcdef" gives from -1,
  // a 0, b 2, so "ab".
  const std::string mid = take(StringMid3(ts, start, int32_t(r.size())));
  const int64_t from = int64_t(start) - 1;
  const int64_t a = from < 0 ? 0 : from, b = std::min<int64_t>(int64_t(s.size()), from + int64_t(r.size()));
  check(mid == (a < b ? s.substr(size_t(a), size_t(b - a)) : ""));
  if (!f.empty() && !s.empty()) {
    const std::vector<std::string> parts = fields(s, f);
    check(StringCountFields(ts, tf) == int32_t(parts.size()));
    auto field = [&](int32_t n) { return n >= 1 && size_t(n) <= parts.size() ? parts[size_t(n) - 1] : ""; };
    // n can be zero or negative, which must give the empty string. Asking for n and then n + 1
    // exercises NthField's resume from its remembered position.
    const int32_t n = start % 5;
    check(take(StringNthField(ts, tf, n)) == field(n));
    check(take(StringNthField(ts, tf, n + 1)) == field(n + 1));
    std::string all = parts[0];
    for (size_t i = 1; i < parts.size(); i++) all += r + parts[i];
    check(take(StringReplaceAll(ts, tf, tr)) == all);
  }
  size_t lead = 0, end = s.size();
  while (lead < s.size() && blank(s[lead])) lead++;
  while (end > lead && blank(s[end - 1])) end--;
  check(take(runTrim(ts)) == s.substr(lead, end - lead));
  const int c = StringStrCompare(ts, tf, 0), expected = s.compare(f);
  check(c == (expected < 0 ? -1 : expected > 0 ? 1 : 0));
  check(take(StringTitleCase(ts)).size() == s.size());
  std::string upper = s;
  for (char& ch : upper) ch = fold(ch);
  check(take(StringUCase(ts)) == upper);
}

void doubleByte(const std::string& s, const std::string& f, int32_t start) {
  Text ts(s), tf(f);
  const int32_t chars = StringDBCSLen(ts);
  // Each character is one or two bytes, so the character count lies between half the byte count
  // and the byte count.
  check(chars <= int32_t(s.size()) && 2 * chars >= int32_t(s.size()));
  std::string rebuilt;
  // Joining the characters one by one must give back s, so no byte is lost or doubled, even for a
  // lead byte at the end.
  for (int32_t k = 1; k <= chars; k++) rebuilt += take(StringDBCSMid3(ts, k, 1));
  check(rebuilt == s);
  check(take(StringDBCSLeft(ts, start)) + take(StringDBCSMid2(ts, start + 1)) == s || start < 0);
  const int32_t at = StringDBCSInStr(start, ts, tf);
  check(at == 0 || f.empty() || (at >= 1 && at <= chars));
  // These results are discarded; the calls are run only to exercise the double-byte paths.
  take(StringDBCSRight(ts, start));
  take(StringTitleCase(ts));
  take(runTrim(ts));
  take(StringUCase(ts));
  take(StringReplaceAll(ts, tf, tf));
  StringCountFields(ts, tf);
  take(StringNthField(ts, tf, start));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The low bit picks the page. The other bits, as a signed byte divided by 4, give starts from
  // -32 to 31; for example, 0x0A gives 2 on the single-byte page.
  const int32_t start = int32_t(int8_t(data[0] & 0xFE)) / 4;
  const bool dbcs = data[0] & 1;
  std::string parts[3];
  int part = 0;
  // 0xFF only separates parts and never enters them; bytes after a third separator are ignored.
  for (size_t i = 1; i < size && part < 3; i++) {
    if (data[i] == 0xFF) {
      part++;
      continue;
    }
    parts[part] += char(data[i]);
  }
  zvtest::usePage(dbcs);
  if (dbcs)
    doubleByte(parts[0], parts[1], start);
  else
    singleByte(parts[0], parts[1], parts[2], start);
  // Gives back the reference NthField keeps on the last text, so no string outlives this input.
  zv::forgetFieldPosition();
  return 0;
}
