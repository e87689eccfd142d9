// The failed-assertion report that every module uses for internal
// inconsistencies: a box naming the source module and line, with OK to carry
// on and Cancel to end the process.
#pragma once
#include <string>

namespace zv {

// Where a report comes from: category (not shown), the displayed code, the
// source module and the line.  Users quote these in their reports, so each
// check keeps its own fixed site, named next to the code that makes it.
struct AssertionSite {
  int category;
  int code;
  const char* module;
  int line;
};

// Category and code of the modules' internal checks.
constexpr int kInternalCheck = 4;

constexpr AssertionSite internalCheck(const char* module, int line) {
  return {kInternalCheck, kInternalCheck, module, line};
}

void failedAssertion(const AssertionSite& site);

// category is not shown; code is displayed as a 16-bit signed number.
void failedAssertion(int category, int code, const char* file, int line);

// The box's text for (code, file, line).
std::string failedAssertionText(int code, const char* file, int line);

// Tests capture reports instead of showing them: the hook, when set, is
// called in place of the box.  Returns the previous hook.
using AssertionHook = void (*)(int category, int code, const char* file, int line);
AssertionHook setAssertionHook(AssertionHook hook);

}  // namespace zv
