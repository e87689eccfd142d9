// Each EditField service stores into the field and, once the pane exists,
// applies to the rich-edit control; reads come from the control when there
// is one.  A nil field reads as zero and ignores what is written.
#include "controls/editservices.h"

#include <richedit.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "base/messagebox.h"
#include "controls/editlines.h"
#include "controls/editpane_win.h"
#include "controls/editstyle.h"
#include "controls/styledruns_win.h"
#include "controls/windowproperties.h"
#include "graphics/fonts.h"
#include "files/fileobject.h"
#include "files/folderitem.h"

using namespace zv;

namespace {

// Gives the pane only when the field's control holds an EditPane that already has its window.
// Every service below uses this as its test for "the pane exists", so a pane without a window
// counts as no pane.
EditPane* paneOf(EditFieldObject* e) {
  if (!e || !e->control.pane) return nullptr;
  auto* p = dynamic_cast<EditPane*>(e->control.pane);
  return p && p->control() ? p : nullptr;
}

// An empty std::string becomes a null STRING, not an empty one, so text read back from the control
// is null when the control is empty.
STRING toString(const std::string& s) { return s.empty() ? nullptr : stringMake(s.data(), int32_t(s.size())); }

// Borrows the bytes of s without copying them; the view lasts only as long as s does.
std::string_view view(STRING s) { return {stringCView(s), size_t(stringLength(s))}; }

// Locks the field's own string before handing it out, so a getter's result is one the caller later
// unlocks, as FolderItemSaveStyledEditField does with editTextGetter.
STRING stored(STRING s) {
  stringLock(s);
  return s;
}

// Zero-initialised, so a failed reply reads as an empty selection at 0.
CHARRANGE selection(HWND h) {
  CHARRANGE r{};
  SendMessageA(h, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
  return r;
}

void select(HWND h, LONG start, LONG end) {
  CHARRANGE r{start, end};
  SendMessageA(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
}

// With SCF_SELECTION the reply's dwMask keeps a bit only for attributes shared by the whole
// selection; uniformFormat relies on this to detect mixed ranges.
CHARFORMATA selectionFormat(HWND h) {
  CHARFORMATA f{};
  f.cbSize = sizeof f;
  SendMessageA(h, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&f));
  return f;
}

// cbSize is set here on every call, so callers may build the structure with {} and fill only the
// mask and the values they change.
void setSelectionFormat(HWND h, CHARFORMATA& f) {
  f.cbSize = sizeof f;
  SendMessageA(h, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&f));
}

// True when any of the given effect bits is set in the selection's format. With several bits, as
// the plain getter passes, one style set is enough.
bool selectionEffect(EditFieldObject* e, DWORD effect) {
  EditPane* p = paneOf(e);
  return p && (selectionFormat(p->control()).dwEffects & effect) != 0;
}

// Only the masked attributes change. Face, size and colour of the selection are left as they are,
// and passing on as false clears every masked effect.
void setSelectionEffect(EditFieldObject* e, DWORD effect, bool on) {
  EditPane* p = paneOf(e);
  if (!p) return;
  CHARFORMATA f{};
  f.dwMask = effect;  // CFM_BOLD and CFE_BOLD are the same bit, and so on
  f.dwEffects = on ? effect : 0;
  setSelectionFormat(p->control(), f);
}

// Owned by the window holding the control, or by no window when there is no pane. The title is
// empty.
void warn(EditFieldObject* e, const char* text) {
  EditPane* p = paneOf(e);
  messageBox(p ? GetParent(p->control()) : nullptr, text, "", MB_ICONWARNING);
}

// Runtime colours are 0xRRGGBB integers, while a COLORREF keeps red in its low byte. For example,
// 0xFF8000 becomes RGB(255, 128, 0); colorOf undoes this.
COLORREF colorRef(int32_t c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
int32_t colorOf(COLORREF r) { return (GetRValue(r) << 16) | (GetGValue(r) << 8) | GetBValue(r); }

// The control's formats as the style-data layer reads and writes them, a
// range at a time through the selection.
class RichEditFormats : public CharFormatSource, public CharFormatSink {
 public:
  explicit RichEditFormats(HWND h) : h_(h) {}
  // Counts characters of the ANSI code page (GTL_NUMCHARS, GTL_PRECISE), so a double-byte
  // character counts once, as the selection offsets do.
  int32_t length() override {
    GETTEXTLENGTHEX g{GTL_NUMCHARS | GTL_PRECISE, CP_ACP};
    return int32_t(SendMessageA(h_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&g), 0));
  }
  // Moves the selection to [start, end) and reads its format, leaving the selection there, which
  // is why callers wrap this in Quiet. A missing mask bit among the six means some attribute
  // varies, so the range is not uniform. Automatic colour is read as black, which the byte records
  // store without a colour.
  bool uniformFormat(int32_t start, int32_t end, CharFormat& out) override {
    select(h_, start, end);
    const CHARFORMATA f = selectionFormat(h_);
    constexpr DWORD all = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_FACE | CFM_COLOR | CFM_SIZE;
    if ((f.dwMask & all) != all) return false;
    out.bold = f.dwEffects & CFE_BOLD;
    out.italic = f.dwEffects & CFE_ITALIC;
    out.underline = f.dwEffects & CFE_UNDERLINE;
    copyFaceName(out.face, f.szFaceName);
    const COLORREF c = (f.dwEffects & CFE_AUTOCOLOR) ? 0 : f.crTextColor;
    out.red = GetRValue(c), out.green = GetGValue(c), out.blue = GetBValue(c);
    out.heightTwips = f.yHeight;
    return true;
  }
  // Sets all six attributes in one message. Since CFM_COLOR is masked and CFE_AUTOCOLOR is not
  // among the effects, any automatic colour is replaced by the explicit one.
  void apply(int32_t start, int32_t end, const CharFormat& in) override {
    select(h_, start, end);
    CHARFORMATA f{};
    f.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_FACE | CFM_COLOR | CFM_SIZE;
    f.dwEffects = (in.bold ? CFE_BOLD : 0) | (in.italic ? CFE_ITALIC : 0) | (in.underline ? CFE_UNDERLINE : 0);
    copyFaceName(f.szFaceName, in.face);
    f.crTextColor = RGB(in.red, in.green, in.blue);
    f.yHeight = in.heightTwips;
    setSelectionFormat(h_, f);
  }

 private:
  HWND h_;
};

// Quiet: no notifications and no drawing while the selection walks the
// text; the selection, the mask and the drawing are given back after.
class Quiet {
 public:
  // The selection is saved first, before anything moves it. EM_SETEVENTMASK with 0 switches
  // notifications off and returns the old mask for the destructor.
  explicit Quiet(HWND h, bool keepSelection = true) : h_(h), keep_(keepSelection), saved_(selection(h)) {
    mask_ = SendMessageA(h, EM_SETEVENTMASK, 0, 0);
    SendMessageA(h, WM_SETREDRAW, FALSE, 0);
  }
  // The selection is put back while notifications are still off, so restoring it raises no
  // selection-change notification. Drawing is turned back on and the whole control invalidated,
  // since nothing was drawn meanwhile. The event mask comes back last.
  ~Quiet() {
    if (keep_) SendMessageA(h_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&saved_));
    SendMessageA(h_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(h_, nullptr, TRUE);
    SendMessageA(h_, EM_SETEVENTMASK, 0, mask_);
  }

