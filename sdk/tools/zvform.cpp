// zvform: compiles a window or menu-bar form (text, see forms.h) into what
// an image carries, and prints descriptor bytes back as a form.
//
//   zvform FORM -o OUT.s --symbol NAME   assembly: the window descriptor, or
//                                        the menu bar's project item, at NAME
//   zvform FORM -o OUT.bin               the descriptor's bytes, length first
//   zvform --print window|menubar BIN    the bytes (length first) as a form
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files.h"
#include "forms.h"
#include "zv/items.h"

using namespace zv::sdk;

namespace {

int usage() {
  std::fputs(
      "usage: zvform FORM -o OUT.s --symbol NAME | zvform FORM -o OUT.bin | zvform --print window|menubar BIN\n",
      stderr);
  return 2;
}

std::vector<uint8_t> withLength(const std::vector<uint8_t>& stream) {
  const auto n = uint32_t(stream.size());
  std::vector<uint8_t> out = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
  out.insert(out.end(), stream.begin(), stream.end());
  return out;
}

// The bytes as data at a global symbol (C's name for it has no underscore);
// a menu bar is a project item and starts with its kind.
std::string assembly(const std::string& symbol, bool menuBar, const std::vector<uint8_t>& bytes) {
  std::string s = "\t.data\n\t.balign 4\n\t.globl _" + symbol + "\n_" + symbol + ":\n";
  if (menuBar) s += "\t.long " + std::to_string(ZV_ITEM_MENU_BAR) + "\n";
  for (size_t i = 0; i < bytes.size(); i += 16) {
    s += "\t.byte ";
    for (size_t j = i; j < bytes.size() && j < i + 16; ++j) s += (j > i ? "," : "") + std::to_string(bytes[j]);
    s += "\n";
  }
  return s;
}

bool endsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  if (args.size() == 3 && args[0] == "--print") {
    std::vector<uint8_t> bytes;
    if (!readFile(args[2], bytes, error)) {
      std::fprintf(stderr, "zvform: %s\n", error.c_str());
      return 1;
    }
    const bool window = args[1] == "window";
    if (!window && args[1] != "menubar") return usage();
    const uint32_t length = bytes.size() >= 4 ? uint32_t(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24) : 0;
    if (bytes.size() < 4 || length != bytes.size() - 4) {
      std::fprintf(stderr, "zvform: %s: the length word does not match the file\n", args[2].c_str());
      return 1;
    }
    zv::WindowDescriptor d;
    MenuBar bar;
    if (window ? !zv::readWindowStream(bytes.data() + 4, length, d) : !readMenuBarStream(bytes.data() + 4, length, bar)) {
      std::fprintf(stderr, "zvform: %s: not a well-formed %s descriptor\n", args[2].c_str(), args[1].c_str());
      return 1;
    }
    std::fputs((window ? printWindowForm(d) : printMenuBarForm(bar)).c_str(), stdout);
    return 0;
  }
  std::string form, out, symbol;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) out = args[++i];
    else if (args[i] == "--symbol" && i + 1 < args.size()) symbol = args[++i];
    else if (form.empty() && args[i][0] != '-') form = args[i];
    else return usage();
  }
  const bool toAssembly = endsWith(out, ".s");
  if (form.empty() || out.empty() || toAssembly == symbol.empty()) return usage();
  std::vector<uint8_t> text;
  if (!readFile(form, text, error)) {
    std::fprintf(stderr, "zvform: %s\n", error.c_str());
    return 1;
  }
  const std::string source(text.begin(), text.end());
  const std::string kind = formKind(source);
  std::vector<uint8_t> bytes;
  if (kind == "window") {
    zv::WindowDescriptor d;
    if (!parseWindowForm(source, d, error)) {
      std::fprintf(stderr, "zvform: %s: %s\n", form.c_str(), error.c_str());
      return 1;
    }
    bytes = zv::windowDescriptorBytes(d);
  } else if (kind == "menubar") {
    MenuBar bar;
    if (!parseMenuBarForm(source, bar, error)) {
      std::fprintf(stderr, "zvform: %s: %s\n", form.c_str(), error.c_str());
      return 1;
    }
    bytes = withLength(menuBarStream(bar));
  } else {
    std::fprintf(stderr, "zvform: %s: a form begins with \"window\" or \"menubar\"\n", form.c_str());
    return 1;
  }
  if (toAssembly) {
    const std::string s = assembly(symbol, kind == "menubar", bytes);
    bytes.assign(s.begin(), s.end());
  }
  if (!writeFile(out, bytes, error)) {
    std::fprintf(stderr, "zvform: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
