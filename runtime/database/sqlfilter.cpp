/*
 * Tests a bound WHERE condition on a combined row: matches walks the predicates left to right,
 * test reads one predicate's field from its table's record entry and compares it with a literal or
 * another column, and conjuncts lists the predicates the whole condition needs. Comparisons are
 * split into integer, floating, text and date-or-time families, and an absent field counts as
 * NULL.
 */
#include "database/sqlfilter.h"

#include <cstring>

#include "base/bytes.h"
#include "text/localecompare.h"
#include "text/numberparse.h"

namespace zv::db {

namespace {

bool integral(int type) { return type == kSmallInt || type == kInteger; }
bool numeric(int type) { return integral(type) || type == kFloat || type == kDouble; }
bool textual(int type) { return type == kChar || type == kTimestamp || type == kRaw; }
bool triple(int type) { return type == kDate || type == kTime; }

const uint8_t* bytes(const Field& f) { return reinterpret_cast<const uint8_t*>(f.value.data()); }

int64_t integerOf(const Field& f) { return loadInteger(f.type, f.value); }
double numberOf(const Field& f) { return loadNumber(f.type, f.value); }

template <typename T>
int order(T a, T b) { return a < b ? -1 : a > b ? 1 : 0; }

bool holds(int op, int c) {
  switch (op) {
    case kEqual: return c == 0;
    case kLess: return c < 0;
    case kGreater: return c > 0;
    case kLessEqual: return c <= 0;
    case kGreaterEqual: return c >= 0;
    case kNotEqual: return c != 0;
  }
  return false;
}

// Each triple is three big-endian signed 16-bit numbers compared in order, the first difference
// deciding: {1,2,3} against {1,3,0} gives -1. A stored value that is not six bytes long compares
// as equal.
int compareTriples(const Field& f, const int16_t* t) {
  if (f.value.size() != 6) return 0;
  for (int i = 0; i < 3; ++i) {
    const int16_t v = int16_t(be16(bytes(f) + 2 * i));
    if (v != t[i]) return v < t[i] ? -1 : 1;
  }
  return 0;
}

// Equality and LIKE compare raw bytes while ordering goes through compare, so with a caseless
// compare 'a' = 'A' is false but 'a' <= 'A' holds.
bool textHolds(int op, std::string_view value, std::string_view other, const CompareText& compare) {
  switch (op) {
    case kEqual: return value == other;
    case kLike: return likeMatch(value, other);
    case kNotLike: return !likeMatch(value, other);
  }
  return holds(op, compare(value, other));
}

// The op <= kNotEqual tests admit only the six comparison operators, so LIKE on a number, date or
// time is false; boolean and long fields match no literal at all.
bool literalHolds(const Field& f, int op, const Literal& lit, const CompareText& compare) {
  if (integral(f.type)) return op <= kNotEqual && holds(op, order(integerOf(f), lit.integer));
  if (f.type == kFloat || f.type == kDouble) return op <= kNotEqual && holds(op, order(numberOf(f), lit.number));
  if (textual(f.type)) return textHolds(op, f.value, lit.text, compare);
  if (triple(f.type)) return op <= kNotEqual && lit.tripleValid && holds(op, compareTriples(f, lit.triple));
  return false;
}

Value valueOf(const Field& f) { return Value{false, f.type, std::string(f.value)}; }

}  // namespace

int compareTextDefault(std::string_view a, std::string_view b) {
  int32_t result = 0;
  if (compareLocaleText(a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), &result)) return result;
  return compareCaseless(reinterpret_cast<const uint8_t*>(a.data()), int32_t(a.size()),
                         reinterpret_cast<const uint8_t*>(b.data()), int32_t(b.size()));
}

Literal makeLiteral(Database& db, int type, std::string text) {
  Literal lit;
  lit.number = parseVal(text);
  lit.integer = doubleToInt32(lit.number);
  if (triple(type)) {
    // A literal that is no date or time matches nothing; it is not an error
    // of the statement.
    Column c;
    c.type = type;
    Value v;
    // The error state is saved here and set back below, so a text that is no date or time leaves
    // it as it was.
    const int code = db.errorCode();
    const std::string message = db.errorMessage();
    if (db.convert(c, text, v) && v.bytes.size() == 6) {
      lit.tripleValid = true;
      for (int i = 0; i < 3; ++i)
        lit.triple[i] = int16_t(be16(reinterpret_cast<const uint8_t*>(v.bytes.data()) + 2 * i));
    }
    db.setError(code, message);
  }
  lit.text = std::move(text);
  return lit;
}

