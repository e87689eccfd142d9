// Finding the locator resource ("ZEVURI" 101) inside a runtime executable.
//
// Walks the PE headers and the resource directory with every offset checked
// against the file, so a damaged or foreign file gives a message, never a
// read outside it.
#pragma once
#include <cstdint>
#include <string>

#include "files.h"

namespace zv::sdk {

// File offset of the locator resource's 8 bytes.
bool findLocator(const Bytes& exe, uint32_t& offset, std::string& error);

}  // namespace zv::sdk
