#include "controls/listmodel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

class Rows : public ::testing::Test {
 protected:
  int32_t add(const char* text, bool parent = false) {
    STRING s = stringFromText(text);
    const int32_t r = m.add(s, parent);
    stringUnlock(s);
    return r;
  }
  // "text/depth" of every row, in order.
  std::string shape() const {
    std::string out;
    for (int32_t r = 0; r < m.count(); ++r) {
      if (!out.empty()) out += ' ';
      out += std::string(stringCView(m.text(r, 0))) + "/" + std::to_string(m.row(r).depth);
    }
    return out;
  }
  std::string ranges() const {
    std::string out;
    for (const SelectionRange& s : m.ranges()) out += "[" + std::to_string(s.first) + "+" + std::to_string(s.count) + "]";
    return out;
  }
  ListModel m;
};

TEST(ColumnWidths, FollowTheRule) {
  struct Case {
    const char* text;
    int32_t count, width;
    std::vector<int32_t> expected;
  } cases[] = {
      {"50,50%", 2, 300, {50, 150}},
      {"100,*", 2, 300, {100, 0}},         // the asterisk is no wildcard: it reads as 0
      {"", 3, 300, {100, 100, 100}},       // nothing given: shared equally
      {"60", 3, 300, {60, 120, 120}},      // missing fields share what is left
      {"60,,30", 3, 301, {60, 120, 30}},   // an empty field takes its share of the rest
      {"-20,10", 2, 100, {0, 10}},         // negative reads as 0
      {"400,50", 2, 300, {400, 50}},       // the text wins over the room left
      {"400", 3, 300, {400, 0, 0}},        // shares never go below 0
      {"25%,25%,25%", 3, 401, {100, 100, 100}},
      {"50,50%", 1, 300, {50}},            // fields past ColumnCount are ignored
  };
  for (const Case& c : cases) EXPECT_EQ(columnWidths(c.text, c.count, c.width), c.expected) << c.text;
}

TEST(ColumnWidths, IndentFollowsDepthHierarchyAndPicture) {
  EXPECT_EQ(textIndent(0, false, false), 4);
  EXPECT_EQ(textIndent(0, true, false), 20);
  EXPECT_EQ(textIndent(2, true, false), 44);
  EXPECT_EQ(textIndent(1, true, true), 52);
}

TEST_F(Rows, ColumnCountAndHeadingsKeepTheirBounds) {
  for (auto [given, read] : {std::pair{0, 1}, {-5, 1}, {100, 63}, {63, 63}, {7, 7}}) {
    m.setColumnCount(given);
    EXPECT_EQ(m.columnCount(), read) << given;
  }
  EXPECT_STREQ(stringCView(m.heading(0)), "0");
  EXPECT_STREQ(stringCView(m.heading(63)), "63");
  EXPECT_EQ(m.heading(64), nullptr);
  EXPECT_EQ(m.heading(-1), nullptr);
  STRING t = stringFromText("Name");
  m.setHeading(64, t);  // ignored, and no neighbour touched
  m.setHeading(3, t);
  stringUnlock(t);
  EXPECT_STREQ(stringCView(m.heading(3)), "Name");
  EXPECT_STREQ(stringCView(m.heading(2)), "2");
}

TEST_F(Rows, CellsAreMadeOnFirstWriteAndColumnsStayInByteRange) {
  add("a");
  EXPECT_EQ(m.text(0, 5), nullptr);
  EXPECT_EQ(m.findCell(0, 5), nullptr);  // reading made nothing
  STRING s = stringFromText("five");
  m.setText(0, 5, s);
  m.setText(0, 300, s);  // would wrap to 44 in a byte
  m.setText(0, -1, s);
  stringUnlock(s);
  EXPECT_STREQ(stringCView(m.text(0, 5)), "five");
  EXPECT_EQ(m.text(0, 44), nullptr);
  EXPECT_EQ(m.text(0, 300), nullptr);
  EXPECT_EQ(m.cell(0, 64), nullptr);
  EXPECT_STREQ(stringCView(m.text(0, 0)), "a");
}

TEST_F(Rows, RowsAddedInsideAnExpansionGoBelowTheParentOneLevelDeeper) {
  for (const char* t : {"r0", "r1", "r2"}) add(t);
  add("p3", true);
  add("r4");
  m.beginExpansion(3);
  EXPECT_EQ(add("c1"), 4);
  EXPECT_EQ(add("c2", true), 5);
  m.beginExpansion(5);  // an expansion inside the handler
  EXPECT_EQ(add("g"), 6);
  m.endExpansion();
  EXPECT_EQ(add("c3"), 7);  // after the grandchild: still the last descendant
  m.endExpansion();
  EXPECT_EQ(add("end"), 9);
  EXPECT_EQ(shape(), "r0/0 r1/0 r2/0 p3/0 c1/1 c2/1 g/2 c3/1 r4/0 end/0");
  EXPECT_EQ(m.lastIndex(), 9);
  EXPECT_EQ(m.removeChildren(3), 4);
  EXPECT_EQ(shape(), "r0/0 r1/0 r2/0 p3/0 r4/0 end/0");
}

