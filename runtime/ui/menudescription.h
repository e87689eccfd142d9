// The menu-bar description an image carries (project item 2): a stream of
// variable-length counts and counted texts that lists the top-level menus,
// their items and submenus.  This layer knows bytes only: it turns the
// stream into entries and says nothing about which become native menus.
// The runtime's menu bar, zvdump and the tests share it.
//
// Reading is all or nothing: a stream that ends early or nests deeper than
// any menu does gives no description, never a read past its end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// Entry kinds.
constexpr int32_t kMenuEntryOrdinary = 0;
constexpr int32_t kMenuEntryNotMade = 1;     // a top-level entry this platform has no menu for
constexpr int32_t kMenuEntryPlaceholder = 2; // ends each list, and the bar

// The Index of an item that is no element of a menu array; the stream also
// writes it as either of two older values.
constexpr int32_t kNoMenuIndex = INT32_MIN;
constexpr uint32_t kOldNoMenuIndexA = 0x80000010u, kOldNoMenuIndexB = 0x80100000u;

// Submenus nest no deeper than this.
constexpr int kMaxMenuDepth = 16;

struct MenuEntry {
  int32_t kind = kMenuEntryOrdinary;
  std::string text, name;
  int32_t index = kNoMenuIndex;
  std::string commandKey, balloonHelp, disabledBalloonHelp;
  bool hasSubmenu = false;
  int32_t classIndex = 0;
  // A top-level entry's item list, or an item's submenu.
  std::vector<MenuEntry> items;
};

struct MenuBarDescription {
  std::vector<MenuEntry> menus;
};

// Reads the stream (the bytes after the item's length word).  False, with
// `error` worded to follow "the menu bar ", when the stream is damaged.
bool readMenuBarDescription(const uint8_t* stream, uint32_t length, MenuBarDescription& out, std::string& error);

// Writes what the reader reads back, for tests and the sdk's writers.
std::vector<uint8_t> writeMenuBarDescription(const MenuBarDescription& bar);

}  // namespace zv
