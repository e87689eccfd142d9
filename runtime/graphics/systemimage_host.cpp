/*
 * Decoder for builds without one: each call returns false, leaving out untouched.
 */
#include "graphics/systemimage.h"

namespace zv {

bool decodeSystemImage(const uint8_t*, size_t, DecodedImage&) { return false; }

}  // namespace zv
