/*
 * Forwards picture encoding and decoding to the installed hooks; a nil picture, empty bytes or a
 * missing hook gives empty bytes or nil.
 */
#include "objects/picturebytes.h"

namespace zv {
namespace {
PictureBytesHooks hooks;
}  // namespace

void setPictureBytesHooks(const PictureBytesHooks& h) { hooks = h; }

std::string pictureBytesOf(Object* picture) {
  if (!picture || !hooks.encode) return {};
  return hooks.encode(picture);
}

Object* pictureOfBytes(std::string_view bytes) {
  if (bytes.empty() || !hooks.decode) return nullptr;
  return hooks.decode(bytes);
}

}  // namespace zv
