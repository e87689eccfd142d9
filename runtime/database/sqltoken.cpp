/*
 * Splits SQL text into tokens on demand. Tokenizer keeps the unread rest of the text and cuts one
 * token from its front per next() call, choosing the kind from the first non-blank byte. Token::is
 * compares words and punctuation through name folding, and validName checks the bytes allowed in
 * table and column names.
 */
#include "database/sqltoken.h"

#include "text/namefold.h"

namespace zv::db {

namespace {

// Bytes below '!' and the single-byte punctuation end a word. Quotes, '*', '!' and ';' do not, so
// "x'y'" and "a!b;c" stay single words.
bool delimits(unsigned char c) {
  return c < '!' || c == '(' || c == ')' || c == ',' || c == '.' || c == '<' || c == '=' || c == '>';
}

// Bytes of 129 and above count as letters, and 128 does not.
bool letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 129; }
bool digit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view Token::value() const {
  std::string_view v = text;
  // A literal's text always carries both quotes as built by next(), so this strips exactly those
  // two bytes.
  if (kind == TokenKind::Literal && v.size() >= 2) return v.substr(1, v.size() - 2);
  return v;
}

bool Token::is(std::string_view word) const {
  // A literal or bracketed name never matches a keyword, so 'select' and [select] stay data.
  if (kind != TokenKind::Word && kind != TokenKind::Punct) return false;
  return compareNameBytes(text.data(), int32_t(text.size()), word.data(), int32_t(word.size())) == 0;
}

Token Tokenizer::peek() const {
  // The copy advances instead of this tokenizer, so peek() and the next() after it return the same
  // token.
  Tokenizer copy(*this);
  return copy.next();
}

Token Tokenizer::next() {
  size_t i = 0;
  while (i < rest_.size() && static_cast<unsigned char>(rest_[i]) < '!') ++i;
  rest_.remove_prefix(i);
  Token t;
  if (rest_.empty()) return t;
  const char c = rest_[0];
  size_t n = 1;
  if (c == '(' || c == ')' || c == ',' || c == '.' || c == '=') {
    t.kind = TokenKind::Punct;
  } else if (c == '<' || c == '>') {
    t.kind = TokenKind::Punct;
    // Only <=, >= and <> take two bytes; "=<" is '=' followed by '<'.
    if (rest_.size() > 1 && (rest_[1] == '=' || (c == '<' && rest_[1] == '>'))) n = 2;
  } else if (c == '\'') {
    t.kind = TokenKind::Literal;
    t.text.push_back('\'');
    while (n < rest_.size()) {
      if (rest_[n] != '\'') {
        t.text += rest_[n++];
      } else if (n + 1 < rest_.size() && rest_[n + 1] == '\'') {
        t.text += '\'';
        n += 2;
      } else {
        ++n;
        break;
      }
    }
    t.text += '\'';
    rest_.remove_prefix(n);
    return t;
  } else if (c == '-' || digit(static_cast<unsigned char>(c))) {
    t.kind = TokenKind::Number;
    while (n < rest_.size() && (digit(static_cast<unsigned char>(rest_[n])) || rest_[n] == '.')) ++n;
  } else if (c == '[') {
    t.kind = TokenKind::Bracket;
    // No escape exists inside brackets; the first ']' closes the name.
    const size_t close = rest_.find(']', 1);
    const size_t stop = close == std::string_view::npos ? rest_.size() : close;
    t.text = std::string(rest_.substr(1, stop - 1));
    rest_.remove_prefix(close == std::string_view::npos ? rest_.size() : close + 1);
    return t;
  } else {
    t.kind = TokenKind::Word;
    while (n < rest_.size() && !delimits(static_cast<unsigned char>(rest_[n]))) ++n;
  }
  t.text = std::string(rest_.substr(0, n));
  rest_.remove_prefix(n);
  return t;
}

bool validName(std::string_view name) {
  // An empty name fails, and the first byte must be a letter, so a digit, '_', '#' or blank cannot
  // lead.
  if (name.empty() || !letter(static_cast<unsigned char>(name[0]))) return false;
  for (unsigned char c : name)
    if (!letter(c) && !digit(c) && c != ' ' && c != '#' && c != '_') return false;
  return true;
}

}  // namespace zv::db
