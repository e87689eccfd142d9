/*
 * Converts window descriptors and menu bars to and from an indented text form, and menu bars to
 * and from their byte stream. splitLines turns text into numbered lines with their indentation and
 * tokens. The parse functions walk those lines and stop at the first error, naming its line. The
 * print functions quote and escape so that the parsers read their output back. Nested item lists,
 * written by writeEntries and read back by readEntries, appear for top-level entries and for
 * entries whose submenu byte is nonzero.
 */
#include "forms.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "text/datastream.h"
#include "text/memorystream.h"

namespace zv::sdk {

namespace {

struct Token {
  bool quoted = false;
  std::string text;
};

// One line's tokens: bare words and quoted texts.  False, with the reason,
// for an unfinished text or an unknown escape.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    Token t;
    // A bare word runs to the next blank, so a quote inside it is kept as text. A quoted text may
    // be followed directly by the next token.
    if (line[i] != '"') {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
      out.push_back(t);
      continue;
    }
    t.quoted = true;
    for (++i;; ++i) {
      if (i >= line.size()) {
        error = "a text without its closing quote";
        return false;
      }
      const char c = line[i];
      if (c == '"') break;
      if (c != '\\') {
        t.text += c;
        continue;
      }
      if (++i >= line.size()) {
        error = "a text without its closing quote";
        return false;
      }
      switch (line[i]) {
        case '\\': t.text += '\\'; break;
        case '"': t.text += '"'; break;
        case 'n': t.text += '\n'; break;
        case 'r': t.text += '\r'; break;
        case 't': t.text += '\t'; break;
        case 'x': {
          unsigned v;
          // i is on the x. Both following characters must exist and be hex digits, because sscanf
          // alone would take a sign or a single digit: \x4 followed by the closing quote is
          // refused.
          if (i + 2 >= line.size() || std::sscanf(line.substr(i + 1, 2).c_str(), "%2x", &v) != 1 ||
              !isxdigit(uint8_t(line[i + 1])) || !isxdigit(uint8_t(line[i + 2]))) {
            error = "\\x needs two hexadecimal digits";
            return false;
          }
          t.text += char(v);
          i += 2;
          break;
        }
        default:
          error = std::string("unknown escape \\") + line[i];
          return false;
      }
    }
    ++i;
    out.push_back(t);
  }
  return true;
}

std::string quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    const auto b = uint8_t(c);
    if (c == '\\' || c == '"') out += '\\', out += c;
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (b < 0x20 || b == 0x7F) {
      // Other control bytes and 0x7F become \xHH, which tokenize reads back. Bytes from 0x80 up
      // pass unchanged.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool bareName(const std::string& s) {
  // A leading # is quoted because an indented line beginning with # would be skipped as a comment.
  // An empty name is quoted so that the line keeps two tokens.
  if (s.empty() || s[0] == '#') return false;
  for (char c : s)
    if (!isalnum(uint8_t(c)) && c != '_' && c != '$') return false;
  return true;
}

std::string nameText(const std::string& s) { return bareName(s) ? s : quote(s); }

bool number(const Token& t, int32_t& value) {
  if (t.quoted || t.text.empty()) return false;
  char* end;
  errno = 0;
  // errno is cleared so that an ERANGE from strtoll shows. The whole token must be used and fit in
  // 32 bits, so 12x and 3000000000 are both refused.
  const long long v = std::strtoll(t.text.c_str(), &end, 10);
  if (*end || errno || v < INT32_MIN || v > INT32_MAX) return false;
  value = int32_t(v);
  return true;
}

// The lines of a text with their indentation (spaces) and tokens; blank
// and comment lines are left out.
struct Line {
  int number;
  size_t indent;
  std::vector<Token> tokens;
};

