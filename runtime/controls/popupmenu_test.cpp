/*
 * Exercises the PopupMenu runtime routines with an in-memory PopupRows attached where the combo
 * box would be, checking rows, selection, Change events, tag reference counts, out-of-range
 * raises, unattached reads and data binding. The fixture installs the class tables once per suite.
 * For each test it hooks raises and assertion reports into global vectors and creates a fresh
 * popup. open() then attaches the rows, and from there every routine acts on that vector. TearDown
 * detaches the rows, releases the popup and compares the live object count with the one taken
 * before the popup was made, so any leaked or doubly freed tag, provider or part fails the test.
 */
#include "controls/popupmenu.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "base/callimage.h"
#include "binding/binders.h"
#include "binding/bindingclasses.h"
#include "binding/interfaces.h"
#include "controls/controlclasses.h"
#include "controls/windowproperties.h"
#include "objects/builtins.h"
#include "objects/cleanup.h"
#include "objects/objectclasses.h"
#include "objects/testclasses.h"
#include "ui/uiclasses.h"
#include "values/valueclasses.h"
#include "values/variant.h"

namespace zv {
namespace {

// The rows as a drop-down list keeps them, with its documented rules for
// where an insertion goes and what becomes of the selection when rows move.
class ListedRows : public PopupRows {
 public:
  struct Row {
    std::string text;
    Object* tag;
  };
  int32_t count() override { return int32_t(rows.size()); }
  std::string text(int32_t i) override { return rows.at(size_t(i)).text; }
  Object* tag(int32_t i) override { return rows.at(size_t(i)).tag; }
  void setTag(int32_t i, Object* t) override { rows.at(size_t(i)).tag = t; }
  // An index of -1 becomes count(), so it appends; any other index outside 0..count() is refused
  // with -1. A selection at or after the insertion point moves down one so it stays on the same
  // row, e.g. selected 1, insert at 0 gives selected 2.
  int32_t insert(int32_t i, std::string_view t, Object* tag) override {
    if (i == -1) i = count();
    if (i < 0 || i > count()) return -1;
    rows.insert(rows.begin() + i, Row{std::string(t), tag});
    if (selected >= i) ++selected;
    return i;
  }
  // Takes no bounds check, so callers must pass a valid index. Removing the selected row leaves
  // none selected, and a later selection shifts up by one, e.g. selected 2, remove 0 gives 1. Any
  // other result the tests expect comes from the popup's own routines.
  void remove(int32_t i) override {
    rows.erase(rows.begin() + i);
    if (selected == i) selected = -1;
    else if (selected > i) --selected;
  }
  void clear() override { rows.clear(), selected = -1; }
  int32_t selection() override { return selected; }
  // Any index that names no row clears the selection, as PopupRows::select promises.
  void select(int32_t i) override { selected = i >= 0 && i < count() ? i : -1; }

  // A snapshot of the texts alone, so tests compare rows with a plain vector.
  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const Row& r : rows) t.push_back(r.text);
    return t;
  }

  std::vector<Row> rows;
  int32_t selected = -1;
};

// Change handler calls, each with the ListIndex the handler saw.
std::vector<std::string> heard;
// Class names given to the raise hook.
std::vector<std::string> raised;
// Assertion reports as "code file".
std::vector<std::string> reports;
int32_t assignInChange = -2;  // a ListIndex the Change handler assigns; -2 none
// When set, the next Change jumps to this buffer instead of returning.
std::jmp_buf* jumpOutOfChange;
// The frame address that unwindCleanups unwinds to before the jump.
uintptr_t jumpFrame;

extern "C" uint32_t popupChangeHandler(Object* o) {
  auto* p = reinterpret_cast<PopupMenuObject*>(o);
  heard.push_back("Change " + std::to_string(RuntimePopupSelectionGetter(p)));
  // Assigning inside Change is how the test reaches the popup's guard against re-entering Change.
  if (assignInChange != -2) RuntimePopupSelectionSetter(p, 0, assignInChange);
  if (jumpOutOfChange) {
    // What a raise caught by the image's code further up does: the cleanups
    // of the frames in between, then the jump, past their destructors.
    std::jmp_buf* to = jumpOutOfChange;
    // Cleared before jumping so that only one Change leaves by longjmp; the following Change
    // returns normally.
    jumpOutOfChange = nullptr;
    // longjmp skips destructors, so only these registered cleanups can clear inChange and give
    // back any references held during Change, which is what the test checks afterwards.
    unwindCleanups(jumpFrame);
    std::longjmp(*to, 1);
  }
  return 0;
}

