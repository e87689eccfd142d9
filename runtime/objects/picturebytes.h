// A Picture as bytes and back, for the subsystems beside graphics that
// store pictures (database columns), which may not include the graphics
// layer.  Graphics fills the hooks at start-up; until then a picture
// encodes as no bytes and bytes decode as nil.
#pragma once
#include <string>
#include <string_view>

#include "objects/object.h"

namespace zv {

struct PictureBytesHooks {
  std::string (*encode)(Object* picture) = nullptr;      // empty for nil or an empty picture
  Object* (*decode)(std::string_view bytes) = nullptr;   // a new Picture, or nil
};
void setPictureBytesHooks(const PictureBytesHooks& hooks);

std::string pictureBytesOf(Object* picture);
// A new Picture (one reference for the caller), or nil for no bytes.
Object* pictureOfBytes(std::string_view bytes);

}  // namespace zv