 private:
  HWND h_;
  bool keep_;
  CHARRANGE saved_;
  LRESULT mask_;
};

// Gives lineNumAtCharPos and charPosAtLineNum the control's own line counts. The same functions
// run over the stored text through TextLineSource when there is no pane.
class ControlLines : public LineSource {
 public:
  explicit ControlLines(HWND h) : h_(h) {}
  int32_t textLength() override {
    GETTEXTLENGTHEX g{GTL_NUMCHARS | GTL_PRECISE, CP_ACP};
    return int32_t(SendMessageA(h_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&g), 0));
  }
  int32_t lineCount() override { return int32_t(SendMessageA(h_, EM_GETLINECOUNT, 0, 0)); }
  int32_t lineOfCharacter(int32_t i) override { return int32_t(SendMessageA(h_, EM_EXLINEFROMCHAR, 0, i)); }
  int32_t firstCharacterOfLine(int32_t l) override { return int32_t(SendMessageA(h_, EM_LINEINDEX, l, 0)); }

 private:
  HWND h_;
};

// Any nonzero value is stored as 1.
void setFlag(uint8_t& field, uint8_t on) { field = on != 0; }

// The member pointer chooses bold, italic or underline. applyFont then reapplies the field's font
// to the pane as a whole.
void setFontPart(EditFieldObject* e, uint8_t EditFieldObject::*field, uint8_t on) {
  if (!e) return;
  e->*field = on != 0;
  if (EditPane* p = paneOf(e)) p->applyFont();
}

}  // namespace