void recordRaise(ClassRecord* c) { raised.push_back(stringCView(c->name)); }
// Keeps only the code and file, so a report compares as "131 runpopup.cpp", the site of
// kPopupCountWithoutList.
void recordReport(int, int code, const char* file, int) { reports.push_back(std::to_string(code) + " " + file); }

// Copies by stringLength rather than up to a terminator, then unlocks the string. Pass only
// STRINGs whose reference the caller owns.
std::string text(STRING s) {
  std::string t(stringCView(s), size_t(stringLength(s)));
  stringUnlock(s);
  return t;
}

// Method tables take untyped pointers.
void* r(auto f) { return reinterpret_cast<void*>(f); }

using test::makeClass;

// A list provider whose rows are texts split at "|": the first field is the
// row's text and the second, when there is one, its tag.
struct Provider {
  Object header;
  std::vector<std::string>* rows;
};
struct Tuple {
  Object header;
  std::vector<std::string>* fields;
};
ClassRecord* tupleClass;
int32_t providerCount(Provider* p) { return int32_t(p->rows->size()); }
// Row indexes are 1-based. A row spelled "nil" yields no object, and each other row becomes a
// Tuple of its '|' fields, e.g. "Tokyo|3230" gives {"Tokyo", "3230"} and "Osaka" gives {"Osaka"}.
Object* providerRow(Provider* p, int32_t i) {
  const std::string& row = p->rows->at(size_t(i - 1));
  if (row == "nil") return nullptr;
  auto* t = reinterpret_cast<Tuple*>(createObject(tupleClass));
  t->fields = new std::vector<std::string>;
  size_t start = 0;
  // Each bar ends a field; the text after the last bar, possibly empty, is the final field.
  for (size_t bar; (bar = row.find('|', start)) != std::string::npos; start = bar + 1)
    t->fields->push_back(row.substr(start, bar - start));
  t->fields->push_back(row.substr(start));
  return &t->header;
}
int32_t tupleCount(Tuple* t) { return int32_t(t->fields->size()); }
// 1-based like providerRow; answers a new STRING for the caller.
STRING tupleField(Tuple* t, int32_t i) { return stringFromText(t->fields->at(size_t(i - 1)).c_str()); }
// Frees the vector that providerRow allocated.
void tupleDestructor(Object* o, ClassRecord*) { delete reinterpret_cast<Tuple*>(o)->fields; }

// A control that takes text, as an edit field does from a string binder.
struct TextTaker {
  ControlObject control;
  STRING text;
};
void takerSetString(TextTaker* t, STRING s) { stringAssign(t->text, s); }
// Assigning nil gives back the text reference the binder left.
void takerDestructor(Object* o, ClassRecord*) { stringAssign(reinterpret_cast<TextTaker*>(o)->text, nullptr); }

