// The resource block of an image: a big-endian count, one offset per item
// (relative to the start of the item data), then the items.  Items are the
// big-endian resources their consumers read (cursors now; pictures and
// sounds later), numbered from 1.
#pragma once
#include <string>
#include <vector>

#include "files.h"

namespace zv::sdk {

Bytes writeResourceBlock(const std::vector<Bytes>& items);

// Item i (from 1) of a block; false when the block does not hold it whole.
bool resourceItem(const Bytes& block, uint32_t item, uint32_t& offset, std::string& error);
// Number of items, or false when the block is too short to say.
bool resourceCount(const Bytes& block, uint32_t& count, std::string& error);

// A 68-byte cursor item from its text form: 16 rows of 16 characters
// ('#' black, 'o' white, '.' transparent, '~' inverted), then a line
// "hot ROW COLUMN".  Blank lines and lines starting with ';' are skipped.
bool cursorFromText(const std::string& text, Bytes& item, std::string& error);

}  // namespace zv::sdk
