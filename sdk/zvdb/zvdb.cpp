// zvdb: a command-line tool for database files.
//
//   zvdb check FILE             walk every page and tree; faults on stdout,
//                               exit 1 on any fault
//   zvdb dump FILE [TABLE]      schema and rows as tab-separated text
//   zvdb create FILE [TABLE COLUMN:TYPE[:key][:notnull]...]
//                               make a database, or add a table to one
//   zvdb load FILE TABLE < TSV  insert rows; the first line names the columns
//   zvdb sql FILE STATEMENT     run one statement; a SELECT prints a line of
//                               field names, then its rows; an error prints
//                               its code and message and exits 1
//   zvdb sql FILE < LINES       run each line of standard input as one
//                               statement; exits 1 if any of them failed
//
// In dumped and loaded text a field "\N" is NULL, and "\t", "\n", "\r" and
// "\\" stand for a tab, line feed, carriage return and backslash.  A BLOB is
// dumped as "blob:" followed by its length and a 64-bit FNV-1a hash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "database/check.h"
#include "database/engine.h"
#include "database/sql.h"
#include "database/sqltoken.h"

using namespace zv::db;

namespace {

const std::map<int, std::string> kTypeNames = {
    {kSmallInt, "smallint"}, {kInteger, "integer"},   {kChar, "varchar"},     {kFloat, "float"},
    {kDouble, "double"},     {kDate, "date"},         {kTime, "time"},        {kBoolean, "boolean"},
    {kLongChar, "longvarchar"}, {kLongBinary, "longvarbinary"}};

int usage() {
  std::fprintf(stderr,
               "usage: zvdb check FILE\n"
               "       zvdb dump FILE [TABLE]\n"
               "       zvdb create FILE [TABLE COLUMN:TYPE[:key][:notnull]...]\n"
               "       zvdb load FILE TABLE < rows.tsv\n"
               "       zvdb sql FILE [STATEMENT]   (without one: a statement per line of input)\n"
               "types: smallint integer varchar float double date time boolean longvarchar longvarbinary\n");
  return 2;
}

int failed(Database& db, const std::string& what) {
  std::fprintf(stderr, "zvdb: %s: %s (%d)\n", what.c_str(), db.errorMessage().c_str(), db.errorCode());
  return 1;
}

std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char c = s[++i];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == '\t') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

std::string blobText(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  char buf[64];
  std::snprintf(buf, sizeof buf, "blob:%zu:%016llx", bytes.size(), static_cast<unsigned long long>(h));
  return buf;
}

int check(const std::string& path) {
  Database db;
  if (!db.open(path)) {
    std::printf("%s\n", db.errorMessage().c_str());
    return 1;
  }
  std::string report;
  const bool ok = checkDatabase(db, report);
  std::fputs(report.c_str(), stdout);
  if (ok) std::printf("ok: %u pages, %zu tables\n", db.pager().pageCount(), db.tables().size());
  return ok ? 0 : 1;
}

int dump(const std::string& path, const std::string& only) {
  Database db;
  if (!db.open(path, true)) return failed(db, path);
  bool found = false;
  for (auto& t : db.tables()) {
    if (!only.empty() && t.name != only) continue;
    found = true;
    std::string schema = "# " + escape(t.name) + " (";
    std::string header;
    for (size_t i = 0; i < t.columns.size(); ++i) {
      auto& c = t.columns[i];
      auto name = kTypeNames.find(c.type);
      schema += (i ? ", " : "") + escape(c.name) + " " +
                (name == kTypeNames.end() ? "type" + std::to_string(c.type) : name->second);
      for (size_t k = 0; k < t.key.size(); ++k)
        if (t.key[k] == c.index) schema += " key" + std::to_string(k + 1);
      if (c.notNull) schema += " notnull";
      header += (i ? "\t" : "") + escape(c.name);
    }
    std::printf("%s)\n%s\n", schema.c_str(), header.c_str());
    RowCursor rows(db, t.name);
    while (rows.next()) {
      std::string line;
      for (size_t i = 0; i < t.columns.size(); ++i) {
        Value v;
        if (!rows.value(i, v)) return failed(db, t.name);
        if (i) line += '\t';
        if (v.null) line += "\\N";
        else if (v.type == kLongChar || v.type == kLongBinary) line += blobText(v.bytes);
        else line += escape(valueText(v));
      }
      std::printf("%s\n", line.c_str());
    }
    if (db.errorCode()) return failed(db, t.name);
  }
  if (!only.empty() && !found) {
    std::fprintf(stderr, "zvdb: no table %s\n", only.c_str());
    return 1;
  }
  return 0;
}

