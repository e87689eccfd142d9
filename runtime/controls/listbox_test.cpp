/*
 * Tests the Listbox services with no window system. Each test makes an instance of a Listbox
 * subclass whose Change, ExpandRow, CollapseRow, SortColumn, CellAction and DoubleClick handlers
 * are the extern "C" routines below. It gives the list a default ListPane with no parent and
 * drives it through the C entry points. Every handler appends a line to `heard`, so a test checks
 * the order of events by comparing the whole log. The globals `sortAnswer`, `reselect` and
 * `unwindTo` steer the handlers, and SetUp resets them before each test.
 */
#include "controls/listbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/bindingclasses.h"
#include "binding/interfaces.h"
#include "controls/controlclasses.h"
#include "controls/windowproperties.h"
#include "objects/builtins.h"
#include "objects/classes.h"
#include "objects/cleanup.h"
#include "objects/objectclasses.h"
#include "ui/uiclasses.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

std::vector<std::string> heard;
// Counted by the raise hook installed in SetUp, and reset by any test that checks one call at a
// time.
int raised;           // OutOfBoundsException raises seen
bool sortAnswer;      // what SortColumn returns
// -2 is the "off" value because -1 is a real ListIndex, meaning no row is selected.
int32_t reselect = -2;  // a Change handler that sets ListIndex to this (unless -2)
// Holds the address of a local in the test's frame; zero means the handlers return normally.
uintptr_t unwindTo;   // a Change or ExpandRow handler that unwinds to here, as a raise would
ListboxObject* current;

std::string text(STRING s) { return stringCView(s); }

extern "C" {
// Logs the ListIndex as the handler sees it. It then optionally changes the selection from inside
// Change, to test re-entry. When told to unwind, it also logs inChange, to show the guard was
// cleared while the handler was still running.
uint32_t onListChange(ListboxObject* l) {
  heard.push_back("Change " + std::to_string(listSelectionGetter(l, 0)));
  if (reselect != -2) listSelectionSetter(l, 0, reselect);
  if (unwindTo) {
    unwindCleanups(unwindTo);
    heard.push_back("guard " + std::to_string(l->inChange));
  }
  return 0;
}
// Adds two rows while ExpandRow runs. The tests use them to see where rows added during an
// expansion land and at what depth. After an unwind it logs the expansion depth left open.
uint32_t onExpand(ListboxObject* l, int32_t row) {
  heard.push_back("Expand " + std::to_string(row));
  for (const char* t : {"child 1", "child 2"}) {
    STRING s = stringFromText(t);
    RuntimeListAddRow(l, s);
    stringUnlock(s);
  }
  if (unwindTo) {
    unwindCleanups(unwindTo);
    heard.push_back("expansions " + std::to_string(l->model->expansionDepth()));
  }
  return 0;
}
// Logs the row count when CollapseRow is raised. "with 7 rows" in the test shows the children are
// still present at that point.
uint32_t onCollapse(ListboxObject* l, int32_t row) {
  heard.push_back("Collapse " + std::to_string(row) + " with " + std::to_string(listRowCount(l)) + " rows");
  return 0;
}
// A true answer tells the list the handler took care of the sort; false lets the list sort the
// rows itself.
uint32_t onSort(ListboxObject*, int32_t column) {
  heard.push_back("Sort " + std::to_string(column));
  return sortAnswer;
}
uint32_t onCellAction(ListboxObject*, int32_t row, int32_t column) {
  heard.push_back("CellAction " + std::to_string(row) + "," + std::to_string(column));
  return 0;
}
uint32_t onPerformAction(Object*) {
  heard.push_back("PerformAction");
  return 0;
}
uint32_t onDoubleClick(ListboxObject*) {
  heard.push_back("DoubleClick");
  return 0;
}
uint32_t onSelectionChanging(Object*) {
  heard.push_back("changing");
  return 0;
}
uint32_t onSelectionChanged(Object*) {
  heard.push_back("changed");
  return 0;
}
// A data source of three rows of two fields: "r<row>c<field>".
struct Tuple {
  Object header;
  int32_t row;
};
uint32_t sourceCount(Object*) { return 3; }
Object* sourceRow(Object*, int32_t row);
uint32_t tupleFieldCount(Object*) { return 2; }
STRING tupleField(Object* t, int32_t field) {
  return stringFromText(("r" + std::to_string(reinterpret_cast<Tuple*>(t)->row) + "c" + std::to_string(field)).c_str());
}
}

