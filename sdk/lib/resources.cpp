/*
 * Builds and reads resource blocks and turns cursor text into a resource item. A block holds a
 * big-endian count, then one big-endian offset per item measured from the end of that offset
 * table, then the items' bytes in order. resourceItem turns a 1-based item number into an offset
 * within the block after checking the count and table.
 */
#include "resources.h"

#include <sstream>

namespace zv::sdk {

// Items of 3 and 5 bytes give count 2, offsets 0 and 3, and then 8 item bytes: 20 bytes in all.
Bytes writeResourceBlock(const std::vector<Bytes>& items) {
  Bytes out;
  appendBe32(out, uint32_t(items.size()));
  uint32_t at = 0;
  for (const Bytes& item : items) {
    appendBe32(out, at);
    at += uint32_t(item.size());
  }
  for (const Bytes& item : items) out.insert(out.end(), item.begin(), item.end());
  return out;
}

bool resourceCount(const Bytes& block, uint32_t& count, std::string& error) {
  if (block.size() < 4) {
    error = "the resource block is shorter than its count";
    return false;
  }
  count = be32(block.data());
  // Dividing the remaining size avoids overflow in 4 * count.
  if ((block.size() - 4) / 4 < count) {
    error = "the resource block's offset table runs past its end";
    return false;
  }
  return true;
}

bool resourceItem(const Bytes& block, uint32_t item, uint32_t& offset, std::string& error) {
  uint32_t count;
  if (!resourceCount(block, count, error)) return false;
  if (item == 0 || item > count) {
    error = "no resource item " + std::to_string(item);
    return false;
  }
  // Item i's table entry sits at 4 * i because the count occupies bytes 0 to 3. Only the start is
  // checked, and it may equal the block size.
  const uint64_t at = 4 + 4ull * count + be32(block.data() + 4 * item);
  if (at > block.size()) {
    error = "resource item " + std::to_string(item) + " lies past the end of the block";
    return false;
  }
  offset = uint32_t(at);
  return true;
}

// Blank lines, lines starting with ';' and trailing CRs are skipped, and the last "hot" line wins.
// Each pixel sets bits: '#' sets image and mask, 'o' sets mask only, '~' sets image only and '.'
// sets neither. Column 0 is bit 0x8000. The item is 16 image rows, 16 mask rows, the hot row and
// the hot column, all big-endian: 68 bytes.
bool cursorFromText(const std::string& text, Bytes& item, std::string& error) {
  std::istringstream in(text);
  std::string line;
  uint16_t image[16] = {}, mask[16] = {};
  int rows = 0, hotRow = -1, hotColumn = -1;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line.rfind("hot ", 0) == 0) {
      std::istringstream hot(line.substr(4));
      if (!(hot >> hotRow >> hotColumn) || hotRow < 0 || hotRow > 15 || hotColumn < 0 || hotColumn > 15) {
        error = "cursor: the hot spot must be \"hot ROW COLUMN\" with both in 0..15";
        return false;
      }
      continue;
    }
    // A 17th picture row or a line of the wrong width is refused at once.
    if (rows == 16 || line.size() != 16) {
      error = "cursor: expected 16 rows of 16 characters";
      return false;
    }
    for (int c = 0; c < 16; ++c) {
      const uint16_t bit = uint16_t(0x8000 >> c);
      switch (line[c]) {
        case '#': image[rows] |= bit; mask[rows] |= bit; break;
        case 'o': mask[rows] |= bit; break;
        case '~': image[rows] |= bit; break;
        case '.': break;
        default:
          error = std::string("cursor: unknown pixel '") + line[c] + "' (use # o . ~)";
          return false;
      }
    }
    ++rows;
  }
  if (rows != 16 || hotRow < 0) {
    error = "cursor: expected 16 rows of 16 characters and a \"hot ROW COLUMN\" line";
    return false;
  }
  item.clear();
  for (uint16_t r : image) appendBe16(item, r);
  for (uint16_t r : mask) appendBe16(item, r);
  appendBe16(item, uint16_t(hotRow));
  appendBe16(item, uint16_t(hotColumn));
  return true;
}

}  // namespace zv::sdk