class Popups : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // installPopupMenu needs both the class tables and the binding interfaces, so it comes after
    // these two calls.
    installClassTables({objectClasses(), valueClasses(), bindingClasses(), uiClasses(), controlClasses()});
    installBindings();
    installPopupMenu();
    // 124 is the PopupMenu instance size asserted in the header.
    popupClass = makeClass("Popup1", builtinClass("PopupMenu"), 124);
    addEventHandler(popupClass, stringFromText("Change"), 0, r(popupChangeHandler));
    providerClass = makeClass("Provider", builtinClass("Object"), sizeof(Provider));
    // The interface methods are given in the order count, then row.
    implementInterface(providerClass, Interface::listDataProvider, {r(providerCount), r(providerRow)});
    tupleClass = makeClass("Tuple", builtinClass("Object"), sizeof(Tuple));
    tupleClass->destructor = tupleDestructor;
    implementInterface(tupleClass, Interface::tupleInterface, {r(tupleCount), r(tupleField)});
    takerClass = makeClass("TextTaker", builtinClass("RectControl"), sizeof(TextTaker));
    takerClass->destructor = takerDestructor;
    implementInterface(takerClass, Interface::StringInterface, {r(takerSetString)});
  }
  void SetUp() override {
    // The recorders are globals, so each test starts them empty.
    heard.clear(), raised.clear(), reports.clear();
    assignInChange = -2;
    setRaiseHook(recordRaise);
    oldAssertions = setAssertionHook(recordReport);
    // Taken before the popup exists, so TearDown also proves the popup itself was freed.
    live = liveObjectCount();
    p = reinterpret_cast<PopupMenuObject*>(createObject(popupClass));
  }
  void TearDown() override {
    if (p) {
      // Detaching first gives back the row tags and receivers; unlocking first would leave them
      // counted as live.
      detachPopupRows(p);
      unlockObject(&p->control.header);
    }
    setRaiseHook(nullptr);
    setAssertionHook(oldAssertions);
    EXPECT_EQ(liveObjectCount(), live) << "an object leaked or was freed twice";
  }

  void open(const char* initialValue = nullptr) {
    // attachPopupRows consumes this string and clears the field.
    if (initialValue) p->initialValue = stringFromText(initialValue);
    attachPopupRows(p, &rows);
  }
  void add(std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
      STRING s = stringFromText(t);
      // The helper unlocks its own string after each call.
      RuntimePopupAddRow(p, s);
      stringUnlock(s);
    }
  }
  // A fresh object with one reference, that of the row it is stored in.
  Object* tagRow(int32_t row) {
    Object* tag = createObject(builtinClass("Object"));
    RuntimePopupSetRowTag(tag, p, row);
    // The row now holds the only reference, so the count is 1, as later tests check.
    unlockObject(tag);
    return tag;
  }

  static inline ClassRecord* popupClass;
  static inline ClassRecord* providerClass;
  static inline ClassRecord* takerClass;
  AssertionHook oldAssertions = nullptr;
  int32_t live = 0;
  PopupMenuObject* p = nullptr;
  // A new, empty list for each test.
  ListedRows rows;
};

TEST_F(Popups, InitialValueGivesOneRowPerCarriageReturnAndIsConsumed) {
  const struct {
    const char* initial;
    std::vector<std::string> rows;
  } cases[] = {
      {"A\rB\r", {"A", "B"}},
      {"A\r\rB", {"A", "", "B"}},
      {"one\rtwo\rthree", {"one", "two", "three"}},
      {"\r", {""}},
      {"only", {"only"}},
  };
  // A trailing CR adds no row, "\r" alone gives one empty row, and two CRs in a row give an empty
  // row between.
  for (const auto& c : cases) EXPECT_EQ(initialRows(c.initial), c.rows) << c.initial;
  open("A\r\rB");
  EXPECT_EQ(rows.texts(), (std::vector<std::string>{"A", "", "B"}));
  EXPECT_EQ(p->initialValue, nullptr);
  EXPECT_EQ(RuntimePopupCountGetter(p), 3);
  // Filling the rows on attach raises no Change.
  EXPECT_TRUE(heard.empty());
}

TEST_F(Popups, AWindowDescriptionSetsThePropertiesThroughThePopupsOwnList) {
  Object* o = &p->control.header;
  // These go through the popup's property list as a window description would, before any control
  // exists.
  for (auto [name, value] : {std::pair{"InitialValue", "A\rB"}, {"ListIndex", "1"}, {"TextFont", "Osaka"},
                             {"TextSize", "14"}, {"Italic", "True"}, {"Underline", "False"}})
    EXPECT_TRUE(setPropertyFromText(o, name, value)) << name;
  EXPECT_FALSE(setPropertyFromText(o, "ListCount", "3"));  // read only
  // ListIndex waits in pendingSelection until the control is made.
  EXPECT_EQ(p->pendingSelection, 1);
  EXPECT_EQ(text(popupTextFontGetter(p, 0)), "Osaka");
  EXPECT_EQ(popupTextSizeGetter(p, 0), 14);
  EXPECT_EQ(popupItalicGetter(p, 0), 1);
  // Bold was never set and Underline was set False, so both read 0.
  EXPECT_EQ(popupBoldGetter(p, 0) | popupUnderlineGetter(p, 0), 0);
  open();
  EXPECT_EQ(rows.texts(), (std::vector<std::string>{"A", "B"}));
  // The pending index 1 selected "B" once the rows arrived.
  EXPECT_EQ(text(popupTextGetter(p)), "B");
}

