/*
 * Unit tests for the string records, run in a fixture that captures assertion reports instead of
 * stopping and checks that bytes in use return to their starting value. Records are built with
 * stringMake, or as image-style literals with the Literal helper. The tests then check layout,
 * null as the empty string, both views, and reference counts after each call. They also cover
 * sharing versus copying in joins and substrings, copy-on-write, the property getter and setter,
 * comparison orders, integer text and four-character codes.
 */
#include "text/string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/assertion.h"
#include "base/memory.h"

using zv::STRING;

namespace {

struct Report {
  std::string file;
  int line;
};
// Shared by all tests; it is cleared in SetUp and by tests that check one report at a time.
std::vector<Report> reports;
// A null file name is recorded as "".
void capture(int, int, const char* file, int line) { reports.push_back({file ? file : "", line}); }

// An empty text gives null, as stringMake does for 0 bytes.
STRING make(std::string_view text) { return zv::stringMake(text.data(), int32_t(text.size())); }
// Copies by length, so NUL bytes inside the text survive. Unlike the number tests' helper, it
// keeps the reference.
std::string text(STRING s) { return std::string(zv::stringCView(s), size_t(zv::stringLength(s))); }

// Every test starts and ends with the same bytes in use: a string left live
// or freed twice shows up here.
struct Strings : ::testing::Test {
  void SetUp() override {
    reports.clear();
    // The hook is installed before the baseline is read, and the previous hook is put back in
    // TearDown.
    old = zv::setAssertionHook(capture);
    inUse = zv::smallBytesInUse();
  }
  void TearDown() override {
    zv::setAssertionHook(old);
    EXPECT_EQ(zv::smallBytesInUse(), inUse) << "strings left live";
  }
  zv::AssertionHook old;
  int32_t inUse;
};

// A literal as the image's data block holds it: the buffer, padded to whole
// words, just before the record; capacity = length; one reference.
struct Literal {
  explicit Literal(std::string_view t) {
    // Length byte, text and NUL, rounded up to a multiple of 4: "abc" needs 5 bytes and gets 8.
    const size_t padded = (t.size() + 2 + 3) & ~size_t(3);
    // The block is zero-filled, so the NUL after the text is already there.
    block.assign(padded + sizeof(zv::StringRecord), 0);
    uint8_t* buffer = block.data();
    buffer[0] = uint8_t(t.size() < 256 ? t.size() : 255);
    std::memcpy(buffer + 1, t.data(), t.size());
    // The record sits after the padded buffer. A capacity equal to the length makes isLiteral
    // true, since it is below length + 2.
    record = reinterpret_cast<zv::StringRecord*>(buffer + padded);
    *record = {1, buffer, int32_t(t.size()), int32_t(t.size())};
  }
  std::vector<uint8_t> block;
  zv::StringRecord* record;
};

TEST_F(Strings, MakeLaysOutRecordAndBuffer) {
  // Lengths on both sides of 255, where the length byte stops following the length.
  for (int32_t n : {1, 2, 254, 255, 256, 300, 1000}) {
    std::string t(size_t(n), 'x');
    t[0] = 'a';
    t[size_t(n) - 1] = 'z';
    STRING s = make(t);
    ASSERT_NE(s, nullptr) << n;
    EXPECT_EQ(s->refCount, 1) << n;
    EXPECT_EQ(s->length, n) << n;
    EXPECT_EQ(s->capacity, n + 2) << n;
    EXPECT_EQ(s->buffer[0], n < 256 ? n : 255) << n;
    EXPECT_EQ(s->buffer[n + 1], 0) << n;
    EXPECT_EQ(text(s), t) << n;
    EXPECT_FALSE(zv::isLiteral(s));
    zv::stringUnlock(s);
  }
}

TEST_F(Strings, EmptyIsAlwaysNull) {
  EXPECT_EQ(zv::stringMake("abc", 0), nullptr);
  EXPECT_EQ(zv::stringMake("abc", -1), nullptr);
  EXPECT_EQ(zv::stringMake("abc", INT32_MIN), nullptr);
  // INT32_MAX passes the n > 0 test but fails allocateString's size bound.
  EXPECT_EQ(zv::stringMake("abc", INT32_MAX), nullptr);
  EXPECT_EQ(ZOVABuildString("abc", 0), nullptr);
  EXPECT_EQ(ZOVABuildString(nullptr, -3), nullptr);
  EXPECT_EQ(zv::stringFromText(""), nullptr);
  EXPECT_EQ(zv::stringFromText(nullptr), nullptr);
}

TEST_F(Strings, MakeWithoutBytesGivesZeroedTextToFill) {
  // Null bytes give a zeroed text of the asked length, for the caller to fill.
  STRING s = ZOVABuildString(nullptr, 5);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(text(s), std::string(5, '\0'));
  zv::stringUnlock(s);
}

TEST_F(Strings, NulBytesAreTextAndOnlyTheCViewStopsAtThem) {
  STRING s = make(std::string_view("a\0b", 3));
  EXPECT_EQ(zv::stringLength(s), 3);
  // The C view stops at the first NUL while the length stays 3.
  EXPECT_STREQ(StringGetCString(s), "a");
  EXPECT_EQ(text(s), std::string("a\0b", 3));
  zv::stringUnlock(s);
}

TEST_F(Strings, ViewsOfNullAndOfLongText) {
  EXPECT_STREQ(StringGetCString(nullptr), "");
  // For null, the Get and To entries return the same static empty forms.
  EXPECT_EQ(StringToCString(nullptr), StringGetCString(nullptr));
  EXPECT_EQ(StringGetPString(nullptr)[0], 0);
  EXPECT_EQ(StringToPString(nullptr), StringGetPString(nullptr));

  STRING s = make(std::string(300, 'q'));
  EXPECT_EQ(StringGetCString(s), reinterpret_cast<char*>(s->buffer + 1));
  EXPECT_EQ(std::strlen(StringToCString(s)), 300u);
  const unsigned char* p = StringGetPString(s);
  EXPECT_EQ(p, s->buffer);
  // 300 bytes get length byte 255, so a reader of the length-prefixed view sees only the first
  // 255.
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 1), p[0]), std::string(255, 'q'));
  // The NUL follows all 300 bytes, at index 301.
  EXPECT_EQ(p[301], 0);
  zv::stringUnlock(s);
}

