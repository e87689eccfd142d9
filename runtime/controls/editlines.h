// Line and character positions as the language counts them, over the
// control's own line services.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace zv {

class LineSource {
 public:
  virtual ~LineSource() = default;
  virtual int32_t textLength() = 0;
  virtual int32_t lineCount() = 0;
  virtual int32_t lineOfCharacter(int32_t index) = 0;  // from 0
  virtual int32_t firstCharacterOfLine(int32_t line) = 0;
};

// The lines of a stored text, for a field whose control is not made yet:
// CR, LF and CR LF each end a line.
class TextLineSource : public LineSource {
 public:
  explicit TextLineSource(std::string_view text);
  int32_t textLength() override { return int32_t(text_.size()); }
  int32_t lineCount() override { return int32_t(starts_.size()); }
  int32_t lineOfCharacter(int32_t index) override;
  int32_t firstCharacterOfLine(int32_t line) override { return starts_[size_t(line)]; }

 private:
  std::string_view text_;
  std::vector<int32_t> starts_;
};

// 0 up to position 0, the line count at or past the end, otherwise the line
// of the character before position p.
int32_t lineNumAtCharPos(LineSource& lines, int32_t p);
// 0 before line 0, 1 for line 0, the line's first character + 1 for a line
// that exists, otherwise the text length + 1.
int32_t charPosAtLineNum(LineSource& lines, int32_t line);

}  // namespace zv