extern "C" {

// With a pane, the text comes fresh from the control, and empty text gives null. Without one, the
// stored string is returned, locked.
STRING editTextGetter(EditFieldObject* e, int32_t) {
  if (!e) return nullptr;
  if (EditPane* p = paneOf(e)) return toString(p->text());
  return stored(e->text);
}

// The field is written first and the control second, so the text survives until a pane is made.
void editTextSetter(EditFieldObject* e, int32_t, STRING text) {
  if (!e) return;
  stringAssign(e->text, text);
  if (EditPane* p = paneOf(e)) p->setText(view(text));
}

void editSetString(EditFieldObject* e, STRING text) { editTextSetter(e, 0, text); }

uint8_t editBorderGetter(EditFieldObject* e, int32_t) { return e ? e->border : 0; }
// These setters only store the flag; nothing is sent to the control here.
void editBorderSetter(EditFieldObject* e, int32_t, uint8_t on) {
  if (e) setFlag(e->border, on);
}
uint8_t editMultiLineGetter(EditFieldObject* e, int32_t) { return e ? e->multiLine : 0; }
void editMultiLineSetter(EditFieldObject* e, int32_t, uint8_t on) {
  if (e) setFlag(e->multiLine, on);
}

uint8_t editScrollBarGetter(EditFieldObject* e, int32_t) { return e ? e->scrollBar : 0; }
void editScrollBarSetter(EditFieldObject* e, int32_t, uint8_t on) {
  if (!e) return;
  setFlag(e->scrollBar, on);
  // The scroll bar is shown or hidden only in a multi-line field with a pane; otherwise the flag
  // is only stored.
  if (EditPane* p = paneOf(e); p && e->multiLine) ShowScrollBar(p->control(), SB_VERT, on != 0);
}

STRING editTextFontGetter(EditFieldObject* e, int32_t) { return e ? stored(e->textFont) : nullptr; }
void editTextFontSetter(EditFieldObject* e, int32_t, STRING face) {
  if (!e) return;
  stringAssign(e->textFont, face);
  if (EditPane* p = paneOf(e)) p->applyFont();
}
int32_t editTextSizeGetter(EditFieldObject* e, int32_t) { return e ? e->textSize : 0; }
void editTextSizeSetter(EditFieldObject* e, int32_t, int32_t size) {
  if (!e) return;
  // Narrowed to int16_t, so sizes outside that range wrap.
  e->textSize = int16_t(size);
  if (EditPane* p = paneOf(e)) p->applyFont();
}
uint8_t editBoldGetter(EditFieldObject* e, int32_t) { return e ? e->bold : 0; }
void editBoldSetter(EditFieldObject* e, int32_t, uint8_t on) { setFontPart(e, &EditFieldObject::bold, on); }
uint8_t editItalicGetter(EditFieldObject* e, int32_t) { return e ? e->italic : 0; }
void editItalicSetter(EditFieldObject* e, int32_t, uint8_t on) { setFontPart(e, &EditFieldObject::italic, on); }
uint8_t editUnderlineGetter(EditFieldObject* e, int32_t) { return e ? e->underline : 0; }
void editUnderlineSetter(EditFieldObject* e, int32_t, uint8_t on) {
  setFontPart(e, &EditFieldObject::underline, on);
}

// Reads from the control when there is one, otherwise the stored start.
int32_t editSelStartGetter(EditFieldObject* e, int32_t) {
  if (EditPane* p = paneOf(e)) return selection(p->control()).cpMin;
  return e ? e->selStart : 0;
}
void editSelStartSetter(EditFieldObject* e, int32_t, int32_t start) {
  if (!e) return;
  EditPane* p = paneOf(e);
  // The length is read before the start is stored, so the current length is kept. For example, a
  // selection of 2..5 (length 3) moved to start 10 becomes 10..13.
  const int32_t length = editSelLengthGetter(e, 0);
  e->selStart = start;
  if (p) select(p->control(), start, start + length);
}
int32_t editSelLengthGetter(EditFieldObject* e, int32_t) {
  if (EditPane* p = paneOf(e)) {
    const CHARRANGE r = selection(p->control());
    return r.cpMax - r.cpMin;
  }
  return e ? e->selLength : 0;
}
void editSelLengthSetter(EditFieldObject* e, int32_t, int32_t length) {
  if (!e) return;
  // The control keeps its current start and only the end moves; without a pane only the stored
  // length changes.
  e->selLength = length;
  if (EditPane* p = paneOf(e)) {
    const LONG start = selection(p->control()).cpMin;
    select(p->control(), start, start + length);
  }
}

STRING editSelTextGetter(EditFieldObject* e, int32_t) {
  EditPane* p = paneOf(e);
  if (!p) return nullptr;
  const CHARRANGE r = selection(p->control());
  // The selection counts characters and a character of the ANSI code page
  // may take two bytes; the rich-edit control's own selected-text reply is
  // cut short at as many bytes as characters, so the bytes are found in
  // the whole text.
  const std::string t = p->text();
  // Walks the bytes, counting a lead byte and its trail byte as one character. A lead byte in the
  // last position counts alone. Counts past the end stop at t.size(). For example, in "a" +
  // double-byte X + "b", characters 1..2 map to bytes 1..3.
  auto offset = [&t](LONG characters) {
    size_t i = 0;
    for (LONG c = 0; c < characters && i < t.size(); ++c) i += IsDBCSLeadByte(BYTE(t[i])) && i + 1 < t.size() ? 2 : 1;
    return i;
  };
  // cpMin is never above cpMax, so to is never below from.
  const size_t from = offset(r.cpMin), to = offset(r.cpMax);
  return toString(t.substr(from, to - from));
}
void editSelTextSetter(EditFieldObject* e, int32_t, STRING text) {
  // Acts only with a pane; the stored text is not updated here.
  if (EditPane* p = paneOf(e)) p->replaceSelection(view(text));
}

uint8_t editReadOnlyGetter(EditFieldObject* e, int32_t) { return e ? e->readOnly : 0; }
void editReadOnlySetter(EditFieldObject* e, int32_t, uint8_t on) {
  if (!e) return;
  setFlag(e->readOnly, on);
  if (EditPane* p = paneOf(e)) SendMessageA(p->control(), EM_SETREADONLY, on != 0, 0);
}
uint8_t editPasswordGetter(EditFieldObject* e, int32_t) { return e ? e->password : 0; }
void editPasswordSetter(EditFieldObject* e, int32_t, uint8_t on) {
  if (!e) return;
  setFlag(e->password, on);
  if (EditPane* p = paneOf(e)) p->setPassword(on != 0);
}
int32_t editLimitTextGetter(EditFieldObject* e, int32_t) { return e ? e->limitText : 0; }
void editLimitTextSetter(EditFieldObject* e, int32_t, int32_t limit) {
  if (!e) return;
  e->limitText = limit;
  // The limit is stored and passed to the control unchanged.
  if (EditPane* p = paneOf(e)) SendMessageA(p->control(), EM_LIMITTEXT, WPARAM(limit), 0);
}

// applyColors reapplies the pane's colours after the field is updated; the same holds for the
// background colour below.
void editTextColorSetter(EditFieldObject* e, int32_t, int32_t color) {
  if (!e) return;
  e->textColor = color;
  if (EditPane* p = paneOf(e)) p->applyColors();
}
void editBackColorSetter(EditFieldObject* e, int32_t, int32_t color) {
  if (!e) return;
  e->backColor = color;
  if (EditPane* p = paneOf(e)) p->applyColors();
}

// The selection styles are read from and written to the control only. Without a pane the getters
// report 0 and the setters do nothing.
uint8_t editSelBoldGetter(EditFieldObject* e, int32_t) { return selectionEffect(e, CFE_BOLD); }
void editSelBoldSetter(EditFieldObject* e, int32_t, uint8_t on) { setSelectionEffect(e, CFE_BOLD, on); }
uint8_t editSelItalicGetter(EditFieldObject* e, int32_t) { return selectionEffect(e, CFE_ITALIC); }
void editSelItalicSetter(EditFieldObject* e, int32_t, uint8_t on) { setSelectionEffect(e, CFE_ITALIC, on); }
uint8_t editSelUnderlineGetter(EditFieldObject* e, int32_t) { return selectionEffect(e, CFE_UNDERLINE); }
void editSelUnderlineSetter(EditFieldObject* e, int32_t, uint8_t on) { setSelectionEffect(e, CFE_UNDERLINE, on); }
// A toggle reads the style and writes its opposite, so on a mixed selection it follows whatever
// the getter reports.
void editToggleSelectionBold(EditFieldObject* e) { editSelBoldSetter(e, 0, !editSelBoldGetter(e, 0)); }
void editToggleSelectionItalic(EditFieldObject* e) { editSelItalicSetter(e, 0, !editSelItalicGetter(e, 0)); }
void editToggleSelectionUnderline(EditFieldObject* e) {
  editSelUnderlineSetter(e, 0, !editSelUnderlineGetter(e, 0));
}

// Plain is the absence of the three styles this system has.
uint8_t editSelPlainGetter(EditFieldObject* e, int32_t) {
  // False without a pane, and false when any one of the three styles is set.
  return paneOf(e) && !selectionEffect(e, CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE);
}
void editSelPlainSetter(EditFieldObject* e, int32_t, uint8_t on) {
  // Writing false changes nothing; only true clears the three styles.
  if (on) setSelectionEffect(e, CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE, false);
}

STRING editSelTextFontGetter(EditFieldObject* e, int32_t) {
  EditPane* p = paneOf(e);
  // An empty face name comes back as null.
  return p ? toString(selectionFormat(p->control()).szFaceName) : nullptr;
}
void editSelTextFontSetter(EditFieldObject* e, int32_t, STRING face) {
  EditPane* p = paneOf(e);
  if (!p) return;
  CHARFORMATA f{};
  f.dwMask = CFM_FACE;
  // The requested name passes through mappedFace before it is copied in; only the face of the
  // selection changes.
  copyFaceName(f.szFaceName, mappedFace(view(face)));
  setSelectionFormat(p->control(), f);
}
int32_t editSelTextSizeGetter(EditFieldObject* e, int32_t) {
  EditPane* p = paneOf(e);
  // yHeight is in twips; for example, 180 twips gives 12. Division truncates.
  return p ? selectionFormat(p->control()).yHeight / kTwipsPerPixel : 0;
}
void editSelTextSizeSetter(EditFieldObject* e, int32_t, int32_t size) {
  EditPane* p = paneOf(e);
  if (!p) return;
  CHARFORMATA f{};
  f.dwMask = CFM_SIZE;
  // For example, a size of 12 gives 180 twips.
  f.yHeight = size * kTwipsPerPixel;
  setSelectionFormat(p->control(), f);
}
int32_t editSelTextColorGetter(EditFieldObject* e, int32_t) {
  EditPane* p = paneOf(e);
  if (!p) return 0;
  const CHARFORMATA f = selectionFormat(p->control());
  // Automatic colour is reported as 0, black, as uniformFormat does.
  return (f.dwEffects & CFE_AUTOCOLOR) ? 0 : colorOf(f.crTextColor);
}
void editSelTextColorSetter(EditFieldObject* e, int32_t, int32_t color) {
  EditPane* p = paneOf(e);
  if (!p) return;
  CHARFORMATA f{};
  f.dwMask = CFM_COLOR;
  f.crTextColor = colorRef(color);
  setSelectionFormat(p->control(), f);
}

// Outline, shadow, condense and extend have no counterpart here: the getters report 0, and the
// setters and toggles only show a warning.
uint8_t editSelOutlineGetter(EditFieldObject*, int32_t) { return 0; }
uint8_t editSelShadowGetter(EditFieldObject*, int32_t) { return 0; }
uint8_t editSelCondenseGetter(EditFieldObject*, int32_t) { return 0; }
uint8_t editSelExtendGetter(EditFieldObject*, int32_t) { return 0; }
void editSelOutlineSetter(EditFieldObject* e, int32_t, uint8_t) { warn(e, kOutlineWarning); }
void editSelShadowSetter(EditFieldObject* e, int32_t, uint8_t) { warn(e, kShadowWarning); }
void editSelCondenseSetter(EditFieldObject* e, int32_t, uint8_t) { warn(e, kCondensedWarning); }
void editSelExtendSetter(EditFieldObject* e, int32_t, uint8_t) { warn(e, kExtendedWarning); }
void editToggleSelectionOutline(EditFieldObject* e) { warn(e, kOutlineWarning); }
void editToggleSelectionShadow(EditFieldObject* e) { warn(e, kShadowWarning); }
void editToggleSelectionCondense(EditFieldObject* e) { warn(e, kCondensedWarning); }
void editToggleSelectionExtend(EditFieldObject* e) { warn(e, kExtendedWarning); }

STRING editTextStyleDataGetter(EditFieldObject* e, int32_t) {
  EditPane* p = paneOf(e);
  if (!p) return nullptr;
  // encodeStyleData walks the selection through uniformFormat; Quiet gives the user's selection
  // back afterwards.
  Quiet quiet(p->control());
  RichEditFormats formats(p->control());
  return toString(encodeStyleData(formats));
}

void editSetTextAndStyle(EditFieldObject* e, STRING text, STRING styleData) {
  if (!e) return;
  // The text is set first so that the records apply to the new text. Without a pane, only the text
  // is stored.
  editTextSetter(e, 0, text);
  EditPane* p = paneOf(e);
  if (!p) return;
  HWND h = p->control();
  RichEditFormats formats(h);
  {
    // The selection is not restored: after the records are applied, the caret goes to the end of
    // the text.
    Quiet quiet(h, false);
    // Decoding stops at the control's length, and data shorter than the text leaves the remaining
    // characters as they are.
    decodeStyleData(reinterpret_cast<const uint8_t*>(stringCView(styleData)), stringLength(styleData),
                    formats.length(), formats);
  }
  const LONG end = formats.length();
  select(h, end, end);
}

int32_t editScrollPositionGetter(EditFieldObject* e, int32_t) {
  EditPane* p = paneOf(e);
  // The first visible line; a single-line field reports 0.
  return p && e->multiLine ? int32_t(SendMessageA(p->control(), EM_GETFIRSTVISIBLELINE, 0, 0)) : 0;
}
void editScrollPositionSetter(EditFieldObject* e, int32_t, int32_t line) {
  EditPane* p = paneOf(e);
  if (!p || !e->multiLine) return;
  const auto first = int32_t(SendMessageA(p->control(), EM_GETFIRSTVISIBLELINE, 0, 0));
  SendMessageA(p->control(), EM_LINESCROLL, 0, line - first);
}

// Counts lines in the control when there is one, otherwise in the stored text.
int32_t editLineNumAtCharPos(EditFieldObject* e, int32_t position) {
  if (!e) return 0;
  if (EditPane* p = paneOf(e)) {
    ControlLines lines(p->control());
    return lineNumAtCharPos(lines, position);
  }
  TextLineSource lines(view(e->text));
  return lineNumAtCharPos(lines, position);
}

int32_t editCharPosAtLineNum(EditFieldObject* e, int32_t line) {
  if (!e) return 0;
  if (EditPane* p = paneOf(e)) {
    ControlLines lines(p->control());
    return charPosAtLineNum(lines, line);
  }
  TextLineSource lines(view(e->text));
  return charPosAtLineNum(lines, line);
}

}  // extern "C"

