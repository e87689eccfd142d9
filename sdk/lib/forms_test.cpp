/*
 * Tests for the window and menu-bar text forms: text to bytes and back to the same text, values
 * made of every byte surviving print and parse, the exact error message and line for each bad
 * input, and the exact order of a menu entry's header bytes.
 */
#include "forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv::sdk {
namespace {

// The round-trip test prints this text back byte for byte, so it must already be in the printer's
// own layout: two-space property indent, quoted names only where needed, escapes for the quote,
// newline and byte 1. It also holds a control with a negative class and no properties, and a
// binding with empty texts.
const char kWindow[] =
    "window 5\n"
    "  Name \"chat\"\n"
    "  Title \"Chat \\\"room\\\"\\n\\x01\"\n"
    "  \"Odd name\" \"\"\n"
    "control 7\n"
    "  Name \"Button1\"\n"
    "  Index \"0\"\n"
    "control -2\n"
    "bind 0 \"a\" 1 \"b\" 9 \"\" \"value\"\n";

TEST(WindowForm, TextBytesTextRoundTrip) {
  WindowDescriptor d;
  std::string error;
  ASSERT_TRUE(parseWindowForm(kWindow, d, error)) << error;
  EXPECT_EQ(d.classIndex, 5);
  ASSERT_EQ(d.properties.size(), 3u);
  // The parser undoes the escapes: \" gives a quote, \n a newline and \x01 the byte 1.
  EXPECT_EQ(d.properties[1].second, "Chat \"room\"\n\x01");
  EXPECT_EQ(d.properties[2].first, "Odd name");
  ASSERT_EQ(d.controls.size(), 2u);
  // "control -2" is followed directly by "bind", so the control ends with no properties.
  EXPECT_EQ(d.controls[1].classIndex, -2);
  EXPECT_TRUE(d.controls[1].properties.empty());
  ASSERT_EQ(d.bindings.size(), 1u);
  EXPECT_EQ(d.bindings[0].targetPart, "value");
  // Through the bytes that the runtime reads, and back to the same text.
  const std::vector<uint8_t> bytes = windowDescriptorBytes(d);
  WindowDescriptor back;
  // The printed text is taken from the descriptor read back from the bytes, so it shows what the
  // bytes hold and not what the parser kept.
  ASSERT_TRUE(readWindowDescriptor(bytes.data(), uint32_t(bytes.size()), back));
  EXPECT_EQ(printWindowForm(back), kWindow);
}

TEST(WindowForm, EveryByteOfAValueSurvives) {
  WindowDescriptor d;
  std::string all;
  // All 256 byte values, including 0, the quote, the backslash and bytes of 0x80 and above, must
  // survive.
  for (int b = 0; b < 256; ++b) all += char(b);
  // An empty name with the value "#", and a control property named "#hash", must not print as
  // lines that the parser takes for comments.
  d.properties = {{"All", all}, {"", "#"}};
  d.controls = {{1, {{"#hash", "x"}}}};
  WindowDescriptor back;
  std::string error;
  ASSERT_TRUE(parseWindowForm(printWindowForm(d), back, error)) << error;
  EXPECT_EQ(back.properties, d.properties);
  EXPECT_EQ(back.controls[0].properties, d.controls[0].properties);
}

TEST(WindowForm, SaysWhatIsWrongAndWhere) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "no window in the text"},
      {"control 3\n", "line 1: a window form begins with \"window\" and the window's class number"},
      {"window x\n", "line 1: a window form begins with \"window\" and the window's class number"},
      {"window 1\n  Name chat\n", "line 2: a property is a name and its value in quotes"},
      {"window 1\n  Name \"chat\n", "line 2: a text without its closing quote"},
      {"window 1\n  Name \"\\q\"\n", "line 2: unknown escape \\q"},
      {"window 1\n  Name \"\\x4\"\n", "line 2: \\x needs two hexadecimal digits"},
      {"window 1\n# note\ncontrol\n", "line 3: \"control\" takes the control's class number"},
      {"window 1\nbind 0 \"\" 1 \"\" 2 \"\"\n",
       "line 2: bind takes: source \"text\" target \"text\" binder \"source part\" \"target part\""},
      {"window 1\nbind 0 \"\" 1 \"\" 2 \"\" \"\"\ncontrol 3\n", "line 3: controls come before the bindings"},
      {"window 1\nbind 0 \"\" 1 \"\" 2 \"\" \"\"\n  Name \"x\"\n", "line 3: a property outside a window or control"},
      {"window 1\nbutton 3\n", "line 2: expected control or bind, not \"button\""},
      {"window 99999999999\n", "line 1: a window form begins with \"window\" and the window's class number"},
  };
  // A fresh descriptor and error string for each case, so no case sees what another left behind.
  for (const auto& c : cases) {
    WindowDescriptor d;
    std::string error;
    EXPECT_FALSE(parseWindowForm(c.text, d, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// Shows a hidden entry, a "-" item, a submenu whose items are indented four spaces under its
// "submenu 1" item, an explicit index 0, and the numeric "kind 9" form; it must also be in the
// printer's exact layout.
const char kMenuBar[] =
    "menubar\n"
    "hidden \"\" class 3\n"
    "  end \"\" class 4\n"
    "item \"File\" class 3 name \"FileMenu\"\n"
    "  item \"Open...\" class 4 name \"FileOpen\" key \"O\" help \"Opens\"\n"
    "  item \"-\" class 4\n"
    "  item \"Recent\" class 4 name \"FileRecent\" submenu 1\n"
    "    item \"One\" class 4 name \"FileRecentItem\" index 0\n"
    "    end \"\" class 4\n"
    "  item \"Quit\" class 5 name \"FileQuit\" key \"Q\" disabledhelp \"No\" spare 7\n"
    "  end \"\" class 4\n"
    "kind 9 \"\" class 4\n"
    "  end \"\" class 4\n";

TEST(MenuBarForm, TextBytesTextRoundTrip) {
  MenuBar bar;
  std::string error;
  ASSERT_TRUE(parseMenuBarForm(kMenuBar, bar, error)) << error;
  ASSERT_EQ(bar.entries.size(), 3u);
  const MenuEntry& file = bar.entries[1];
  ASSERT_EQ(file.items.size(), 5u);
  EXPECT_EQ(file.items[0].commandKey, "O");
  // An item with no "index" keeps INT32_MIN, the no-index value; the "One" item wrote "index 0"
  // because 0 differs from that default.
  EXPECT_EQ(file.items[0].index, INT32_MIN);
  EXPECT_EQ(file.items[2].items[0].index, 0);
  EXPECT_EQ(file.items[3].spare, 7);
  EXPECT_EQ(bar.entries[2].kind, 9);
  const std::vector<uint8_t> stream = menuBarStream(bar);
  MenuBar back;
  ASSERT_TRUE(readMenuBarStream(stream.data(), uint32_t(stream.size()), back));
  // The printer writes only the fields that differ from the defaults, in the order name, index,
  // key, help, disabledhelp, spare, submenu, as every line here does.
  EXPECT_EQ(printMenuBarForm(back), kMenuBar);
  // Cut anywhere, the stream is refused; with a byte more, too.
  for (size_t cut = 0; cut < stream.size(); ++cut) EXPECT_FALSE(readMenuBarStream(stream.data(), uint32_t(cut), back));
  std::vector<uint8_t> longer = stream;
  longer.push_back(0);
  EXPECT_FALSE(readMenuBarStream(longer.data(), uint32_t(longer.size()), back));
}

// The bytes of one menu with one item, by hand, in the order of the
// entry header: kind, text, name, index, key, help, disabled help, the
// spare byte, has-submenu, class.
TEST(MenuBarForm, WritesTheEntryHeaderInItsOrder) {
  MenuBar bar;
  std::string error;
  // "index -1" comes after "key" here: the parser takes the fields in any order, while the bytes
  // below follow the header order.
  ASSERT_TRUE(parseMenuBarForm("menubar\nitem \"F\" class 3 name \"M\"\n  item \"Q\" class 5 key \"Q\" index -1\n", bar,
                               error))
      << error;
  // Texts are written as a count and then their bytes (1, 'F'); an empty key or help is a single
  // zero.
  const std::vector<uint8_t> expected = {
      0x01,                                                      // one top-level entry
      0x00, 0x01, 'F', 0x01, 'M', 0x80, 0x80, 0x80, 0x80, 0x10,  // kind, text, name, no index
      0x00, 0x00, 0x00, 0x00, 0x00, 0x03,                        // key, helps, spare, submenu, class
      0x01,                                                      // its one item
      0x00, 0x01, 'Q', 0x00, 0x41, 0x01, 'Q', 0x00, 0x00, 0x00, 0x00, 0x05,
  };
  EXPECT_EQ(menuBarStream(bar), expected);
}

// "menubar" must begin the first line with no indent, and its error has no line number. A submenu
// value of 256 is refused, and items four spaces deep need an item with a submenu above them.
TEST(MenuBarForm, SaysWhatIsWrongAndWhere) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"window 1\n", "a menu bar form begins with \"menubar\""},
      {"menubar\nmenu \"F\" class 1\n", "line 2: an entry begins with item, hidden, end or kind N"},
      {"menubar\nitem F class 1\n", "line 2: the entry's text, in quotes, follows its kind"},
      {"menubar\nitem \"F\"\n", "line 2: the entry has no class"},
      {"menubar\nitem \"F\" class\n", "line 2: expected a word and its value at \"class\""},
      {"menubar\nitem \"F\" class \"1\"\n",
       "line 2: \"class\" takes no such value (numbers for class, index, spare, submenu; quoted texts for the rest)"},
      {"menubar\nitem \"F\" class 1 submenu 256\n",
       "line 2: \"submenu\" takes no such value (numbers for class, index, spare, submenu; quoted texts for the rest)"},
      {"menubar\nitem \"F\" class 1\n    item \"x\" class 1\n", "line 3: indented more than an entry's items are"},
      {"menubar\nitem \"F\" class 1\n  item \"x\" class 1\n    item \"y\" class 1\n",
       "line 4: items below an entry without a submenu"},
      {"  menubar\n", "a menu bar form begins with \"menubar\""},
  };
  for (const auto& c : cases) {
    MenuBar bar;
    std::string error;
    EXPECT_FALSE(parseMenuBarForm(c.text, bar, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  // formKind skips comment lines to find the first word; "control" is neither kind, so it gives an
  // empty string.
  EXPECT_EQ(formKind("# a window\nwindow 3\n"), "window");
  EXPECT_EQ(formKind("menubar\n"), "menubar");
  EXPECT_EQ(formKind("control 3\n"), "");
}

}  // namespace
}  // namespace zv::sdk
