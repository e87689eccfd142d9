/*
 * Holds a list's rows as one vector in display order, together with a sorted run-length selection
 * and a stack of running expansions whose positions are row indexes. Every insert, remove and sort
 * calls shiftForInsert or shiftForRemove, or rebuilds the ranges, so that selection and expansion
 * indexes stay on their rows. add places each row using the innermost live expansion, whose next
 * slot advances as its own inserts shift it. Texts and pictures are locked when stored and
 * released in freeCells. columnWidths and textIndent compute the geometry that needs no window.
 */
#include "controls/listmodel.h"

#include <algorithm>
#include <cstddef>

#include "ui/propertytext.h"

namespace zv {

// Each field is either pixels or a percentage of the whole width. An empty or missing field takes
// an equal share of what the earlier columns left. For example, "60" with 3 columns and width 300
// gives 60, then 240/2 = 120, then 120/1 = 120.
std::vector<int32_t> columnWidths(std::string_view text, int32_t columnCount, int32_t width) {
  std::vector<int32_t> widths;
  widths.reserve(size_t(std::max(columnCount, 0)));
  int32_t remaining = width;
  std::string_view rest = text;
  bool more = true;
  for (int32_t i = 0; i < columnCount; ++i) {
    // The default share is computed before the field is read and floored at 0, so an earlier
    // oversized field cannot make later shares negative.
    int32_t w = std::max(0, remaining / (columnCount - i));
    std::string_view field;
    if (more) {
      const size_t comma = rest.find(',');
      if (comma == std::string_view::npos) {
        field = rest;
        more = false;
      } else {
        field = rest.substr(0, comma);
        rest.remove_prefix(comma + 1);
      }
    }
    if (!field.empty()) {
      const int64_t number = std::max(0, integerFromText(field));
      // The 64-bit product keeps width * number from overflowing. For "25%" at width 401, 401 * 25
      // / 100 = 100.
      w = field.back() == '%' ? int32_t(int64_t(width) * number / 100) : int32_t(number);
    }
    widths.push_back(w);
    remaining -= w;
  }
  return widths;
}

int32_t textIndent(int32_t depth, bool hierarchical, bool hasPicture) {
  // 12 pixels per level, 20 for the disclosure area or a 4-pixel margin, plus 20 for a picture.
  // For example, depth 2 in a hierarchical list gives 24 + 20 = 44.
  return 12 * depth + (hierarchical ? 20 : 4) + (hasPicture ? 20 : 0);
}

ListModel::ListModel() {
  for (int32_t i = 0; i < kListColumns; ++i) headings_[i] = stringFromInteger(i);
}

ListModel::~ListModel() {
  clear();
  for (STRING& h : headings_) stringUnlock(h);
}

// The column-0 cell lives inside the row, so only its text and picture are released; the chained
// cells are deleted.
void ListModel::freeCells(ListRow& row) {
  stringUnlock(row.first.text);
  if (row.first.picture) unlockObject(row.first.picture);
  for (ListCell* c = row.first.next; c;) {
    ListCell* next = c->next;
    stringUnlock(c->text);
    delete c;
    c = next;
  }
  row.first.next = nullptr;
}

void ListModel::clear() {
  for (ListRow& r : rows_) freeCells(r);
  rows_.clear();
  ranges_.clear();
  // The expansion entries stay so that endExpansion still pops in step, but each is marked dead,
  // so adds go to the end at depth 0.
  for (Expansion& e : expansions_) e.parent = e.next = -1;
}

void ListModel::shiftForInsert(int32_t at) {
  for (size_t i = 0; i < ranges_.size(); ++i) {
    SelectionRange& s = ranges_[i];
    // For example, range [1+3] with an insert at 2 becomes [1+1] and [3+2]; a range starting at or
    // after the insert point simply moves down.
    if (s.first >= at) {
      ++s.first;
    } else if (s.first + s.count > at) {
      // The new row splits the range: it is not selected itself.
      const SelectionRange tail{at + 1, s.first + s.count - at};
      s.count = at - s.first;
      ranges_.insert(ranges_.begin() + std::ptrdiff_t(i) + 1, tail);
      // Skips the tail just inserted, since it already holds shifted indexes.
      ++i;
    }
  }
  for (Expansion& e : expansions_) {
    if (e.parent >= at) ++e.parent;
    // When add inserts exactly at next, next moves past the new row, so the next child lands after
    // it and children keep their order.
    if (e.next >= at) ++e.next;
  }
}

void ListModel::shiftForRemove(int32_t at, int32_t n) {
  const int32_t end = at + n;
  std::vector<SelectionRange> kept;
  kept.reserve(ranges_.size() + 1);
  auto keep = [&](int32_t first, int32_t length) {
    if (length <= 0) return;
    if (!kept.empty() && kept.back().first + kept.back().count == first)
      kept.back().count += length;  // the two sides of the removed rows meet
    else
      kept.push_back({first, length});
  };
  // Each range contributes its part before the removed rows and its part after them, moved up by
  // n. For example, [1+1] and [3+2] with row 2 removed give [1+1] and [2+2], which merge into
  // [1+3].
  for (const SelectionRange& s : ranges_) {
    const int32_t a = s.first, b = s.first + s.count;
    keep(a, std::min(b, at) - a);
    const int32_t after = std::max(a, end);
    keep(after - n, b - after);
  }
  ranges_.swap(kept);
  for (Expansion& e : expansions_) {
    if (e.parent >= end)
      e.parent -= n;
    else if (e.parent >= at)
      e.parent = e.next = -1;
    // A next position inside the removed block clamps to at, where the following rows now begin.
    if (e.next > at) e.next = std::max(at, e.next - n);
  }
}

int32_t ListModel::insertRow(int32_t at, STRING text, ListRowState state, int16_t depth) {
  ListRow row{};
  row.state = state;
  row.depth = depth;
  stringLock(text);
  row.first.text = text;
  // Plain lists skip the shifting work. The model locks its own reference to the text, which
  // freeCells later releases.
  if (!ranges_.empty() || !expansions_.empty()) shiftForInsert(at);
  rows_.insert(rows_.begin() + at, row);
  lastIndex_ = at;
  return at;
}

// The first row after parent that is not deeper than it. For example, with rows p3/0 c1/1 c2/1 g/2
// c3/1 r4/0 starting at index 3, the result is 8.
int32_t ListModel::endOfChildren(int32_t parent) const {
  const int16_t depth = rows_[size_t(parent)].depth;
  int32_t r = parent + 1;
  while (r < count() && rows_[size_t(r)].depth > depth) ++r;
  return r;
}

int32_t ListModel::add(STRING text, bool parent) {
  const ListRowState state = parent ? kCollapsedRow : kPlainRow;
  // Only the innermost expansion counts, and only while its row still exists.
  if (!expansions_.empty() && expansions_.back().parent >= 0) {
    Expansion& e = expansions_.back();
    // The slot is looked up once; afterwards shiftForInsert advances it with each row added there.
    if (e.next < 0) e.next = endOfChildren(e.parent);
    const int16_t depth = int16_t(rows_[size_t(e.parent)].depth + 1);
    return insertRow(e.next, text, state, depth);
  }
  return insertRow(count(), text, state, 0);
}

int32_t ListModel::insert(int32_t r, STRING text) {
  // For example, insert(-4) goes to 0, and insert(99) on a 2-row list goes to 2.
  return insertRow(std::clamp(r, 0, count()), text, kPlainRow, 0);
}

// The row index is not checked here; cells are freed before the record is erased.
void ListModel::remove(int32_t r) {
  freeCells(rows_[size_t(r)]);
  rows_.erase(rows_.begin() + r);
  if (!ranges_.empty() || !expansions_.empty()) shiftForRemove(r, 1);
}

int32_t ListModel::removeChildren(int32_t r) {
  const int32_t end = endOfChildren(r);
  const int32_t n = end - (r + 1);
  if (n <= 0) return 0;
  // Frees the cells of exactly the rows about to be erased, then shifts from the first of them by
  // n.
  for (int32_t i = r + 1; i < end; ++i) freeCells(rows_[size_t(i)]);
  rows_.erase(rows_.begin() + r + 1, rows_.begin() + end);
  if (!ranges_.empty() || !expansions_.empty()) shiftForRemove(r + 1, n);
  return n;
}

// next starts at -1, so the first add inside the expansion looks for the end of the children.
void ListModel::beginExpansion(int32_t r) { expansions_.push_back({r, -1, 0}); }

void ListModel::endExpansion() {
  if (!expansions_.empty()) expansions_.pop_back();
}

const ListCell* ListModel::findCell(int32_t r, int32_t column) const {
  if (column < 0 || column >= kListColumns) return nullptr;
  // Row records are value-initialised, so the inline cell reports column 0.
  for (const ListCell* c = &rows_[size_t(r)].first; c; c = c->next)
    if (c->column == column) return c;
  return nullptr;
}

ListCell* ListModel::cell(int32_t r, int32_t column) {
  if (column < 0 || column >= kListColumns) return nullptr;
  ListCell* c = &rows_[size_t(r)].first;
  for (;; c = c->next) {
    if (c->column == column) return c;
    if (!c->next) break;
  }
  // A new cell goes at the end of the chain, so the chain follows creation order, not column
  // order.
  c->next = new ListCell{};
  c->next->column = uint8_t(column);
  return c->next;
}

STRING ListModel::text(int32_t r, int32_t column) const {
  const ListCell* c = findCell(r, column);
  return c ? c->text : nullptr;
}

void ListModel::setText(int32_t r, int32_t column, STRING s) {
  // Nothing is stored for a column outside 0 to 63, because cell returns null for it.
  if (ListCell* c = cell(r, column)) stringAssign(c->text, s);
}

void ListModel::setPicture(int32_t r, Object* picture) {
  Object*& held = rows_[size_t(r)].first.picture;
  // The same object is neither locked nor unlocked again. The new picture is locked before the old
  // one is released.
  if (held == picture) return;
  if (picture) lockObject(picture);
  if (held) unlockObject(held);
  held = picture;
}

bool ListModel::selected(int32_t r) const {
  // The last range starting at or before r is the only one that can hold it. For example, with
  // [0+1], [3+1] and [6+1], r = 5 finds [3+1] and 5 < 4 is false.
  auto i = std::upper_bound(ranges_.begin(), ranges_.end(), r,
                            [](int32_t row, const SelectionRange& s) { return row < s.first; });
  if (i == ranges_.begin()) return false;
  --i;
  return r < i->first + i->count;
}

int32_t ListModel::selCount() const {
  int32_t n = 0;
  for (const SelectionRange& s : ranges_) n += s.count;
  return n;
}

void ListModel::select(int32_t r, bool on) {
  // The first range that ends at or after r (touching counts).
  auto i = std::lower_bound(ranges_.begin(), ranges_.end(), r,
                            [](const SelectionRange& s, int32_t row) { return s.first + s.count < row; });
  if (on) {
    if (i != ranges_.end() && i->first <= r && r < i->first + i->count) return;
    // For example, [2+1] and [4+1] with 3 selected: [2+1] grows to [2+2], then absorbs [4+1],
    // giving [2+3].
    if (i != ranges_.end() && i->first + i->count == r) {
      ++i->count;  // extends the range that ends just above r
      auto next = i + 1;
      if (next != ranges_.end() && next->first == r + 1) {
        i->count += next->count;
        ranges_.erase(next);
      }
    } else if (i != ranges_.end() && i->first == r + 1) {
      --i->first;
      ++i->count;
    } else {
      // Inserting before i keeps the ranges sorted and apart.
      ranges_.insert(i, SelectionRange{r, 1});
    }
    return;
  }
  // Deselecting a row that is not selected changes nothing.
  if (i == ranges_.end() || r < i->first || r >= i->first + i->count) return;
  const int32_t end = i->first + i->count;
  if (i->count == 1) {
    ranges_.erase(i);
  } else if (r == i->first) {
    ++i->first;
    --i->count;
  } else if (r == end - 1) {
    --i->count;
  } else {
    // Splits the range around r. For example, [2+3] with 3 deselected becomes [2+1] and [4+1].
    i->count = r - i->first;
    ranges_.insert(i + 1, SelectionRange{r + 1, end - r - 1});
  }
}

STRING ListModel::heading(int32_t column) const {
  return column >= 0 && column < kListColumns ? headings_[column] : nullptr;
}

void ListModel::setHeading(int32_t column, STRING s) {
  if (column >= 0 && column < kListColumns) stringAssign(headings_[column], s);
}

void ListModel::setColumnCount(int32_t n) { columnCount_ = std::clamp(n, 1, kMaxColumnCount); }

namespace {
bool inColumns(int32_t column) { return column >= 0 && column < kListColumns; }
}  // namespace

int32_t ListModel::columnType(int32_t column) const { return inColumns(column) ? columnTypes_[column] : 0; }
void ListModel::setColumnType(int32_t column, int32_t type) {
  if (inColumns(column)) columnTypes_[column] = type;
}
int32_t ListModel::columnAlignment(int32_t column) const {
  return inColumns(column) ? columnAlignments_[column] : 0;
}
void ListModel::setColumnAlignment(int32_t column, int32_t a) {
  if (inColumns(column)) columnAlignments_[column] = a;
}
int32_t ListModel::columnAlignmentOffset(int32_t column) const {
  return inColumns(column) ? columnAlignmentOffsets_[column] : 0;
}
void ListModel::setColumnAlignmentOffset(int32_t column, int32_t a) {
  if (inColumns(column)) columnAlignmentOffsets_[column] = a;
}

// A group is a top-level row plus the deeper rows that follow it. The key is the group's first
// row's text in the column; a cell never written gives null. stable_sort keeps groups with equal
// keys in their old order.
void ListModel::sortGroups(int32_t column) {
  struct Group {
    STRING key;
    int32_t start, length;
  };
  std::vector<Group> groups;
  for (int32_t r = 0; r < count();) {
    int32_t end = r + 1;
    while (end < count() && rows_[size_t(end)].depth > 0) ++end;
    groups.push_back({text(r, column), r, end - r});
    r = end;
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return stringCompare(a.key, b.key) < 0; });
  // where[old] is the row's new index; only needed when something points at rows.
  const bool follow = !ranges_.empty() || !expansions_.empty();
  std::vector<int32_t> where(follow ? rows_.size() : 0);
  std::vector<ListRow> sorted;
  sorted.reserve(rows_.size());
  for (const Group& g : groups)
    for (int32_t i = 0; i < g.length; ++i) {
      if (follow) where[size_t(g.start + i)] = int32_t(sorted.size());
      sorted.push_back(rows_[size_t(g.start + i)]);
    }
  // The old vector ends up in sorted and is destroyed without freeing anything, since the records
  // now in rows_ share the same cell chains.
  rows_.swap(sorted);
  if (!follow) return;
  std::vector<SelectionRange> old;
  old.swap(ranges_);
  for (const SelectionRange& s : old)
    for (int32_t r = s.first; r < s.first + s.count; ++r) select(where[size_t(r)], true);
  for (Expansion& e : expansions_) {
    if (e.parent >= 0) e.parent = where[size_t(e.parent)];
    // Children may no longer be contiguous with the old slot, so the next add looks it up again.
    e.next = -1;
  }
}

}  // namespace zv