TEST_F(Strings, LockAndUnlockCountAndFreeAtZero) {
  STRING s = make("abc");
  RuntimeLockString(s);
  ZOVALockString(s);
  EXPECT_EQ(s->refCount, 3);
  RuntimeUnlockString(s);
  ZOVAUnlockString(s);
  EXPECT_EQ(s->refCount, 1);
  // The block is still in use while one reference is left.
  EXPECT_GT(zv::smallBytesInUse(), inUse);
  // The last unlock frees the record, which TearDown's byte check confirms. Null lock and unlock
  // do nothing and report nothing.
  RuntimeUnlockString(s);
  RuntimeLockString(nullptr);
  RuntimeUnlockString(nullptr);
  EXPECT_TRUE(reports.empty());
}

TEST_F(Strings, CountingFromZeroIsReportedWithItsLine) {
  Literal lit("abc");
  zv::StringRecord* r = lit.record;
  // A count of 0 stands for a freed record; a literal is used so that no unlock can release
  // memory. With the capturing hook the call goes on after reporting, so the count still moves.
  r->refCount = 0;
  zv::stringLock(r);
  EXPECT_EQ(r->refCount, 1);
  r->refCount = 0;
  zv::stringUnlock(r);
  EXPECT_EQ(r->refCount, -1);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].file, "string");
  // 24 and 34 are the site numbers of kLockOfFreedString and kUnlockOfFreedString.
  EXPECT_EQ(reports[0].line, 24);
  EXPECT_EQ(reports[1].file, "string");
  EXPECT_EQ(reports[1].line, 34);
}

