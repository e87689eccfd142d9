// zvlink's core: i686 COFF objects in, an application image out.
//
// Code sections make the code block; data, read-only data and zero-filled
// sections (and common symbols) make the data block, after the two
// well-known words (entry point, class list).  Calls of undefined symbols
// become named imports with fix-up chains, absolute references from code to
// data become data fix-ups, and addresses stored in data become the
// relocation stream.  Whatever the image format cannot express is refused
// with a message naming the object, section, offset and symbol: an image
// that links is an image that means what its objects said.
#pragma once
#include <string>
#include <vector>

#include "coff.h"
#include "imagefile.h"

namespace zv::sdk {

struct LinkOptions {
  std::string entry = "ZvMain";         // C name: "_ZvMain" in the object
  std::string classList = "ZvClassList";  // optional; word 1 stays 0 without it
};

bool linkObjects(const std::vector<coff::Object>& objects, const LinkOptions& options, Image& out,
                 std::string& error);

}  // namespace zv::sdk
