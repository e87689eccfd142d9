// The tokens of the SQL dialect, taken one at a time off the front of the
// statement text.
//
// Promises: every byte string tokenizes (an unterminated literal or bracket
// runs to the end); the end of the text is the token of kind End.
// Asks nothing of the layers below.
#pragma once
#include <string>
#include <string_view>

namespace zv::db {

enum class TokenKind { End, Punct, Literal, Number, Bracket, Word };

struct Token {
  TokenKind kind = TokenKind::End;
  // Punctuation and words as written; a literal's text with one "'" in front
  // and one behind (doubled quotes made single); a bracketed name without its
  // brackets.
  std::string text;
  // A literal's value: the text between its quotes.
  std::string_view value() const;
  // A keyword or operator, compared case-insensitively.
  bool is(std::string_view word) const;
  bool end() const { return kind == TokenKind::End; }
};

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : rest_(text) {}
  Token next();
  Token peek() const;

 private:
  std::string_view rest_;
};

// A column or table name: a letter or a byte of 129 or more, then letters,
// digits, blanks, "#", "_" or bytes of 129 or more.
bool validName(std::string_view name);

}  // namespace zv::db
