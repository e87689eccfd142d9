// Data that other programs put on the clipboard or drop on a window: text
// blocks, packed device-independent bitmaps and file-drop lists.
//
// Nobody here wrote these blocks, so nothing in them is trusted: every
// reader is given the block's size as the system reports it, and stops at
// the block's end whatever the data claims.  The readers know bytes only;
// the Win32 side locks the block and hands over its address and size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/dib.h"

namespace zv {

// The system's standard formats that foreign data is read in.
constexpr uint32_t kFormatText = 1;         // ANSI text, zero-terminated
constexpr uint32_t kFormatDib = 8;          // a packed DIB
constexpr uint32_t kFormatUnicodeText = 13;
constexpr uint32_t kFormatFileDrop = 15;    // a file-drop list
constexpr uint32_t kFormatLocale = 16;

// The text of a block: its bytes up to the first zero byte, or up to the
// block's end when it holds none.
std::string_view foreignText(const uint8_t* block, size_t size);

// A packed DIB read from a block; false when its header, palette or bits do
// not fit in the block.
bool foreignDib(const uint8_t* block, size_t size, DecodedImage& out);

// The paths of a file-drop block: a 20-byte header (offset of the list,
// drop point, non-client flag, wide flag) and then zero-terminated paths
// ending with an empty one, as ANSI bytes or as UTF-16 units.  Wide paths
// are converted by fromWide.  A path that runs into the block's end
// unterminated is not taken.  False when the header does not fit or the
// list lies outside the block.
using WideToAnsi = std::string (*)(std::u16string_view);
bool foreignFileList(const uint8_t* block, size_t size, WideToAnsi fromWide, std::vector<std::string>& paths);

// The file-drop block for ANSI paths, as a drag source offers it.
std::vector<uint8_t> fileListBlock(const std::vector<std::string>& paths);

}  // namespace zv
