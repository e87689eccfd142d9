/*
 * Tests the built-in class tables with three small tables. kLower names supers from kHigher and
 * from kLater, and only one test installs kLater. Each test installs its tables again and relies
 * on seen tables being skipped, so every test sees the same records. The tests check that a record
 * carries its row's columns and events, that supers link by name in any table order, that
 * reinstalling adds nothing, and that lookup uses the exact primary name.
 */
#include "objects/builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/object.h"

namespace {

using namespace zv;

std::vector<std::string> trace;
// TestPanel's constructor and destructor. Each appends a line with the name of the record it was
// passed, so the trace shows whose routine ran.
void made(Object*, ClassRecord* c) { trace.push_back(std::string("new ") + stringCView(c->name)); }
void freed(Object*, ClassRecord* c) { trace.push_back(std::string("delete ") + stringCView(c->name)); }

EventDeclaration* pinged;
EventDeclaration* ponged;
// TestGauge's two events: the first has two parameters and a Boolean result, the second has none.
// Installing the table fills pinged and ponged with their declarations.
const EventDescriptor kPingEvents[] = {
    {0, "Ping", "Count As Integer, Text As String", "Boolean", 1001, &pinged},
    {0, "Pong", "", nullptr, 0, &ponged},
};

// A lower table whose classes derive from a higher table's, as a subsystem's
// control derives from the user interface's RectControl.
const BuiltinClass kLower[] = {
    {.name = "TestGauge", .instanceSize = 96, .super = "TestPanel", .events = kPingEvents},
    {.name = "TestDial", .instanceSize = 100, .super = "TestGauge"},
    {.name = "TestLate", .instanceSize = 40, .super = "TestArrivesLater"},
};
const BuiltinClass kHigher[] = {
    {.name = "TestPanel",
     .instanceSize = 92,
     .constructor = made,
     .destructor = freed,
     .alternativeName = "test/Panel",
     .secondFlag = true},
};
const BuiltinClass kLater[] = {
    {.name = "TestArrivesLater", .instanceSize = 32},
};

TEST(BuiltinTables, RecordsCarryEveryColumnOfTheirRow) {
  installClassTables({kLower, kHigher});
  ClassRecord* panel = builtinClass("TestPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(findClass("test/panel"), panel);  // registered under both names
  EXPECT_EQ(panel->instanceSize, 92);
  EXPECT_EQ(panel->kind, kClassKind);
  EXPECT_TRUE(panel->builtIn);
  EXPECT_TRUE(panel->secondFlag);
  EXPECT_FALSE(builtinClass("TestGauge")->secondFlag);
  trace.clear();
  // TestDial has no routines of its own, yet the test expects TestPanel's pair to run with
  // TestPanel's record, two levels up the super chain.
  unlockObject(createObject(builtinClass("TestDial")));
  EXPECT_EQ(trace, (std::vector<std::string>{"new TestPanel", "delete TestPanel"}));

  ClassRecord* gauge = builtinClass("TestGauge");
  ASSERT_NE(pinged, nullptr);
  // The class's event list starts at the first declaration, and the declarations chain in row
  // order.
  EXPECT_EQ(gauge->events, pinged);
  EXPECT_EQ(pinged->next, ponged);
  EXPECT_EQ(ponged->next, nullptr);
  EXPECT_STREQ(stringCView(pinged->returnType), "Boolean");
  ASSERT_EQ(pinged->parameterCount, 2);
  EXPECT_STREQ(stringCView(pinged->parameterList[1].type), "String");
}

TEST(BuiltinTables, SupersAreLinkedByNameInAnyTableOrder) {
  installClassTables({kLower, kHigher});
  EXPECT_EQ(builtinClass("TestGauge")->super, builtinClass("TestPanel"));
  EXPECT_EQ(builtinClass("TestDial")->super, builtinClass("TestGauge"));
  EXPECT_EQ(builtinClass("TestPanel")->super, nullptr);
  // A super no installed table names yet waits for the table that brings it.
  EXPECT_EQ(builtinClass("TestLate")->super, nullptr);
  installClassTables({kLater});
  EXPECT_EQ(builtinClass("TestLate")->super, builtinClass("TestArrivesLater"));
}

TEST(BuiltinTables, ATableInstalledAgainMakesNothingTwice) {
  installClassTables({kLower, kHigher});
  ClassRecord* gauge = builtinClass("TestGauge");
  EventDeclaration* ping = pinged;
  int before = 0;
  // Follows the registry links to count every registered class, so an equal second count shows
  // that no record was added.
  for (ClassRecord* c = allClasses(); c; c = c->registryLink) ++before;
  installClassTables({kHigher, kLower, kHigher});
  int after = 0;
  for (ClassRecord* c = allClasses(); c; c = c->registryLink) ++after;
  EXPECT_EQ(after, before);
  EXPECT_EQ(builtinClass("TestGauge"), gauge);
  EXPECT_EQ(pinged, ping);
  // Still two events: the Ping events were not declared a second time.
  EXPECT_EQ(gauge->events->next->next, nullptr);
}

TEST(BuiltinTables, OnlyInstalledClassesAreFoundAndByTheirExactName) {
  EXPECT_EQ(builtinClass("TestNeverInstalled"), nullptr);
  installClassTables({kHigher});
  EXPECT_NE(builtinClass("TestPanel"), nullptr);
  // Lookup is case-sensitive and ignores the alternative name, whereas findClass in the first test
  // found TestPanel by its second name written in lower case.
  EXPECT_EQ(builtinClass("testpanel"), nullptr);
  EXPECT_EQ(builtinClass("test/Panel"), nullptr);  // the second name is the registry's
}

}  // namespace