// Styled files are rich text, as the rich-edit control reads and writes
// it, so other programs open them too.  A file that is not rich text is
// taken as plain text.  A field without a control, or a password field,
// saves its plain text; what cannot be read leaves the field as it was.
namespace {

// Checked as a prefix with rfind(kRichTextStart, 0) == 0.
constexpr char kRichTextStart[] = "{\\rtf";

// False for a null item or a failed open. A negative length is taken as 0, and an empty file
// counts as read without calling read. On success out is trimmed to the bytes actually read, on
// failure emptied. The file is closed and deleted on both paths.
bool readWholeFile(FolderItem* f, std::string& out) {
  FileObject* file = f ? openFile(folderItemPath(f), FileMode::read) : nullptr;
  if (!file) return false;
  out.resize(size_t(std::max(file->length(), 0)));
  int32_t got = 0;
  const bool read = out.empty() || file->read(out.data(), int32_t(out.size()), &got);
  file->close();
  delete file;
  out.resize(read ? size_t(got) : 0);
  return read;
}

bool writeWholeFile(FolderItem* f, const std::string& bytes) {
  FileObject* file = f ? openFile(folderItemPath(f), FileMode::create) : nullptr;
  if (!file) return false;
  // Opening with create happens even for empty bytes, so an empty save still leaves an empty file.
  const bool written = bytes.empty() || file->write(bytes.data(), int32_t(bytes.size()));
  file->close();
  delete file;
  return written;
}

// Cookie shared with the stream callbacks: bytes collects output or holds input, and at is the
// next byte to hand the control.
struct StreamedBytes {
  std::string bytes;
  size_t at = 0;
};

// Every chunk is taken whole; returning 0 lets the control go on.
DWORD CALLBACK streamOut(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  reinterpret_cast<StreamedBytes*>(cookie)->bytes.append(reinterpret_cast<const char*>(buffer), size_t(count));
  *done = count;
  return 0;
}

DWORD CALLBACK streamIn(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  auto* in = reinterpret_cast<StreamedBytes*>(cookie);
  // A negative count is taken as 0. Once at reaches the end, n is 0, which ends the stream.
  const size_t n = std::min(size_t(std::max<LONG>(count, 0)), in->bytes.size() - in->at);
  std::memcpy(buffer, in->bytes.data() + in->at, n);
  in->at += n;
  *done = LONG(n);
  return 0;
}

}  // namespace

