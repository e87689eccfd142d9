/*
 * Parses SQL text into statement structures by reading tokens one at a time from a Tokenizer,
 * using peek to look at optional parts before consuming them. parseSelect takes the whole text and
 * reads the SELECT keyword itself; the other parse functions take a tokenizer whose first keyword
 * has already been read. Each reader fills SqlError when it fails and its callers pass the failure
 * straight up, so the first problem found is the one reported. Conditions come out flat, as
 * predicates with one AND or OR link between each pair, and INSERT and UPDATE values are kept as
 * text for the engine to convert.
 */
#include "database/sqlparse.h"

#include <cstdlib>

namespace zv::db {

namespace {

// Bracket tokens count as names here, but isName also requires validName to accept their text.
bool nameToken(const Token& t) { return t.kind == TokenKind::Word || t.kind == TokenKind::Bracket; }
bool isName(const Token& t) { return nameToken(t) && validName(t.text); }
// Only single-character punctuation matches, so a '<=' token never passes for '<'.
bool punct(const Token& t, char c) { return t.kind == TokenKind::Punct && t.text.size() == 1 && t.text[0] == c; }

// A name, then optionally "." and a second name; message for either part.
bool readColumn(Tokenizer& in, const Token& first, ColumnName& out, SqlError& e, int code, const char* message) {
  // The first token was already read by the caller; a following '.' turns 't.c' into table and
  // column, and out.table is cleared first so a bare name never keeps an earlier table.
  if (!isName(first)) return e.set(code, message);
  out.table.clear();
  out.column = first.text;
  if (!punct(in.peek(), '.')) return true;
  in.next();
  const Token second = in.next();
  if (!isName(second)) return e.set(code, message);
  out.table = std::move(out.column);
  out.column = second.text;
  return true;
}

bool readOperator(Tokenizer& in, int& op, SqlError& e) {
  const Token t = in.next();
  // op is set to the symbol's position in this list.
  static const char* const kSymbols[] = {"=", "<", ">", "<=", ">=", "<>"};
  if (t.kind == TokenKind::Punct) {
    for (int i = 0; i < 6; ++i)
      if (t.text == kSymbols[i]) return op = i, true;
  } else if (t.is("like")) {
    return op = kLike, true;
  } else if (t.is("not")) {
    // 'not' or 'is' followed by any other word falls through to the error, with the extra tokens
    // already consumed.
    if (in.next().is("like")) return op = kNotLike, true;
  } else if (t.is("is")) {
    const Token u = in.next();
    if (u.is("null")) return op = kIsNull, true;
    if (u.is("not") && in.next().is("null")) return op = kIsNotNull, true;
  }
  return e.set(kInvalidName, "Invalid operator");
}

bool readCondition(Tokenizer& in, SqlCondition& out, SqlError& e) {
  for (;;) {
    SqlPredicate p;
    if (!readColumn(in, in.next(), p.column, e, kInvalidName, "Invalid column/table identifier")) return false;
    if (!readOperator(in, p.op, e)) return false;
    // IS NULL and IS NOT NULL take no value; this test relies on them sorting after every other
    // operator.
    if (p.op < kIsNull) {
      const Token v = in.next();
      // A bracketed token or an unquoted valid name is read as a column, so a bare word can never
      // be a text literal; anything else keeps its text without quotes.
      if (v.kind == TokenKind::Bracket || isName(v)) {
        p.valueIsColumn = true;
        if (!readColumn(in, v, p.valueColumn, e, kInvalidName, "Invalid column/table identifier")) return false;
      } else {
        p.literal = std::string(v.value());
      }
    }
    out.predicates.push_back(std::move(p));
    // Links stay one fewer than predicates: the loop ends at the first token that is neither AND
    // nor OR, leaving it unread.
    const Token link = in.peek();
    if (link.is("and")) out.links.push_back(kAnd);
    else if (link.is("or")) out.links.push_back(kOr);
    else return true;
    in.next();
  }
}

bool readItem(Tokenizer& in, SqlItem& item, SqlError& e) {
  const Token t = in.next();
  if (t.is("*")) return item.star = true, true;
  // A word directly followed by '(' is an aggregate; written keeps the function name as typed plus
  // its argument, as in sum(price).
  if (t.kind == TokenKind::Word && punct(in.peek(), '(')) {
    in.next();
    static const struct { const char* name; int kind; } kFunctions[] = {
        {"count", kItemCount}, {"avg", kItemAverage}, {"sum", kItemSum}, {"min", kItemMin}, {"max", kItemMax}};
    item.kind = -1;
    for (auto& f : kFunctions)
      if (t.is(f.name)) item.kind = f.kind;
    if (item.kind < 0) return e.set(kInvalidName, "Unsupported SELECT function");
    const Token arg = in.next();
    if (item.kind == kItemCount) {
      if (!arg.is("*")) return e.set(kInvalidName, "Only COUNT(*) supported");
      item.written = t.text + "(*)";
    } else {
      if (!readColumn(in, arg, item.column, e, kInvalidName, "Invalid column name")) return false;
      item.written = t.text + "(" + item.column.written() + ")";
    }
    if (!punct(in.next(), ')')) return e.set(kSyntaxError, "Expected ')'");
    return true;
  }
  if (!isName(t)) return e.set(kInvalidName, "Invalid column/table name");
  item.column.column = t.text;
  if (!punct(in.peek(), '.')) return true;
  in.next();
  const Token c = in.next();
  item.column.table = t.text;
  // 't.*' marks the item as star with table t.
  if (c.is("*")) return item.star = true, true;
  if (!isName(c)) return e.set(kInvalidName, "Invalid column name");
  item.column.column = c.text;
  return true;
}

// These words end a table list, so a WHERE, ORDER or GROUP after a table name is not taken for an
// alias.
bool clauseWord(const Token& t) { return t.is("where") || t.is("order") || t.is("group"); }

bool readTables(Tokenizer& in, std::vector<SqlTable>& tables, SqlError& e) {
  for (;;) {
    const Token t = in.next();
    if (!isName(t)) return e.set(kInvalidName, "Invalid table name");
    SqlTable table{t.text, {}};
    const Token alias = in.peek();
    if (nameToken(alias) && !clauseWord(alias)) {
      if (!isName(alias)) return e.set(kInvalidName, "Invalid table name");
      table.alias = in.next().text;
    }
    tables.push_back(std::move(table));
    if (!punct(in.peek(), ',')) return true;
    in.next();
  }
}

bool readOrder(Tokenizer& in, std::vector<SqlOrderKey>& keys, SqlError& e) {
  for (;;) {
    SqlOrderKey key;
    const Token t = in.next();
    if (t.kind == TokenKind::Number) {
      key.byNumber = true;
      // At most five digits, so atoi yields at most 99999 and cannot overflow; a sign, point or
      // sixth digit is rejected.
      bool digits = !t.text.empty() && t.text.size() < 6;
      for (char c : t.text) digits &= c >= '0' && c <= '9';
      if (!digits) return e.set(kInvalidName, "Invalid column index");
      key.number = std::atoi(t.text.c_str());
    } else if (!readColumn(in, t, key.column, e, kInvalidName, "Invalid ORDER BY column")) {
      return false;
    }
    const Token dir = in.peek();
    // Only an explicit DESC sets descending; an ASC is read and leaves the default.
    if (dir.is("asc") || dir.is("desc")) key.descending = in.next().is("desc");
    keys.push_back(std::move(key));
    if (!punct(in.peek(), ',')) return true;
    in.next();
  }
}

bool readType(Tokenizer& in, ColumnDef& c, SqlError& e) {
  const Token t = in.next();
  static const struct { const char* name; int type; } kTypes[] = {
      {"smallint", kSmallInt}, {"integer", kInteger}, {"float", kFloat},   {"double", kDouble},
      {"date", kDate},         {"time", kTime},       {"timestamp", kTimestamp}, {"boolean", kBoolean}};
  c.type = -1;
  if (t.is("char") || t.is("character") || t.is("varchar")) {
    c.type = kChar;
    // A length in parentheses must be all digits but is not kept, so CHAR(10) and CHAR give the
    // same column.
    if (punct(in.peek(), '(')) {
      in.next();
      const Token n = in.next();
      bool number = n.kind == TokenKind::Number && !n.text.empty();
      for (char ch : n.text) number &= ch >= '0' && ch <= '9';
      if (!number) return e.set(kInvalidName, "Invalid field constraint");
      if (!punct(in.next(), ')')) return e.set(kSyntaxError, "Expecting ')'");
    }
  } else if (t.is("long")) {
    const Token u = in.next();
    if (u.is("varchar")) c.type = kLongChar;
    else if (u.is("varbinary")) c.type = kLongBinary;
  } else {
    for (auto& k : kTypes)
      if (t.is(k.name)) c.type = k.type;
  }
  if (c.type < 0) return e.set(kSyntaxError, "Expecting field type");
  // NOT NULL is the only constraint read after the type.
  if (in.peek().is("not")) {
    in.next();
    if (!in.next().is("null")) return e.set(kSyntaxError, "Expecting 'NULL'");
    c.notNull = true;
  }
  return true;
}

bool readColumnDef(Tokenizer& in, const Token& name, ColumnDef& c, SqlError& e) {
  if (!isName(name)) return e.set(kInvalidName, "Invalid column name");
  c.name = name.text;
  return readType(in, c, e);
}

bool readKey(Tokenizer& in, CreateStatement& out, SqlError& e) {
  if (!in.next().is("key")) return e.set(kSyntaxError, "Expecting 'KEY'");
  if (!punct(in.next(), '(')) return e.set(kSyntaxError, "Expecting '('");
  for (;;) {
    const Token t = in.next();
    if (!isName(t)) return e.set(kInvalidName, "Invalid column name");
    size_t i = 0;
    while (i < out.columns.size() && out.columns[i].name != t.text) ++i;
    if (i == out.columns.size()) return e.set(kInvalidName, "Invalid column");
    if (i >= 256) return e.set(kInvalidName, "Too many columns");
    out.key.push_back(int(i));
    const Token sep = in.next();
    if (punct(sep, ')')) return true;
    if (!punct(sep, ',')) return e.set(kInvalidName, "Expecting ',' or ')'");
  }
}

// A value of INSERT or UPDATE: a literal without its quotes, else the token.
std::string valueText(const Token& t) { return std::string(t.value()); }

}  // namespace

bool parseSelect(std::string_view text, SelectStatement& out, SqlError& e) {
  Tokenizer in(text);
  if (!in.next().is("select")) return e.set(kSyntaxError, "Expected 'SELECT'");
  for (;;) {
    SqlItem item;
    if (!readItem(in, item, e)) return false;
    out.items.push_back(std::move(item));
    // Items are read until FROM; anything other than a comma between items is an error.
    const Token sep = in.next();
    if (sep.is("from")) break;
    if (!punct(sep, ',')) return e.set(kSyntaxError, "Expecting ','");
  }
  if (!readTables(in, out.tables, e)) return false;
  if (in.peek().is("where")) {
    in.next();
    if (!readCondition(in, out.where, e)) return false;
  }
  // ORDER BY and GROUP BY are refused together in either order, and GROUP BY takes one column
  // only.
  if (in.peek().is("order")) {
    in.next();
    if (!in.next().is("by")) return e.set(kSyntaxError, "Expecting 'BY'");
    if (!readOrder(in, out.order, e)) return false;
    if (in.peek().is("group")) return e.set(kInvalidName, "ORDER BY can't be used in conjunction with GROUP BY");
  } else if (in.peek().is("group")) {
    in.next();
    if (!in.next().is("by")) return e.set(kSyntaxError, "Expecting 'BY'");
    if (!readColumn(in, in.next(), out.group, e, kInvalidName, "Invalid GROUP BY column")) return false;
    out.grouped = true;
    if (punct(in.peek(), ',')) return e.set(kInvalidName, "Only single GROUP BY columns currently supported");
    if (in.peek().is("order")) return e.set(kInvalidName, "ORDER BY can't be used in conjunction with GROUP BY");
  }
  return true;
}

bool parseCreate(Tokenizer& in, CreateStatement& out, SqlError& e) {
  if (!in.next().is("table")) return e.set(kSyntaxError, "Expecting 'TABLE'");
  const Token name = in.next();
  if (!isName(name)) return e.set(kInvalidName, "Invalid table name");
  out.table = name.text;
  if (!punct(in.next(), '(')) return e.set(kSyntaxError, "Expecting '('");
  for (;;) {
    const Token t = in.next();
    // A PRIMARY KEY entry may stand anywhere in the list, but it sees only the columns declared
    // before it.
    if (t.is("primary")) {
      if (!readKey(in, out, e)) return false;
    } else {
      ColumnDef c;
      if (!readColumnDef(in, t, c, e)) return false;
      out.columns.push_back(std::move(c));
    }
    const Token sep = in.next();
    if (punct(sep, ')')) break;
    if (!punct(sep, ',')) return e.set(kSyntaxError, "Expecting ',' or ')'");
  }
  // A list holding only a key is refused here.
  if (out.columns.empty()) return e.set(kUnknownColumn, "CREATE TABLE requires at least one column defined");
  return true;
}

bool parseAlter(Tokenizer& in, AlterStatement& out, SqlError& e) {
  if (!in.next().is("table")) return e.set(kSyntaxError, "Expecting 'TABLE'");
  const Token name = in.next();
  if (!isName(name)) return e.set(kInvalidName, "Invalid table name");
  out.table = name.text;
  if (!in.next().is("add")) return e.set(kSyntaxError, "Expecting 'ADD'");
  return readColumnDef(in, in.next(), out.column, e);
}

bool parseInsert(Tokenizer& in, InsertStatement& out, SqlError& e) {
  if (!in.next().is("into")) return e.set(kSyntaxError, "Expecting 'INTO'");
  const Token name = in.next();
  if (!isName(name)) return e.set(kInvalidName, "Invalid table name");
  out.table = name.text;
  if (!punct(in.next(), '(')) return e.set(kSyntaxError, "Expecting '('");
  std::vector<std::string> columns;
  for (;;) {
    const Token t = in.next();
    if (!isName(t)) return e.set(kInvalidName, "Invalid column name");
    columns.push_back(t.text);
    const Token sep = in.next();
    if (punct(sep, ')')) break;
    if (!punct(sep, ',')) return e.set(kSyntaxError, "Expecting ')'");
  }
  if (!in.next().is("values")) return e.set(kSyntaxError, "Expecting 'VALUES'");
  if (!punct(in.next(), '(')) return e.set(kSyntaxError, "Expecting '('");
  std::vector<std::string> values;
  for (;;) {
    const Token t = in.next();
    // Any token but the end is a value, kept as text without quotes; the counts must match, so (a,
    // b) VALUES (1, 'x') gives the pairs a=1 and b=x.
    if (t.end()) return e.set(kSyntaxError, "Expecting ')'");
    values.push_back(valueText(t));
    const Token sep = in.next();
    if (punct(sep, ')')) break;
    if (!punct(sep, ',')) return e.set(kSyntaxError, "Expecting ')'");
  }
  if (values.size() != columns.size()) return e.set(kMismatchedColumns, "Mismatched INSERT columns");
  for (size_t i = 0; i < columns.size(); ++i) out.values.push_back({columns[i], values[i]});
  return true;
}

bool parseUpdate(Tokenizer& in, UpdateStatement& out, SqlError& e) {
  const Token name = in.next();
  if (!isName(name)) return e.set(kInvalidName, "Invalid table name");
  out.table = name.text;
  if (!in.next().is("set")) return e.set(kSyntaxError, "Expecting 'SET'");
  for (;;) {
    const Token c = in.next();
    if (!isName(c)) return e.set(kInvalidName, "Invalid column name");
    const Token eq = in.next();
    if (!punct(eq, '=')) return e.set(kSyntaxError, "Expecting '='");
    // The value comes from whatever token follows '=', without its quotes, with no check of its
    // kind.
    out.values.push_back({c.text, valueText(in.next())});
    if (!punct(in.peek(), ',')) break;
    in.next();
  }
  // WHERE is optional; when it is absent nothing more is read.
  if (!in.peek().is("where")) return true;
  in.next();
  return readCondition(in, out.where, e);
}

bool parseDelete(Tokenizer& in, DeleteStatement& out, SqlError& e) {
  if (!in.next().is("from")) return e.set(kSyntaxError, "Expecting 'FROM'");
  const Token name = in.next();
  if (!isName(name)) return e.set(kInvalidName, "Invalid table name");
  out.table = name.text;
  if (!in.peek().is("where")) return true;
  in.next();
  return readCondition(in, out.where, e);
}

}  // namespace zv::db
