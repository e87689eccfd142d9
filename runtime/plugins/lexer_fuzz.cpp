// Lexes arbitrary bytes (up to the first NUL, as the lexer is given text):
// every call must return a known token, keep the position inside the text,
// and reach -1 within one token per byte.
#include "plugins/lexer.h"

#include <cstdlib>
#include <cstring>
#include <vector>


static bool known(int t) {
  return t == -1 || (t >= 0 && t <= 255) || (t >= 257 && t <= 313) || (t >= 400 && t <= 409);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> text(data, data + size);
  text.push_back(0);
  const int32_t length = int32_t(std::strlen(text.data()));
  zv::Lexer lexer;
  lexer.start(text.data());
  for (int32_t steps = 0;; steps++) {
    if (steps > length + 2) std::abort();
    // The first byte picks the calls used, so that peek and the comment-
    // skipping variant are driven too.
    const int mode = size ? (data[0] + steps) % 3 : 0;
    const int t = mode == 0 ? lexer.next() : mode == 1 ? lexer.nextSkippingComments() : lexer.peek();
    if (!known(t)) std::abort();
    if (lexer.position() < 0 || lexer.position() > length) std::abort();
    if (std::strlen(lexer.tokenText()) > size_t(zv::kMaxTokenText)) std::abort();
    if (t == -1 && mode != 2) break;
    if (mode == 2 && lexer.next() != t) std::abort();
  }
  return 0;
}