namespace zv {

namespace {

struct RunCollector : CharFormatSink {
  // The text is left empty here and filled in by styledRuns.
  void apply(int32_t start, int32_t end, const CharFormat& f) override { runs.push_back({start, end, f, {}}); }
  std::vector<StyledRun> runs;
};

}  // namespace

// Encoding and then decoding the formats merges neighbouring characters of equal format into runs.
// p must have its control, since nothing here checks it.
std::vector<StyledRun> styledRuns(EditPane* p) {
  HWND h = p->control();
  std::string data;
  RichEditFormats formats(h);
  {
    Quiet quiet(h);
    data = encodeStyleData(formats);
  }
  RunCollector runs;
  decodeStyleData(reinterpret_cast<const uint8_t*>(data.data()), int32_t(data.size()), formats.length(), runs);
  for (StyledRun& r : runs.runs) {
    // Two bytes per character plus a terminating null, enough for double-byte text. The string is
    // then cut to the count the message returns.
    r.text.resize(size_t(r.end - r.start) * 2 + 1);
    TEXTRANGEA range{{r.start, r.end}, r.text.data()};
    r.text.resize(size_t(std::max<LRESULT>(SendMessageA(h, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)), 0)));
  }
  return std::move(runs.runs);
}

}  // namespace zv