TEST_F(Popups, ListIndexBeforeTheControlExistsSelectsQuietlyWhenItOpens) {
  RuntimePopupSelectionSetter(p, 0, 1);
  EXPECT_EQ(RuntimePopupSelectionGetter(p), -1);  // nothing to select yet
  open("A\rB\rC");
  EXPECT_EQ(RuntimePopupSelectionGetter(p), 1);
  EXPECT_EQ(text(popupTextGetter(p)), "B");
  EXPECT_TRUE(heard.empty());
}

TEST_F(Popups, ListIndexOnAnOpenControlRaisesChangeOnceEachTimeEvenUnchanged) {
  open("A\rB\rC");
  RuntimePopupSelectionSetter(p, 0, 2);
  RuntimePopupSelectionSetter(p, 0, 2);
  RuntimePopupSelectionSetter(p, 0, 7);  // names no row: clears the selection
  EXPECT_EQ(heard, (std::vector<std::string>{"Change 2", "Change 2", "Change -1"}));
  EXPECT_EQ(RuntimePopupSelectionGetter(p), -1);
  // With no row selected, the string reads empty.
  EXPECT_EQ(text(RuntimePopupGetString(p)), "");
  EXPECT_TRUE(raised.empty());
}

TEST_F(Popups, ChangeHandlerAssigningListIndexDoesNotRecurse) {
  open("A\rB\rC");
  assignInChange = 0;
  RuntimePopupSelectionSetter(p, 0, 2);
  // The assignment inside Change still selects row 0 but raises no second Change.
  EXPECT_EQ(heard, (std::vector<std::string>{"Change 2"}));
  EXPECT_EQ(RuntimePopupSelectionGetter(p), 0);
  // The guard is cleared once the handler returns.
  EXPECT_EQ(p->inChange, 0);
}

TEST_F(Popups, AnExceptionLeavingChangeLeavesChangeWorkingAndThePopupUnheld) {
  open("A\rB");
  // popupSelectionChanged may hold references while Change runs; after the jump they must be back
  // to this count.
  const int32_t references = p->control.header.refCount;
  std::jmp_buf catcher;
  // volatile so the value written after setjmp returns again is still valid after the jump.
  volatile int jumped = 0;
  // The catcher's own address marks the frame whose cleanups must run.
  jumpFrame = reinterpret_cast<uintptr_t>(&catcher);
  if (setjmp(catcher) == 0) {
    jumpOutOfChange = &catcher;
    RuntimePopupSelectionSetter(p, 0, 1);
  } else {
    jumped = 1;
  }
  EXPECT_EQ(jumped, 1);
  EXPECT_EQ(p->inChange, 0);
  EXPECT_EQ(p->control.header.refCount, references);
  RuntimePopupSelectionSetter(p, 0, 0);
  // A later Change is heard, so the guard did not stay set after the jump.
  EXPECT_EQ(heard, (std::vector<std::string>{"Change 1", "Change 0"}));
}

TEST_F(Popups, ProgrammaticChangesToTheRowsNeverRaiseChange) {
  open("A\rB\rC");
  // Selecting through the list raises no Change, so the row operations below start with a
  // selection.
  rows.select(1);
  STRING x = stringFromText("X");
  RuntimePopupInsertRow(p, 0, x);
  RuntimePopupSetRow(x, p, 1);
  RuntimePopupRemoveRow(p, 0);
  RuntimePopupAddSeparator(p);
  // The tag is released by RuntimePopupEmpty; the leak check in TearDown proves it.
  tagRow(0);
  RuntimePopupEmpty(p);
  stringUnlock(x);
  EXPECT_TRUE(heard.empty());
}

