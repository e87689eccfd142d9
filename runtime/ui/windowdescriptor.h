// Window descriptors: the byte stream that an image carries for each of its
// window classes, and the one reader and writer of it that the runtime, the
// sdk tools and the tests share.
//
// A descriptor is a little-endian u32 length L and L bytes of stream: the
// window's property count and class index, its (name, value) text pairs,
// the controls (class index and pairs each) and the bindings between them.
// Integers in the stream are variable-length counts and texts are counted
// strings, both as the data streams write them.
//
// The reader takes the descriptor apart into plain values before anything
// is built from it, so construction never reads bytes: a stream that is cut
// short, runs past L, stops short of L or holds a negative count is refused
// as a whole.  This layer knows bytes only: no objects, no classes.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zv {

using PropertyPair = std::pair<std::string, std::string>;  // name, value as text

struct ControlEntry {
  int32_t classIndex = 0;
  std::vector<PropertyPair> properties;
};

struct BindingEntry {
  int32_t source = 0;  // ordinals in the window's control collection
  std::string sourceText;  // descriptions the design tool keeps; not used
  int32_t target = 0;
  std::string targetText;
  int32_t binderClass = 0;
  std::string sourcePart, targetPart;
};

struct WindowDescriptor {
  int32_t classIndex = 0;
  std::vector<PropertyPair> properties;
  std::vector<ControlEntry> controls;
  std::vector<BindingEntry> bindings;
};

// Reads the stream of `length` bytes (what follows the length word).
bool readWindowStream(const uint8_t* stream, uint32_t length, WindowDescriptor& out);
// Reads a whole descriptor, length word first, from `size` bytes at most.
bool readWindowDescriptor(const uint8_t* bytes, uint32_t size, WindowDescriptor& out);
// The L bytes of the stream; and the whole descriptor, length word first.
std::vector<uint8_t> windowStream(const WindowDescriptor& d);
std::vector<uint8_t> windowDescriptorBytes(const WindowDescriptor& d);

// The length word at the head of a descriptor; false when fewer than four
// bytes are given.
bool descriptorLength(const uint8_t* bytes, uint32_t size, uint32_t& length);

}  // namespace zv
