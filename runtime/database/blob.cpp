// BLOBs: values of long character and long binary columns, kept as chunk
// rows of "sys$blob" keyed by row id.  A value of up to 4000 bytes is one
// data chunk; a longer one is cut into data chunks listed by index chunks of
// at most 500 (id, length) pairs, each index after the first starting with
// the pair (previous index id, 0).  The BLOB id is the last index's id.
#include <set>

#include "base/bytes.h"
#include "database/engine.h"

namespace zv::db {

namespace {

constexpr size_t kChunk = 4000;
constexpr size_t kIndexPairs = 500;
constexpr uint32_t kDataChunk = 0, kIndexChunk = 1;

bool storeChunk(Pager& pager, uint32_t kind, std::string_view payload, uint32_t fieldLength, uint32_t& id) {
  id = pager.nextObjectId();
  std::string e(20, '\0');
  auto* h = reinterpret_cast<uint8_t*>(e.data());
  putBe16(h, uint16_t(20 + payload.size()));
  h[2] = kLive;
  putBe24(h + 3, pager.transaction24());
  putBe32(h + 6, id);
  h[10] = 1;
  h[11] = kRaw;
  putBe32(h + 12, fieldLength);
  putBe32(h + 16, kind);
  e.append(payload);
  Cursor c(pager, "sys$blob", {});
  return c.valid() && c.insert(e);
}

std::string rowKey(uint32_t id) {
  std::string k(4, '\0');
  putBe32(reinterpret_cast<uint8_t*>(k.data()), id);
  return k;
}

}  // namespace

bool Database::writeBlob(std::string_view bytes, uint32_t& id) {
  if (bytes.size() <= kChunk) return storeChunk(pager_, kDataChunk, bytes, uint32_t(bytes.size() + 4), id);
  std::string index;
  auto addPair = [&](uint32_t chunk, uint32_t length) {
    uint8_t p[8];
    putBe32(p, chunk);
    putBe32(p + 4, length);
    index.append(reinterpret_cast<char*>(p), 8);
  };
  auto storeIndex = [&](uint32_t& out) {
    return storeChunk(pager_, kIndexChunk, index, uint32_t(index.size()), out);
  };
  for (size_t at = 0; at < bytes.size(); at += kChunk) {
    std::string_view part = bytes.substr(at, kChunk);
    uint32_t chunk;
    if (!storeChunk(pager_, kDataChunk, part, uint32_t(part.size() + 4), chunk)) return false;
    addPair(chunk, uint32_t(part.size()));
    if (index.size() == kIndexPairs * 8) {
      uint32_t full;
      if (!storeIndex(full)) return false;
      index.clear();
      addPair(full, 0);
    }
  }
  return storeIndex(id);
}

// Chunks are visited with an explicit stack and a set of seen ids, so a
// damaged index that lists itself or an ancestor ends with a failure.
bool Database::readBlob(uint32_t id, std::string& bytes) {
  bytes.clear();
  Cursor c(pager_, "sys$blob", {});
  if (!c.valid()) return false;
  std::set<uint32_t> seen;
  std::vector<std::vector<uint32_t>> stack{{id}};
  std::vector<size_t> at{0};
  while (!stack.empty()) {
    if (at.back() == stack.back().size()) {
      stack.pop_back(), at.pop_back();
      continue;
    }
    const uint32_t chunk = stack.back()[at.back()++];
    bool exact = false;
    if (!seen.insert(chunk).second || !c.seek(rowKey(chunk), exact) || !exact) return false;
    const uint8_t* e = c.entry();
    const size_t len = c.entryLength();
    if (len < 20 || e[11] != kRaw) return false;
    const uint32_t kind = be32(e + 16);
    if (kind == kDataChunk) {
      bytes.append(reinterpret_cast<const char*>(e + 20), len - 20);
    } else if (kind == kIndexChunk) {
      std::vector<uint32_t> list;
      for (size_t p = 20; p + 8 <= len; p += 8) list.push_back(be32(e + p));
      stack.push_back(std::move(list));
      at.push_back(0);
    } else {
      return false;
    }
  }
  return true;
}

bool Database::deleteBlob(uint32_t id) {
  Cursor c(pager_, "sys$blob", {});
  if (!c.valid()) return false;
  std::set<uint32_t> seen;
  std::vector<uint32_t> todo{id};
  while (!todo.empty()) {
    const uint32_t chunk = todo.back();
    todo.pop_back();
    bool exact = false;
    if (!seen.insert(chunk).second || !c.seek(rowKey(chunk), exact) || !exact) return false;
    const uint8_t* e = c.entry();
    const size_t len = c.entryLength();
    if (len >= 20 && be32(e + 16) == kIndexChunk)
      for (size_t p = 20; p + 8 <= len; p += 8) todo.push_back(be32(e + p));
    if (!c.deleteCurrent()) return false;
  }
  return true;
}

}  // namespace zv::db
