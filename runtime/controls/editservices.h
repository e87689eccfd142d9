// The EditField services of the entry table.
#pragma once
#include <cstdint>

#include "controls/editfield.h"

namespace zv {
// Only named here; the file services take it by pointer.
struct FolderItem;

// Gives EditField its design-time property list, so that window
// descriptors set MultiLine, Styled, TextFont and the rest.
void installEditFieldProperties();
}

extern "C" {
// Rich text in and out of a file; plain text where rich text cannot serve.
void FolderItemOpenStyledEditField(zv::FolderItem* f, zv::EditFieldObject* e);
void FolderItemSaveStyledEditField(zv::FolderItem* f, zv::EditFieldObject* e);
// C linkage keeps these names unmangled for the entry table; property getters and setters take the
// field, then an int32_t left unnamed here, and a setter takes its new value last.
zv::STRING editTextGetter(zv::EditFieldObject* e, int32_t);
void editTextSetter(zv::EditFieldObject* e, int32_t, zv::STRING text);
void editSetString(zv::EditFieldObject* e, zv::STRING text);
// Yes-or-no properties pass as uint8_t.
uint8_t editBorderGetter(zv::EditFieldObject* e, int32_t);
// A border gives the rich-edit control a client edge when openEditField makes it.
void editBorderSetter(zv::EditFieldObject* e, int32_t, uint8_t on);
uint8_t editMultiLineGetter(zv::EditFieldObject* e, int32_t);
// A multi-line field is made with a vertical scroll bar and auto-scroll, and its pane wants the
// Return key; a single-line one scrolls sideways.
void editMultiLineSetter(zv::EditFieldObject* e, int32_t, uint8_t on);
uint8_t editScrollBarGetter(zv::EditFieldObject* e, int32_t);
void editScrollBarSetter(zv::EditFieldObject* e, int32_t, uint8_t on);
zv::STRING editTextFontGetter(zv::EditFieldObject* e, int32_t);
// Without a face the pane uses System.
void editTextFontSetter(zv::EditFieldObject* e, int32_t, zv::STRING face);
int32_t editTextSizeGetter(zv::EditFieldObject* e, int32_t);
// A size of 0 or less shows as 12 in the pane.
void editTextSizeSetter(zv::EditFieldObject* e, int32_t, int32_t size);
uint8_t editBoldGetter(zv::EditFieldObject* e, int32_t);
void editBoldSetter(zv::EditFieldObject* e, int32_t, uint8_t on);
uint8_t editItalicGetter(zv::EditFieldObject* e, int32_t);
void editItalicSetter(zv::EditFieldObject* e, int32_t, uint8_t on);
uint8_t editUnderlineGetter(zv::EditFieldObject* e, int32_t);
void editUnderlineSetter(zv::EditFieldObject* e, int32_t, uint8_t on);
int32_t editSelStartGetter(zv::EditFieldObject* e, int32_t);
void editSelStartSetter(zv::EditFieldObject* e, int32_t, int32_t start);
int32_t editSelLengthGetter(zv::EditFieldObject* e, int32_t);
void editSelLengthSetter(zv::EditFieldObject* e, int32_t, int32_t length);
zv::STRING editSelTextGetter(zv::EditFieldObject* e, int32_t);
void editSelTextSetter(zv::EditFieldObject* e, int32_t, zv::STRING text);
uint8_t editReadOnlyGetter(zv::EditFieldObject* e, int32_t);
// Read-only leaves only Copy on under the edit menu rules, and then only with a selection in a
// non-password field.
void editReadOnlySetter(zv::EditFieldObject* e, int32_t, uint8_t on);
uint8_t editPasswordGetter(zv::EditFieldObject* e, int32_t);
// A password field's real text lives in the pane's shadow, while the control shows a mask for each
// byte of 32 or more.
void editPasswordSetter(zv::EditFieldObject* e, int32_t, uint8_t on);
int32_t editLimitTextGetter(zv::EditFieldObject* e, int32_t);
// openEditField passes the limit to the control only when it is above 0.
void editLimitTextSetter(zv::EditFieldObject* e, int32_t, int32_t limit);
// The pane reads a colour as 0xRRGGBB, so 0x00FF00 gives green; in a plain field the text colour
// goes to every character, in a styled one only to the default format.
void editTextColorSetter(zv::EditFieldObject* e, int32_t, int32_t color);
void editBackColorSetter(zv::EditFieldObject* e, int32_t, int32_t color);
uint8_t editSelBoldGetter(zv::EditFieldObject* e, int32_t);
void editSelBoldSetter(zv::EditFieldObject* e, int32_t, uint8_t on);
uint8_t editSelItalicGetter(zv::EditFieldObject* e, int32_t);
void editSelItalicSetter(zv::EditFieldObject* e, int32_t, uint8_t on);
uint8_t editSelUnderlineGetter(zv::EditFieldObject* e, int32_t);
void editSelUnderlineSetter(zv::EditFieldObject* e, int32_t, uint8_t on);
// Toggles take only the field.
void editToggleSelectionBold(zv::EditFieldObject* e);
void editToggleSelectionItalic(zv::EditFieldObject* e);
void editToggleSelectionUnderline(zv::EditFieldObject* e);
uint8_t editSelPlainGetter(zv::EditFieldObject* e, int32_t);
void editSelPlainSetter(zv::EditFieldObject* e, int32_t, uint8_t on);
zv::STRING editSelTextFontGetter(zv::EditFieldObject* e, int32_t);
void editSelTextFontSetter(zv::EditFieldObject* e, int32_t, zv::STRING face);
int32_t editSelTextSizeGetter(zv::EditFieldObject* e, int32_t);
void editSelTextSizeSetter(zv::EditFieldObject* e, int32_t, int32_t size);
int32_t editSelTextColorGetter(zv::EditFieldObject* e, int32_t);
void editSelTextColorSetter(zv::EditFieldObject* e, int32_t, int32_t color);
uint8_t editSelOutlineGetter(zv::EditFieldObject*, int32_t);
uint8_t editSelShadowGetter(zv::EditFieldObject*, int32_t);
uint8_t editSelCondenseGetter(zv::EditFieldObject*, int32_t);
uint8_t editSelExtendGetter(zv::EditFieldObject*, int32_t);
void editSelOutlineSetter(zv::EditFieldObject* e, int32_t, uint8_t);
void editSelShadowSetter(zv::EditFieldObject* e, int32_t, uint8_t);
void editSelCondenseSetter(zv::EditFieldObject* e, int32_t, uint8_t);
void editSelExtendSetter(zv::EditFieldObject* e, int32_t, uint8_t);
void editToggleSelectionOutline(zv::EditFieldObject* e);
void editToggleSelectionShadow(zv::EditFieldObject* e);
void editToggleSelectionCondense(zv::EditFieldObject* e);
void editToggleSelectionExtend(zv::EditFieldObject* e);
zv::STRING editTextStyleDataGetter(zv::EditFieldObject* e, int32_t);
// Text and style data are set together in one call.
void editSetTextAndStyle(zv::EditFieldObject* e, zv::STRING text, zv::STRING styleData);
int32_t editScrollPositionGetter(zv::EditFieldObject* e, int32_t);
void editScrollPositionSetter(zv::EditFieldObject* e, int32_t, int32_t line);
int32_t editLineNumAtCharPos(zv::EditFieldObject* e, int32_t position);
int32_t editCharPosAtLineNum(zv::EditFieldObject* e, int32_t line);
}
