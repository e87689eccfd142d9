/*
 * Checks a page's bytes before any caller reads them. It checks the kind word and the used count.
 * It then walks the entries in the used area one after another and checks each length, status and
 * kind-specific field. A catalog entry's name length and table root are checked, an interior
 * entry's child must be below pageCount, and a table-leaf entry's record must decode. On failure
 * it returns false with the reason in why.
 */
#include "database/pagecheck.h"

#include "base/bytes.h"
#include "database/format.h"
#include "database/record.h"

namespace zv::db {

bool checkPage(const uint8_t* page, uint32_t pageCount, std::string& why) {
  const uint32_t kind = be32(page + kPgKind);
  if (kind != kCatalogLeaf && kind != kTableLeaf && kind != kInterior) return why = "unknown page kind", false;
  const uint32_t used = be16(page + kPgUsed);
  if (used > kAreaSize) return why = "used count past the record area", false;
  const uint8_t* p = page + kAreaStart;
  const uint8_t* end = p + used;
  while (p < end) {
    if (end - p < 2) return why = "entry header past the used area", false;
    const uint32_t len = be16(p);
    // Least entry length per kind: 12 for interior; 18 for catalog leaves, whose fields are read
    // up to byte 18; 10 for table leaves.
    const uint32_t least = kind == kInterior ? kInteriorHeader : kind == kCatalogLeaf ? 18 : 10;
    if (len < least || len > uint32_t(end - p)) return why = "entry length out of range", false;
    if (p[2] != kLive && p[2] != kDeleted) return why = "unknown entry status", false;
    if (kind == kInterior && be32(p + 8) >= pageCount) return why = "child page past the end", false;
    if (kind == kCatalogLeaf) {
      // The name length word must equal the bytes after the 18-byte fixed part; e.g. len 23 needs
      // 5.
      if (be32(p + 14) != len - 18) return why = "catalog name length wrong", false;
      if (be32(p + 10) >= pageCount) return why = "table root past the end", false;
    }
    if (kind == kTableLeaf && !checkRecord(p, len)) return why = "record field unreadable", false;
    // Each entry starts where the previous one ended. The len >= least check keeps p moving
    // forward, so the walk ends.
    p += len;
  }
  return true;
}

}  // namespace zv::db
