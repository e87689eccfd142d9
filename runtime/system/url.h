// Which texts ShowURL hands to the shell.  The shell's "open" runs programs
// and opens local files as readily as it opens web pages, and the text often
// comes from the network, so only a URL of a web, file-transfer or mail
// scheme is opened.
#pragma once
#include <string_view>

namespace zv {

// True for "scheme:rest" with a scheme of http, https, ftp or mailto (any
// letter case) and no control character anywhere.
bool isOpenableUrl(std::string_view text);

}  // namespace zv
