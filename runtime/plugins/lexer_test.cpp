/*
 * Checks the lexer token by token. lex collects each code together with the text that identifiers,
 * numbers and strings carry. The cases cover declarations, keyword codes, number and string forms,
 * operators, comments, positions with look-ahead, and the cutting of long tokens.
 */
#include "plugins/lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Tokens = std::vector<std::pair<int, std::string>>;

// Every token with the text it carries, up to and including -1.
Tokens lex(const std::string& text, bool skipComments = false) {
  zv::Lexer lexer;
  lexer.start(text.c_str());
  Tokens out;
  // Allows at most one token per byte plus the end token, so a lexer that never reaches -1 fails
  // the test instead of looping.
  for (size_t guard = 0; guard <= text.size() + 1; guard++) {
    const int t = skipComments ? lexer.nextSkippingComments() : lexer.next();
    const bool carriesText = t == zv::kTokenIdentifier || t == zv::kTokenInteger ||
                             t == zv::kTokenString || t == zv::kTokenFloat;
    out.push_back({t, carriesText ? lexer.tokenText() : ""});
    if (t == zv::kTokenEnd) return out;
  }
  ADD_FAILURE() << "no end token for " << text;
  return out;
}

// The codes are keyword table positions (258 Sub, 261 As, 262 Integer, 270 String, 278 Double, 289
// ByRef, 307 ByVal), and 40, 41 and 44 are the characters themselves.
TEST(Lexer, Declarations) {
  struct Case {
    std::string text;
    Tokens tokens;
  } cases[] = {
      {"AddRow(text As String)",
       {{400, "AddRow"}, {40, ""}, {400, "text"}, {261, ""}, {270, ""}, {41, ""}, {-1, ""}}},
      {"List(row As Integer) As String",
       {{400, "List"}, {40, ""}, {400, "row"}, {261, ""}, {262, ""}, {41, ""}, {261, ""}, {270, ""}, {-1, ""}}},
      {"Sub Go(ByVal x As Integer, ByRef y As Double)",
       {{258, ""}, {400, "Go"}, {40, ""}, {307, ""}, {400, "x"}, {261, ""}, {262, ""}, {44, ""},
        {289, ""}, {400, "y"}, {261, ""}, {278, ""}, {41, ""}, {-1, ""}}},
      {"a<>b", {{400, "a"}, {406, ""}, {400, "b"}, {-1, ""}}},
      {"", {{-1, ""}}},
      {" \t ", {{-1, ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(lex(c.text), c.tokens) << c.text;
}

TEST(Lexer, KeywordCodes) {
  struct Case {
    const char* word;
    int code;
  } cases[] = {{"If", 257},    {"As", 261},     {"Exception", 273}, {"Not", 276},
               {"Rem", 283},   {"ByRef", 289},  {"me", 304},        {"ByVal", 307},
               {"Const", 307}, {"Declare", 313}, {"string", 270},   {"DECLARE", 313},
               {"Array", 274}};
  // Const shares ByVal's code 307, and lowercase or uppercase spellings give the same codes.
  for (const Case& c : cases) {
    EXPECT_EQ(zv::keywordCode(c.word), c.code) << c.word;
    const int lexed = lex(c.word)[0].first;
    EXPECT_EQ(lexed, c.code == 283 ? int(zv::kTokenComment) : c.code) << c.word;
  }
  // Directive words lex to their directive codes (305 and 310), other non-keywords to an
  // identifier, and the empty text to -1.
  for (const char* none : {"", "Ifx", "Arra", "pragma", "#pragma", "#if"})
    EXPECT_EQ(lex(none)[0].first, none[0] == '#' ? (none[1] == 'p' ? 305 : 310)
                                                 : none[0] ? 400 : -1)
        << none;
}

// Ten digits sit on the edge: compared as text against 2147483647, they are an integer up to it
// and a float beyond it, leading zeros included, while eleven digits are always a float. A &B or
// &O literal stops at the first digit outside its base, and that digit starts a new number.
TEST(Lexer, Numbers) {
  struct Case {
    std::string text;
    Tokens tokens;
  } cases[] = {
      {"2147483647", {{401, "2147483647"}, {-1, ""}}},
      {"2147483648", {{409, "2147483648"}, {-1, ""}}},
      {"999999999", {{401, "999999999"}, {-1, ""}}},
      {"0000000001", {{401, "0000000001"}, {-1, ""}}},
      {"12345678901", {{409, "12345678901"}, {-1, ""}}},
      {"1.5", {{409, "1.5"}, {-1, ""}}},
      {".5", {{409, ".5"}, {-1, ""}}},
      {"1.", {{409, "1."}, {-1, ""}}},
      {"1e5", {{401, "1"}, {400, "e5"}, {-1, ""}}},
      {"&HFF", {{401, "&HFF"}, {-1, ""}}},
      {"&hff", {{401, "&Hff"}, {-1, ""}}},
      {"&b1012", {{401, "&B101"}, {401, "2"}, {-1, ""}}},
      {"&O778", {{401, "&O77"}, {401, "8"}, {-1, ""}}},
      {"&Z", {{38, ""}, {400, "Z"}, {-1, ""}}},
      {"&", {{38, ""}, {-1, ""}}},
      {"&H", {{401, "&H"}, {-1, ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(lex(c.text), c.tokens) << c.text;
}

TEST(Lexer, StringLiterals) {
  struct Case {
    std::string text;
    Tokens tokens;
  } cases[] = {
      {"\"abc\"", {{402, "abc"}, {-1, ""}}},
      {"\"say \"\"hi\"\"\"", {{402, "say \"hi\""}, {-1, ""}}},
      {"\"\"\"\"", {{402, "\""}, {-1, ""}}},
      {"\"\"x", {{402, ""}, {400, "x"}, {-1, ""}}},
      {"\"open", {{402, "open"}, {-1, ""}}},
      {"\"a'b//c\"", {{402, "a'b//c"}, {-1, ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(lex(c.text), c.tokens) << c.text;

  // A literal longer than kMaxTokenText keeps its first 2046 bytes, yet the closing quote is still
  // found, so z comes next as its own token.
  const std::string big(5000, 'q');
  Tokens t = lex("\"" + big + "\"z");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0], (std::pair<int, std::string>{402, std::string(2046, 'q')}));
  EXPECT_EQ(t[1], (std::pair<int, std::string>{400, "z"}));
}

// "...." is an ellipsis and then a dot. The newline comes back as 10 and bytes 128 and up as
// themselves, though after a letter those bytes belong to the word.
TEST(Lexer, OperatorsAndSingleCharacters) {
  struct Case {
    std::string text;
    std::vector<int> codes;
  } cases[] = {
      {":= >= <= <> ... ..", {403, 404, 405, 406, 407, 408, -1}},
      {"a..b", {400, 408, 400, -1}},
      {"....", {407, '.', -1}},
      {": < > . / = ,", {':', '<', '>', '.', '/', '=', ',', -1}},
      {"#pragma #if #else #endif #other #", {305, 310, 311, 312, '#', '#', -1}},
      {"x\ny", {400, 10, 400, -1}},
      {"\x80\xFF", {0x80, 0xFF, -1}},
      {"_a ~b c\xE9", {400, 400, 400, -1}},
  };
  for (const auto& c : cases) {
    std::vector<int> codes;
    for (const auto& t : lex(c.text)) codes.push_back(t.first);
    EXPECT_EQ(codes, c.codes) << c.text;
  }
}

// Both // and ' end the text, nextSkippingComments turns the comment into -1, and a lone / stays a
// division sign.
TEST(Lexer, CommentsEndTheText) {
  struct Case {
    std::string text;
    std::vector<int> plain, skipping;
  } cases[] = {
      {"Name // a note", {400, 283, -1}, {400, -1}},
      {"Name ' a note", {400, 283, -1}, {400, -1}},
      {"Rem Name", {283, -1}, {-1}},
      {"a / b", {400, '/', 400, -1}, {400, '/', 400, -1}},
  };
  for (const auto& c : cases) {
    std::vector<int> plain, skipping;
    for (const auto& t : lex(c.text)) plain.push_back(t.first);
    for (const auto& t : lex(c.text, true)) skipping.push_back(t.first);
    EXPECT_EQ(plain, c.plain) << c.text;
    EXPECT_EQ(skipping, c.skipping) << c.text;
  }
}

TEST(Lexer, PositionsAndLookAhead) {
  zv::Lexer lexer;
  lexer.start("  Foo(x)");
  EXPECT_EQ(lexer.next(), 400);
  // The token starts after the two blanks and ends before the '(' that readWord read and pushed
  // back.
  EXPECT_EQ(lexer.tokenStart(), 2);
  EXPECT_EQ(lexer.tokenEnd(), 5);
  EXPECT_EQ(lexer.position(), 5) << "the pushed-back '(' is not counted as read";
  // Peeking twice reads only one token, and next then returns it.
  EXPECT_EQ(lexer.peek(), 40);
  EXPECT_EQ(lexer.peek(), 40);
  EXPECT_EQ(lexer.next(), 40);
  EXPECT_EQ(lexer.next(), 400);
  EXPECT_STREQ(lexer.tokenText(), "x");
  EXPECT_EQ(lexer.next(), 41);
  EXPECT_EQ(lexer.next(), -1);
  // Once the end is reached, -1 repeats.
  EXPECT_EQ(lexer.next(), -1);
  EXPECT_EQ(lexer.position(), 8);
}

TEST(Lexer, LongWordsAreCutNotOverrun) {
  const std::string word(100 * 1024, 'w');
  Tokens t = lex(word + " 7");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].first, 400);
  EXPECT_EQ(t[0].second, std::string(size_t(zv::kMaxTokenText), 'w'));
  EXPECT_EQ(t[1], (std::pair<int, std::string>{401, "7"}));
  // A long number is cut the same way, but all its digits still count, so it is a float.
  t = lex(std::string(100 * 1024, '9'));
  EXPECT_EQ(t[0].first, 409);
}

}  // namespace