bool splitLines(const std::string& text, std::vector<Line>& out, std::string& error) {
  size_t start = 0;
  // Testing start <= size also visits the text after the last newline, even when it is empty. n
  // counts every line, kept or not, for the messages.
  for (int n = 1; start <= text.size(); ++n) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    // Indentation counts spaces only. Lines of blanks, and lines whose first non-space is #, are
    // skipped, so every kept line has at least one token.
    const size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos || line[indent] == '#' || line.find_first_not_of(" \t\r") == std::string::npos)
      continue;
    Line l{n, indent, {}};
    if (!tokenize(line, l.tokens, error)) {
      error = "line " + std::to_string(n) + ": " + error;
      return false;
    }
    out.push_back(std::move(l));
  }
  return true;
}

// Always returns false, so callers can write return fail(...).
bool fail(std::string& error, const Line& l, const std::string& what) {
  error = "line " + std::to_string(l.number) + ": " + what;
  return false;
}

// ---- menu bar bytes ----

void writeText(MemoryStream& s, const std::string& t) {
  writeCount(s, int32_t(t.size()));
  s.write(t.data(), int32_t(t.size()));
}

// Each entry is written as kind, text, name, index, key, help, disabled help, the spare and
// submenu bytes, then the class. readEntries reads the same order.
void writeEntries(MemoryStream& s, const std::vector<MenuEntry>& entries, bool topLevel) {
  writeCount(s, int32_t(entries.size()));
  for (const MenuEntry& e : entries) {
    writeCount(s, e.kind);
    writeText(s, e.text);
    writeText(s, e.name);
    writeCount(s, e.index);
    writeText(s, e.commandKey);
    writeText(s, e.help);
    writeText(s, e.disabledHelp);
    s.write(&e.spare, 1);
    s.write(&e.submenu, 1);
    writeCount(s, e.classIndex);
    // Top-level entries always carry an item list, even an empty one; deeper entries carry one
    // only when submenu is nonzero. readEntries, printEntries and parseEntries use the same test.
    if (topLevel || e.submenu) writeEntries(s, e.items, false);
  }
}

bool readEntries(MemoryStream& s, std::vector<MenuEntry>& out, bool topLevel, int depth) {
  int32_t n;
  // A list inside a list inside ... is as deep as the bytes allow; a bound
  // keeps a hostile stream from taking the stack.
  if (depth > 64 || !readCount(s, &n) || n < 0 || n > s.length() - s.position()) return false;
  for (int32_t i = 0; i < n; ++i) {
    MenuEntry e;
    if (!readCount(s, &e.kind) || !readString(s, &e.text) || !readString(s, &e.name) || !readCount(s, &e.index) ||
        !readString(s, &e.commandKey) || !readString(s, &e.help) || !readString(s, &e.disabledHelp) ||
        !readBytes(s, &e.spare, 1) || !readBytes(s, &e.submenu, 1) || !readCount(s, &e.classIndex))
      return false;
    if ((topLevel || e.submenu) && !readEntries(s, e.items, false, depth + 1)) return false;
    out.push_back(std::move(e));
  }
  return true;
}

// ---- menu bar text ----

const char* kindWord(int32_t kind) {
  // Kinds other than 0 to 2 give null and are printed as kind N, which parseEntry reads back.
  switch (kind) {
    case 0: return "item";
    case 1: return "hidden";
    case 2: return "end";
    default: return nullptr;
  }
}

void printEntries(std::string& out, const std::vector<MenuEntry>& entries, size_t indent, bool topLevel) {
  for (const MenuEntry& e : entries) {
    out += std::string(indent, ' ');
    if (const char* w = kindWord(e.kind)) out += w;
    else out += "kind " + std::to_string(e.kind);
    out += " " + quote(e.text) + " class " + std::to_string(e.classIndex);
    if (!e.name.empty()) out += " name " + quote(e.name);
    // INT32_MIN marks an entry with no index, so no index is printed for it.
    if (e.index != INT32_MIN) out += " index " + std::to_string(e.index);
    if (!e.commandKey.empty()) out += " key " + quote(e.commandKey);
    if (!e.help.empty()) out += " help " + quote(e.help);
    if (!e.disabledHelp.empty()) out += " disabledhelp " + quote(e.disabledHelp);
    if (e.spare) out += " spare " + std::to_string(e.spare);
    if (e.submenu) out += " submenu " + std::to_string(e.submenu);
    out += "\n";
    if (topLevel || e.submenu) printEntries(out, e.items, indent + 2, false);
  }
}