ClassRecord* tupleClass;
// Makes a new Tuple on every call. The data-bound test compares liveObjectCount to prove the list
// gives back every row it asks for.
Object* sourceRow(Object*, int32_t row) {
  auto* t = reinterpret_cast<Tuple*>(createObject(tupleClass));
  t->row = row;
  return &t->header;
}

#define HANDLE(cls, event, routine) addEventHandler(cls, stringFromText(event), 0, reinterpret_cast<void*>(routine))

// A size of 0 inherits the superclass's instance size; test classes that need their own layout
// pass it.
ClassRecord* subclass(const char* name, const char* super, int32_t size = 0) {
  ClassRecord* c = newClassRecord();
  c->name = stringFromText(name);
  c->super = builtinClass(super);
  c->instanceSize = size ? size : c->super->instanceSize;
  return c;
}

class Lists : public ::testing::Test {
 protected:
  // The class tables and bindings are installed again for every test. The subclass is built only
  // once, through the static, so its handlers are registered once across all tests.
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), bindingClasses(), uiClasses(), controlClasses()});
    installBindings();
    installListboxInterfaces();
    setRaiseHook([](ClassRecord* c) {
      if (c == builtinClass("OutOfBoundsException")) ++raised;
    });
    heard.clear();
    raised = 0;
    sortAnswer = false;
    reselect = -2;
    unwindTo = 0;
    static ClassRecord* cls;
    if (!cls) {
      cls = subclass("Listbox1", "Listbox");
      HANDLE(cls, "Change", onListChange);
      HANDLE(cls, "ExpandRow", onExpand);
      HANDLE(cls, "CollapseRow", onCollapse);
      HANDLE(cls, "SortColumn", onSort);
      HANDLE(cls, "CellAction", onCellAction);
      HANDLE(cls, "DoubleClick", onDoubleClick);
    }
    l = reinterpret_cast<ListboxObject*>(createObject(cls));
    current = l;
    // The width of 315 is what the column-width test relies on: 300 is usable beside the vertical
    // scroll bar and 315 without it.
    l->control.bounds = {0, 0, 200, 315};  // 315 wide: 300 without the scroll bar
    l->control.pane = new ListPane(nullptr, l);
  }
  // Unlocking the list's header gives back the reference made in SetUp.
  void TearDown() override {
    unlockObject(&l->control.header);
    setRaiseHook(nullptr);
  }
  void add(const char* t, bool parent = false) {
    STRING s = stringFromText(t);
    // A parent row is one that ExpandRow can be raised for. The caller's string reference is given
    // back once the call returns.
    parent ? RuntimeListAddParent(l, s) : RuntimeListAddRow(l, s);
    stringUnlock(s);
  }
  std::string row(int32_t r) {
    // RuntimeGetRow hands back a reference, so the text is copied out before it is unlocked.
    STRING s = RuntimeGetRow(l, r);
    std::string out = stringCView(s);
    stringUnlock(s);
    return out;
  }
  ListboxObject* l = nullptr;
};

TEST_F(Lists, ColumnCountAndWidthsFollowTheRule) {
  // ColumnCount is clamped to 1..63: 0 becomes 1 and 100 becomes 63.
  listColumnCountSetter(l, 0, 0);
  EXPECT_EQ(listColumnCountGetter(l, 0), 1);
  listColumnCountSetter(l, 0, 100);
  EXPECT_EQ(listColumnCountGetter(l, 0), 63);
  listColumnCountSetter(l, 0, 2);
  STRING w = stringFromText("50,50%");
  listColumnWidthsSetter(l, 0, w);
  stringUnlock(w);
  // 50 is fixed, and 50% is taken of the 300 usable pixels, giving 150.
  EXPECT_EQ(listColumnWidths(l), (std::vector<int32_t>{50, 150}));
  listVScrollBarSetter(l, 0, 0);  // no bar: the whole width
  // Without the bar, 50% of 315 is 157.5, which is truncated to 157.
  EXPECT_EQ(listColumnWidths(l), (std::vector<int32_t>{50, 157}));
  STRING back = listColumnWidthsGetter(l, 0);
  // The getter returns the text exactly as it was stored, not the computed widths.
  EXPECT_EQ(text(back), "50,50%");
  stringUnlock(back);
}

