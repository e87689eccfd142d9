// The statements of the SQL dialect as the parser leaves them: names and
// literal texts, nothing yet looked up in the database.
//
// Promises: the first syntax error stops the parse with its code
// (kSyntaxError or kInvalidName) and message; conditions are read in a loop,
// so a WHERE clause of any length costs no stack.
// Asks of the tokenizer: tokens and validName (sqltoken.h).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "database/engine.h"
#include "database/sqltoken.h"

namespace zv::db {

struct SqlError {
  int code = 0;
  std::string message;
  bool set(int c, std::string m) { return code = c, message = std::move(m), false; }
};

enum SqlOperator { kEqual = 0, kLess, kGreater, kLessEqual, kGreaterEqual, kNotEqual, kLike, kNotLike, kIsNull, kIsNotNull };
enum SqlLink { kAnd = 64, kOr = 65 };

struct ColumnName {
  std::string table;  // empty when not qualified
  std::string column;
  bool qualified() const { return !table.empty(); }
  std::string written() const { return qualified() ? table + "." + column : column; }
};

struct SqlPredicate {
  ColumnName column;
  int op = kEqual;
  bool valueIsColumn = false;
  ColumnName valueColumn;
  std::string literal;
};

// p[0] link[0] p[1] link[1] ... nesting to the right: p0 and (p1 or p2).
struct SqlCondition {
  std::vector<SqlPredicate> predicates;
  std::vector<int> links;
};

enum SqlItemKind { kItemColumn = 0, kItemCount, kItemAverage, kItemSum, kItemMin, kItemMax };

struct SqlItem {
  int kind = kItemColumn;
  bool star = false;  // "*", or table "." "*" (column.table set)
  ColumnName column;  // column items and the aggregates' argument
  std::string written;  // the aggregate as written, for its field name
};

struct SqlTable {
  std::string name;
  std::string alias;
};

struct SqlOrderKey {
  bool byNumber = false;
  int number = 0;  // 1-based
  ColumnName column;
  bool descending = false;
};

struct SelectStatement {
  std::vector<SqlItem> items;
  std::vector<SqlTable> tables;
  SqlCondition where;
  std::vector<SqlOrderKey> order;
  bool grouped = false;
  ColumnName group;
};

struct CreateStatement {
  std::string table;
  std::vector<ColumnDef> columns;
  std::vector<int> key;
};

struct AlterStatement {
  std::string table;
  ColumnDef column;
};

struct InsertStatement {
  std::string table;
  Assignments values;
};

struct UpdateStatement {
  std::string table;
  Assignments values;
  SqlCondition where;
};

struct DeleteStatement {
  std::string table;
  SqlCondition where;
};

bool parseSelect(std::string_view text, SelectStatement& out, SqlError& error);
// After the first word of each statement.
bool parseCreate(Tokenizer& in, CreateStatement& out, SqlError& error);
bool parseAlter(Tokenizer& in, AlterStatement& out, SqlError& error);
bool parseInsert(Tokenizer& in, InsertStatement& out, SqlError& error);
bool parseUpdate(Tokenizer& in, UpdateStatement& out, SqlError& error);
bool parseDelete(Tokenizer& in, DeleteStatement& out, SqlError& error);

}  // namespace zv::db
