/*
 * Turns a NUL-terminated text into tokens. next skips blanks and hands the first character to
 * readToken, which picks a reader by that character. Readers consume through readChar and return
 * what they overread with pushBack, so position counts only the bytes a token used. Words are
 * matched case-insensitively against one keyword table whose positions are the token codes, and a
 * comment moves the read position to the end.
 */
#include "plugins/lexer.h"

#include <cstring>

#include "text/namefold.h"

namespace zv {

namespace {

// Code = kFirstKeyword + position; empty positions match nothing.
const char* const kKeywords[] = {
    "If",     "Sub",     "Function", "Until",  "As",     "Integer", "End",       "Mod",
    "Dim",    "Then",    "Else",     "While",  "Wend",   "String",  "Raise",     "For",
    "Exception", "Array", nullptr,   "Not",    "Single", "Double",  "GoTo",      "And",
    "Or",     "Nil",     "Rem",      "Next",   "ElseIf", "To",      "True",      "False",
    "ByRef",  "Boolean", "New",      "Select", "Case",   "Return",  "Self",      "Do",
    "Loop",   "Exit",    "Redim",    "downto", "step",   "color",   "isa",       "me",
    "#pragma", nullptr,  "ByVal",    nullptr,  "Const",  "#if",     "#else",     "#endif",
    "Declare"};
constexpr int kKeywordCount = sizeof kKeywords / sizeof kKeywords[0];
// Ties the table to the codes in lexer.h: Declare, the last entry, must land on 313, so adding or
// removing an entry shifts every later code and fails the build.
static_assert(kFirstKeyword + kKeywordCount - 1 == 313);
// Const's position; keywordCode reports it as kTokenByVal (307), so Const lexes exactly like
// ByVal.
constexpr int kConst = 309;

bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHexDigit(int c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

// Linear search that skips the null slots, so codes 275, 306 and 308 never come back; 0 means no
// keyword, which readWord turns into an identifier.
int keywordCode(const char* word) {
  for (int i = 0; i < kKeywordCount; i++) {
    if (kKeywords[i] && compareNames(kKeywords[i], word) == 0) {
      const int code = kFirstKeyword + i;
      return code == kConst ? kTokenByVal : code;
    }
  }
  return 0;
}

void Lexer::start(const char* text) {
  src_ = reinterpret_cast<const uint8_t*>(text ? text : "");
  length_ = int32_t(std::strlen(reinterpret_cast<const char*>(src_)));
  pos_ = 0;
  pushed_ = 0;
  ahead_ = -1;
  text_[0] = 0;
  textLength_ = 0;
  start_ = end_ = 0;
}

int Lexer::readChar() {
  if (pushed_ > 0) {
    const int c = pushedChars_[0];
    pushedChars_[0] = pushedChars_[1];
    pushed_--;
    return c;
  }
  if (pos_ >= length_) return 0;
  return src_[pos_++];
}

void Lexer::pushBack(int c) {
  // A 0 is never pushed, because readChar finds the end again on its own, and counting the 0 in
  // pushed_ would move position() one byte before the end. Pushes beyond two are ignored.
  if (pushed_ < 2 && c != 0) pushedChars_[pushed_++] = uint8_t(c);
}

void Lexer::addText(int c) {
  // Past kMaxTokenText bytes the character is discarded while the token is still read to its end,
  // so the text is cut, never overruns text_, and stays NUL-terminated.
  if (textLength_ < kMaxTokenText) text_[textLength_++] = char(c);
  text_[textLength_] = 0;
}

int Lexer::next() {
  if (ahead_ != -1) {
    const int t = ahead_;
    ahead_ = -1;
    return t;
  }
  int c = readChar();
  while (c == ' ' || c == '\t') c = readChar();
  // The first character has already been consumed, so the token starts one byte back; at the end
  // nothing was consumed. In "  Foo(x)" the identifier starts at 2.
  start_ = c ? position() - 1 : position();
  textLength_ = 0;
  text_[0] = 0;
  const int t = readToken(c);
  end_ = position();
  return t;
}

int Lexer::nextSkippingComments() {
  const int t = next();
  return t == kTokenComment ? kTokenEnd : t;
}

int Lexer::peek() {
  // Because peek runs next, tokenText and the token positions now describe the peeked token, so a
  // caller must read the current token's text before peeking.
  if (ahead_ == -1) ahead_ = next();
  return ahead_;
}

int Lexer::comment() {
  pos_ = length_;
  pushed_ = 0;
  return kTokenComment;
}

int Lexer::readToken(int c) {
  switch (c) {
    case 0:
      return kTokenEnd;
    case '/': {
      const int d = readChar();
      if (d == '/') return comment();
      pushBack(d);
      return '/';
    }
    case '"':
      return readStringLiteral();
    case '#':
      return readHash();
    case '&':
      return readAmpersand();
    case '\'':
      return comment();
    case '.':
      return readDot();
    case ':': {
      const int d = readChar();
      if (d == '=') return kTokenAssign;
      pushBack(d);
      return ':';
    }
    case '<': {
      const int d = readChar();
      if (d == '=') return kTokenLessEqual;
      if (d == '>') return kTokenNotEqual;
      pushBack(d);
      return '<';
    }
    case '>': {
      const int d = readChar();
      if (d == '=') return kTokenGreaterEqual;
      pushBack(d);
      return '>';
    }
  }
  if (isDigit(c)) return readNumber(c);
  if (isLetter(c) || c == '_' || c == '~') return readWord(c);
  return c;
}

// No exponent form: "1e5" is the number 1 and then the word "e5".
int Lexer::readNumber(int c) {
  // digits counts every digit, even those cut from the text. Nine digits always fit in 32 bits.
  // Ten are compared with strcmp against "2147483647", which works because both strings are the
  // same length, so 2147483648 becomes a float and 0000000001 an integer.
  int32_t digits = 0;
  while (isDigit(c)) {
    addText(c);
    digits++;
    c = readChar();
  }
  if (c == '.') {
    addText(c);
    for (c = readChar(); isDigit(c); c = readChar()) addText(c);
    pushBack(c);
    return kTokenFloat;
  }
  pushBack(c);
  if (digits <= 9) return kTokenInteger;
  if (digits == 10) return std::strcmp(text_, "2147483647") <= 0 ? kTokenInteger : kTokenFloat;
  return kTokenFloat;
}

int Lexer::readStringLiteral() {
  for (;;) {
    int c = readChar();
    if (c == 0) break;
    // A doubled quote stands for one quote. Any other character after a quote ends the literal and
    // is pushed back, and a text that ends first gives the literal read so far.
    if (c == '"') {
      c = readChar();
      if (c != '"') {
        pushBack(c);
        break;
      }
    }
    addText(c);
  }
  return kTokenString;
}

int Lexer::readHash() {
  addText('#');
  int c = readChar();
  while (isLetter(c) || isDigit(c) || c == '_') {
    addText(c);
    c = readChar();
  }
  pushBack(c);
  const int code = keywordCode(text_);
  return code == kTokenPragma || code == kTokenIf || code == kTokenElse || code == kTokenEndIf ? code
                                                                                              : '#';
}

int Lexer::readAmpersand() {
  const int c = readChar();
  bool (*digit)(int);
  int letter;
  // The base letter is stored in upper case and the digits as written, so "&hff" has the text
  // "&Hff". The first character outside the base ends the literal, and with no digits at all "&H"
  // is still an integer.
  if (c == 'B' || c == 'b') {
    digit = [](int d) { return d == '0' || d == '1'; };
    letter = 'B';
  } else if (c == 'H' || c == 'h') {
    digit = isHexDigit;
    letter = 'H';
  } else if (c == 'O' || c == 'o') {
    digit = [](int d) { return d >= '0' && d <= '7'; };
    letter = 'O';
  } else {
    pushBack(c);
    return '&';
  }
  addText('&');
  addText(letter);
  int d = readChar();
  while (digit(d)) {
    addText(d);
    d = readChar();
  }
  pushBack(d);
  return kTokenInteger;
}

int Lexer::readDot() {
  int c = readChar();
  if (c == '.') {
    c = readChar();
    if (c == '.') return kTokenEllipsis;
    pushBack(c);
    return kTokenRange;
  }
  if (isDigit(c)) {
    addText('.');
    for (; isDigit(c); c = readChar()) addText(c);
    pushBack(c);
    return kTokenFloat;
  }
  pushBack(c);
  return '.';
}

int Lexer::readWord(int c) {
  // '~' is accepted only as the first character, and bytes 128 and up continue a word. The word
  // Rem acts as a comment and ends the text.
  while (isLetter(c) || isDigit(c) || c == '_' || c >= 128 || (textLength_ == 0 && c == '~')) {
    addText(c);
    c = readChar();
  }
  pushBack(c);
  const int code = keywordCode(text_);
  if (code == kTokenComment) return comment();
  return code ? code : kTokenIdentifier;
}

}  // namespace zv
