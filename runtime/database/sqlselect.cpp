// SELECT: parse, bind the names, then choose how the rows are produced:
// walked as the caller moves (one table, no order, no aggregate), gathered
// and sorted (ORDER BY, several tables), or gathered, grouped and reduced.
#include <memory>

#include "database/sql.h"
#include "database/sqlaggregate.h"
#include "database/sqlbind.h"
#include "database/sqlcursor.h"
#include "database/sqlscan.h"
#include "database/sqlsort.h"

namespace zv::db {

namespace {

// What each cell of a gathered row holds.
struct CellSource {
  bool key = false;  // the table row's key, for changes through the cursor
  BoundColumn column;
};

// Turns one combined row into a gathered row block, one cell per CellSource, reusing its writer
// and scratch buffer across rows.
class Gatherer {
 public:
  Gatherer(Database& db, const std::vector<FromTable>& from, std::vector<CellSource> cells)
      : db_(db), from_(from), cells_(std::move(cells)) {}

  // Builds the row in writer(); false when a BLOB could not be read.
  bool build(const RowPart* parts) {
    w_.begin(cells_.size());
    for (const CellSource& c : cells_) {
      const RowPart& part = parts[c.column.table];
      if (c.key) {
        recordKey(part.entry, part.length, from_[size_t(c.column.table)].def->key, scratch_);
        w_.add(kRaw, scratch_);
        continue;
      }
      Field f;
      if (!findField(part.entry, part.length, c.column.index, f)) {
        // A field absent from the entry becomes NULL.
        w_.null();
      } else if ((f.type == kLongChar || f.type == kLongBinary) && f.value.size() == 4) {
        // A long field stored as exactly four bytes is a big-endian BLOB id; the BLOB's contents
        // replace it, so the gathered row carries the value itself.
        const uint32_t id = uint32_t(uint8_t(f.value[0])) << 24 | uint32_t(uint8_t(f.value[1])) << 16 |
                            uint32_t(uint8_t(f.value[2])) << 8 | uint8_t(f.value[3]);
        if (!db_.readBlob(id, scratch_)) return db_.setError(kBlobFailure, "Error reading BLOB");
        w_.add(f.type, scratch_);
      } else {
        w_.add(f.type, f.value);
      }
    }
    w_.finish();
    return true;
  }
  const std::string& row() { return w_.finish(); }
  size_t valueBytes() const { return w_.valueBytes(); }