void FolderItemOpenStyledEditField(FolderItem* f, EditFieldObject* e) {
  std::string bytes;
  if (!e || !readWholeFile(f, bytes)) return;
  EditPane* p = paneOf(e);
  // Plain text, or a field with no pane or a password field, takes the plain-text path. A
  // rich-text file there returns at once and leaves the field unchanged.
  if (bytes.rfind(kRichTextStart, 0) != 0 || !p || p->password) {
    if (bytes.rfind(kRichTextStart, 0) == 0) return;  // rich text needs the control to read it
    // An empty file gives a null string, so the field is emptied.
    STRING text = toString(bytes);
    editTextSetter(e, 0, text);
    // The temporary string is unlocked once editTextSetter has taken its copy.
    stringUnlock(text);
    return;
  }
  StreamedBytes in{std::move(bytes)};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&in), 0, streamIn};
  {
    // Notifications are off while the bytes stream in; the caret then goes to the start, and
    // raiseTextChange reports the new text in their place.
    Quiet quiet(p->control(), false);
    SendMessageA(p->control(), EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  }
  select(p->control(), 0, 0);
  p->raiseTextChange();
}

void FolderItemSaveStyledEditField(FolderItem* f, EditFieldObject* e) {
  if (!e || !f) return;
  EditPane* p = paneOf(e);
  // Saves the plain text, taken from the control when there is one.
  if (!p || p->password) {
    STRING text = editTextGetter(e, 0);
    writeWholeFile(f, std::string(view(text)));
    stringUnlock(text);
    return;
  }
  StreamedBytes out;
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&out), 0, streamOut};
  SendMessageA(p->control(), EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  // A stream error skips the write, so the file on disk is not opened or changed.
  if (stream.dwError == 0) writeWholeFile(f, out.bytes);
}

