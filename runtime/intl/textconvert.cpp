// The conversion of a TextConverter: promises what textconvert.h says; asks
// the Japanese converters (japanese.h) and the system layer (widechar.h).
#include "intl/textconvert.h"

#include "intl/encodings.h"
#include "intl/japanese.h"
#include "intl/widechar.h"

namespace zv::intl {

std::u16string utf16FromBytes(std::string_view bytes) {
  // Rounding up gives an odd trailing byte its own unit, and that unit keeps U+FFFD because the
  // loop stops before an unpaired byte. For example, 3 bytes give 2 units, and the second is
  // U+FFFD.
  std::u16string units((bytes.size() + 1) / 2, u'\uFFFD');
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    units[i / 2] = char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
  return units;
}

std::string bytesFromUtf16(std::u16string_view text) {
  std::string bytes(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); i++) {
    bytes[2 * i] = char(text[i] & 0xFF);
    bytes[2 * i + 1] = char(text[i] >> 8);
  }
  return bytes;
}

ConvertOutcome convertText(int32_t source, int32_t target, std::string_view text, std::string& out) {
  // Cleared first, so that Empty and Same also return with out empty.
  out.clear();
  if (text.empty()) return ConvertOutcome::Empty;
  if (source == target) return ConvertOutcome::Same;

  std::string shiftJis;
  if (source == kCodePageEucJp || source == kCodePageIso2022Jp) {
    if (source == kCodePageEucJp)
      eucJpToShiftJis(text, shiftJis);
    else
      iso2022JpToShiftJis(text, shiftJis);
    // From here on the text is Shift_JIS, viewed in the local shiftJis, so the later branches see
    // only a Shift_JIS source.
    text = shiftJis;
    source = kCodePageShiftJis;
    if (source == target) {
      out = std::move(shiftJis);
      return ConvertOutcome::Converted;
    }
  }
  if (source == kCodePageShiftJis && target == kCodePageEucJp) {
    shiftJisToEucJp(text, out);
    return ConvertOutcome::Converted;
  }
  if (source == kCodePageShiftJis && target == kCodePageIso2022Jp) {
    shiftJisToIso2022Jp(text, out);
    return ConvertOutcome::Converted;
  }

  // The system takes UTF-16 only as its wide side, so it is decoded here.
  std::u16string wide;
  if (source == kCodePageUtf16)
    wide = utf16FromBytes(text);
  else if (!sys::multiByteToWideChar(source, text, wide))
    return ConvertOutcome::Empty;
  // A decode that yields no units is reported the same way as a failure.
  if (wide.empty()) return ConvertOutcome::Empty;
  if (target == kCodePageUtf16) {
    out = bytesFromUtf16(wide);
    return ConvertOutcome::Converted;
  }

  const bool japanese = target == kCodePageEucJp || target == kCodePageIso2022Jp;
  std::string bytes;
  // For an EUC-JP or ISO-2022-JP target, the system produces Shift_JIS, which the runtime's
  // converters then turn into the target. An empty system result is Empty.
  if (!sys::wideCharToMultiByte(japanese ? kCodePageShiftJis : target, wide, bytes) || bytes.empty())
    return ConvertOutcome::Empty;
  if (target == kCodePageEucJp)
    shiftJisToEucJp(bytes, out);
  else if (target == kCodePageIso2022Jp)
    shiftJisToIso2022Jp(bytes, out);
  else
    out = std::move(bytes);
  return ConvertOutcome::Converted;
}

}  // namespace zv::intl
