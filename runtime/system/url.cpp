/*
 * Decides by scheme alone whether the shell may open a text: it needs no control characters,
 * something after the colon, and an allowed scheme.
 */
#include "system/url.h"

#include <cctype>
#include <string>

namespace zv {

bool isOpenableUrl(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon + 1 >= text.size()) return false;
  std::string scheme;
  for (char c : text.substr(0, colon)) scheme += char(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto";
}

}  // namespace zv
