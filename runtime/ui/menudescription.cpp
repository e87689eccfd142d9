/*
 * Reads and writes the menu-bar description stream. Reader wraps a MemoryStream over the caller's
 * bytes and keeps the first failure reason. It reads a top-level count, then a header and an item
 * list for each menu, descending into submenus up to kMaxMenuDepth. writeEntry writes the same
 * layout: top-level menus always get an item list, and nested entries get one only when hasSubmenu
 * is set. readMenuBarDescription empties its output on any failure, so callers get the whole
 * description or none.
 */
#include "ui/menudescription.h"

#include "text/datastream.h"
#include "text/memorystream.h"

namespace zv {

namespace {

// The smallest entry header: nine one-byte fields and the unused byte.
constexpr int32_t kSmallestEntry = 10;

struct Reader {
  MemoryStream stream;
  std::string error;

  Reader(const uint8_t* data, uint32_t length) : stream(data, int32_t(length)) {}

  // Keeps the first reason only and returns false, so that a check can end with `return
  // fail(...)`.
  bool fail(const char* why) {
    if (error.empty()) error = why;
    return false;
  }
  int32_t left() { return stream.length() - stream.position(); }

  // A negative count lists nothing, as a loop over it would.
  bool count(int32_t& n) {
    if (!readCount(stream, &n)) return fail("ends inside a count");
    if (n < 0) n = 0;
    // Each entry takes at least kSmallestEntry bytes: a count beyond what is
    // left cannot be met, and must not drive a long loop.
    if (n > left() / kSmallestEntry) return fail("lists more entries than its bytes hold");
    return true;
  }

  bool header(MenuEntry& e) {
    // The unused byte is read and dropped; the writer always writes 0 in its place.
    uint8_t unused = 0, hasSubmenu = 0;
    int32_t index = 0;
    if (!readCount(stream, &e.kind) || !readString(stream, &e.text) || !readString(stream, &e.name) ||
        !readCount(stream, &index) || !readString(stream, &e.commandKey) || !readString(stream, &e.balloonHelp) ||
        !readString(stream, &e.disabledBalloonHelp) || !readBytes(stream, &unused, 1) ||
        !readBytes(stream, &hasSubmenu, 1) || !readCount(stream, &e.classIndex))
      return fail("ends inside an entry");
    // Either older spelling is read as kNoMenuIndex, and every other value is kept as it is.
    e.index = (uint32_t(index) == kOldNoMenuIndexA || uint32_t(index) == kOldNoMenuIndexB) ? kNoMenuIndex : index;
    e.hasSubmenu = hasSubmenu != 0;
    return true;
  }

  // A top-level menu's items are at depth 1 and each submenu adds one. The depth check comes
  // before the count is read, which bounds the recursion on hostile input.
  bool itemList(std::vector<MenuEntry>& items, int depth) {
    if (depth > kMaxMenuDepth) return fail("nests its submenus too deeply");
    int32_t n;
    if (!count(n)) return false;
    for (int32_t i = 0; i < n; ++i) {
      // The entry is appended before it is read, so a failure leaves a partial entry behind, which
      // readMenuBarDescription then clears.
      MenuEntry& e = items.emplace_back();
      if (!header(e)) return false;
      if (e.hasSubmenu && !itemList(e.items, depth + 1)) return false;
    }
    return true;
  }
};

void writeText(MemoryStream& s, const std::string& text) {
  // A text is written as a count followed by its raw bytes, with no terminator.
  writeCount(s, int32_t(text.size()));
  s.write(text.data(), int32_t(text.size()));
}

void writeEntry(MemoryStream& s, const MenuEntry& e, bool topLevel) {
  writeCount(s, e.kind);
  writeText(s, e.text);
  writeText(s, e.name);
  writeCount(s, e.index);
  writeText(s, e.commandKey);
  writeText(s, e.balloonHelp);
  writeText(s, e.disabledBalloonHelp);
  const uint8_t bytes[2] = {0, uint8_t(e.hasSubmenu)};
  s.write(bytes, 2);
  writeCount(s, e.classIndex);
  // The top level always writes a count, matching the reader, which reads an item list for every
  // top-level menu whatever its hasSubmenu.
  if (topLevel || e.hasSubmenu) {
    writeCount(s, int32_t(e.items.size()));
    for (const MenuEntry& item : e.items) writeEntry(s, item, false);
  }
}

}  // namespace

bool readMenuBarDescription(const uint8_t* data, uint32_t length, MenuBarDescription& out, std::string& error) {
  out = {};
  error.clear();
  // MemoryStream takes an int32_t length, so longer input is refused rather than allowed to wrap.
  if (!data || length > uint32_t(INT32_MAX)) {
    error = "has no stream";
    return false;
  }
  Reader r(data, length);
  int32_t n;
  bool ok = r.count(n);
  // `ok` stops the loop at the first failure, and Reader::error already holds the reason.
  for (int32_t i = 0; ok && i < n; ++i) {
    MenuEntry& menu = out.menus.emplace_back();
    ok = r.header(menu) && r.itemList(menu.items, 1);
  }
  if (ok) return true;
  error = r.error;
  out = {};
  return false;
}

std::vector<uint8_t> writeMenuBarDescription(const MenuBarDescription& bar) {
  MemoryStream s;
  writeCount(s, int32_t(bar.menus.size()));
  for (const MenuEntry& menu : bar.menus) writeEntry(s, menu, true);
  return std::vector<uint8_t>(s.data(), s.data() + s.length());
}

}  // namespace zv