bool parseEntry(const Line& l, MenuEntry& e, std::string& error) {
  const auto& t = l.tokens;
  size_t i = 0;
  // t[0] exists because splitLines keeps only lines with a token. kind N takes one extra token, so
  // for kind 5 "Save" i ends at 2, on the text.
  if (t[0].text == "item") e.kind = 0;
  else if (t[0].text == "hidden") e.kind = 1;
  else if (t[0].text == "end") e.kind = 2;
  else if (t[0].text == "kind" && t.size() > 1 && number(t[1], e.kind)) ++i;
  else return fail(error, l, "an entry begins with item, hidden, end or kind N");
  ++i;
  if (i >= t.size() || !t[i].quoted) return fail(error, l, "the entry's text, in quotes, follows its kind");
  e.text = t[i++].text;
  bool hasClass = false;
  // The remaining tokens are word-value pairs; a later pair overrides an earlier one with the same
  // word.
  for (; i < t.size(); i += 2) {
    const std::string& key = t[i].text;
    if (t[i].quoted || i + 1 >= t.size()) return fail(error, l, "expected a word and its value at \"" + key + "\"");
    const Token& v = t[i + 1];
    int32_t n = 0;
    const bool isNumber = number(v, n);
    if (key == "class" && isNumber) e.classIndex = n, hasClass = true;
    else if (key == "index" && isNumber) e.index = n;
    else if ((key == "spare" || key == "submenu") && isNumber && n >= 0 && n <= 255) (key == "spare" ? e.spare : e.submenu) = uint8_t(n);
    else if (key == "name" && v.quoted) e.name = v.text;
    else if (key == "key" && v.quoted) e.commandKey = v.text;
    else if (key == "help" && v.quoted) e.help = v.text;
    else if (key == "disabledhelp" && v.quoted) e.disabledHelp = v.text;
    else return fail(error, l, "\"" + key + "\" takes no such value (numbers for class, index, spare, submenu; quoted texts for the rest)");
  }
  // class is the one pair every entry must have.
  if (!hasClass) return fail(error, l, "the entry has no class");
  return true;
}

bool parseEntries(const std::vector<Line>& lines, size_t& at, size_t indent, bool topLevel,
                  std::vector<MenuEntry>& out, std::string& error) {
  // Reads the entries at exactly this indent, with their children two spaces deeper. A line
  // indented less ends the list and is left for the caller.
  while (at < lines.size() && lines[at].indent >= indent) {
    const Line& l = lines[at];
    if (l.indent != indent) return fail(error, l, "indented more than an entry's items are");
    MenuEntry e;
    if (!parseEntry(l, e, error)) return false;
    ++at;
    if (topLevel || e.submenu) {
      if (!parseEntries(lines, at, indent + 2, false, e.items, error)) return false;
    } else if (at < lines.size() && lines[at].indent > indent) {
      return fail(error, lines[at], "items below an entry without a submenu");
    }
    out.push_back(std::move(e));
  }
  return true;
}

}  // namespace

std::vector<uint8_t> menuBarStream(const MenuBar& bar) {
  MemoryStream s;
  writeEntries(s, bar.entries, true);
  return {s.data(), s.data() + s.length()};
}

bool readMenuBarStream(const uint8_t* stream, uint32_t length, MenuBar& out) {
  out = {};
  // MemoryStream takes an int32_t length, so longer streams are refused rather than cut.
  if (length > uint32_t(INT32_MAX)) return false;
  MemoryStream s(stream, int32_t(length));
  // Bytes left over after the top-level list make the stream malformed.
  return readEntries(s, out.entries, true, 0) && s.atEnd();
}

std::string formKind(const std::string& text) {
  std::vector<Line> lines;
  std::string error;
  if (!splitLines(text, lines, error) || lines.empty()) return "";
  // A text that fails to split, or has no lines, counts as neither form.
  const std::string& first = lines[0].tokens[0].text;
  return first == "window" || first == "menubar" ? first : "";
}

