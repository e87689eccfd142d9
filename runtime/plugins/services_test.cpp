/*
 * Exercises the plug-in services through their C entry points. A table of constant texts is
 * checked against the numbers they should read as. New instances are made by name, both from the
 * built-in class tables that a fixture installs and from a class that a plug-in registers. The
 * runtime's answers about itself are checked as well.
 */
#include "plugins/services.h"

#include <gtest/gtest.h>

#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "plugins/registry.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// The cases trace interpretConstantValue. "tRUE" matches True in any case, but "TrueX" is compared
// over all 5 bytes, so it falls through to Val's reading, which is 0. "\"12\"" is 0 because of its
// opening quote. "3.99" truncates to 3, and "1e10", beyond 32 bits, comes back as 0x80000000.
TEST(PluginConstants, TextsReadAsTheirValues) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {
      {"42", 42},     {"  -7", -7},   {"&hFF", 255},     {"&b101", 5}, {"&o17", 15},   {"True", 1},
      {"tRUE", 1},    {"False", 0},   {"\"12\"", 0},     {"", 0},      {"abc", 0},     {"3.99", 3},
      {"1e10", int32_t(0x80000000)},  {"TrueX", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PluginInterpretConstantValue(c.text), c.value) << c.text;
  EXPECT_EQ(PluginInterpretConstantValue(nullptr), 0);
}

// Each test starts from the built-in object and value classes and from empty plug-in registries,
// so a class that one test registers is gone in the next.
class PluginInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses()});
    resetPluginRegistries();
  }
};

// The lower-case name "collection" still finds Collection. The new instance starts with one
// reference, which the test gives back.
TEST_F(PluginInstances, KnownClassesByNameGiveAConstructedInstance) {
  Object* o = PluginNewInstance("collection");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->cls, builtinClass("Collection"));
  EXPECT_EQ(o->refCount, 1);
  unlockObject(o);
}

// Registration goes between beginPlugin and endPlugin, with completePluginClasses run before the
// name is looked up. A plug-in class has instances until its record is marked an interface; after
// that it gives null, like an unknown name or a null one.
TEST_F(PluginInstances, UnknownNamesAndInterfacesGiveNone) {
  static ClassDefinition d{};
  d.name = "Sized";
  beginPlugin();
  RegisterPluginVersion(3);
  PluginRegisterClass(&d);
  endPlugin();
  completePluginClasses();
  Object* o = PluginNewInstance("Sized");
  ASSERT_NE(o, nullptr) << "a plug-in class has instances";
  unlockObject(o);
  findPluginClass("Sized")->isInterface = 1;
  EXPECT_EQ(PluginNewInstance("Sized"), nullptr);
  EXPECT_EQ(PluginNewInstance("NoSuchClass"), nullptr);
  EXPECT_EQ(PluginNewInstance(nullptr), nullptr);
}

// The font comes back as a string the caller releases with stringUnlock.
TEST(PluginRuntime, AnswersAsTheRuntime) {
  EXPECT_EQ(ZOVAinRuntime(), 1);
  EXPECT_EQ(ZOVAGetZVVersion(), kPluginInterfaceRuntimeVersion);
  STRING font = PluginDefaultControlFont();
  EXPECT_STREQ(stringCView(font), "System");
  stringUnlock(font);
  EXPECT_EQ(PluginDefaultControlFontSize(), 0);
}

}  // namespace
}  // namespace zv