TEST_F(Strings, ConcatenationSharesAnOperandWhenTheOtherIsEmpty) {
  STRING a = make("abc");
  STRING b = make("de");
  // Two empty operands give null.
  EXPECT_EQ(RuntimeAddString(nullptr, nullptr), nullptr);

  STRING r = RuntimeAddString(nullptr, a);
  EXPECT_EQ(r, a);
  EXPECT_EQ(a->refCount, 2);
  zv::stringUnlock(r);

  r = RuntimeAddString(a, nullptr);
  EXPECT_EQ(r, a);
  EXPECT_EQ(a->refCount, 2);
  zv::stringUnlock(r);

  r = RuntimeAddString(a, b);
  EXPECT_EQ(text(r), "abcde");
  EXPECT_EQ(r->refCount, 1);
  EXPECT_EQ(a->refCount, 1);
  EXPECT_EQ(b->refCount, 1);
  zv::stringUnlock(r);

  // Joining a to itself builds a new record and leaves a's count alone.
  r = RuntimeAddString(a, a);
  EXPECT_EQ(text(r), "abcabc");
  EXPECT_EQ(a->refCount, 1);
  zv::stringUnlock(r);
  zv::stringUnlock(a);
  zv::stringUnlock(b);
}

TEST_F(Strings, SubstringsClampCountsAndShareTheWhole) {
  enum Op { kLeft, kRight, kFrom, kMiddle };
  // shared marks the cases that return a itself. For example, kMiddle with k = -1 and n =
  // INT32_MAX keeps INT32_MAX - 1 bytes from 0, the whole text. kMiddle with k = INT32_MIN and n =
  // INT32_MAX leaves a count of -1 and so nothing.
  struct Case {
    Op op;
    int32_t k, n;
    const char* result;
    bool shared;
  } cases[] = {
      {kLeft, 0, 3, "abc", false},         {kLeft, 0, 6, "abcdef", true},
      {kLeft, 0, 7, "abcdef", true},       {kLeft, 0, INT32_MAX, "abcdef", true},
      {kLeft, 0, 0, "", false},            {kLeft, 0, -1, "", false},
      {kLeft, 0, INT32_MIN, "", false},    {kRight, 0, 2, "ef", false},
      {kRight, 0, 6, "abcdef", true},      {kRight, 0, 100, "abcdef", true},
      {kRight, 0, -5, "", false},          {kRight, 0, INT32_MIN, "", false},
      {kFrom, 2, 0, "cdef", false},        {kFrom, 0, 0, "abcdef", true},
      {kFrom, -4, 0, "abcdef", true},      {kFrom, 5, 0, "f", false},
      {kFrom, 6, 0, "", false},            {kFrom, INT32_MAX, 0, "", false},
      {kMiddle, 1, 2, "bc", false},        {kMiddle, -2, 5, "abc", false},
      {kMiddle, 0, 6, "abcdef", true},     {kMiddle, 0, 99, "abcdef", true},
      {kMiddle, 4, 99, "ef", false},       {kMiddle, 5, INT32_MAX, "f", false},
      {kMiddle, 6, 1, "", false},          {kMiddle, 2, 0, "", false},
      {kMiddle, -2, 2, "", false},         {kMiddle, INT32_MIN, INT32_MIN, "", false},
      {kMiddle, INT32_MIN, INT32_MAX, "", false}, {kMiddle, -1, INT32_MAX, "abcdef", true},
  };
  STRING a = make("abcdef");
  for (const Case& c : cases) {
    STRING r = c.op == kLeft    ? zv::stringLeft(a, c.n)
               : c.op == kRight ? zv::stringRight(a, c.n)
               : c.op == kFrom  ? zv::stringFrom(a, c.k)
                                : zv::stringMiddle(a, c.k, c.n);
    SCOPED_TRACE(testing::Message() << "op " << c.op << " k " << c.k << " n " << c.n);
    EXPECT_EQ(text(r), c.result);
    EXPECT_EQ(r == a, c.shared);
    // While a shared result is held, a carries two references.
    EXPECT_EQ(a->refCount, c.shared ? 2 : 1);
    if (r && !c.shared) {
      EXPECT_EQ(r->refCount, 1);
    }
    zv::stringUnlock(r);
  }
  // Every substring of null is null.
  for (auto f : {zv::stringLeft, zv::stringRight}) EXPECT_EQ(f(nullptr, 5), nullptr);
  EXPECT_EQ(zv::stringFrom(nullptr, 0), nullptr);
  EXPECT_EQ(zv::stringMiddle(nullptr, 0, 5), nullptr);
  zv::stringUnlock(a);
}