TEST_F(Popups, RemovingARowKeepsTheSelectionOnTheRowThatTakesItsPlace) {
  const struct {
    int32_t selected, removed, expected;
  } cases[] = {
      {1, 1, 1},    // B goes: C takes its index and is selected
      {2, 2, -1},   // the selected last row goes: none
      {2, 0, 1},    // an earlier row goes: C stays selected
      {0, 2, 0},    // a later row goes
      {-1, 1, -1},  // nothing selected stays so
  };
  open();
  for (const auto& c : cases) {
    RuntimePopupEmpty(p);
    add({"A", "B", "C"});
    // Selects on the list directly, again without Change.
    rows.select(c.selected);
    RuntimePopupRemoveRow(p, c.removed);
    // In the first case the list alone would give -1, so the 1 expected here comes from
    // RuntimePopupRemoveRow.
    EXPECT_EQ(RuntimePopupSelectionGetter(p), c.expected) << c.selected << " " << c.removed;
    EXPECT_EQ(RuntimePopupCountGetter(p), 2);
  }
  EXPECT_TRUE(heard.empty());
}

TEST_F(Popups, InsertingRestoresTheSelectedIndexAndFollowsTheControlsRulesPastTheEnd) {
  open("A\rB");
  rows.select(1);
  STRING x = stringFromText("X");
  // The list alone would move the selection to 2; RuntimePopupInsertRow restores index 1, which
  // now names A.
  RuntimePopupInsertRow(p, 0, x);
  EXPECT_EQ(rows.texts(), (std::vector<std::string>{"X", "A", "B"}));
  EXPECT_EQ(RuntimePopupSelectionGetter(p), 1);  // the same index, now A
  RuntimePopupInsertRow(p, -1, x);
  // Refused quietly: nothing is raised and no row is added.
  RuntimePopupInsertRow(p, 9, x);  // refused by the control
  stringUnlock(x);
  EXPECT_EQ(rows.texts(), (std::vector<std::string>{"X", "A", "B", "X"}));
  EXPECT_TRUE(raised.empty());
}

TEST_F(Popups, ReplacingARowsTextKeepsItsTagButNotTheSelection) {
  open("A\rB\rC");
  Object* tag = tagRow(1);
  rows.select(1);
  STRING x = stringFromText("X");
  // Replacing the selected row's text keeps its tag with one reference, neither freed nor doubled,
  // but clears the selection.
  RuntimePopupSetRow(x, p, 1);
  EXPECT_EQ(rows.texts(), (std::vector<std::string>{"A", "X", "C"}));
  EXPECT_EQ(RuntimePopupGetRowTag(p, 1), tag);
  EXPECT_EQ(tag->refCount, 1);
  EXPECT_EQ(RuntimePopupSelectionGetter(p), -1);
  rows.select(2);
  RuntimePopupSetRow(x, p, 0);  // another row than the selected one
  stringUnlock(x);
  EXPECT_EQ(RuntimePopupSelectionGetter(p), 2);
}

TEST_F(Popups, RowsHoldOneReferenceOnTheirTagsUntilReplacedOrDeleted) {
  open("A\rB\rC");
  Object* kept = createObject(builtinClass("Object"));
  RuntimePopupSetRowTag(kept, p, 0);
  RuntimePopupSetRowTag(kept, p, 1);
  // One reference for the creator and one for each of the two rows.
  EXPECT_EQ(kept->refCount, 3);
  // Setting nil gives back row 1's reference.
  RuntimePopupSetRowTag(nullptr, p, 1);
  EXPECT_EQ(kept->refCount, 2);
  // The same tag again: the object must not be freed in between.
  Object* only = tagRow(2);
  // The row holds this tag's only reference, so the new one must be taken before the old is given
  // back.
  RuntimePopupSetRowTag(only, p, 2);
  EXPECT_EQ(only->refCount, 1);
  EXPECT_EQ(RuntimePopupGetRowTag(p, 2), only);
  Object* fetched = getPopupRowTag(p, 2);  // a reference for the caller
  EXPECT_EQ(only->refCount, 2);
  unlockObject(fetched);
  // Also takes a reference: the creator, row 0 and row 2 make 3.
  setPopupRowTag(p, 2, kept);
  EXPECT_EQ(kept->refCount, 3);
  // Row 0 goes and gives back its reference.
  RuntimePopupRemoveRow(p, 0);
  EXPECT_EQ(kept->refCount, 2);
  // Emptying gives back the reference of the last tagged row, leaving only the creator's.
  RuntimePopupEmpty(p);
  EXPECT_EQ(kept->refCount, 1);
  add({"D"});
  RuntimePopupSetRowTag(kept, p, 0);
  // Tagging row 0 raised the count to 2; closing the control gives that reference back.
  detachPopupRows(p);  // the control closes
  EXPECT_EQ(kept->refCount, 1);
  unlockObject(kept);
}

