// The image's message table: runtime texts that the image supplies in its
// settings (message 4 is the unhandled-exception text, "%1" the class name).
// Start-up fills it; the services that show a message read it.
#pragma once
#include <cstdint>

#include "text/string.h"

namespace zv {

// Takes the table's texts as they are: literal or owned, they live until the
// process ends.
void setMessages(const STRING* messages, int32_t count);

// Message i of the table, with a reference for the caller; null (the empty
// string) past its end.
STRING messageByIndex(int32_t index);

}  // namespace zv