// Sharing is the point: these must not allocate, whatever the size.
TEST_F(Strings, SharingResultsAllocateNothing) {
  for (int32_t n : {8, 64, 1000}) {
    STRING a = make(std::string(size_t(n), 'm'));
    // Measured after a exists, so only allocations made by the results would count.
    const int32_t before = zv::smallBytesInUse();
    STRING results[] = {RuntimeAddString(a, nullptr), RuntimeAddString(nullptr, a),
                        zv::stringLeft(a, n),         zv::stringRight(a, n),
                        zv::stringMiddle(a, 0, n),    zv::stringFrom(a, 0)};
    EXPECT_EQ(zv::smallBytesInUse(), before) << n;
    for (STRING r : results) {
      EXPECT_EQ(r, a) << n;
      zv::stringUnlock(r);
    }
    EXPECT_EQ(a->refCount, 1);
    zv::stringUnlock(a);
  }
}

TEST_F(Strings, WritingASharedStringCopiesFirst) {
  STRING mine = make("hello");
  STRING theirs = mine;
  // theirs holds the second reference, so the write must go to a fresh copy, moving mine off the
  // shared record.
  zv::stringLock(theirs);
  *zv::stringWritableByte(mine, 0) = 'j';
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(text(mine), "jello");
  EXPECT_EQ(text(theirs), "hello");
  // mine's old reference moved to the copy, which leaves theirs with one.
  EXPECT_EQ(theirs->refCount, 1);
  EXPECT_EQ(mine->refCount, 1);

  // With a count of 1 and no literal, the same record is written in place.
  STRING before = mine;
  *zv::stringWritableByte(mine, 4) = 'y';
  EXPECT_EQ(mine, before) << "a private string is written in place";
  EXPECT_EQ(text(mine), "jelly");
  EXPECT_TRUE(reports.empty());
  zv::stringUnlock(mine);
  zv::stringUnlock(theirs);
}

TEST_F(Strings, WritableByteOutOfRangeWritesNowhere) {
  // line is the expected report site; index 0 of the empty string is the one case with no report.
  struct Case {
    const char* value;
    int32_t index;
    int line;  // 0: no report
  } cases[] = {{"abc", 3, 199}, {"abc", -1, 199}, {"abc", INT32_MAX, 199},
               {"abc", INT32_MIN, 199}, {"", 0, 0}, {"", 1, 209}, {"", -1, 209}};
  for (const Case& c : cases) {
    reports.clear();
    STRING s = make(c.value);
    STRING held = s;
    uint8_t* p = zv::stringWritableByte(s, c.index);
    // Even a rejected index gives a pointer that can be written.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, 0);
    *p = 'X';
    // The write landed in the scratch byte, so s and its text are unchanged.
    EXPECT_EQ(s, held);
    EXPECT_EQ(text(s), c.value);
    if (c.line) {
      ASSERT_EQ(reports.size(), 1u) << c.value << c.index;
      EXPECT_EQ(reports[0].file, "string");
      EXPECT_EQ(reports[0].line, c.line);
    } else {
      EXPECT_TRUE(reports.empty());
    }
    zv::stringUnlock(s);
  }
}

