// The SQL layer against SQLite on the same generated tables and statements.
//
// Each generated statement is written twice: once in our dialect, once in
// SQLite's, with SQLite bent to our rules -- conditions that nest to the
// right get explicit parentheses, text "=" compares bytes while "<", ">",
// "<=", ">=" and "<>" ignore letter case, LIKE is case-sensitive, ORDER BY
// orders text by the engine's collation table (a registered collation) with
// NULLs first and breaks ties on the result's columns in column order, a
// comparison that our rules make false for the column's type becomes 0, SUM
// of nothing is 0.  Rows compare as multisets, and in order where ORDER BY
// or GROUP BY fixes it.  UPDATE and DELETE are compared by their success and
// the table's rows afterwards, then rolled back on both sides; so are the
// rows deleted or updated through a result cursor, against SQLite's DELETE or
// UPDATE with the same condition.
//
// ZV_SQLDIFF_STATEMENTS sets the number of statements (default 10,000) and
// ZV_SQLDIFF_SEED the seed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "database/collation.h"
#include "database/sql.h"
#include "database/testing.h"

using namespace zv::db;

namespace {

// What a result column holds, for writing both sides' values the same way.
enum Kind { kIntKind, kRealKind, kTextKind, kDateKind, kBoolKind };

// type is the engine's column type and sqliteType the declared type on the SQLite side.
struct Col {
  const char* name;
  int type;
  Kind kind;
  const char* sqliteType;
};

// key lists column indices of the primary key, empty when there is none; load and cursorChange use
// only the first entry.
struct Table {
  const char* name;
  std::vector<Col> cols;
  std::vector<int> key;
};

const Table kT1 = {"t1",
                   {{"id", kInteger, kIntKind, "INTEGER"},
                    {"a", kSmallInt, kIntKind, "INTEGER"},
                    {"n", kInteger, kIntKind, "INTEGER"},
                    {"s", kChar, kTextKind, "TEXT"},
                    {"u", kChar, kTextKind, "TEXT"},
                    {"f", kDouble, kRealKind, "REAL"},
                    {"g", kFloat, kRealKind, "REAL"},
                    {"d", kDate, kDateKind, "TEXT"},
                    {"b", kBoolean, kBoolKind, "INTEGER"}},
                   {}};
// t2 is the only table with a primary key (id), so it is the only one whose keys can be shifted in
// cursor tests.
const Table kT2 = {"t2",
                   {{"id", kInteger, kIntKind, "INTEGER"},
                    {"m", kInteger, kIntKind, "INTEGER"},
                    {"t", kChar, kTextKind, "TEXT"},
                    {"h", kDouble, kRealKind, "REAL"}},
                   {0}};
// Long texts, enough of them that a sort writes several runs and merges them.
const Table kT3 = {"t3",
                   {{"id", kInteger, kIntKind, "INTEGER"},
                    {"w", kChar, kTextKind, "TEXT"},
                    {"k", kSmallInt, kIntKind, "INTEGER"}},
                   {}};
const Table* const kTables[] = {&kT1, &kT2, &kT3};

// Mixed case, duplicates, digits, the empty text, a quote, accented letters.
const char* const kWords[] = {"abc", "ABC", "Abc", "aBc", "abd", "ab", "b",  "B",    "ba",   "a1", "A1",
                              "1a",  "zeta", "Zeta", "ZETA", "",  "x",  "X", "mm",   "Mm",   "it's", "a",
                              "A",   "abcd", "Abcd", "z",    "9", "10", "ab1", "bA", "BA", "a_b", "A_B", "a^",
                              // Mac Roman letters with diacritics, which sort beside their base letters
                              "\x80", "\x80" "bc", "\x8a" "bc", "a\x8a", "\x87"};
const char* const kPatterns[] = {"a%", "A%", "%", "_", "__", "%b%", "a_c", "A_c", "%c", "%C", "a%d", "%'%",
                                 "_b%", "z%", "Z%", "%a", "", "abc", "%1", "1%", "_%_", "%%b"};
const double kReals[] = {-2.5, -1, 0, 0.5, 1, 1.25, 2.5, 3, 10, 100.75};

class Rng {
 public:
  // The +1 gives seed 0 a nonzero state, since an xorshift state of zero stays zero.
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t next() {
    // This is a 64-bit xorshift step; the returned value takes bits 16 to 47 of the state.
    s_ ^= s_ << 13, s_ ^= s_ >> 7, s_ ^= s_ << 17;
    return uint32_t(s_ >> 16);
  }
  // n must be positive. below(7) - 3 gives -3 through 3.
  int below(int n) { return int(next() % uint32_t(n)); }
  bool chance(int percent) { return below(100) < percent; }
  template <class T, size_t N>
  const T& pick(const T (&a)[N]) { return a[below(int(N))]; }