bool parseWindowForm(const std::string& text, WindowDescriptor& out, std::string& error) {
  out = {};
  std::vector<Line> lines;
  if (!splitLines(text, lines, error)) return false;
  if (lines.empty()) {
    error = "no window in the text";
    return false;
  }
  std::vector<PropertyPair>* pairs = nullptr;
  bool seenWindow = false;
  for (const Line& l : lines) {
    const auto& t = l.tokens;
    // Any indentation makes a property line, which belongs to the latest window or control. After
    // a bind, pairs is null, so properties there are refused.
    if (l.indent > 0) {
      if (!pairs) return fail(error, l, "a property outside a window or control");
      if (t.size() != 2 || !t[1].quoted) return fail(error, l, "a property is a name and its value in quotes");
      pairs->push_back({t[0].text, t[1].text});
      continue;
    }
    const std::string& word = t[0].text;
    int32_t n;
    if (!seenWindow) {
      if (word != "window" || t.size() != 2 || !number(t[1], out.classIndex))
        return fail(error, l, "a window form begins with \"window\" and the window's class number");
      seenWindow = true;
      pairs = &out.properties;
    } else if (word == "control") {
      // All controls come before all bindings, the order in which printWindowForm writes them.
      if (!out.bindings.empty()) return fail(error, l, "controls come before the bindings");
      if (t.size() != 2 || !number(t[1], n)) return fail(error, l, "\"control\" takes the control's class number");
      out.controls.push_back({n, {}});
      pairs = &out.controls.back().properties;
    } else if (word == "bind") {
      BindingEntry b;
      if (t.size() != 8 || !number(t[1], b.source) || !t[2].quoted || !number(t[3], b.target) || !t[4].quoted ||
          !number(t[5], b.binderClass) || !t[6].quoted || !t[7].quoted)
        return fail(error, l, "bind takes: source \"text\" target \"text\" binder \"source part\" \"target part\"");
      b.sourceText = t[2].text, b.targetText = t[4].text, b.sourcePart = t[6].text, b.targetPart = t[7].text;
      out.bindings.push_back(std::move(b));
      pairs = nullptr;
    } else {
      return fail(error, l, "expected control or bind, not \"" + word + "\"");
    }
  }
  return true;
}

std::string printWindowForm(const WindowDescriptor& d) {
  auto pairs = [](std::string& out, const std::vector<PropertyPair>& ps) {
    for (const PropertyPair& p : ps) out += "  " + nameText(p.first) + " " + quote(p.second) + "\n";
  };
  std::string out = "window " + std::to_string(d.classIndex) + "\n";
  pairs(out, d.properties);
  for (const ControlEntry& c : d.controls) {
    out += "control " + std::to_string(c.classIndex) + "\n";
    pairs(out, c.properties);
  }
  // Bindings come after every control, as parseWindowForm requires.
  for (const BindingEntry& b : d.bindings)
    out += "bind " + std::to_string(b.source) + " " + quote(b.sourceText) + " " + std::to_string(b.target) + " " +
           quote(b.targetText) + " " + std::to_string(b.binderClass) + " " + quote(b.sourcePart) + " " +
           quote(b.targetPart) + "\n";
  return out;
}

bool parseMenuBarForm(const std::string& text, MenuBar& out, std::string& error) {
  out = {};
  std::vector<Line> lines;
  if (!splitLines(text, lines, error)) return false;
  // The menubar line must stand alone at indent 0; the top-level entries follow it, also at indent
  // 0.
  if (lines.empty() || lines[0].indent != 0 || lines[0].tokens.size() != 1 || lines[0].tokens[0].text != "menubar") {
    error = "a menu bar form begins with \"menubar\"";
    return false;
  }
  size_t at = 1;
  if (!parseEntries(lines, at, 0, true, out.entries, error)) return false;
  if (at < lines.size()) return fail(error, lines[at], "indented less than the menu bar's entries");
  return true;
}

std::string printMenuBarForm(const MenuBar& bar) {
  std::string out = "menubar\n";
  printEntries(out, bar.entries, 0, true);
  return out;
}

}  // namespace zv::sdk
