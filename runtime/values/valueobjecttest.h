// What the value classes' tests share: the classes of the object and value
// layers, installed as start-up would; the language exceptions that a
// service raised (reported as failed assertions naming the class while no
// exception layer is installed); and a check that every object a test made
// was freed again.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/assertion.h"
#include "objects/object.h"
#include "objects/objectclasses.h"
#include "values/valueclasses.h"

namespace zvtest {

class ValueObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::installClassTables({zv::objectClasses(), zv::valueClasses()});
    raised().clear();
    previous_ = zv::setAssertionHook(collect);
    liveBefore_ = zv::liveObjectCount();
  }
  void TearDown() override {
    zv::setAssertionHook(previous_);
    EXPECT_EQ(zv::liveObjectCount(), liveBefore_) << "objects left alive";
  }

  // The exceptions raised since the last call, in order.
  static std::vector<std::string> takeRaised() {
    std::vector<std::string> r;
    r.swap(raised());
    return r;
  }

 private:
  static std::vector<std::string>& raised() {
    static std::vector<std::string> r;
    return r;
  }
  static void collect(int, int, const char* file, int line) {
    raised().push_back(line == 0 ? std::string(file) : std::string(file) + ":" + std::to_string(line));
  }
  zv::AssertionHook previous_ = nullptr;
  int32_t liveBefore_ = 0;
};

using Raised = std::vector<std::string>;

}  // namespace zvtest