TEST_F(Lists, HeadingsDefaultToTheirIndexAndIgnoreBadColumns) {
  // A heading never set reads as its column index.
  STRING h = listGetHeading(l, 7);
  EXPECT_EQ(text(h), "7");
  stringUnlock(h);
  STRING t = stringFromText("Size");
  // Column 64 is outside 0..63, so the set is ignored and, unlike bad rows, raises nothing.
  listSetHeading(l, 64, t);
  listSetHeading(l, 1, t);
  stringUnlock(t);
  EXPECT_EQ(listGetHeading(l, 64), nullptr);
  EXPECT_EQ(listGetHeading(l, -1), nullptr);
  h = listGetHeading(l, 1);
  EXPECT_EQ(text(h), "Size");
  stringUnlock(h);
  EXPECT_EQ(raised, 0);
}

// Every call gets a bad row or column and must raise exactly one OutOfBoundsException without
// touching the two rows or the selection.
TEST_F(Lists, BadRowsAndColumnsRaiseAndChangeNothing) {
  add("a");
  add("b");
  STRING s = stringFromText("x");
  struct Call {
    const char* what;
    void (*call)(ListboxObject*, STRING);
  } calls[] = {
      {"GetRow -1", [](ListboxObject* l, STRING) { stringUnlock(RuntimeGetRow(l, -1)); }},
      {"GetRow 2", [](ListboxObject* l, STRING) { stringUnlock(RuntimeGetRow(l, 2)); }},
      {"SetRow 2", [](ListboxObject* l, STRING s) { RuntimeSetRow(l, 2, s); }},
      {"RemoveRow -1", [](ListboxObject* l, STRING) { RuntimeRemoveRow(l, -1); }},
      {"Cell 2,0", [](ListboxObject* l, STRING) { stringUnlock(listGetCell(l, 2, 0)); }},
      {"SetCell 0,300", [](ListboxObject* l, STRING s) { listSetCell(l, 0, 300, s); }},
      {"SetCell 0,-1", [](ListboxObject* l, STRING s) { listSetCell(l, 0, -1, s); }},
      {"Cell 0,64", [](ListboxObject* l, STRING) { stringUnlock(listGetCell(l, 0, 64)); }},
      {"CellType 0,300", [](ListboxObject* l, STRING) { listCellTypeSetter(3, l, 0, 300); }},
      {"Selected 5", [](ListboxObject* l, STRING) { listSetSelected(l, 5, 1); }},
      {"Expanded 2", [](ListboxObject* l, STRING) { listSetExpanded(l, 2, 1); }},
      {"RowPicture -3", [](ListboxObject* l, STRING) { listSetRowPicture(l, -3, nullptr); }},
  };
  for (const Call& c : calls) {
    raised = 0;
    c.call(l, s);
    EXPECT_EQ(raised, 1) << c.what;
  }
  stringUnlock(s);
  EXPECT_EQ(listRowCount(l), 2);
  EXPECT_EQ(row(0) + row(1), "ab");
  // 300 mod 64 is 44; an empty cell there shows the bad column was rejected rather than reduced.
  EXPECT_EQ(l->model->text(0, 44), nullptr);  // column 300 did not wrap into 44
  EXPECT_EQ(listSelCountGetter(l, 0), 0);
}

// In a hierarchical list the rows added during ExpandRow go straight below the parent at depth 1,
// pushing r4 from 4 to 6. LastIndex then names the last row added, 5. Expanding an open parent or
// a plain row raises nothing. Collapsing raises CollapseRow while the 7 rows still exist, then
// drops the two children, leaving 5.
TEST_F(Lists, ExpandAddsChildrenBelowAndCollapseRaisesBeforeTheyGo) {
  l->hierarchical = 1;
  for (const char* t : {"r0", "r1", "r2"}) add(t);
  add("p3", true);
  add("r4");
  listSetExpanded(l, 3, 1);
  EXPECT_TRUE(listGetExpanded(l, 3));
  EXPECT_EQ(row(4) + "," + row(5) + "," + row(6), "child 1,child 2,r4");
  EXPECT_EQ(l->model->row(4).depth, 1);
  EXPECT_EQ(l->model->row(5).depth, 1);
  EXPECT_EQ(listLastIndexGetter(l, 0), 5);
  listSetExpanded(l, 3, 1);  // already expanded: no second ExpandRow
  listSetExpanded(l, 0, 1);  // a plain row: nothing
  listSetExpanded(l, 3, 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"Expand 3", "Collapse 3 with 7 rows"}));
  EXPECT_EQ(listRowCount(l), 5);
  EXPECT_FALSE(listGetExpanded(l, 3));
  EXPECT_EQ(row(4), "r4");
}

