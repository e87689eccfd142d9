/*
 * Checks the tokenizer against a table of texts and their expected token lists, then checks token
 * kinds, case-insensitive keyword matching, literal values and name validity.
 */
#include "database/sqltoken.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zv::db;

namespace {

std::string tokens(std::string_view text) {
  Tokenizer in(text);
  std::string out;
  // Each token is wrapped in braces so blanks inside a token show up; text without tokens gives
  // "".
  for (Token t = in.next(); !t.end(); t = in.next()) out += (out.empty() ? "" : " ") + ("{" + t.text + "}");
  return out;
}

TEST(SqlTokenizer, SplitsAsTheDialectDoes) {
  const struct {
    const char* text;
    const char* want;
  } cases[] = {
      {"", ""},
      {" \t\r\n ", ""},
      {"select * from t", "{select} {*} {from} {t}"},
      {"a<=b<>c<d>=e>f=g", "{a} {<=} {b} {<>} {c} {<} {d} {>=} {e} {>} {f} {=} {g}"},
      {"(a,b.c)", "{(} {a} {,} {b} {.} {c} {)}"},
      {"'it''s'", "{'it's'}"},
      {"'unterminated", "{'unterminated'}"},
      {"''", "{''}"},
      {"-12.5.3x", "{-12.5.3} {x}"},
      {"- 4", "{-} {4}"},
      {"[My Table].[a b]", "{My Table} {.} {a b}"},
      {"[open", "{open}"},
      {"count(*)", "{count} {(} {*} {)}"},
      {"a!b;c", "{a!b;c}"},
      {"x'y'", "{x'y'}"},
  };
  // The text is printed on failure so the failing case can be seen.
  for (auto& c : cases) EXPECT_EQ(tokens(c.text), c.want) << c.text;
}

TEST(SqlTokenizer, KeywordsIgnoreCaseAndKindsAreKept) {
  Tokenizer in("SeLeCt 'select' [select] 12");
  EXPECT_TRUE(in.next().is("select"));
  const Token literal = in.next();
  EXPECT_EQ(literal.kind, TokenKind::Literal);
  // is() must refuse a literal even though its value reads "select".
  EXPECT_FALSE(literal.is("select"));
  EXPECT_EQ(literal.value(), "select");
  EXPECT_EQ(in.next().kind, TokenKind::Bracket);
  EXPECT_EQ(in.next().kind, TokenKind::Number);
  EXPECT_TRUE(in.next().end());
}

TEST(SqlTokenizer, ValidNames) {
  // "\x81" is byte 129, the lowest accepted as a letter; "\x80" (128) is refused.
  for (const char* good : {"a", "Z9", "My Table", "a#_ b", "\x81x", "x\xff"}) EXPECT_TRUE(validName(good)) << good;
  for (const char* bad : {"", "9a", "_a", "#", " a", "a-b", "a.b", "*", "\x80"}) EXPECT_FALSE(validName(bad)) << bad;
}

}  // namespace
