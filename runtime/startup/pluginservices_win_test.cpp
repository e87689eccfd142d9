/*
 * Checks that plug-in service lookup matches whole names regardless of letter case and gives null
 * otherwise.
 */
#include "startup/pluginservices.h"

#include <gtest/gtest.h>

#include "objects/object.h"
#include "plugins/registry.h"

namespace {

using zv::resolvePluginService;

TEST(PluginResolver, FindsEntryTableServicesWhateverTheLetterCase) {
  void* lock = resolvePluginService("ZOVALockObject");
  // The routine returned is the address of ZOVALockObject itself.
  EXPECT_EQ(lock, reinterpret_cast<void*>(&ZOVALockObject));
  EXPECT_EQ(resolvePluginService("zovalockobject"), lock);
  EXPECT_EQ(resolvePluginService("ZOVALOCKOBJECT"), lock);
  EXPECT_EQ(resolvePluginService("PluginRegisterClass"), reinterpret_cast<void*>(&PluginRegisterClass));
}

TEST(PluginResolver, UnknownNamesGiveZero) {
  // A name one letter short, one letter long or with a leading space must miss: only a whole-name
  // match counts.
  for (const char* name : {"NoSuchService", "", "ZOVALockObjec", "ZOVALockObjectX", " ZOVALockObject"})
    EXPECT_EQ(resolvePluginService(name), nullptr) << name;
  EXPECT_EQ(resolvePluginService(nullptr), nullptr);
}

TEST(PluginResolver, ServicesNotBuiltYetStillResolveToTheirReport) {
  // A plug-in that calls one is stopped by the report, never by a null call.
  EXPECT_NE(resolvePluginService("PluginRegisterControl"), nullptr);
}

}  // namespace
