/*
 * Keeps a control's font properties in fields the control owns, reached through ControlFontFields
 * pointers that may each be null. A getter reads its field, or answers 0 or null when the field is
 * missing. A setter writes its field, then builds the font anew and sends it to the native pane
 * through the FontHolder found on the control's pane or one of its direct children. setFontSender
 * swaps the sending function.
 */
#include "controls/controlfont.h"

#include "graphics/fonts.h"

namespace zv {

void platformSendFont(void* native, void* font);

namespace {

FontSender sender = nullptr;

// With no sender installed, platformSendFont is used.
void sendFont(void* native, void* font) { (sender ? sender : platformSendFont)(native, font); }

uint8_t* styleField(const ControlFontFields& f, FontStyle s) {
  switch (s) {
    case FontStyle::kBold: return f.bold;
    case FontStyle::kItalic: return f.italic;
    case FontStyle::kUnderline: return f.underline;
  }
  // A style with no field answers null, so its getter returns 0 and its setter does nothing.
  return nullptr;
}

FontDescription fontDescription(const ControlFontFields& f) {
  FontDescription d;
  // A missing or empty face, or a size of 0 or less, falls back to the control defaults.
  d.face = f.face && *f.face ? stringCView(*f.face) : kControlDefaultFace;
  d.size = f.size && *f.size > 0 ? *f.size : kControlDefaultSize;
  d.bold = f.bold && *f.bold;
  d.italic = f.italic && *f.italic;
  d.underline = f.underline && *f.underline;
  return d;
}

}  // namespace

FontSender setFontSender(FontSender s) {
  FontSender old = sender;
  // The old sender is returned so the caller can restore it.
  sender = s;
  return old;
}

STRING textFontOf(const ControlFontFields& f) {
  if (!f.face) return nullptr;
  // The caller receives its own lock on the face string.
  stringLock(*f.face);
  return *f.face;
}

void setTextFont(const ControlFontFields& f, STRING face) {
  if (!f.face) return;
  stringAssign(*f.face, face);
  applyControlFont(f);
}

int32_t textSizeOf(const ControlFontFields& f) { return f.size ? *f.size : 0; }

void setTextSize(const ControlFontFields& f, int32_t size) {
  if (!f.size) return;
  *f.size = int16_t(size);
  applyControlFont(f);
}

uint8_t fontStyleOf(const ControlFontFields& f, FontStyle s) {
  const uint8_t* field = styleField(f, s);
  return field ? *field : 0;
}

void setFontStyle(const ControlFontFields& f, FontStyle s, uint8_t on) {
  uint8_t* field = styleField(f, s);
  if (!field) return;
  *field = on != 0;
  applyControlFont(f);
}

FontHolder::~FontHolder() { dropFont(); }

void FontHolder::showFont(void* native, const ControlFontFields& f) {
  void* old = font_;
  font_ = acquireFont(fontDescription(f));
  if (native) sendFont(native, font_);
  // The old font is released only after the new one has been made and sent.
  releaseFont(old);
}

void FontHolder::dropFont() {
  releaseFont(font_);
  font_ = nullptr;
}

FontHolder* fontHolderOf(SubPane* pane) {
  if (!pane) return nullptr;
  if (auto* h = dynamic_cast<FontHolder*>(pane)) return h;
  // Only direct children are searched, first match wins.
  for (SubPane* c = pane->firstChild; c; c = c->nextSibling)
    if (auto* h = dynamic_cast<FontHolder*>(c)) return h;
  return nullptr;
}

void applyControlFont(const ControlFontFields& f) {
  if (!f.control) return;
  FontHolder* h = fontHolderOf(f.control->pane);
  if (!h) return;
  auto* pane = dynamic_cast<SubPane*>(h);
  // A holder that isn't a SubPane still rebuilds its font but sends it nowhere.
  h->showFont(pane ? pane->native : nullptr, f);
}

}  // namespace zv
