// An edit field's text as runs of one format each, for code that draws the
// text itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "controls/editpane_win.h"
#include "controls/editstyle.h"

namespace zv {

// In order: each run's characters (positions in the control) and its text
// in the ANSI code page.
struct StyledRun {
  int32_t start, end;
  CharFormat format;
  std::string text;
};
std::vector<StyledRun> styledRuns(EditPane* pane);

}  // namespace zv