// Here ExpandRow still runs and its two rows are added, but collapsing removes nothing, so p plus
// two children make 3.
TEST_F(Lists, ChildrenStayWhenTheListIsNotHierarchical) {
  add("p", true);
  listSetExpanded(l, 0, 1);
  listSetExpanded(l, 0, 0);
  EXPECT_EQ(listRowCount(l), 3);
}

// Each real change gives the receiver's "changing" before Change and "changed" after it. Four
// changes (select 2, 3 and 4, then deselect 3) make 12 entries; the repeated deselect of 3 adds
// none. ListIndex is the lowest selected row, 2. Rows 2 and 4 form two ranges.
TEST_F(Lists, SelectionChangesRaiseChangeAndTellReceivers) {
  for (int i = 0; i < 6; ++i) add("r");
  static ClassRecord* receiverClass;
  if (!receiverClass) {
    receiverClass = subclass("Watcher", "Object", 24);
    implementInterface(receiverClass, Interface::listSelectionNotificationReceiver,
                       {reinterpret_cast<void*>(&onSelectionChanging), reinterpret_cast<void*>(&onSelectionChanged)});
  }
  Object* watcher = createObject(receiverClass);
  listAddLSNR(l, watcher);
  for (int r : {2, 3, 4}) listSetSelected(l, r, 1);
  listSetSelected(l, 3, 0);
  EXPECT_EQ(listSelCountGetter(l, 0), 2);
  EXPECT_EQ(listSelectionGetter(l, 0), 2);
  EXPECT_EQ(l->model->ranges().size(), 2u);
  listSetSelected(l, 3, 0);  // no change: nothing raised
  EXPECT_EQ(heard.size(), 12u);
  EXPECT_EQ(heard[0] + " " + heard[1] + " " + heard[2], "changing Change 2 changed");
  heard.clear();
  listSelectionSetter(l, 0, -1);
  EXPECT_EQ(listSelectionGetter(l, 0), -1);
  EXPECT_EQ(listSelCountGetter(l, 0), 0);
  EXPECT_EQ(listTextGetter(l, 0), nullptr);
  // Even so, the log below shows a second changing/Change -1/changed triple for this call.
  listSelectionSetter(l, 0, 99);  // out of range selects nothing, and raises nothing
  EXPECT_EQ(listSelectionGetter(l, 0), -1);
  EXPECT_EQ(raised, 0);
  listRemoveLSNR(l, watcher);
  // With the watcher removed, only the list's own Change is heard.
  listSelectionSetter(l, 0, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"changing", "Change -1", "changed", "changing", "Change -1", "changed",
                                             "Change 1"}));
  unlockObject(watcher);
}

// The handler's inChange guard stops the ListIndex = 3 it sets from raising a nested Change, yet
// the new selection is kept.
TEST_F(Lists, ChangeDoesNotReenter) {
  for (int i = 0; i < 4; ++i) add("r");
  reselect = 3;
  listSelectionSetter(l, 0, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"Change 1"}));
  EXPECT_EQ(listSelectionGetter(l, 0), 3);  // the handler's change stands, unreported
}

// unwindCleanups to a frame above the call runs the cleanup entries pushed inside it, as an
// exception would. The logs show inChange back at 0 and no expansion left open while each handler
// is still running. Afterwards Change is raised normally, and a new row goes to the end at depth
// 0.
TEST_F(Lists, AnExceptionPastChangeOrExpandRowUndoesTheirGuards) {
  add("p", true);
  add("q", true);
  int marker;
  unwindTo = reinterpret_cast<uintptr_t>(&marker);
  listSelectionSetter(l, 0, 0);
  listSetExpanded(l, 0, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"Change 0", "guard 0", "Expand 0", "expansions 0"}));
  unwindTo = 0;
  heard.clear();
  listSelectionSetter(l, 0, 1);
  add("plain");  // no expansion runs: the row goes to the end at depth 0
  EXPECT_EQ(l->model->row(listRowCount(l) - 1).depth, 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"Change 1"}));
}

