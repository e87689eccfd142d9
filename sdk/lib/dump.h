// zvdump's core: what an image holds, as text.
//
// The image is first checked as the loader would check it (runtime's image
// layer); a malformed image gives a message, not a dump.  The class list is
// read from a relocated copy of the data block, every address checked
// against the block it must point into, so a bad descriptor ends the class
// list's part of the dump with a message and the rest still prints.
#pragma once
#include <string>

#include "imagefile.h"

namespace zv::sdk {

bool dumpImage(const Image& image, std::string& text, std::string& error);

}  // namespace zv::sdk
