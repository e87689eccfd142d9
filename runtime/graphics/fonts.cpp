/*
 * Shares native fonts between all callers. A description becomes a FontRequest: classic face
 * mapped and cut to the face field, size negated, weight from bold, charset from the current
 * script. acquireFont keeps a singly linked list of fonts with reference counts and creates
 * missing ones through the installed NativeFonts, or the platform's own when none is installed.
 * The list, the installed NativeFonts and the script are process-wide state.
 */
#include "graphics/fonts.h"

#include <algorithm>
#include <cstring>

#include "text/namefold.h"

namespace zv {

NativeFonts& platformFonts();

namespace {

struct FaceMapping {
  const char* given;
  const char* used;
};

// Searched in order with sameName, so the case of the given name does not matter ("geneva" maps
// too).
const FaceMapping kFaceMappings[] = {
    {"System", "MS Sans Serif"}, {"Application", "MS Sans Serif"}, {"Geneva", "MS Sans Serif"},
    {"Courier", "Courier New"},  {"Times", "Times New Roman"},     {"Helvetica", "Arial"},
    {"Osaka", "MS UI Gothic"},
};

struct ScriptCharset {
  int32_t script;
  uint8_t charset;
};

const ScriptCharset kScriptCharsets[] = {
    {13, 128 /* SHIFTJIS_CHARSET */}, {21, 136 /* CHINESEBIG5_CHARSET */}, {12, 177 /* HEBREW_CHARSET */},
    {14, 178 /* ARABIC_CHARSET */},   {16, 161 /* GREEK_CHARSET */},       {19, 162 /* TURKISH_CHARSET */},
    {24, 222 /* THAI_CHARSET */},     {34, 204 /* RUSSIAN_CHARSET */},
};
constexpr uint8_t kDefaultCharset = 1;
constexpr int32_t kBoldWeight = 700, kNormalWeight = 400;

// One list entry: the description it was created for, and how many acquireFont calls still owe a
// release.
struct SharedFont {
  SharedFont* next;
  int32_t references;
  FontDescription description;
  void* font;
};

SharedFont* sharedFonts;
NativeFonts* native;
int32_t script;

NativeFonts& fonts() { return native ? *native : platformFonts(); }

bool matches(const FontDescription& a, const FontDescription& b) {
  return sameName(a.face, b.face) && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
         a.size == b.size;
}

}  // namespace

std::string_view mappedFace(std::string_view face) {
  for (const FaceMapping& m : kFaceMappings)
    if (sameName(face, m.given)) return m.used;
  return face;
}

void copyFaceName(char (&field)[kFaceFieldSize], std::string_view face) {
  // At most 31 bytes are copied and the rest of the field is zero-filled, so it is always
  // terminated: a 255-byte name gives 31 bytes and one zero.
  const size_t n = std::min(face.size(), size_t(kFaceFieldSize - 1));
  std::memcpy(field, face.data(), n);
  std::memset(field + n, 0, kFaceFieldSize - n);
}

uint8_t charsetForScript(int32_t s) {
  for (const ScriptCharset& c : kScriptCharsets)
    if (c.script == s) return c.charset;
  return kDefaultCharset;
}

void setFontScript(int32_t s) { script = s; }
int32_t fontScript() { return script; }

FontRequest fontRequest(const FontDescription& d) {
  FontRequest r;
  // A negative height asks for the character height: size 12 gives -12.
  r.height = -d.size;
  r.weight = d.bold ? kBoldWeight : kNormalWeight;
  r.italic = d.italic;
  r.underline = d.underline;
  r.charset = charsetForScript(script);
  copyFaceName(r.face, mappedFace(d.face));
  return r;
}

NativeFonts* setNativeFonts(NativeFonts* n) {
  NativeFonts* old = native;
  native = n;
  return old;
}

void* acquireFont(const FontDescription& d) {
  // Entries are matched on the description as given, before face mapping, with the face compared
  // by sameName.
  for (SharedFont* f = sharedFonts; f; f = f->next) {
    if (matches(f->description, d)) {
      ++f->references;
      return f->font;
    }
  }
  void* font = fonts().create(fontRequest(d));
  if (!font) return nullptr;
  // New entries go to the front; a failed create leaves the list unchanged and returns null.
  sharedFonts = new SharedFont{sharedFonts, 1, d, font};
  return font;
}

void releaseFont(void* font) {
  if (!font) return;
  // link points at the pointer that holds the current entry, so unlinking the head and unlinking
  // an inner entry are the same assignment; a font not in the list is ignored.
  for (SharedFont** link = &sharedFonts; *link; link = &(*link)->next) {
    SharedFont* f = *link;
    if (f->font != font) continue;
    if (--f->references > 0) return;
    *link = f->next;
    fonts().destroy(f->font);
    delete f;
    return;
  }
}

int32_t sharedFontCount() {
  int32_t n = 0;
  for (SharedFont* f = sharedFonts; f; f = f->next) ++n;
  return n;
}

}  // namespace zv