// A true answer leaves the rows in their order. A false one lets the list sort column 0 ascending,
// and HeadingIndex records column 0 either way. SortColumn is raised both times.
TEST_F(Lists, SortColumnTrueKeepsTheOrder) {
  for (const char* t : {"pear", "Apple", "fig"}) add(t);
  sortAnswer = true;
  listHeadingIndexSetter(l, 0, 0);
  EXPECT_EQ(row(0) + row(1) + row(2), "pearApplefig");
  sortAnswer = false;
  listHeadingIndexSetter(l, 0, 0);
  EXPECT_EQ(row(0) + "," + row(1) + "," + row(2), "Apple,fig,pear");
  EXPECT_EQ(listHeadingIndexGetter(l, 0), 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"Sort 0", "Sort 0"}));
}

// Column 2 of a row holding only column-0 text still keeps its type, check, style and alignment.
// Its text stays null until listCellEdited stores "edited" and raises CellAction for that cell.
TEST_F(Lists, CellsKeepTypeCheckStyleAndAlignment) {
  add("a");
  listCellTypeSetter(kCellTypeEditable, l, 0, 2);
  listCellCheckSetter(1, l, 0, 2);
  listSetCellItalic(l, 0, 2, 1);
  listCellAlignmentSetter(3, l, 0, 2);
  listCellAlignmentOffsetSetter(-7, l, 0, 2);
  EXPECT_EQ(listCellTypeGetter(l, 0, 2), kCellTypeEditable);
  EXPECT_EQ(listCellCheckGetter(l, 0, 2), 1);
  EXPECT_TRUE(listGetCellItalic(l, 0, 2));
  EXPECT_FALSE(listGetCellBold(l, 0, 2));
  EXPECT_EQ(listCellAlignmentGetter(l, 0, 2), 3);
  EXPECT_EQ(listCellAlignmentOffsetGetter(l, 0, 2), -7);
  EXPECT_EQ(listGetCell(l, 0, 2), nullptr);  // styled but never written
  STRING s = stringFromText("edited");
  listCellEdited(l, 0, 2, s);
  stringUnlock(s);
  s = listGetCell(l, 0, 2);
  EXPECT_EQ(text(s), "edited");
  stringUnlock(s);
  EXPECT_EQ(heard, (std::vector<std::string>{"CellAction 0,2"}));
}

TEST_F(Lists, ADataBoundListReadsItsSourceAndStoresNothing) {
  static ClassRecord* sourceClass;
  if (!sourceClass) {
    tupleClass = subclass("Tuple1", "Object", int32_t(sizeof(Tuple)));
    implementInterface(tupleClass, Interface::tupleInterface,
                       {reinterpret_cast<void*>(&tupleFieldCount), reinterpret_cast<void*>(&tupleField)});
    sourceClass = subclass("Source1", "Object", 24);
    implementInterface(sourceClass, Interface::listDataProvider,
                       {reinterpret_cast<void*>(&sourceCount), reinterpret_cast<void*>(&sourceRow)});
  }
  Object* source = createObject(sourceClass);
  // Taken after the source exists, so only Tuples made by sourceRow can change the count.
  const int32_t live = liveObjectCount();
  auto bindList = reinterpret_cast<void (*)(Object*, Object*)>(
      lookUpInterfaceMethod(&l->control.header, Interface::ListInterface, "BindList"));
  ASSERT_NE(bindList, nullptr);
  bindList(&l->control.header, source);
  EXPECT_EQ(listCountGetter(l, 0), 3);
  STRING s = listGetCell(l, 2, 1);
  // The list's cell 2,1 is asked of the source as row 3, field 2.
  EXPECT_EQ(text(s), "r3c2");  // rows and fields of the source count from 1
  stringUnlock(s);
  EXPECT_EQ(listGetCell(l, 0, 5), nullptr);
  // While bound, adding and removing rows leave the source's three rows as they are.
  add("ignored");
  RuntimeRemoveRow(l, 0);
  EXPECT_EQ(listCountGetter(l, 0), 3);
  EXPECT_EQ(row(0), "r1c1");
  EXPECT_EQ(liveObjectCount(), live);  // every row asked for was given back
  bindList(&l->control.header, nullptr);
  // After unbinding, only the test's own reference to the source is left.
  EXPECT_EQ(source->refCount, 1);
  unlockObject(source);
}