TEST_F(Rows, AnExpansionFollowsRowsInsertedAndRemovedAboveIt) {
  for (const char* t : {"a", "b"}) add(t);
  add("p", true);
  add("z");
  m.beginExpansion(2);
  add("c1");
  STRING top = stringFromText("top");
  m.insert(0, top);
  stringUnlock(top);
  m.remove(1);  // "a"
  add("c2");
  m.endExpansion();
  EXPECT_EQ(shape(), "top/0 b/0 p/0 c1/1 c2/1 z/0");
  m.beginExpansion(2);
  m.remove(2);  // the parent goes: later rows are plain ones at the end
  add("late");
  m.endExpansion();
  EXPECT_EQ(shape(), "top/0 b/0 c1/1 c2/1 z/0 late/0");
}

TEST_F(Rows, InsertClampsAndIsTopLevel) {
  add("a");
  STRING s = stringFromText("x");
  EXPECT_EQ(m.insert(-4, s), 0);
  EXPECT_EQ(m.insert(99, s), 2);
  stringUnlock(s);
  EXPECT_EQ(shape(), "x/0 a/0 x/0");
}

TEST_F(Rows, SelectionIsRunLength) {
  for (int i = 0; i < 8; ++i) add("r");
  for (int r : {2, 3, 4}) m.select(r, true);
  EXPECT_EQ(ranges(), "[2+3]");
  m.select(3, false);
  EXPECT_EQ(ranges(), "[2+1][4+1]");
  EXPECT_EQ(m.selCount(), 2);
  EXPECT_EQ(m.listIndex(), 2);
  m.select(3, true);  // fills the gap: one range again
  EXPECT_EQ(ranges(), "[2+3]");
  m.select(2, false);
  m.select(4, false);
  EXPECT_EQ(ranges(), "[3+1]");
  m.select(6, true);
  m.select(0, true);
  m.select(6, true);  // twice is once
  EXPECT_EQ(ranges(), "[0+1][3+1][6+1]");
  EXPECT_TRUE(m.selected(6));
  EXPECT_FALSE(m.selected(5));
  m.clearSelection();
  EXPECT_EQ(m.listIndex(), -1);
  EXPECT_EQ(m.selCount(), 0);
}

TEST_F(Rows, SelectionStaysWithItsRowsWhenRowsComeAndGo) {
  for (int i = 0; i < 6; ++i) add("r");
  for (int r : {1, 2, 3}) m.select(r, true);
  STRING s = stringFromText("new");
  m.insert(2, s);  // inside the range: the new row is not selected
  stringUnlock(s);
  EXPECT_EQ(ranges(), "[1+1][3+2]");
  m.remove(2);  // the two sides meet again
  EXPECT_EQ(ranges(), "[1+3]");
  m.remove(0);
  EXPECT_EQ(ranges(), "[0+3]");
  m.remove(1);
  EXPECT_EQ(ranges(), "[0+2]");
  m.clear();
  EXPECT_EQ(ranges(), "");
}

TEST_F(Rows, SortMovesGroupsWholeAndStably) {
  add("b", true);
  add("a");
  add("B");  // equal to "b" under the caseless comparison: stays after it
  add("c", true);
  m.beginExpansion(0);
  add("b-child-z");
  add("b-child-a");
  m.endExpansion();
  m.select(3, true);  // "a"
  m.sortGroups(0);
  EXPECT_EQ(shape(), "a/0 b/0 b-child-z/1 b-child-a/1 B/0 c/0");
  EXPECT_EQ(ranges(), "[0+1]");
}

TEST_F(Rows, SortByAColumnReadsEmptyForCellsNeverWritten) {
  for (const char* t : {"x", "y", "z"}) add(t);
  STRING two = stringFromText("2"), one = stringFromText("1");
  m.setText(0, 1, two);
  m.setText(2, 1, one);
  stringUnlock(two);
  stringUnlock(one);
  m.sortGroups(1);
  EXPECT_EQ(shape(), "y/0 z/0 x/0");
}

TEST_F(Rows, RowsHoldTheirTextsAndPictures) {
  STRING s = stringMake("held text", 9);
  m.add(s, false);
  EXPECT_EQ(s->refCount, 2);
  m.setText(0, 0, nullptr);
  EXPECT_EQ(s->refCount, 1);
  m.setText(0, 9, s);
  EXPECT_EQ(s->refCount, 2);
  m.remove(0);
  EXPECT_EQ(s->refCount, 1);
  stringUnlock(s);
}

}  // namespace
}  // namespace zv
