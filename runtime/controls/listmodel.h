// The rows of a Listbox and everything about them that needs no window:
// cells, hierarchy, the run-length selection, headings, column widths and
// sorting.
//
// Rows are one contiguous array in display order, so that drawing reaches
// any visible row directly and a sort moves plain records.  Each row holds
// its column-0 cell inline; cells of other columns are chained behind it,
// made on first write.  The model owns one reference to every STRING and
// picture it holds.
//
// Row indexes are checked by the callers (the services raise for a bad one);
// the model asserts nothing and trusts the index it is given.  Column
// numbers outside 0 to 63 are refused here: a cell's column is one byte.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "objects/object.h"
#include "text/string.h"

namespace zv {

constexpr int32_t kListColumns = 64;      // cell columns and headings: 0 to 63
constexpr int32_t kMaxColumnCount = 63;   // what ColumnCount allows
constexpr int32_t kScrollBarWidth = 15;   // taken from the width when the vertical bar shows

enum ListRowState : int16_t { kPlainRow = 0, kExpandedRow = 1, kCollapsedRow = 2 };

// Cell types with a meaning here; others are stored and returned unchanged.
constexpr uint8_t kCellTypeCheckBox = 2;
constexpr uint8_t kCellTypeEditable = 3;

// Style bits of a cell.
constexpr uint8_t kCellBold = 1, kCellItalic = 2, kCellUnderline = 4;

struct ListCell {
  ListCell* next;
  STRING text;
  Object* picture;  // the row picture; only the column-0 cell has one
  uint8_t column, type, check, style;
  int32_t alignment;
  int32_t alignmentOffset;
};

struct ListRow {
  int16_t state;  // ListRowState
  int16_t depth;  // 0 for top-level rows
  ListCell first;  // column 0
};

struct SelectionRange {
  int32_t first, count;
};

// The column-width rule: ColumnWidths text, ColumnCount and the width the
// columns share (already less the scroll bar).
std::vector<int32_t> columnWidths(std::string_view text, int32_t columnCount, int32_t width);

// Where column-0 text starts within a row.
int32_t textIndent(int32_t depth, bool hierarchical, bool hasPicture);

class ListModel {
 public:
  ListModel();
  ~ListModel();
  ListModel(const ListModel&) = delete;
  ListModel& operator=(const ListModel&) = delete;

  int32_t count() const { return int32_t(rows_.size()); }
  bool valid(int32_t row) const { return row >= 0 && row < count(); }
  const ListRow& row(int32_t r) const { return rows_[size_t(r)]; }
  const std::vector<ListRow>& rows() const { return rows_; }

  // Adding.  Inside an expansion (see beginExpansion) a row lands after the
  // last descendant of the row being expanded, one level deeper; otherwise
  // at the end at depth 0.  The index of the new row.
  int32_t add(STRING text, bool parent);
  // A plain top-level row at r clamped into 0 .. count().
  int32_t insert(int32_t r, STRING text);
  void remove(int32_t r);
  // Removes the rows after r that are deeper than r; how many went.
  int32_t removeChildren(int32_t r);
  void clear();
  int32_t lastIndex() const { return lastIndex_; }

  void setState(int32_t r, ListRowState s) { rows_[size_t(r)].state = s; }

  // The expansions running now, innermost last.  Rows added meanwhile go
  // below the innermost one's row; the positions follow inserts and
  // removals.
  void beginExpansion(int32_t r);
  void endExpansion();
  int32_t expansionDepth() const { return int32_t(expansions_.size()); }

  // Cells.  Reading a cell never written gives null (the empty text) and
  // zeros; a column outside 0 to 63 reads the same and is not stored.
  const ListCell* findCell(int32_t r, int32_t column) const;
  // The cell, made on first use; null for a column outside 0 to 63.
  ListCell* cell(int32_t r, int32_t column);
  STRING text(int32_t r, int32_t column) const;
  void setText(int32_t r, int32_t column, STRING s);
  void setPicture(int32_t r, Object* picture);

  // Selection: ranges sorted by first row, apart and not touching.
  const std::vector<SelectionRange>& ranges() const { return ranges_; }
  bool selected(int32_t r) const;
  int32_t selCount() const;
  int32_t listIndex() const { return ranges_.empty() ? -1 : ranges_.front().first; }
  void select(int32_t r, bool on);
  void clearSelection() { ranges_.clear(); }

  // Headings 0 to 63; each starts as the decimal text of its index.
  STRING heading(int32_t column) const;
  void setHeading(int32_t column, STRING s);

  // ColumnCount is kept within 1 .. 63.
  int32_t columnCount() const { return columnCount_; }
  void setColumnCount(int32_t n);

  // Per-column values, stored and returned (0 for columns outside 0 .. 63).
  int32_t columnType(int32_t column) const;
  void setColumnType(int32_t column, int32_t type);
  int32_t columnAlignment(int32_t column) const;
  void setColumnAlignment(int32_t column, int32_t a);
  int32_t columnAlignmentOffset(int32_t column) const;
  void setColumnAlignmentOffset(int32_t column, int32_t a);

  // Sorts the groups (a top-level row with the deeper rows after it) by
  // their first row's text in column k, stably, with the runtime's string
  // comparison.  The selection follows its rows.
  void sortGroups(int32_t column);

 private:
  struct Expansion {
    int32_t parent;  // -1 once the row is gone
    int32_t next;    // where the next row goes; -1 when it must be looked for
    int16_t depth;
  };
  int32_t insertRow(int32_t at, STRING text, ListRowState state, int16_t depth);
  void shiftForInsert(int32_t at);
  void shiftForRemove(int32_t at, int32_t n);
  void freeCells(ListRow& row);
  int32_t endOfChildren(int32_t parent) const;

  std::vector<ListRow> rows_;
  std::vector<SelectionRange> ranges_;
  std::vector<Expansion> expansions_;
  STRING headings_[kListColumns];
  int32_t columnTypes_[kListColumns] = {};
  int32_t columnAlignments_[kListColumns] = {};
  int32_t columnAlignmentOffsets_[kListColumns] = {};
  int32_t columnCount_ = 1;
  int32_t lastIndex_ = -1;
};

}  // namespace zv
