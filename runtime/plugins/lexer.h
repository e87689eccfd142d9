// The declaration lexer: turns the declarations that plug-ins register
// ("AddRow(text As String)", "List(row As Integer) As String") into tokens.
//
// It reads one NUL-terminated text and never looks past its NUL, whatever
// the bytes before it.  Every token's text (identifier, number, string) is
// kept to kMaxTokenText bytes; longer ones are read to their end and cut.
// It asks nothing of the layers below but the name fold table, which gives
// keywords the runtime's case-insensitive name matching.
#pragma once
#include <cstdint>

namespace zv {

enum Token : int {
  kTokenEnd = -1,
  // 0..255: a character that starts no longer token, as itself.
  kTokenComment = 283,
  kTokenByVal = 307,
  kTokenPragma = 305,
  kTokenIf = 310,
  kTokenElse = 311,
  kTokenEndIf = 312,
  kTokenIdentifier = 400,
  kTokenInteger = 401,
  kTokenString = 402,
  kTokenAssign = 403,        // :=
  kTokenGreaterEqual = 404,  // >=
  kTokenLessEqual = 405,     // <=
  kTokenNotEqual = 406,      // <>
  kTokenEllipsis = 407,      // ...
  kTokenRange = 408,         // ..
  kTokenFloat = 409,
};

constexpr int kFirstKeyword = 257;
constexpr int kMaxTokenText = 2046;

// The keyword's code, or 0 when the word is none (letter case is ignored).
int keywordCode(const char* word);

class Lexer {
 public:
  void start(const char* text);
  // A comment (283) skips the rest of the text, so the next token is -1.
  int next();
  // As next, but a comment yields -1 at once.
  int nextSkippingComments();
  // The next token, kept to be returned by next (one token of look-ahead).
  int peek();
  const char* tokenText() const { return text_; }
  int32_t position() const { return pos_ - pushed_; }
  int32_t tokenStart() const { return start_; }
  int32_t tokenEnd() const { return end_; }

 private:
  int readChar();
  void pushBack(int c);
  void addText(int c);
  int readToken(int c);
  int readNumber(int c);
  int readStringLiteral();
  int readHash();
  int readAmpersand();
  int readDot();
  int readWord(int c);
  int comment();

  const uint8_t* src_ = nullptr;
  int32_t pos_ = 0;
  int32_t length_ = 0;
  uint8_t pushedChars_[2] = {};
  int pushed_ = 0;
  char text_[kMaxTokenText + 1] = {};
  int32_t textLength_ = 0;
  int32_t start_ = 0, end_ = 0;
  int ahead_ = -1;
};

}  // namespace zv