int create(const std::string& path, int argc, char** argv) {
  Database db;
  if (argc == 0) return db.create(path) ? 0 : failed(db, path);
  if (!db.open(path) && !db.create(path)) return failed(db, path);
  std::vector<ColumnDef> columns;
  std::vector<int> key;
  for (int i = 1; i < argc; ++i) {
    std::string described = argv[i];
    std::vector<std::string> bits;
    for (size_t at = 0;;) {
      size_t colon = described.find(':', at);
      bits.push_back(described.substr(at, colon - at));
      if (colon == std::string::npos) break;
      at = colon + 1;
    }
    if (bits.size() < 2) return usage();
    ColumnDef c;
    c.name = bits[0];
    c.type = -1;
    for (auto& [code, name] : kTypeNames)
      if (name == bits[1]) c.type = code;
    if (c.type < 0) c.type = std::atoi(bits[1].c_str());
    for (size_t b = 2; b < bits.size(); ++b) {
      if (bits[b] == "key") key.push_back(int(columns.size()));
      else if (bits[b] == "notnull") c.notNull = true;
      else return usage();
    }
    columns.push_back(c);
  }
  if (!db.createTable(argv[0], columns, key)) return failed(db, argv[0]);
  return db.close() ? 0 : failed(db, path);
}

int load(const std::string& path, const std::string& table) {
  Database db;
  if (!db.open(path)) return failed(db, path);
  std::string line;
  if (!std::getline(std::cin, line)) {
    std::fprintf(stderr, "zvdb: no header line\n");
    return 1;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::vector<std::string> names;
  for (auto& n : splitTabs(line)) names.push_back(unescape(n));
  long number = 1, loaded = 0;
  while (std::getline(std::cin, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto fields = splitTabs(line);
    if (fields.size() != names.size()) {
      std::fprintf(stderr, "zvdb: line %ld: %zu fields, expected %zu\n", number, fields.size(), names.size());
      db.rollback();
      return 1;
    }
    Assignments values;
    for (size_t i = 0; i < names.size(); ++i)
      if (fields[i] != "\\N") values.push_back({names[i], unescape(fields[i])});
    if (!db.insertRow(table, values)) {
      failed(db, "line " + std::to_string(number));
      db.rollback();
      return 1;
    }
    ++loaded;
  }
  if (!db.close()) return failed(db, path);
  std::printf("%ld rows loaded\n", loaded);
  return 0;
}

// One statement against the open file: committed when it succeeds, rolled
// back (with its code and message on stderr) when it fails.
bool runStatement(Database& db, const std::string& statement) {
  auto sqlFailed = [&] {
    std::fprintf(stderr, "zvdb: %d %s\n", db.errorCode(), db.errorMessage().c_str());
    db.rollback();
    return false;
  };
  if (Tokenizer(statement).next().is("select")) {
    auto rows = select(db, statement);
    if (!rows) return sqlFailed();
    std::string line;
    for (size_t i = 0; i < rows->fieldCount(); ++i) line += (i ? "\t" : "") + escape(rows->fieldName(i));
    std::printf("%s\n", line.c_str());
    for (; !rows->eof(); rows->moveNext()) {
      line.clear();
      for (size_t i = 0; i < rows->fieldCount(); ++i) {
        const Value v = rows->value(i);
        if (i) line += '\t';
        line += v.null ? "\\N" : escape(valueText(v));
      }
      std::printf("%s\n", line.c_str());
    }
    if (db.errorCode()) return sqlFailed();
  } else if (!execute(db, statement)) {
    return sqlFailed();
  }
  if (!db.commit()) return sqlFailed();
  return true;
}

int sql(const std::string& path, const std::string& statement) {
  Database db;
  if (!db.open(path)) return failed(db, path);
  if (!runStatement(db, statement)) return 1;
  return db.close() ? 0 : failed(db, path);
}

// Statements from standard input, one a line, as a shell reads a script: a
// failing statement is reported and the next one runs; the exit status
// tells whether any failed.
int sqlLines(const std::string& path) {
  Database db;
  if (!db.open(path)) return failed(db, path);
  bool allRan = true;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::fflush(stdout);
    if (!runStatement(db, line)) allRan = false;
  }
  if (!db.close()) return failed(db, path);
  return allRan ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string cmd = argv[1], path = argv[2];
  if (cmd == "check" && argc == 3) return check(path);
  if (cmd == "dump" && argc <= 4) return dump(path, argc == 4 ? argv[3] : "");
  if (cmd == "create") return create(path, argc - 3, argv + 3);
  if (cmd == "load" && argc == 4) return load(path, argv[3]);
  if (cmd == "sql" && argc == 4) return sql(path, argv[3]);
  if (cmd == "sql" && argc == 3) return sqlLines(path);
  return usage();
}