TEST_F(Strings, LiteralsAreSharedNeverWrittenNorFreed) {
  Literal lit("Hello, world");
  STRING l = lit.record;
  ASSERT_TRUE(zv::isLiteral(l));
  EXPECT_STREQ(StringGetCString(l), "Hello, world");

  // Sharing a literal adds and drops a reference as for any record.
  STRING r = RuntimeAddString(l, nullptr);
  EXPECT_EQ(r, l);
  zv::stringUnlock(r);
  r = zv::stringLeft(l, 100);
  EXPECT_EQ(r, l);
  zv::stringUnlock(r);
  EXPECT_EQ(l->refCount, 1);

  // Joining literals builds an ordinary record.
  STRING joined = RuntimeAddString(l, l);
  EXPECT_EQ(text(joined), "Hello, worldHello, world");
  zv::stringUnlock(joined);

  STRING var = l;
  // var holds a second reference, and the record is also a literal, so the write must copy.
  zv::stringLock(var);
  *zv::stringWritableByte(var, 0) = 'J';
  EXPECT_NE(var, l);
  EXPECT_EQ(text(var), "Jello, world");
  EXPECT_EQ(text(l), "Hello, world");
  zv::stringUnlock(var);

  // An image that unlocks once too often must not free its own data block.
  zv::stringUnlock(l);
  // The count reaches 0, but the text is still readable because nothing was released.
  EXPECT_EQ(l->refCount, 0);
  EXPECT_EQ(text(l), "Hello, world");
  EXPECT_TRUE(reports.empty());
}

TEST_F(Strings, AssignAndAppendMoveReferences) {
  STRING a = make("ab");
  STRING var = nullptr;
  zv::stringAssign(var, a);
  EXPECT_EQ(a->refCount, 2);
  // Assigning a variable to itself moves no reference.
  zv::stringAssign(var, var);
  EXPECT_EQ(a->refCount, 2);
  // Appending null leaves the variable as it is.
  zv::stringAppend(var, nullptr);
  EXPECT_EQ(var, a);
  // Appending a to a variable holding a builds a new record and drops the variable's reference on
  // a, leaving a at 1.
  zv::stringAppend(var, a);
  EXPECT_EQ(text(var), "abab");
  EXPECT_EQ(a->refCount, 1);
  zv::stringAssign(var, nullptr);
  EXPECT_EQ(var, nullptr);

  // Appending to an empty variable shares a rather than copying it.
  zv::stringAppend(var, a);
  EXPECT_EQ(var, a);
  EXPECT_EQ(a->refCount, 2);
  zv::stringUnlock(var);

  STRING b = zv::stringAppendByte(a, '!');
  EXPECT_EQ(text(b), "ab!");
  // Appending a NUL byte to null gives a one-byte string, not an empty one.
  STRING c = zv::stringAppendByte(nullptr, 0);
  EXPECT_EQ(zv::stringLength(c), 1);
  zv::stringUnlock(b);
  zv::stringUnlock(c);
  zv::stringUnlock(a);
}

TEST_F(Strings, PropertyFieldHoldsOneReference) {
  struct Object {
    // Puts the field at a nonzero offset, as in an object with a header.
    int32_t header[6];
    STRING title;
  } object{};
  const int32_t offset = int32_t(offsetof(Object, title));
  STRING a = make("title");
  stringSetter(&object, offset, a);
  EXPECT_EQ(object.title, a);
  EXPECT_EQ(a->refCount, 2);
  stringSetter(&object, offset, object.title);  // the same value must survive
  EXPECT_EQ(a->refCount, 2);
  // The getter returns a locked reference, which the caller gives back.
  STRING got = stringGetter(&object, offset);
  EXPECT_EQ(got, a);
  EXPECT_EQ(a->refCount, 3);
  zv::stringUnlock(got);
  stringSetter(&object, offset, nullptr);
  EXPECT_EQ(a->refCount, 1);
  EXPECT_EQ(stringGetter(&object, offset), nullptr);
  // A null object reads as null, and a setter on a null object changes no count.
  EXPECT_EQ(stringGetter(nullptr, offset), nullptr);
  stringSetter(nullptr, offset, a);
  EXPECT_EQ(a->refCount, 1);
  zv::stringUnlock(a);
}