 private:
  Database& db_;
  const std::vector<FromTable>& from_;
  std::vector<CellSource> cells_;
  RowWriter w_;
  std::string scratch_;
};

// Records the parse or bind error on the database; the caller receives a null cursor.
std::unique_ptr<ResultCursor> fail(Database& db, const SqlError& e) {
  db.setError(e.code, e.message);
  return nullptr;
}

}  // namespace

std::unique_ptr<ResultCursor> select(Database& db, std::string_view text, const SqlServices& services) {
  db.clearError();
  SqlError e;
  SelectStatement s;
  if (!parseSelect(text, s, e)) return fail(db, e);
  std::vector<FromTable> from;
  if (!bindTables(db, s.tables, from, e)) return fail(db, e);

  // The select list, "*" spread over the tables' columns in schema order.
  std::vector<ResultField> fields;
  std::vector<CellSource> cells;
  std::vector<int> kinds;
  // GROUP BY alone, or any aggregate item below, makes the query an aggregate.
  bool aggregate = s.grouped;
  for (const SqlItem& item : s.items) {
    if (item.star) {
      bool any = false;
      for (size_t t = 0; t < from.size(); ++t) {
        // A qualified star matches a table by name or by alias; an unqualified one takes every
        // table.
        if (item.column.qualified() && item.column.table != from[t].def->name && item.column.table != from[t].alias)
          continue;
        any = true;
        const TableDef& def = *from[t].def;
        for (size_t c : schemaOrder(def)) {
          const Column& col = def.columns[c];
          // Under a qualified star the field names carry its qualifier: t.* over column a gives
          // "t.a".
          const std::string name = item.column.qualified() ? item.column.table + "." + col.name : col.name;
          fields.push_back({name, col.type, int(t), int(c)});
          cells.push_back({false, {int(t), int(c), col.index, col.type}});
          kinds.push_back(kItemColumn);
        }
      }
      if (!any) return fail(db, (e.set(kUnknownColumn, "Unknown column: " + item.column.table + ".*"), e));
      continue;
    }
    BoundColumn b;
    // COUNT is not bound, so its argument needs no column.
    if (item.kind != kItemCount && !bindColumn(from, item.column, b, e)) return fail(db, e);
    if (item.kind == kItemColumn) {
      fields.push_back({item.column.written(), b.type, b.table, b.position});
    } else {
      aggregate = true;
      // COUNT reports an integer and the other aggregates a double, with table and position -1.
      fields.push_back({item.written, item.kind == kItemCount ? int(kInteger) : int(kDouble), -1, -1});
    }
    cells.push_back({false, b});
    kinds.push_back(item.kind);
  }
  Filter filter;
  if (!bindCondition(db, from, s.where, services, filter, e)) return fail(db, e);
  // Cells past this count are hidden: extra ORDER BY and GROUP BY columns, and the row keys.
  const size_t visible = fields.size();

  // A column that ORDER BY or GROUP BY needs gets a cell of its own unless
  // the select list shows it already.
  auto cellFor = [&](const BoundColumn& b) {
    // A visible plain column of the same table and position is reused: SELECT a FROM t ORDER BY b
    // gives cells a and b, and the sort key is cell 1.
    for (size_t i = 0; i < visible; ++i)
      if (kinds[i] == kItemColumn && fields[i].table == b.table && fields[i].position == b.position) return i;
    cells.push_back({false, b});
    kinds.push_back(kItemColumn);
    return cells.size() - 1;
  };
  std::vector<SortKey> keys;
  for (const SqlOrderKey& k : s.order) {
    if (k.byNumber) {
      // ORDER BY n counts visible fields from 1, so 2 selects cell 1 and hidden cells can't be
      // named.
      if (k.number < 1 || size_t(k.number) > visible) return fail(db, (e.set(kInvalidName, "Invalid column index"), e));
      keys.push_back({size_t(k.number - 1), k.descending});
      continue;
    }
    BoundColumn b;
    if (!bindColumn(from, k.column, b, e)) return fail(db, e);
    keys.push_back({cellFor(b), k.descending});
  }
  int groupCell = -1;
  if (s.grouped) {
    BoundColumn b;
    if (!bindColumn(from, s.group, b, e)) return fail(db, e);
    groupCell = int(cellFor(b));
  }
  // Every non-key cell must name one of the bound tables before rows are gathered by it.
  for (const CellSource& c : cells)
    if (!c.key && (c.column.table < 0 || size_t(c.column.table) >= from.size()))
      return fail(db, (e.set(kValidationError, "Internal validation error"), e));

  // One table with no order and no aggregate is walked in place by a TableCursor instead of being
  // gathered.
  if (!aggregate && s.order.empty() && from.size() == 1) {
    auto walk = std::make_unique<TableCursor>(db, *from[0].def, std::move(filter), std::move(fields), services);
    if (db.errorCode()) return nullptr;
    return walk;
  }

  const size_t compared = cells.size();
  std::vector<size_t> keyCells;
  // Outside aggregates each table's row key is appended as a hidden cell, and keyCells records
  // where, so the stored cursor can reach the underlying rows.
  if (!aggregate)
    for (size_t t = 0; t < from.size(); ++t) {
      keyCells.push_back(cells.size());
      cells.push_back({true, {int(t), 0, 0, 0}});
    }
  Gatherer gather(db, from, cells);
  FileSystem& fs = db.pager().files();

  if (aggregate) {
    std::vector<AggregateItem> items;
    for (size_t i = 0; i < visible; ++i) items.push_back({kinds[i], i});
    Aggregator reduce(std::move(items), groupCell);
    // Without GROUP BY every accepted row feeds a single reduction as it is gathered.
    if (groupCell < 0) {
      const bool ok = scanRows(db, from, filter, services, [&](const RowPart* parts) {
        if (!gather.build(parts)) return false;
        reduce.add(RowView(reinterpret_cast<const uint8_t*>(gather.row().data())));
        return true;
      });
      if (!ok) return nullptr;
    } else {
      // Sorting on the group cell brings the rows of one group to the reducer together.
      Sorter sorter(fs, {{size_t(groupCell), false}}, compared);
      const bool ok = scanRows(db, from, filter, services, [&](const RowPart* parts) {
        return gather.build(parts) && sorter.add(gather.row(), gather.valueBytes());
      });
      // Only a sorter failure needs an error set here; the scan and the build set their own.
      if (!ok || !sorter.finish()) {
        if (sorter.failed()) db.setError(kStorageFailure, "Unable to write a temporary file");
        return nullptr;
      }
      RowView row;
      while (sorter.next(row)) reduce.add(row);
      if (sorter.failed()) return fail(db, (e.set(kStorageFailure, "Unable to read a temporary file"), e));
    }
    fields.resize(visible);
    return std::make_unique<StoredCursor>(db, std::move(fields), reduce.finish());
  }

  // The same path serves ORDER BY, and several tables without one; keys is then empty.
  auto sorter = std::make_unique<Sorter>(fs, keys, compared, !keys.empty());
  const bool ok = scanRows(db, from, filter, services, [&](const RowPart* parts) {
    return gather.build(parts) && sorter->add(gather.row(), gather.valueBytes());
  });
  if (!ok || !sorter->finish()) {
    if (sorter->failed()) db.setError(kStorageFailure, "Unable to write a temporary file");
    return nullptr;
  }
  // The stored cursor takes the tables and key cells along with the sorted rows.
  auto stored = std::make_unique<StoredCursor>(db, std::move(from), std::move(fields), std::move(keyCells),
                                               std::move(sorter));
  if (db.errorCode()) return nullptr;
  return stored;
}

}  // namespace zv::db