// Each call must raise OutOfBoundsException exactly once. It must leave the texts, the selection,
// row 1's tag and that tag's count as they were, and the getters answer nil.
TEST_F(Popups, RowsOutOfRangeRaiseOutOfBoundsAndChangeNothing) {
  open("A\rB");
  Object* tag = tagRow(1);
  rows.select(1);
  STRING x = stringFromText("X");
  const struct {
    const char* what;
    void (*call)(PopupMenuObject*, STRING);
  } cases[] = {
      {"RemoveRow(-1)", [](PopupMenuObject* q, STRING) { RuntimePopupRemoveRow(q, -1); }},
      {"RemoveRow(ListCount)", [](PopupMenuObject* q, STRING) { RuntimePopupRemoveRow(q, 2); }},
      {"List(ListCount)", [](PopupMenuObject* q, STRING) { EXPECT_EQ(RuntimePopupGetRow(q, 2), nullptr); }},
      {"List(-1) =", [](PopupMenuObject* q, STRING s) { RuntimePopupSetRow(s, q, -1); }},
      {"List(ListCount) =", [](PopupMenuObject* q, STRING s) { RuntimePopupSetRow(s, q, 2); }},
      {"RowTag(ListCount)", [](PopupMenuObject* q, STRING) { EXPECT_EQ(RuntimePopupGetRowTag(q, 2), nullptr); }},
      {"RowTag(-1) =", [](PopupMenuObject* q, STRING) { RuntimePopupSetRowTag(nullptr, q, -1); }},
      {"getPopupRowTag(2)", [](PopupMenuObject* q, STRING) { EXPECT_EQ(getPopupRowTag(q, 2), nullptr); }},
      {"setPopupRowTag(2)", [](PopupMenuObject* q, STRING) { setPopupRowTag(q, 2, nullptr); }},
  };
  for (const auto& c : cases) {
    // Cleared for each case so that exactly one raise is counted per call.
    raised.clear();
    c.call(p, x);
    EXPECT_EQ(raised, std::vector<std::string>{"OutOfBoundsException"}) << c.what;
    EXPECT_EQ(rows.texts(), (std::vector<std::string>{"A", "B"})) << c.what;
    EXPECT_EQ(RuntimePopupSelectionGetter(p), 1) << c.what;
    EXPECT_EQ(RuntimePopupGetRowTag(p, 1), tag) << c.what;
    EXPECT_EQ(tag->refCount, 1) << c.what;
  }
  stringUnlock(x);
  // The popup still reads normally after all the refused calls.
  EXPECT_EQ(text(RuntimePopupGetRow(p, 0)), "A");
}