TEST_F(Strings, CompareToTextIsUnsignedByteOrder) {
  // Unsigned order: "\xE0" sorts after "z", and uppercase sorts before lowercase.
  struct Case {
    const char *a, *b;
    int32_t order;
  } cases[] = {{"", "", 0},       {"", "a", -1},         {"a", "", 1},    {"abc", "abc", 0},
               {"abc", "ABC", 1}, {"ab", "abc", -1},     {"\xE0", "z", 1}, {"z", "\xE0", -1}};
  for (const Case& c : cases) {
    STRING s = make(c.a);
    EXPECT_EQ(zv::stringCompareText(s, c.b), c.order) << c.a << " vs " << c.b;
    zv::stringUnlock(s);
  }
}

TEST_F(Strings, FromIntegerIsDecimal) {
  // INT32_MIN is included because its magnitude has no positive int32.
  struct Case {
    int32_t value;
    const char* text;
  } cases[] = {{0, "0"}, {-1, "-1"}, {42, "42"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (const Case& c : cases) {
    STRING s = zv::stringFromInteger(c.value);
    EXPECT_EQ(text(s), c.text);
    zv::stringUnlock(s);
  }
}

TEST_F(Strings, OSTypeTakesTheFirstFourBytesInMemoryOrder) {
  EXPECT_EQ(StringToOSType(nullptr), 0x3F3F3F3Fu);
  // A text shorter than four bytes leaves the rest 0; longer texts use only their first four
  // bytes.
  struct Case {
    const char* text;
    uint8_t bytes[4];
  } cases[] = {{"TEXT", {'T', 'E', 'X', 'T'}},
               {"TEXTS", {'T', 'E', 'X', 'T'}},
               {"A", {'A', 0, 0, 0}},
               {"ab", {'a', 'b', 0, 0}}};
  for (const Case& c : cases) {
    STRING s = make(c.text);
    const uint32_t code = StringToOSType(s);
    EXPECT_EQ(std::memcmp(&code, c.bytes, 4), 0) << c.text;
    zv::stringUnlock(s);
  }
}

TEST_F(Strings, LocaleComparisonIgnoresCase) {
  // Case is ignored, and a text that is a prefix of the other sorts first.
  struct Case {
    const char *a, *b;
    int32_t order;
  } cases[] = {{"", "", 0},          {"", "a", -1},          {"a", "", 1},
               {"Hello", "hELLO", 0}, {"apple", "Banana", -1}, {"Banana", "apple", 1},
               {"abc", "abcd", -1},   {"abcd", "ABC", 1},      {"Zebra", "zebra", 0}};
  for (const Case& c : cases) {
    STRING a = make(c.a), b = make(c.b);
    EXPECT_EQ(RuntimeStringCompare(a, b), c.order) << c.a << " vs " << c.b;
    zv::stringUnlock(a);
    zv::stringUnlock(b);
  }
}

#if ZV_HOST
// The host stand-in knows no collation: it orders what is not an ASCII letter
// by byte value, and NUL bytes take part like any other byte.
TEST_F(Strings, HostStandInOrdersOtherBytesByValue) {
  // '-' sorts before 'o' by byte value. NUL bytes inside a text compare like any other byte, a
  // longer text with an equal start sorts after, and non-ASCII bytes are compared as bytes with no
  // case folding.
  struct Case {
    std::string_view a, b;
    int32_t order;
  } cases[] = {{"co-op", "coop", -1},
               {"a_", "aB", 1},
               {{"a\0b", 3}, {"a\0c", 3}, -1},
               {{"a\0", 2}, "a", 1},
               {"\xE9", "\xC9", 1}};
  for (const Case& c : cases) {
    STRING a = make(c.a), b = make(c.b);
    EXPECT_EQ(RuntimeStringCompare(a, b), c.order);
    zv::stringUnlock(a);
    zv::stringUnlock(b);
  }
}
#endif

}  // namespace
