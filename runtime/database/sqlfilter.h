// WHERE conditions bound to the columns of the FROM tables, and their test
// on a combined row (one record entry per table).
//
// Promises: a condition is tested left to right in a loop, nesting to the
// right ("p1 and p2 or p3" is p1 and (p2 or p3)); literals are converted to
// the column's type once, when bound; testing a row allocates nothing unless
// two columns of different types meet; NULL satisfies only IS NULL; LIKE
// takes time proportional to value length times pattern length.
// Asks of the engine: record fields (record.h) and the conversion of date
// and time texts (Database::convert).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/engine.h"
#include "database/sqlparse.h"

namespace zv::db {

// One table's part of a combined row.
struct RowPart {
  const uint8_t* entry = nullptr;
  size_t length = 0;
};

struct BoundColumn {
  int table = 0;     // in the FROM list
  int position = 0;  // in the table's columns
  int index = 0;     // field number in records
  int type = 0;
};

// A literal as every column type reads it.
struct Literal {
  std::string text;
  int64_t integer = 0;
  double number = 0;
  int16_t triple[3] = {0, 0, 0};
  bool tripleValid = false;
};

struct BoundPredicate {
  BoundColumn column;
  int op = kEqual;
  bool valueIsColumn = false;
  BoundColumn other;
  Literal literal;
};

using CompareText = std::function<int(std::string_view, std::string_view)>;

class Filter {
 public:
  std::vector<BoundPredicate> predicates;
  std::vector<int> links;
  CompareText compare;
  Database* db = nullptr;  // for column-against-column conversions

  bool empty() const { return predicates.empty(); }
  bool matches(const RowPart* row) const;
  // One predicate alone; it reads only the row parts of its own tables.
  bool test(size_t predicate, const RowPart* row) const;
  // Predicates that must hold for the whole condition to hold.
  std::vector<size_t> conjuncts() const;
};

Literal makeLiteral(Database& db, int type, std::string text);
bool likeMatch(std::string_view value, std::string_view pattern);
// The locale's case-insensitive comparison, folding ASCII letters if the
// system cannot compare.
int compareTextDefault(std::string_view a, std::string_view b);

}  // namespace zv::db