// Tracing 'abcbd' against 'a%bd': the '%' first takes nothing, then 'd' misses 'c', so the '%'
// grows one byte at a time until it covers 'bc' and 'bd' matches the rest. '_' and '%' work on
// bytes, with no escape character.
bool likeMatch(std::string_view s, std::string_view p) {
  // One pending "%": on a mismatch the last "%" takes one more character.
  // Earlier "%"s never need to give back what they took, so this is the
  // whole search, in at most |s| x |p| steps.
  size_t i = 0, j = 0, star = std::string_view::npos, mark = 0;
  while (i < s.size()) {
    if (j < p.size() && p[j] == '%') {
      star = j++;
      mark = i;
    } else if (j < p.size() && (p[j] == '_' || p[j] == s[i])) {
      ++i, ++j;
    } else if (star != std::string_view::npos) {
      j = star + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (j < p.size() && p[j] == '%') ++j;
  return j == p.size();
}

// A false result before AND or a true one before OR decides the rest, which nests to the right:
// for p1 and p2 or p3 it returns false at p1 when p1 fails, true at p2 when both hold, else p3's
// result. With no predicates every row matches.
bool Filter::matches(const RowPart* row) const {
  const size_t n = predicates.size();
  for (size_t i = 0; i < n; ++i) {
    const bool result = test(i, row);
    if (i + 1 == n) return result;
    if (links[i] == kAnd ? !result : result) return result;
  }
  return true;
}

bool Filter::test(size_t i, const RowPart* row) const {
  {
    const BoundPredicate& p = predicates[i];
    const RowPart& part = row[p.column.table];
    Field f;
    const bool present = findField(part.entry, part.length, p.column.index, f);
    bool result;
    // An absent field is NULL: only IS NULL and IS NOT NULL can be true for it, and every other
    // operator, <> included, is false.
    if (p.op == kIsNull) {
      result = !present;
    } else if (p.op == kIsNotNull) {
      result = present;
    } else if (!present) {
      result = false;
    } else if (!p.valueIsColumn) {
      result = literalHolds(f, p.op, p.literal, compare);
    } else {
      const RowPart& otherPart = row[p.other.table];
      Field g;
      if (!findField(otherPart.entry, otherPart.length, p.other.index, g)) {
        result = false;
      } else if (integral(f.type) && integral(g.type)) {
        result = p.op <= kNotEqual && holds(p.op, order(integerOf(f), integerOf(g)));
      } else if (numeric(f.type) && numeric(g.type)) {
        result = p.op <= kNotEqual && holds(p.op, order(numberOf(f), numberOf(g)));
      } else if (textual(f.type) && textual(g.type)) {
        result = textHolds(p.op, f.value, g.value, compare);
      } else if (triple(f.type) && f.type == g.type) {
        int16_t t[3];
        for (int k = 0; k < 3; ++k) t[k] = g.value.size() == 6 ? int16_t(be16(bytes(g) + 2 * k)) : 0;
        result = p.op <= kNotEqual && g.value.size() == 6 && holds(p.op, compareTriples(f, t));
      } else {
        // Types that differ: the other column is read as the literal text it
        // would print as.
        result = literalHolds(f, p.op, makeLiteral(*db, f.type, valueText(valueOf(g))), compare);
      }
    }
    return result;
  }
}

// Stops before the predicate ahead of the first OR, since that one need only hold together with
// its OR partner: for p1 and p2 or p3 only p1 is kept, while with every link AND all are kept.
std::vector<size_t> Filter::conjuncts() const {
  std::vector<size_t> out;
  for (size_t i = 0; i < predicates.size(); ++i) {
    if (i + 1 < predicates.size() && links[i] != kAnd) break;
    out.push_back(i);
  }
  return out;
}

}  // namespace zv::db
