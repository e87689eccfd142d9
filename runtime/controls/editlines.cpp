/*
 * Converts between character positions and line numbers: TextLineSource records each line's start
 * offset from a stored string, and the free functions apply the language's counting over any
 * LineSource.
 */
#include "controls/editlines.h"

namespace zv {

TextLineSource::TextLineSource(std::string_view text) : text_(text) {
  starts_.push_back(0);
  for (size_t i = 0; i < text.size(); ++i) {
    // CR LF counts as one ending: in "ab\r\ncd\nef" lines start at 0, 4 and 7.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n') starts_.push_back(int32_t(i + 1));
  }
}

int32_t TextLineSource::lineOfCharacter(int32_t index) {
  int32_t line = 0;
  while (line + 1 < lineCount() && starts_[size_t(line) + 1] <= index) ++line;
  return line;
}

int32_t lineNumAtCharPos(LineSource& lines, int32_t p) {
  if (p <= 0) return 0;
  if (p >= lines.textLength()) return lines.lineCount();
  return lines.lineOfCharacter(p - 1);
}

int32_t charPosAtLineNum(LineSource& lines, int32_t line) {
  if (line < 0) return 0;
  if (line == 0) return 1;
  if (line < lines.lineCount()) return lines.firstCharacterOfLine(line) + 1;
  return lines.textLength() + 1;
}

}  // namespace zv
