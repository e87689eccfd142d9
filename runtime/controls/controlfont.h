// The font of a text-bearing control (button, check box, list, popup,
// static text, tab panel ...): the language object stores face, size and
// style; the control's pane gives its native control the shared native
// font for them and holds one reference to it until a new font replaces
// it or the pane goes.
//
// This header leaves the font description itself to controls/fonts.h, so
// that drawn controls can include it beside the graphics layer's own.
//
// Controls lay their fields out as compiled images expect, so the
// accessors work on ControlFontFields, pointers to wherever a control
// keeps its five values.  Most controls keep them together as a
// ControlFont and get their fields with fontFields(object); the accessor
// services of a control are then one line each:
//
//   void pushButtonBoldSetter(PushButtonObject* b, int32_t, uint8_t on) {
//     setFontStyle(fontFields(b), FontStyle::kBold, on);
//   }
//
// A nil object gives fields of nulls: reads are zero, writes are ignored.
#pragma once
#include <cstddef>
#include <cstdint>

#include "text/string.h"
#include "ui/pane.h"
#include "ui/windowobjects.h"

namespace zv {

// The font fields in the order most controls keep them.
struct ControlFont {
  STRING face;   // null: the system face
  int16_t size;  // pixels; 0: the default size
  uint8_t bold, italic, underline;
};
static_assert(sizeof(void*) != 4 || sizeof(ControlFont) == 12, "the font fields of a control");

struct ControlFontFields {
  ControlObject* control = nullptr;
  STRING* face = nullptr;
  int16_t* size = nullptr;
  uint8_t* bold = nullptr;
  uint8_t* italic = nullptr;
  uint8_t* underline = nullptr;
};

// The fields of an object whose first field is its ControlObject and whose
// font is a ControlFont named `font`.
template <class T>
ControlFontFields fontFields(T* o) {
  if (!o) return {};
  return {reinterpret_cast<ControlObject*>(o), &o->font.face, &o->font.size, &o->font.bold, &o->font.italic,
          &o->font.underline};
}

// The face and size a control without its own takes.
constexpr char kControlDefaultFace[] = "System";
constexpr int16_t kControlDefaultSize = 12;

enum class FontStyle { kBold, kItalic, kUnderline };

// Getters (TextFont gives a reference for the caller) and setters; every
// setter stores, then gives the control's pane the new font.
STRING textFontOf(const ControlFontFields& f);
void setTextFont(const ControlFontFields& f, STRING face);
int32_t textSizeOf(const ControlFontFields& f);
void setTextSize(const ControlFontFields& f, int32_t size);
uint8_t fontStyleOf(const ControlFontFields& f, FontStyle s);
void setFontStyle(const ControlFontFields& f, FontStyle s, uint8_t on);

// Mixed into the pane whose native control shows the text.  It holds one
// reference to the font it gave the control; a new font is acquired before
// the old one is released, so a font that stays the same is never remade.
class FontHolder {
 public:
  FontHolder() = default;
  FontHolder(const FontHolder&) = delete;
  FontHolder& operator=(const FontHolder&) = delete;

  // The shared native font for the stored fields (controls/fonts.h).
  void showFont(void* native, const ControlFontFields& f);
  // Gives the font back (when the native control goes).
  void dropFont();
  void* heldFont() const { return font_; }

 protected:
  virtual ~FontHolder();

 private:
  void* font_ = nullptr;
};

// The holder that shows the control's font: its pane, or for a control
// whose pane is an outer pane, the first child that is a holder.  Null
// before the pane is made.
FontHolder* fontHolderOf(SubPane* pane);
// Shows the stored font in the control's pane, if it has one.
void applyControlFont(const ControlFontFields& f);

// What gives a native control a font: WM_SETFONT with redraw in the Win32
// glue; tests record.  Returns the previous sender; null puts back the
// platform's.
using FontSender = void (*)(void* native, void* font);
FontSender setFontSender(FontSender sender);

}  // namespace zv