TEST_F(Lists, DesignTimePropertiesAreSetFromTheirText) {
  Object* o = &l->control.header;
  // Each property is parsed from text as at design time. ColumnCount is clamped to 63, and the
  // read-only ListCount refuses the set.
  EXPECT_TRUE(setPropertyFromText(o, "ColumnCount", "100"));
  EXPECT_TRUE(setPropertyFromText(o, "hierarchical", "True"));
  EXPECT_TRUE(setPropertyFromText(o, "ColumnWidths", "100,*"));
  EXPECT_TRUE(setPropertyFromText(o, "InitialValue", "one\rtwo\r\rfour"));
  EXPECT_FALSE(setPropertyFromText(o, "ListCount", "5"));  // read-only
  addInitialRows(l);
  EXPECT_EQ(listColumnCountGetter(l, 0), 63);
  EXPECT_TRUE(l->hierarchical);
  EXPECT_EQ(listColumnWidths(l)[1], 0);
  EXPECT_EQ(listRowCount(l), 4);
  // InitialValue is split at each CR, so the empty part between two CRs becomes an empty row 2.
  EXPECT_EQ(row(1) + "|" + row(2) + "|" + row(3), "two||four");
}

// The part name matches regardless of case ("ACTION"); any other name gives null. A receiver added
// to the part hears PerformAction after DoubleClick on each chosen row, and nothing once removed.
// The receiver's reference count of 1 shows removal gave it back, and unlocking the part releases
// the one reference it held on the list.
TEST_F(Lists, TheActionPartTellsItsReceiversWhenARowIsChosen) {
  static ClassRecord* receiverClass;
  if (!receiverClass) {
    receiverClass = subclass("Performer", "Object", 24);
    implementInterface(receiverClass, Interface::actionNotificationReceiver,
                       {reinterpret_cast<void*>(&onPerformAction)});
  }
  STRING name = stringFromText("ACTION"), other = stringFromText("Selection");
  EXPECT_EQ(listGetBoundPart(l, other), nullptr);
  Object* part = listGetBoundPart(l, name);
  stringUnlock(name);
  stringUnlock(other);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->cls, builtinClass("Sys$ListboxAction"));
  EXPECT_TRUE(implements(part, Interface::actionSource));
  Object* receiver = createObject(receiverClass);
  lbaAddActionNotificationReceiver(reinterpret_cast<ListActionPart*>(part), receiver);
  listRowChosen(l);
  lbaRemoveActionNotificationReceiver(reinterpret_cast<ListActionPart*>(part), receiver);
  listRowChosen(l);
  EXPECT_EQ(heard, (std::vector<std::string>{"DoubleClick", "PerformAction", "DoubleClick"}));
  EXPECT_EQ(receiver->refCount, 1);
  const int32_t held = l->control.header.refCount;
  unlockObject(part);  // the part held the list
  EXPECT_EQ(l->control.header.refCount, held - 1);
  unlockObject(receiver);
}

// With the pane removed, ListCount reports kListWithoutPane to the assertion hook and answers 0.
// The row added meanwhile is still counted once the pane returns, with no report.
TEST_F(Lists, CountWithoutAPaneIsAnInternalError) {
  static std::string report;
  report.clear();
  AssertionHook old = setAssertionHook([](int, int code, const char* file, int line) {
    report = std::string(file) + " " + std::to_string(line) + " " + std::to_string(code);
  });
  SubPane* p = l->control.pane;
  l->control.pane = nullptr;
  add("a");
  EXPECT_EQ(listCountGetter(l, 0), 0);
  EXPECT_EQ(report, "runListbox 1711 4");
  l->control.pane = p;
  report.clear();
  EXPECT_EQ(listCountGetter(l, 0), 1);
  EXPECT_EQ(report, "");
  setAssertionHook(old);
}

}  // namespace
}  // namespace zv
