// The one path by which the runtime shows a message box.
//
// With ZV_HEADLESS set in the environment no box is shown: the caption and
// text are written to standard error as one line (line breaks written as
// "\n") and the box's default button is the answer, so an unattended run
// never waits for a user.
#pragma once

namespace zv {

bool headless();

// Same arguments and result as MessageBoxA; owner may be null.
int messageBox(void* owner, const char* text, const char* caption, unsigned type);

// The language's plain message: OK button, information icon, caption "Message".
void showMessage(const char* text);

}  // namespace zv
