// Picture formats the system reads for us (PNG, JPEG, GIF): on Windows the
// system's GDI+ library decodes them; elsewhere nothing does.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/dib.h"

namespace zv {

// False when the data does not decode, when it is larger than
// kMaxPicturePixels, or where there is no decoder.
bool decodeSystemImage(const uint8_t* data, size_t size, DecodedImage& out);

}  // namespace zv
