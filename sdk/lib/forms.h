// The sdk's text form of windows and menu bars: one file per window or menu
// bar, compiled into the descriptor bytes that an image carries, and
// printed back from those bytes in the same form (so form -> bytes -> form
// gives the text back, and bytes -> form -> bytes the bytes).
//
// A window:
//
//     window 5                      the window's class number
//       Name "chat"                 its (name, value) pairs, every value text
//       Frame "0"
//     control 7                     a control's class number
//       Name "Button1"
//       Index "0"
//     bind 0 "a" 1 "b" 9 "" "value" source, its text, target, its text,
//                                   binder class, source part, target part
//
// A menu bar: "menubar", then its top-level entries, each entry's items
// indented two spaces below it, and a submenu's items below its item:
//
//     menubar
//     hidden "" class 3
//       end "" class 4
//     item "File" class 3 name "FileMenu"
//       item "Quit" class 5 name "FileQuit" key "Q"
//       end "" class 4
//
// An entry line is its kind (item 0, hidden 1, end 2, or "kind N"), its
// text, its class and then what differs from the defaults: name, index
// (none is -2147483648), key, help, disabledhelp, spare (the byte the
// runtime does not use) and submenu (the has-submenu byte; its items
// follow).  Texts are in double quotes with \\, \", \n, \r, \t and \xHH
// escapes; bytes of 0x80 and above stand as they are, since images carry
// ANSI text.  "#" starts a comment line.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/windowdescriptor.h"

namespace zv::sdk {

struct MenuEntry {
  int32_t kind = 0;
  std::string text, name;
  int32_t index = INT32_MIN;
  std::string commandKey, help, disabledHelp;
  uint8_t spare = 0, submenu = 0;
  int32_t classIndex = 0;
  std::vector<MenuEntry> items;  // a top-level entry's menu, or an item's submenu
};

struct MenuBar {
  std::vector<MenuEntry> entries;
};

// The menu bar's stream (what follows its length word), and back; the
// reader refuses a stream that is cut short or runs on past its items.
std::vector<uint8_t> menuBarStream(const MenuBar& bar);
bool readMenuBarStream(const uint8_t* stream, uint32_t length, MenuBar& out);

// Text forms.  The parsers say what is wrong and on which line.
bool parseWindowForm(const std::string& text, WindowDescriptor& out, std::string& error);
std::string printWindowForm(const WindowDescriptor& d);
bool parseMenuBarForm(const std::string& text, MenuBar& out, std::string& error);
std::string printMenuBarForm(const MenuBar& bar);

// Which of the two a form file holds, by its first word: "window" or
// "menubar"; empty for neither.
std::string formKind(const std::string& text);

}  // namespace zv::sdk
