// The system's code-page conversion on Windows: promises what widechar.h
// says through KERNEL32's conversion calls.
#include "intl/widechar.h"

#include <windows.h>

#include <climits>


namespace zv::intl::sys {

// Non-positive pages are refused before the system is asked.
bool isValidCodePage(int32_t codePage) { return codePage > 0 && IsValidCodePage(UINT(codePage)); }

bool multiByteToWideChar(int32_t codePage, std::string_view bytes, std::u16string& out) {
  out.clear();
  // The system calls take int lengths, so longer input is refused; empty input succeeds with out
  // empty and no system call.
  if (codePage <= 0 || bytes.size() > size_t(INT_MAX)) return false;
  if (bytes.empty()) return true;
  // A first call with no buffer measures the output, and a second call fills a buffer of that
  // size.
  const int n = MultiByteToWideChar(UINT(codePage), 0, bytes.data(), int(bytes.size()), nullptr, 0);
  if (n <= 0) return false;
  out.resize(size_t(n));
  const int done = MultiByteToWideChar(UINT(codePage), 0, bytes.data(), int(bytes.size()),
                                       reinterpret_cast<wchar_t*>(out.data()), n);
  // On a failed fill, out is left empty and false is returned.
  out.resize(done > 0 ? size_t(done) : 0);
  return done > 0;
}

bool wideCharToMultiByte(int32_t codePage, std::u16string_view text, std::string& out) {
  out.clear();
  if (codePage <= 0 || text.size() > size_t(INT_MAX)) return false;
  if (text.empty()) return true;
  // The cast relies on wchar_t being 16-bit UTF-16 on Windows, like char16_t.
  const auto* w = reinterpret_cast<const wchar_t*>(text.data());
  // No default character and no used-default flag are passed, so unmappable characters get the
  // system's own replacement.
  const int n = WideCharToMultiByte(UINT(codePage), 0, w, int(text.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return false;
  out.resize(size_t(n));
  const int done = WideCharToMultiByte(UINT(codePage), 0, w, int(text.size()), out.data(), n, nullptr, nullptr);
  out.resize(done > 0 ? size_t(done) : 0);
  return done > 0;
}

}  // namespace zv::intl::sys