 private:
  uint64_t s_;
};

std::string sqlQuoted(const std::string& text) {
  std::string out = "'";
  // Quotes are doubled, so it's becomes 'it''s'.
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

std::string realText(double v) {
  char buf[32];
  // %g is exact for every value in kReals, for example 100.75 and -2.5.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// A generated value: how our INSERT/UPDATE/literal writes it, how SQLite's
// does.
struct Literal {
  std::string ours, theirs;
};

Literal randomValue(Rng& r, Kind kind, int type) {
  switch (kind) {
    case kIntKind: {
      // smallint values run from -3 to 3, integers from -5 to 20, so duplicates are common.
      const int v = type == kSmallInt ? r.below(7) - 3 : r.below(26) - 5;
      return {std::to_string(v), std::to_string(v)};
    }
    case kRealKind: {
      const double v = r.pick(kReals);
      return {realText(v), realText(v)};
    }
    case kTextKind: {
      const std::string w = r.pick(kWords);
      return {w, w};
    }
    case kDateKind: {
      // Years run from 1999 to 2002, months are 1, 6 or 11 and days 1, 10 or 19. Our side writes
      // 1999-1-1, SQLite's writes 1999-01-01.
      const int y = 1999 + r.below(4), m = 1 + r.below(3) * 5, d = 1 + r.below(3) * 9;
      char ours[48], theirs[48];
      std::snprintf(ours, sizeof ours, "%d-%d-%d", y, m, d);
      std::snprintf(theirs, sizeof theirs, "%04d-%02d-%02d", y, m, d);
      return {ours, theirs};
    }
    case kBoolKind: {
      const bool v = r.chance(50);
      // Booleans are true/false for us and 1/0 for SQLite.
      return {v ? "true" : "false", v ? "1" : "0"};
    }
  }
  return {};
}

// Literal in statement text: text and dates quoted, numbers bare (integers
// sometimes quoted on our side, which converts them the same).
Literal statementLiteral(Rng& r, const Col& c) {
  Literal v = randomValue(r, c.kind, c.type);
  if (c.kind == kTextKind || c.kind == kDateKind) return {sqlQuoted(v.ours), sqlQuoted(v.theirs)};
  // Only our side quotes integers; the comment above says both sides convert them the same.
  if (c.kind == kIntKind && r.chance(15)) v.ours = sqlQuoted(v.ours);
  return v;
}

// Our keywords in any letter case.
std::string kw(Rng& r, const char* word) {
  std::string w = word;
  // Style 0 and 2 keep lower case, 1 makes every letter upper case, and 3 flips each letter by
  // chance.
  const int style = r.below(4);
  for (char& c : w) {
    if (style == 1 || (style == 3 && r.chance(50))) c = char(std::toupper(static_cast<unsigned char>(c)));
  }
  return w;
}

// A table's columns as our "*" lists them, in the field schema's order
// (the names through the collation table); SQLite's side names them in
// this order, since its "*" keeps the definition's.
std::vector<const Col*> starOrder(const Table& t) {
  std::vector<std::pair<std::string, const Col*>> keyed;
  for (const Col& c : t.cols) {
    std::string key;
    // Sorting by the collated key gives the order our * yields.
    zv::db::appendCollated(key, c.name);
    keyed.emplace_back(std::move(key), &c);
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<const Col*> order;
  for (const auto& k : keyed) order.push_back(k.second);
  return order;
}

std::string columnList(const Table& t, const std::string& qualifier) {
  std::string out;
  for (const Col* c : starOrder(t)) out += (out.empty() ? "" : ", ") + qualifier + c->name;
  return out;
}

// A table in the FROM list and how its columns are written.
struct Scope {
  const Table* table;
  std::string qualifier;  // alias, or the table's name
  bool aliased;
};

struct Ref {
  const Scope* scope;
  const Col* col;
  std::string text;  // as written in both dialects
};

// A column of the scopes, qualified where it must be (or by chance).
Ref randomRef(Rng& r, const std::vector<Scope>& scopes) {
  const Scope& sc = scopes[r.below(int(scopes.size()))];
  const Col& c = sc.table->cols[r.below(int(sc.table->cols.size()))];
  bool ambiguous = false;
  // The same column name in any other scope forces a qualifier; otherwise a qualifier is added by
  // chance, more often in joins.
  for (auto& other : scopes)
    if (&other != &sc)
      for (auto& oc : other.table->cols) ambiguous |= std::strcmp(oc.name, c.name) == 0;
  const bool qualify = ambiguous || (scopes.size() > 1 && r.chance(40)) || r.chance(10);
  return {&sc, &c, qualify ? sc.qualifier + "." + c.name : std::string(c.name)};
}

struct Sql {
  std::string ours, theirs;
};

const char* const kCompare[] = {"=", "<", ">", "<=", ">=", "<>"};

Sql predicate(Rng& r, const std::vector<Scope>& scopes) {
  Ref ref = randomRef(r, scopes);
  const Col& c = *ref.col;
  const int roll = r.below(100);
  if (roll < 10 || c.kind == kBoolKind) {
    // A roll of 60 or more on a boolean compares it with an integer. Our rules make that false, so
    // SQLite's side is the constant 0.
    if (c.kind == kBoolKind && roll >= 60) {  // comparisons on booleans are false
      Literal v = randomValue(r, kIntKind, kInteger);
      return {ref.text + " " + r.pick(kCompare) + " " + v.ours, "0"};
    }
    const bool negate = r.chance(50);
    return {ref.text + " " + kw(r, "is") + (negate ? " " + kw(r, "not") : "") + " " + kw(r, "null"),
            ref.text + (negate ? " IS NOT NULL" : " IS NULL")};
  }
  // Text columns get LIKE for rolls 10 through 39.
  if (c.kind == kTextKind && roll < 40) {
    const bool negate = r.chance(35);
    const std::string p = sqlQuoted(r.pick(kPatterns));
    return {ref.text + (negate ? " " + kw(r, "not") : "") + " " + kw(r, "like") + " " + p,
            ref.text + (negate ? " NOT LIKE " : " LIKE ") + p};
  }
  // Integer columns get LIKE for rolls 10 through 13, and SQLite's side is 0 whichever way the
  // test is negated.
  if (c.kind == kIntKind && roll < 14) {  // LIKE on numbers is false, so is its negation
    return {ref.text + " " + (r.chance(50) ? kw(r, "not") + " " : "") + kw(r, "like") + " '1%'", "0"};
  }
  const std::string op = r.pick(kCompare);
  // A column on the right: same type only, whose rules we know.
  if (roll >= 85 && c.kind != kDateKind) {
    std::vector<Ref> peers;
    for (auto& sc : scopes)
      for (auto& oc : sc.table->cols)
        if (oc.type == c.type && &oc != &c) {
          bool ambiguous = false;
          for (auto& other : scopes)
            if (&other != &sc)
              for (auto& x : other.table->cols) ambiguous |= std::strcmp(x.name, oc.name) == 0;
          // In a join a peer is always qualified, even when its name is unique.
          peers.push_back({&sc, &oc, ambiguous || scopes.size() > 1 ? sc.qualifier + "." + oc.name : oc.name});
        }
    if (!peers.empty()) {
      const Ref& rhs = peers[r.below(int(peers.size()))];
      // Text = compares bytes, and the other operators go through the caseless collation
      // registered below.
      const char* collate = c.kind != kTextKind ? "" : op == "=" ? " COLLATE BINARY" : " COLLATE zvcaseless";
      return {ref.text + " " + op + " " + rhs.text, ref.text + " " + op + " " + rhs.text + collate};
    }
  }
  const Literal v = statementLiteral(r, c);
  const char* collate = c.kind != kTextKind ? "" : op == "=" ? " COLLATE BINARY" : " COLLATE zvcaseless";
  return {ref.text + " " + op + " " + v.ours, ref.text + " " + op + " " + v.theirs + collate};
}

// p1 and p2 or p3 is p1 and (p2 or p3).
Sql condition(Rng& r, const std::vector<Scope>& scopes) {
  // Usually 1 to 4 predicates, and 1 to 12 in one case of ten.
  const int n = 1 + r.below(r.chance(10) ? 12 : 4);
  Sql out;
  int open = 0;
  for (int i = 0; i < n; i++) {
    Sql p = predicate(r, scopes);
    out.ours += p.ours;
    out.theirs += "(" + p.theirs + ")";
    if (i + 1 < n) {
      const bool isAnd = r.chance(55);
      out.ours += " " + kw(r, isAnd ? "and" : "or") + " ";
      // Each connector opens a parenthesis that is closed at the end. For three predicates SQLite
      // gets (p1) AND ((p2) OR ((p3))), which nests to the right as our rules do.
      out.theirs += isAnd ? " AND (" : " OR (";
      open++;
    }
  }
  out.theirs += std::string(size_t(open), ')');
  return out;
}

// The order of the values matches the compared[] counters and the labels of the summary line.
enum class Mode { kRows, kOrdered, kMutation, kError, kCursor };

struct Statement {
  Sql sql;
  Mode mode = Mode::kRows;
  std::vector<Kind> kinds;  // of the result columns
  const Table* changed = nullptr;  // for a mutation
  // Through a result cursor: each row deleted, or its first field set to
  // this text.
  bool cursorUpdate = false;
  std::string newValue;
  bool shiftKey = false;  // each row's key moved up by 1000 instead
};

std::vector<Scope> fromList(Rng& r, bool join) {
  std::vector<Scope> scopes;
  if (!join) {
    // A single table is t3 six times in a hundred; otherwise t1 70% of the time, else t2. An alias
    // is always q.
    const Table* t = r.chance(6) ? &kT3 : kTables[r.chance(70) ? 0 : 1];
    const bool alias = r.chance(20);
    scopes.push_back({t, alias ? "q" : t->name, alias});
    return scopes;
  }
  const bool alias = r.chance(40);
  scopes.push_back({&kT1, alias ? "x" : "t1", alias});
  scopes.push_back({&kT2, alias ? "y" : "t2", alias});
  // Joins always pair t1 and t2, sometimes in swapped order so that the FROM position differs.
  if (r.chance(20)) std::swap(scopes[0], scopes[1]);
  return scopes;
}

std::string fromText(const std::vector<Scope>& scopes) {
  std::string out;
  for (auto& sc : scopes) {
    if (!out.empty()) out += ", ";
    out += sc.table->name;
    if (sc.aliased) out += " " + sc.qualifier;
  }
  return out;
}

// ORDER BY keys of SQLite's side: our text order, then the tie-break on the
// result's columns in column order.
std::string theirOrderTerm(const std::string& expr, Kind kind, bool desc) {
  return expr + (kind == kTextKind ? " COLLATE zvcollation" : "") + (desc ? " DESC" : "");
}

Statement selectRows(Rng& r) {
  Statement st;
  std::vector<Scope> scopes = fromList(r, r.chance(20));
  std::vector<Ref> items;
  std::string oursList, theirsList;
  if (r.chance(15)) {
    oursList = "*";
    for (auto& sc : scopes) {
      // Our * covers every scope; SQLite's list spells each table's columns out, qualified, in
      // star order.
      theirsList += (theirsList.empty() ? "" : ", ") + columnList(*sc.table, sc.qualifier + ".");
      for (const Col* c : starOrder(*sc.table)) items.push_back({&sc, c, sc.qualifier + "." + c->name});
    }
  } else if (scopes.size() > 1 && r.chance(10)) {
    const Scope& sc = scopes[r.below(2)];
    oursList = sc.qualifier + ".*";
    theirsList = columnList(*sc.table, sc.qualifier + ".");
    for (const Col* c : starOrder(*sc.table)) items.push_back({&sc, c, sc.qualifier + "." + c->name});
  } else {
    const int n = 1 + r.below(4);
    for (int i = 0; i < n; i++) {
      items.push_back(randomRef(r, scopes));
      if (i) oursList += ", ", theirsList += ", ";
      oursList += items.back().text;
      theirsList += items.back().text;
    }
  }
  for (auto& it : items) st.kinds.push_back(it.col->kind);
  st.sql.ours = kw(r, "select") + " " + oursList + " " + kw(r, "from") + " " + fromText(scopes);
  st.sql.theirs = "SELECT " + theirsList + " FROM " + fromText(scopes);
  if (r.chance(80)) {
    Sql c = condition(r, scopes);
    st.sql.ours += " " + kw(r, "where") + " " + c.ours;
    st.sql.theirs += " WHERE " + c.theirs;
  }
  if (r.chance(50)) {
    st.mode = Mode::kOrdered;
    const int keys = 1 + r.below(2);
    std::string ours, theirs;
    for (int i = 0; i < keys; i++) {
      const bool desc = r.chance(40), asc = !desc && r.chance(30);
      if (i) ours += ", ", theirs += ", ";
      if (r.chance(25)) {  // by column number
        const int k = r.below(int(items.size()));
        // Column numbers are 1-based in ORDER BY.
        ours += std::to_string(k + 1);
        theirs += theirOrderTerm(items[k].text, items[k].col->kind, desc);
      } else {
        Ref key = randomRef(r, scopes);
        ours += key.text;
        theirs += theirOrderTerm(key.text, key.col->kind, desc);
      }
      if (desc) ours += " " + kw(r, "desc");
      if (asc) ours += " " + kw(r, "asc");
    }
    // Only SQLite's side gets these tie-breaks. Ordered comparison then expects our engine to
    // break ties the same way.
    for (auto& it : items) theirs += ", " + theirOrderTerm(it.text, it.col->kind, false);
    st.sql.ours += " " + kw(r, "order") + " " + kw(r, "by") + " " + ours;
    st.sql.theirs += " ORDER BY " + theirs;
  }
  return st;
}

// Aggregates of numeric columns, with or without GROUP BY one column.  Only
// the group column and aggregates are selected, so each result row is fixed.
Statement selectAggregate(Rng& r) {
  Statement st;
  std::vector<Scope> scopes = fromList(r, r.chance(15));
  const bool grouped = r.chance(60);
  Ref group = randomRef(r, scopes);
  std::vector<std::string> ours, theirs;
  // A grouped query selects its group column only 80% of the time.
  if (grouped && r.chance(80)) {
    ours.push_back(group.text);
    theirs.push_back(group.text);
    st.kinds.push_back(group.col->kind);
  }
  const int n = 1 + r.below(3);
  for (int i = 0; i < n; i++) {
    const int f = r.below(5);
    if (f == 0) {
      ours.push_back(kw(r, "count") + "(*)");
      theirs.push_back("count(*)");
      st.kinds.push_back(kIntKind);
      continue;
    }
    Ref c = randomRef(r, scopes);
    while (c.col->kind != kIntKind && c.col->kind != kRealKind) c = randomRef(r, scopes);
    static const char* const ourNames[] = {"", "sum", "avg", "min", "max"};
    // SQLite's total, unlike sum, returns 0 for no values, which matches our SUM.
    static const char* const theirNames[] = {"", "total", "avg", "min", "max"};
    ours.push_back(kw(r, ourNames[f]) + "(" + c.text + ")");
    theirs.push_back(std::string(theirNames[f]) + "(" + c.text + ")");
    st.kinds.push_back(kRealKind);
  }
  // Sometimes the select list is reversed, with kinds kept in step, so the group column is not
  // always first.
  if (r.chance(10)) std::reverse(ours.begin(), ours.end()), std::reverse(theirs.begin(), theirs.end()),
      std::reverse(st.kinds.begin(), st.kinds.end());
  auto join = [](const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
  };
  st.sql.ours = kw(r, "select") + " " + join(ours) + " " + kw(r, "from") + " " + fromText(scopes);
  st.sql.theirs = "SELECT " + join(theirs) + " FROM " + fromText(scopes);
  if (r.chance(70)) {
    Sql c = condition(r, scopes);
    st.sql.ours += " " + kw(r, "where") + " " + c.ours;
    st.sql.theirs += " WHERE " + c.theirs;
  }
  if (grouped) {
    // Groups are runs of byte-equal values, in the engine's order.
    st.sql.ours += " " + kw(r, "group") + " " + kw(r, "by") + " " + group.text;
    // COLLATE BINARY splits text groups by bytes as ours does. The ORDER BY puts the groups in our
    // collation order, because the comparison is ordered.
    st.sql.theirs += " GROUP BY " + group.text + (group.col->kind == kTextKind ? " COLLATE BINARY" : "") +
                     " ORDER BY " + theirOrderTerm(group.text, group.col->kind, false);
  }
  // Ungrouped aggregates give exactly one row, so ordered comparison fits them too.
  st.mode = Mode::kOrdered;
  return st;
}

Statement mutation(Rng& r) {
  Statement st;
  st.mode = Mode::kMutation;
  // Plain mutations touch only t1 or t2.
  const Table* t = kTables[r.chance(65) ? 0 : 1];
  st.changed = t;
  std::vector<Scope> scopes = {{t, t->name, false}};
  if (r.chance(40)) {
    st.sql.ours = kw(r, "delete") + " " + kw(r, "from") + " " + t->name;
    st.sql.theirs = std::string("DELETE FROM ") + t->name;
  } else {
    std::string ours, theirs;
    const int n = 1 + r.below(2);
    std::vector<const Col*> used;
    for (int i = 0; i < n; i++) {
      const Col* c = &t->cols[r.below(int(t->cols.size()))];
      // Booleans and repeated columns are skipped. If both draws are skipped, column 1 is used,
      // which is not boolean in t1 or t2.
      if (c->kind == kBoolKind || std::find(used.begin(), used.end(), c) != used.end()) continue;
      used.push_back(c);
      const Literal v = statementLiteral(r, *c);
      ours += std::string(ours.empty() ? "" : ", ") + c->name + " = " + v.ours;
      theirs += std::string(theirs.empty() ? "" : ", ") + c->name + " = " + v.theirs;
    }
    if (ours.empty()) {
      const Col& c = t->cols[1];
      const Literal v = statementLiteral(r, c);
      ours = std::string(c.name) + " = " + v.ours;
      theirs = std::string(c.name) + " = " + v.theirs;
    }
    st.sql.ours = kw(r, "update") + " " + t->name + " " + kw(r, "set") + " " + ours;
    st.sql.theirs = std::string("UPDATE ") + t->name + " SET " + theirs;
  }
  if (r.chance(85)) {
    Sql c = condition(r, scopes);
    st.sql.ours += " " + kw(r, "where") + " " + c.ours;
    st.sql.theirs += " WHERE " + c.theirs;
  }
  return st;
}

// Statements that both sides must refuse.
Statement refused(Rng& r) {
  static const char* const cases[] = {
      "select id from t1, t2",           // ambiguous
      "select nothere from t1",          // unknown column
      "select * from nosuch",            // unknown table
      "select s from t1 where zz = 1",   // unknown condition column
      "select t1.id, n from t1, t2 where id = 3",
  };
  Statement st;
  st.mode = Mode::kError;
  st.sql.ours = st.sql.theirs = r.pick(cases);
  return st;
}

// A SELECT of one table whose every row is deleted, or updated in a
// non-key column, through its result cursor; SQLite's side is the DELETE or
// UPDATE with the same condition.
Statement cursorChange(Rng& r) {
  Statement st;
  st.mode = Mode::kCursor;
  const Table* t = kTables[r.chance(65) ? 0 : 1];
  st.changed = t;
  std::vector<Scope> scopes = {{t, t->name, false}};
  // The target is never column 0 (id) and never boolean. The other column may be any column,
  // including the target.
  const Col* target = &t->cols[1 + r.below(int(t->cols.size()) - 1)];
  while (target->kind == kBoolKind) target = &t->cols[1 + r.below(int(t->cols.size()) - 1)];
  const Col& other = t->cols[r.below(int(t->cols.size()))];
  st.cursorUpdate = r.chance(50);
  st.sql.ours = kw(r, "select") + " " + target->name + ", " + other.name + " " + kw(r, "from") + " " + t->name;
  Literal v = randomValue(r, target->kind, target->type);
  // Our side writes this text through the cursor's update, unquoted.
  st.newValue = v.ours;
  const std::string theirValue = target->kind == kTextKind || target->kind == kDateKind ? sqlQuoted(v.theirs) : v.theirs;
  st.sql.theirs = st.cursorUpdate ? std::string("UPDATE ") + t->name + " SET " + target->name + " = " + theirValue
                                  : std::string("DELETE FROM ") + t->name;
  // Keys moved forward, where a cursor that walks the key order meets them
  // again.
  if (!t->key.empty() && r.chance(40)) {
    const char* key = t->cols[size_t(t->key[0])].name;
    st.cursorUpdate = st.shiftKey = true;
    st.sql.ours = kw(r, "select") + " " + key + ", " + other.name + " " + kw(r, "from") + " " + t->name;
    st.sql.theirs = std::string("UPDATE ") + t->name + " SET " + key + " = " + key + " + 1000";
  }
  if (r.chance(80)) {
    Sql c = condition(r, scopes);
    st.sql.ours += " " + kw(r, "where") + " " + c.ours;
    st.sql.theirs += " WHERE " + c.theirs;
  }
  // Only our side is ordered, since the effect on the table does not depend on the walk order.
  if (r.chance(30)) st.sql.ours += " " + kw(r, "order") + " " + kw(r, "by") + " " + other.name + " " + kw(r, "desc");
  return st;
}

Statement generate(Rng& r) {
  // The split is 55% plain selects, 20% aggregates, 15% mutations, 8% cursor changes and 2%
  // refusals.
  const int roll = r.below(100);
  if (roll < 55) return selectRows(r);
  if (roll < 75) return selectAggregate(r);
  if (roll < 90) return mutation(r);
  if (roll < 98) return cursorChange(r);
  return refused(r);
}

// ---- The two databases --------------------------------------------------

int zvCollation(void*, int n1, const void* a, int n2, const void* b) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  // Bytes are compared by their kCollation weight; on a shared prefix the shorter text sorts
  // first.
  for (int i = 0; i < n1 && i < n2; i++)
    if (kCollation[x[i]] != kCollation[y[i]]) return kCollation[x[i]] < kCollation[y[i]] ? -1 : 1;
  return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

// Our "<", ">", "<=", ">=" and "<>" on text: bytes after folding ASCII
// letters to upper case.
int zvCaseless(void*, int n1, const void* a, int n2, const void* b) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  // Only a through z are folded, so other bytes, including accented letters, compare as they are.
  auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
  for (int i = 0; i < n1 && i < n2; i++)
    if (fold(x[i]) != fold(y[i])) return fold(x[i]) < fold(y[i]) ? -1 : 1;
  return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

struct Theirs {
  sqlite3* db = nullptr;
  Theirs() {
    EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_create_collation(db, "zvcollation", SQLITE_UTF8, nullptr, zvCollation);
    sqlite3_create_collation(db, "zvcaseless", SQLITE_UTF8, nullptr, zvCaseless);
    // This makes SQLite's LIKE case-sensitive, as ours is.
    exec("PRAGMA case_sensitive_like = ON");
  }
  ~Theirs() { sqlite3_close(db); }
  bool exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
};

// Values written the same way on both sides; NULL as a mark no value has.
const char kNull[] = "\x01NULL";

std::string normal(Kind kind, const char* text) {
  // NULL becomes kNull, so it cannot equal any written value.
  if (!text) return kNull;
  char buf[48];
  switch (kind) {
    case kIntKind:
      return std::to_string(std::atoll(text));
    case kRealKind: {
      // A running mean and a sum part ways in the last bits.
      const double v = std::round(std::atof(text) * 1e6) / 1e6;
      // Adding 0.0 turns -0 into 0, so both sides print the same text.
      std::snprintf(buf, sizeof buf, "%.9g", v + 0.0);
      return buf;
    }
    case kDateKind: {
      int y = 0, m = 0, d = 0;
      std::sscanf(text, "%d-%d-%d", &y, &m, &d);
      // Dates are read back and rewritten without padding, so 1999-01-01 and 1999-1-1 compare
      // equal.
      std::snprintf(buf, sizeof buf, "%d-%d-%d", y, m, d);
      return buf;
    }
    case kBoolKind:
      // Both spellings of true, 1 and true, normalize to true; anything else becomes false.
      return std::strcmp(text, "1") == 0 || std::strcmp(text, "true") == 0 ? "true" : "false";
    case kTextKind:
      return text;
  }
  return text;
}

using Rows = std::vector<std::string>;  // each row its values joined by "|"

std::string joinRow(const std::vector<std::string>& values) {
  std::string row;
  for (size_t i = 0; i < values.size(); i++) row += (i ? "|" : "") + values[i];
  return row;
}

struct Outcome {
  bool ok = false;
  std::string error;
  Rows rows;
};

Outcome theirSelect(Theirs& t, const std::string& sql, const std::vector<Kind>& kinds) {
  Outcome out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(t.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    out.error = sqlite3_errmsg(t.db);
    return out;
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::vector<std::string> values;
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; i++) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      // Columns beyond the expected kinds are compared as text.
      values.push_back(normal(i < int(kinds.size()) ? kinds[i] : kTextKind, text));
    }
    out.rows.push_back(joinRow(values));
  }
  // A statement succeeds only if stepping ends with SQLITE_DONE.
  out.ok = rc == SQLITE_DONE;
  if (!out.ok) out.error = sqlite3_errmsg(t.db);
  sqlite3_finalize(st);
  return out;
}

std::string ourError(Database& db) { return std::to_string(db.errorCode()) + " " + db.errorMessage(); }

Outcome ourSelect(Database& db, const std::string& sql, const std::vector<Kind>& kinds) {
  Outcome out;
  auto cursor = select(db, sql);
  if (!cursor) {
    out.error = ourError(db);
    return out;
  }
  // A wrong field count is reported as an error, so compare sees one side fail.
  if (cursor->fieldCount() != kinds.size()) {
    out.error = std::to_string(cursor->fieldCount()) + " fields";
    return out;
  }
  // bof() means the result is empty; otherwise the walk starts on the first row.
  for (bool more = !cursor->bof() && !cursor->eof(); more; more = cursor->moveNext()) {
    std::vector<std::string> values;
    for (size_t i = 0; i < kinds.size(); i++) {
      const Value v = cursor->value(i);
      values.push_back(normal(kinds[i], v.null ? nullptr : valueText(v).c_str()));
    }
    out.rows.push_back(joinRow(values));
  }
  // A read error set during the walk, such as an unreadable BLOB, turns the outcome into a
  // failure.
  out.ok = db.errorCode() == 0;
  if (!out.ok) out.error = ourError(db);
  return out;
}

std::vector<Kind> kindsOf(const Table& t) {
  std::vector<Kind> kinds;
  for (const Col* c : starOrder(t)) kinds.push_back(c->kind);
  return kinds;
}

// Rows of both tables: duplicates, NULLs, mixed case.
void load(Rng& r, Database& ours, Theirs& theirs, const int (&rows)[3]) {
  for (const Table* t : kTables) {
    std::vector<ColumnDef> defs;
    std::string create = std::string("CREATE TABLE ") + t->name + " (";
    for (auto& c : t->cols) {
      defs.push_back({c.name, c.type, false});
      create += std::string(&c == &t->cols[0] ? "" : ", ") + c.name + " " + c.sqliteType;
    }
    if (!t->key.empty()) create += std::string(", PRIMARY KEY (") + t->cols[size_t(t->key[0])].name + ")";
    ASSERT_TRUE(ours.createTable(t->name, defs, t->key)) << ours.errorMessage();
    ASSERT_TRUE(theirs.exec(create + ")")) << sqlite3_errmsg(theirs.db);
  }
  for (const Table* t : kTables) {
    // This picks the count passed in for each table; the test passes 36, 24 and 240.
    const int count = rows[t == &kT1 ? 0 : t == &kT2 ? 1 : 2];
    for (int i = 0; i < count; i++) {
      Assignments values;
      std::string names, literals;
      for (size_t c = 0; c < t->cols.size(); c++) {
        const Col& col = t->cols[c];
        Literal v = randomValue(r, col.kind, col.type);
        // Keyless tables repeat ids: t1 with 36 rows uses 0 to 23, then 0 to 11 again. Keyed t2
        // gets 0, 3, 6 and so on, so each id is unique.
        if (c == 0) v = t->key.empty() ? Literal{std::to_string(i % (count * 2 / 3)), ""} : Literal{std::to_string(i * 3), ""};
        else if (r.chance(15)) continue;
        if (c == 0) v.theirs = v.ours;
        // t3's texts grow by 500 or 800 dots or z's, so that sorting spills into several runs.
        if (t == &kT3 && c == 1) v.ours = v.theirs = v.ours + std::string(size_t(500 + 300 * r.below(2)), r.chance(50) ? '.' : 'z');
        values.push_back({col.name, v.ours});
        names += std::string(names.empty() ? "" : ", ") + col.name;
        literals += std::string(literals.empty() ? "" : ", ") +
                    (col.kind == kTextKind || col.kind == kDateKind ? sqlQuoted(v.theirs) : v.theirs);
      }
      ASSERT_TRUE(ours.insertRow(t->name, values)) << ours.errorMessage();
      ASSERT_TRUE(theirs.exec(std::string("INSERT INTO ") + t->name + " (" + names + ") VALUES (" + literals + ")"))
          << sqlite3_errmsg(theirs.db);
    }
  }
  // The commit fixes the loaded rows, so each later rollback returns to them.
  ASSERT_TRUE(ours.commit()) << ours.errorMessage();
}

struct Disagreement {
  std::string ours, theirs, oursResult, theirsResult;
};

std::string describe(const Outcome& o, size_t limit = 12) {
  if (!o.ok) return "error: " + o.error;
  std::string s = std::to_string(o.rows.size()) + " rows";
  for (size_t i = 0; i < o.rows.size() && i < limit; i++) s += "\n      [" + o.rows[i].substr(0, 160) + "]";
  if (o.rows.size() > limit) s += "\n      ...";
  return s;
}

// Empty when both sides agree, else what differs.
std::string compare(Outcome a, Outcome b, bool ordered) {
  if (a.ok != b.ok) return "one side failed";
  // When both sides fail, that counts as agreement whatever the messages say.
  if (!a.ok) return {};
  if (ordered) return a.rows == b.rows ? "" : "rows or order differ";
  std::sort(a.rows.begin(), a.rows.end());
  std::sort(b.rows.begin(), b.rows.end());
  return a.rows == b.rows ? "" : "rows differ";
}

long envNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atol(v) : fallback;
}

std::string ourFullTable(const Table& t) { return std::string("select * from ") + t.name; }
std::string theirFullTable(const Table& t) { return "select " + columnList(t, "") + " from " + t.name; }

TEST(SqlDiff, GeneratedStatementsAgreeWithSqlite) {
  const long count = envNumber("ZV_SQLDIFF_STATEMENTS", 10000);
  const long seed = envNumber("ZV_SQLDIFF_SEED", 20261212);
  Rng r{uint64_t(seed)};
  MemFileSystem fs;
  Database ours(fs);
  ASSERT_TRUE(ours.create("diff.db"));
  Theirs theirs;
  load(r, ours, theirs, {36, 24, 240});
  if (HasFatalFailure()) return;

  std::vector<Disagreement> found;
  long compared[5] = {};
  // Only SELECTs are timed, each side separately.
  double oursSeconds = 0, theirsSeconds = 0;  // of the SELECTs
  for (long i = 0; i < count; i++) {
    const Statement st = generate(r);
    Outcome a, b;
    std::string why;
    switch (st.mode) {
      case Mode::kRows:
      case Mode::kOrdered: {
        const auto t0 = std::chrono::steady_clock::now();
        a = ourSelect(ours, st.sql.ours, st.kinds);
        const auto t1 = std::chrono::steady_clock::now();
        b = theirSelect(theirs, st.sql.theirs, st.kinds);
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
        why = compare(a, b, st.mode == Mode::kOrdered);
        break;
      }
      case Mode::kError:
        a = ourSelect(ours, st.sql.ours, st.kinds);
        b = theirSelect(theirs, st.sql.theirs, st.kinds);
        if (a.ok || b.ok) why = "expected both to refuse";
        break;
      case Mode::kMutation:
      case Mode::kCursor: {
        // SQLite runs inside a transaction so that the change can be rolled back after comparison,
        // as ours is.
        ASSERT_TRUE(theirs.exec("BEGIN"));
        if (st.mode == Mode::kMutation) {
          a.ok = execute(ours, st.sql.ours);
        } else {
          auto cursor = select(ours, st.sql.ours);
          a.ok = cursor != nullptr;
          // Each row is deleted, or its field 0 is set, and any single failure leaves a.ok false.
          // For shiftKey the current key is read as text and raised by 1000.
          for (bool more = a.ok && !cursor->bof() && !cursor->eof(); more; more = cursor->moveNext())
            a.ok &= !st.cursorUpdate ? cursor->deleteRow()
                    : cursor->update({{0, st.shiftKey ? std::to_string(std::atol(cursor->text(0).c_str()) + 1000)
                                                      : st.newValue}});
          // An error set during the walk, not returned by a call, also counts as failure.
          a.ok &= ours.errorCode() == 0;
        }
        if (!a.ok) a.error = ourError(ours);
        b.ok = theirs.exec(st.sql.theirs);
        if (!b.ok) b.error = sqlite3_errmsg(theirs.db);
        // Tables are compared only when both sides agree on success. Then the whole changed table
        // is read back unordered.
        if (a.ok == b.ok) {
          const auto kinds = kindsOf(*st.changed);
          a = ourSelect(ours, ourFullTable(*st.changed), kinds);
          b = theirSelect(theirs, theirFullTable(*st.changed), kinds);
          why = compare(a, b, false);
          if (!why.empty()) why = "table afterwards: " + why;
        } else {
          why = "one side failed";
        }
        // Both sides roll back so that every statement starts from the loaded rows.
        ASSERT_TRUE(ours.rollback()) << ours.errorMessage();
        ASSERT_TRUE(theirs.exec("ROLLBACK"));
        break;
      }
    }
    compared[int(st.mode)]++;
    // At most 20 disagreements are kept, and the loop stops at the 20th.
    if (!why.empty() && found.size() < 20)
      found.push_back({st.sql.ours, st.sql.theirs, why + "\n    ours:   " + describe(a), describe(b)});
    if (!why.empty() && found.size() >= 20) break;
  }
  std::printf("sqldiff: %ld statements (%ld unordered, %ld ordered, %ld changes, %ld refusals, %ld changes through"
              " a cursor), seed %ld; SELECTs took %.1f s here, %.1f s in SQLite\n",
              compared[0] + compared[1] + compared[2] + compared[3] + compared[4], compared[0], compared[1],
              compared[2], compared[3], compared[4], seed, oursSeconds, theirsSeconds);
  // Each disagreement becomes its own test failure, showing both statements and both results.
  for (auto& d : found)
    ADD_FAILURE() << "\n  ours:   " << d.ours << "\n  SQLite: " << d.theirs << "\n  " << d.oursResult
                  << "\n    SQLite: " << d.theirsResult;
}

}  // namespace