namespace zv {

namespace {

// The byte offset of a field within EditFieldObject, for rows served by the generic
// fieldByteGetter and fieldIntGetter.
#define E_FIELD(f) int32_t(offsetof(EditFieldObject, f))

// Rows with their own services need no offset. TextStyleData has no setter; styles are set through
// editSetTextAndStyle. The colours are read straight from the field but written through services
// that also repaint.
const PropertyRow kEditFieldRows[] = {
    {"Text", PropertyType::String, propertyRoutine(editTextGetter), propertyRoutine(editTextSetter)},
    {"TextStyleData", PropertyType::String, propertyRoutine(editTextStyleDataGetter), nullptr},
    {"Border", PropertyType::Boolean, propertyRoutine(editBorderGetter), propertyRoutine(editBorderSetter)},
    {"MultiLine", PropertyType::Boolean, propertyRoutine(editMultiLineGetter), propertyRoutine(editMultiLineSetter)},
    {"ReadOnly", PropertyType::Boolean, propertyRoutine(editReadOnlyGetter), propertyRoutine(editReadOnlySetter)},
    {"Password", PropertyType::Boolean, propertyRoutine(editPasswordGetter), propertyRoutine(editPasswordSetter)},
    {"Styled", PropertyType::Boolean, propertyRoutine(fieldByteGetter), propertyRoutine(fieldByteSetter), E_FIELD(styled)},
    {"AcceptTabs", PropertyType::Boolean, propertyRoutine(fieldByteGetter), propertyRoutine(fieldByteSetter), E_FIELD(acceptTabs)},
    {"TextColor", PropertyType::Color, propertyRoutine(fieldIntGetter), propertyRoutine(editTextColorSetter), E_FIELD(textColor)},
    {"BackColor", PropertyType::Color, propertyRoutine(fieldIntGetter), propertyRoutine(editBackColorSetter), E_FIELD(backColor)},
    {"ScrollBar", PropertyType::Boolean, propertyRoutine(editScrollBarGetter), propertyRoutine(editScrollBarSetter)},
    {"TextFont", PropertyType::String, propertyRoutine(editTextFontGetter), propertyRoutine(editTextFontSetter)},
    {"TextSize", PropertyType::Integer, propertyRoutine(editTextSizeGetter), propertyRoutine(editTextSizeSetter)},
    {"Bold", PropertyType::Boolean, propertyRoutine(editBoldGetter), propertyRoutine(editBoldSetter)},
    {"Italic", PropertyType::Boolean, propertyRoutine(editItalicGetter), propertyRoutine(editItalicSetter)},
    {"Underline", PropertyType::Boolean, propertyRoutine(editUnderlineGetter), propertyRoutine(editUnderlineSetter)},
    {"SelStart", PropertyType::Integer, propertyRoutine(editSelStartGetter), propertyRoutine(editSelStartSetter)},
    {"SelLength", PropertyType::Integer, propertyRoutine(editSelLengthGetter), propertyRoutine(editSelLengthSetter)},
    {"SelText", PropertyType::String, propertyRoutine(editSelTextGetter), propertyRoutine(editSelTextSetter)},
    {"LimitText", PropertyType::Integer, propertyRoutine(editLimitTextGetter), propertyRoutine(editLimitTextSetter)},
    {"LiveUpdate", PropertyType::Boolean, propertyRoutine(fieldByteGetter), propertyRoutine(fieldByteSetter), E_FIELD(liveUpdate)},
    {"UseFocusRing", PropertyType::Boolean, propertyRoutine(fieldByteGetter), propertyRoutine(fieldByteSetter), E_FIELD(useFocusRing)},
};

#undef E_FIELD

}  // namespace

// Registers the rows under the class name "EditField".
void installEditFieldProperties() { installProperties("EditField", kEditFieldRows); }

}  // namespace zv
