// What the clipboard and drag-item tests share: the classes they need
// installed as start-up would, a check that no object outlives a test, and
// an in-memory clipboard that records what is done to it.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "clipboard/clipboard.h"
#include "clipboard/clipboardclasses.h"
#include "files/fileclasses.h"
#include "graphics/graphicsclasses.h"
#include "objects/objectclasses.h"
#include "values/valueclasses.h"

namespace zvtest {

class MemoryClipboard final : public zv::ClipboardPort {
 public:
  bool open() override {
    if (heldElsewhere) return false;
    ++opens;
    return true;
  }
  void close() override { ++closes; }
  void empty() override {
    ++empties;
    formats.clear();
  }
  bool has(uint32_t format) override { return formats.count(format) != 0; }
  bool read(uint32_t format, std::vector<uint8_t>& block) override {
    auto it = formats.find(format);
    if (it == formats.end()) return false;
    block = it->second;
    return true;
  }
  void write(uint32_t format, const void* bytes, size_t size) override {
    const auto* p = static_cast<const uint8_t*>(bytes);
    formats[format].assign(p, p + size);
  }
  uint32_t registerFormat(const std::string& name) override {
    auto [it, added] = registered.emplace(name, 0xC000u + uint32_t(registered.size()));
    return it->second;
  }

  std::map<uint32_t, std::vector<uint8_t>> formats;
  std::map<std::string, uint32_t> registered;
  bool heldElsewhere = false;
  int opens = 0, closes = 0, empties = 0;
};

class ClipboardObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::installClassTables({zv::objectClasses(), zv::valueClasses(), zv::graphicsClasses(), zv::fileClasses(),
                            zv::clipboardClasses()});
    live_ = zv::liveObjectCount();
    previous_ = zv::setClipboardPort(&memory);
  }
  void TearDown() override {
    zv::setClipboardPort(previous_);
    EXPECT_EQ(zv::liveObjectCount(), live_) << "objects left alive";
  }

  static zv::ClipboardObject* newClipboard() {
    return reinterpret_cast<zv::ClipboardObject*>(zv::createObject(zv::builtinClass("Clipboard")));
  }
  static void release(void* o) { zv::unlockObject(static_cast<zv::Object*>(o)); }
  // The string's bytes; the string is given back.
  static std::string take(zv::STRING s) {
    std::string bytes(zv::stringCView(s), size_t(zv::stringLength(s)));
    zv::stringUnlock(s);
    return bytes;
  }
  // A string of the bytes, given back at the end of the test.
  zv::STRING text(const std::string& bytes) {
    zv::STRING s = zv::stringMake(bytes.data(), int32_t(bytes.size()));
    strings_.emplace_back(s);
    return s;
  }
  void releaseStrings() {
    for (zv::STRING s : strings_) zv::stringUnlock(s);
    strings_.clear();
  }
  ~ClipboardObjects() override { releaseStrings(); }

  MemoryClipboard memory;

 private:
  int32_t live_ = 0;
  zv::ClipboardPort* previous_ = nullptr;
  std::vector<zv::STRING> strings_;
};

}  // namespace zvtest
