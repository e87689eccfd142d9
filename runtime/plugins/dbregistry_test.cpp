/*
 * Checks that registering stamps the version word, that engines are found by name whatever the
 * case with the newest winning, and that nothing registers outside a plug-in's entry, which these
 * tests open with beginPlugin.
 */
#include "plugins/dbregistry.h"

#include <gtest/gtest.h>

#include "plugins/registry.h"

namespace {

using namespace zv;

struct DBRegistry : ::testing::Test {
  // Both registries start empty, so registrations left by another test cannot be found.
  void SetUp() override {
    resetPluginRegistries();
    resetPluginDBRegistries();
  }
  void TearDown() override {
    // Closes any entry a test opened, so the next test starts outside a plug-in.
    endPlugin();
    resetPluginDBRegistries();
  }
};

// An engine definition as a plug-in lays it out: 28 words, its name in word 1.
struct Engine {
  explicit Engine(const char* name) { words[kDBEngineNameWord] = uint32_t(reinterpret_cast<uintptr_t>(name)); }
  uint32_t words[28] = {};
};

TEST_F(DBRegistry, RegisteringStampsTheVersionTheRuntimeReads) {
  Engine engine("FruitDB");
  uint32_t cursor[16] = {};
  // Word 0 starts at 99 so the test can see registration overwrite it.
  cursor[0] = engine.words[0] = 99;
  beginPlugin();
  PluginRegisterDBEngine(engine.words);
  PluginRegisterDBCursor(cursor);
  EXPECT_EQ(engine.words[0], kDBDefinitionVersion);
  EXPECT_EQ(cursor[0], kDBDefinitionVersion);
  EXPECT_EQ(findPluginDBEngine("FruitDB"), engine.words) << "its name is still where it was";
}

TEST_F(DBRegistry, EnginesAreFoundByNameWhateverTheCaseNewestFirst) {
  Engine first("FruitDB"), second("fruitdb"), other("Other"), unnamed(nullptr);
  beginPlugin();
  for (Engine* e : {&first, &unnamed, &other, &second}) PluginRegisterDBEngine(e->words);
  // "fruitdb" was registered last, so it shadows "FruitDB"; the unnamed engine between them is
  // skipped.
  EXPECT_EQ(findPluginDBEngine("FRUITDB"), second.words);
  EXPECT_EQ(findPluginDBEngine("other"), other.words);
  EXPECT_EQ(findPluginDBEngine("zovadb"), nullptr);
  EXPECT_EQ(findPluginDBEngine(""), nullptr);
}

TEST_F(DBRegistry, OutsideAPluginsEntryNothingRegisters) {
  Engine engine("FruitDB");
  uint32_t cursor[16] = {};
  PluginRegisterDBEngine(engine.words);
  PluginRegisterDBCursor(cursor);
  PluginRegisterDBEngine(nullptr);
  EXPECT_EQ(engine.words[0], 0u);
  EXPECT_EQ(cursor[0], 0u);
  EXPECT_EQ(findPluginDBEngine("FruitDB"), nullptr);
}

}  // namespace