TEST_F(Popups, WithoutItsControlAPopupReadsEmptyAndListCountIsAFailedAssertion) {
  // Only ListCount reports the missing list, through kPopupCountWithoutList.
  EXPECT_EQ(RuntimePopupCountGetter(p), 0);
  EXPECT_EQ(reports, std::vector<std::string>{"131 runpopup.cpp"});
  EXPECT_EQ(RuntimePopupSelectionGetter(p), -1);
  EXPECT_EQ(text(popupTextGetter(p)), "");
  Object* tag = createObject(builtinClass("Object"));
  // Without rows, setting a tag takes no reference and raises nothing.
  setPopupRowTag(p, 0, tag);
  EXPECT_EQ(tag->refCount, 1);
  EXPECT_EQ(getPopupRowTag(p, 0), nullptr);
  unlockObject(tag);
  EXPECT_TRUE(raised.empty());
  open();
  EXPECT_EQ(RuntimePopupCountGetter(p), 0);
  EXPECT_EQ(RuntimePopupSelectionGetter(p), -1);
  // Once attached, reading ListCount reports nothing more.
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(Popups, BindingToAProviderFillsTheRowsWithVariantTagsFromTheSecondField) {
  // The provider's rows replace this one.
  open("old");
  // The "nil" row gives no row, and "Osaka", having no second field, gives a row without a tag.
  std::vector<std::string> first = {"Tokyo|3230", "nil", "Osaka"};
  auto* provider = reinterpret_cast<Provider*>(createObject(providerClass));
  provider->rows = &first;
  Object* listBinder = createObject(builtinClass("listBinder"));
  void* bind = lookUpInterfaceMethod(listBinder, Interface::bindingInterface, "bind");
  // Binds the provider's rows into the popup.
  callImage(bind, listBinder, &provider->header, &p->control.header);
  EXPECT_EQ(rows.texts(), (std::vector<std::string>{"Tokyo", "Osaka"}));
  // The popup keeps its bound provider.
  EXPECT_EQ(p->boundProvider, &provider->header);
  auto* tag = reinterpret_cast<VariantObject*>(RuntimePopupGetRowTag(p, 0));
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(text(variantToString(tag)), "3230");
  // Row 1 is "Osaka", since the nil row was skipped.
  EXPECT_EQ(RuntimePopupGetRowTag(p, 1), nullptr);
  EXPECT_TRUE(heard.empty());
  // Binding anew lets go of the old provider and its rows.
  std::vector<std::string> second = {"Nagoya|1"};
  auto* other = reinterpret_cast<Provider*>(createObject(providerClass));
  other->rows = &second;
  // Binding anew replaces all rows with the second provider's.
  callImage(bind, listBinder, &other->header, &p->control.header);
  EXPECT_EQ(rows.texts(), (std::vector<std::string>{"Nagoya"}));
  EXPECT_EQ(provider->header.refCount, 1);
  // The test's reference and the popup's.
  EXPECT_EQ(other->header.refCount, 2);
  unlockObject(&provider->header);
  unlockObject(&other->header);
  unlockObject(listBinder);
}

TEST_F(Popups, TheRowTagPartProvidesTheSelectedTagAsTextToABinder) {
  open("A\rB\rC");
  VariantObject* v = intToVariant(42);
  RuntimePopupSetRowTag(&v->header, p, 1);
  unlockObject(&v->header);
  STRING other = stringFromText("Other");
  // Any part name other than the row-tag one gives nil.
  EXPECT_EQ(popupGetBoundPart(p, other), nullptr);
  stringUnlock(other);
  STRING name = stringFromText("rowtagprovider");
  // Returned with a reference, which the test gives back below.
  Object* part = popupGetBoundPart(p, name);
  stringUnlock(name);
  ASSERT_NE(part, nullptr);
  auto* taker = reinterpret_cast<TextTaker*>(createObject(takerClass));
  Object* binder = createObject(builtinClass("stringBinder"));
  // A string binder bound to the part passes the selected tag's text on to the taker.
  callImage(lookUpInterfaceMethod(binder, Interface::bindingInterface, "bind"), binder, part, &taker->control.header);
  void* available = lookUpInterfaceMethod(part, Interface::DataAvailableProvider, "dataAvailable");
  // With no row selected, the part reports no data and the taker keeps empty text.
  EXPECT_EQ(uint8_t(callImage(available, part)), 0);
  EXPECT_EQ(stringLength(taker->text), 0);
  RuntimePopupSelectionSetter(p, 0, 1);
  // Row 1's tag, the variant 42, now reaches the taker as text.
  EXPECT_EQ(uint8_t(callImage(available, part)), 1);
  EXPECT_STREQ(stringCView(taker->text), "42");
  RuntimePopupSelectionSetter(p, 0, 0);  // a row without a tag
  EXPECT_EQ(stringLength(taker->text), 0);
  unlockObject(binder);
  unlockObject(part);
  // The control's end lets go of the binder and the part; the test's taker
  // is the last thing left.
  detachPopupRows(p);
  EXPECT_EQ(taker->control.header.refCount, 1);
  unlockObject(&taker->control.header);
}

}  // namespace
}  // namespace zv
