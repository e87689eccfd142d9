#include "startup/projectitems.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/assertion.h"
#include "base/bytes.h"
#include "objects/classlist.h"
#include "startup/runtimeinit.h"
#include "startup/settings.h"

namespace zv {

namespace {

// An item of a kind that no version of the image format has: reported with
// no module or line, like a class the list names but nobody provides.
constexpr AssertionSite kUnknownItemKind{3, 3, "", 0};

// Reads words of one descriptor, in order.
struct Words {
  const ImageMemory& memory;
  uint32_t at;
  bool ok = true;

  uint32_t next() {
    const uint8_t* p = ok ? memory.bytes(at, 4) : nullptr;
    if (!p) return ok = false, 0;
    at += 4;
    return le32(p);
  }
};

// The list that a settings item points to is never read, only walked to
// its end, so that a damaged one is caught; the bound on its steps is what
// makes a loop damage rather than a hang.
constexpr uint32_t kMaxListNodes = 0x100000;

std::vector<Object*> projectTable;

// How many bytes of the data block lie from address on: the largest size
// that the memory still gives, found by halving.
uint32_t bytesLeft(const ImageMemory& memory, uint32_t address) {
  uint32_t low = 0, high = UINT32_MAX - address;
  while (low < high) {
    const uint32_t mid = low + (high - low + 1) / 2;
    if (memory.bytes(address, mid)) low = mid;
    else high = mid - 1;
  }
  return low;
}

void createProjectItem(int32_t item, uint32_t address) {
  ProjectItem it;
  std::string error;
  switch (readProjectItem(loadedImage(), item, address, it, error)) {
    case ItemRead::kDamaged: imageDamaged("%s", error.c_str());
    case ItemRead::kUnknownKind: failedAssertion(kUnknownItemKind); return;
    case ItemRead::kRead: break;
  }
  const StartupHooks& hooks = startupHooks();
  Object* made = nullptr;
  switch (it.kind) {
    case ZV_ITEM_PICTURE:
      if (hooks.makePicture) made = hooks.makePicture(it.word, it.data, it.length);
      break;
    case ZV_ITEM_MENU_BAR:
      if (hooks.buildMenuBar) hooks.buildMenuBar(it.data, it.length);
      break;
    case ZV_ITEM_MOVIE:
      if (hooks.makeMovie) made = hooks.makeMovie(it.data, it.length);
      break;
    case ZV_ITEM_SETTINGS:
      if (!installSettings(it.data, it.length)) imageDamaged("its settings end early");
      break;
    case ZV_ITEM_GLOBAL_OBJECT: {
      Object* o = RuntimeNewObject(int32_t(it.word));
      std::memcpy(reinterpret_cast<void*>(uintptr_t(it.variable)), &o, 4);
      break;
    }
    case ZV_ITEM_SOUND:
      if (hooks.makeSound) made = hooks.makeSound(it.data, it.length);
      break;
    case ZV_ITEM_WORD_7:
    case ZV_ITEM_WORD_8:
      if (hooks.makeWordItem) made = hooks.makeWordItem(int(it.kind), it.word);
      break;
    case ZV_ITEM_CURSOR:
      if (hooks.makeCursor) made = hooks.makeCursor(int32_t(it.word));
      break;
    case ZV_ITEM_DATABASE: {
      STRING name = it.hasName ? stringMake(it.name.data(), int32_t(it.name.size())) : nullptr;
      if (hooks.makeDatabaseItem) made = hooks.makeDatabaseItem(name, it.first, it.second);
      stringUnlock(name);
      break;
    }
  }
  projectTable[size_t(item)] = made;
}

}  // namespace

ItemRead readProjectItem(const ImageMemory& memory, int32_t item, uint32_t address, ProjectItem& out,
                         std::string& error) {
  out = ProjectItem{};
  Words w{memory, address};
  auto format = [&](const char* fmt) {
    char text[160];
    std::snprintf(text, sizeof text, fmt, item);
    error = text;
    return ItemRead::kDamaged;
  };
  // A length, then that many bytes of the data block.
  auto block = [&] {
    out.length = w.next();
    out.data = w.ok ? memory.bytes(w.at, out.length) : nullptr;
    return w.ok && out.data;
  };
  out.kind = w.next();
  bool inBlock = true;  // false: a length that runs past the block
  switch (out.kind) {
    case ZV_ITEM_PICTURE:
      out.word = w.next();
      out.data = memory.bytes(w.at, 0);
      if (out.data) out.length = bytesLeft(memory, w.at);
      break;
    case ZV_ITEM_MENU_BAR:
    case ZV_ITEM_MOVIE:
    case ZV_ITEM_SOUND:
      inBlock = block() || !w.ok;
      break;
    case ZV_ITEM_SETTINGS: {
      uint32_t node = w.next();
      for (uint32_t steps = 0; w.ok && node; ++steps) {
        const uint8_t* p = memory.bytes(node, 12);
        if (!p || steps > kMaxListNodes) return format("the list of project item %d is damaged");
        node = le32(p);
      }
      inBlock = block() || !w.ok;
      break;
    }
    case ZV_ITEM_GLOBAL_OBJECT:
      out.word = w.next();
      out.variable = w.next();
      if (w.ok && !memory.bytes(out.variable, 4))
        return format("project item %d names a variable outside the data block");
      break;
    case ZV_ITEM_WORD_7:
    case ZV_ITEM_WORD_8:
    case ZV_ITEM_CURSOR:
      out.word = w.next();
      break;
    case ZV_ITEM_DATABASE: {
      w.next();  // the length: the fields that follow are fixed
      const uint32_t text = w.next();
      out.first = w.next();
      out.second = w.next();
      if (!w.ok || !text) break;
      uint32_t n = 0;
      const uint8_t* p;
      while ((p = memory.bytes(text + n, 1)) && *p) ++n;
      if (!p) return format("project item %d has a name without its end");
      out.hasName = true;
      out.name.assign(reinterpret_cast<const char*>(memory.bytes(text, n)), n);
      break;
    }
    default:
      if (w.ok) return ItemRead::kUnknownKind;
  }
  if (!w.ok) {
    error = "a project item runs past the end of the data block";
    return ItemRead::kDamaged;
  }
  if (!inBlock) return format("project item %d runs past the end of the data block");
  return ItemRead::kRead;
}

void createProjectItems(ImageReader& list) {
  const int32_t m = list.count(4);
  projectTable.assign(size_t(m) + 1, nullptr);
  for (int32_t item = 1; item <= m; ++item) {
    const uint32_t address = list.word();
    if (address) createProjectItem(item, address);
  }
}

Object* projectObject(int32_t item) {
  return item >= 1 && size_t(item) < projectTable.size() ? projectTable[size_t(item)] : nullptr;
}

}  // namespace zv

using namespace zv;

extern "C" Object* RuntimeProjectObject(int32_t item) {
  Object* o = projectObject(item);
  lockObject(o);
  return o;
}

extern "C" Object* RuntimePictureReference(int32_t item) { return RuntimeProjectObject(item); }
