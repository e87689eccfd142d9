/*
 * Shows the failed-assertion box, or hands the report to a test hook in its place, and sends debug
 * text either to a second replaceable hook or to the platform's debug output. Both hooks are plain
 * globals; each setter returns the previous hook so a test can put it back.
 */
#include "base/assertion.h"

#include <cstdint>
#include <cstdio>

#include "base/platform.h"

namespace zv {

static AssertionHook assertionHook;

AssertionHook setAssertionHook(AssertionHook hook) {
  AssertionHook old = assertionHook;
  assertionHook = hook;
  return old;
}

std::string failedAssertionText(int code, const char* file, int line) {
  char text[600];
  std::snprintf(text, sizeof text,
                "Failed Assertion: %d\nPress OK to Continue\nPress Cancel to Quit.\n\n"
                "Please report what caused this error\nalong with the information below.\n\n %s : %d",
                int(int16_t(code)), file ? file : "", line);
  return text;
}

void failedAssertion(int category, int code, const char* file, int line) {
  if (assertionHook) {
    assertionHook(category, code, file, line);
    return;
  }
  // When the hook is unset, a false answer from the box ends the process; otherwise control
  // returns to the failing code.
  if (!sys::askContinue(failedAssertionText(code, file, line).c_str())) sys::endProcess();
}

void failedAssertion(const AssertionSite& site) { failedAssertion(site.category, site.code, site.module, site.line); }

}  // namespace zv

namespace zv::sys {

static DebugOutputHook debugHook;

DebugOutputHook setDebugOutputHook(DebugOutputHook hook) {
  DebugOutputHook old = debugHook;
  debugHook = hook;
  return old;
}

void debugOutput(const char* text) {
  if (debugHook) debugHook(text);
  else writeDebugString(text);
}

}  // namespace zv::sys
