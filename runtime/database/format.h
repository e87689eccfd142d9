// The constants of the database file: header words, page kinds, the page and
// entry layout.  Every layer that touches file bytes takes them from here.
#pragma once
#include <cstdint>

namespace zv::db {

constexpr uint32_t kMagic = 0xFEEDDBDB;
constexpr uint32_t kVersion = 1;
constexpr uint32_t kHeaderSize = 64;
constexpr uint32_t kPageSize = 8192;
constexpr uint32_t kAreaStart = 18;
constexpr uint32_t kAreaSize = kPageSize - kAreaStart;  // 8174

// Header word offsets.
constexpr uint32_t kHdrMagic = 0, kHdrVersion = 4, kHdrTransaction = 8, kHdrOpen = 12,
                   kHdrNextId = 16, kHdrCatalogRoot = 20;
// Bytes from here to the end of the header are written as zero.
constexpr uint32_t kHeaderUnused = 24;

// Page kinds (word 0 of a page).
constexpr uint32_t kCatalogLeaf = 0xBEEF0002;
constexpr uint32_t kTableLeaf = 0xBEEF0003;
constexpr uint32_t kInterior = 0x0001BEEF;

// Page words.
constexpr uint32_t kPgKind = 0, kPgOrigin = 4, kPgStamp = 8, kPgNextChanged = 12, kPgUsed = 16;
constexpr uint32_t kEndOfList = 0xFFFFFFFF;

// Entry header: length (2), status (1), transaction (3).
constexpr uint32_t kEntryHeader = 6;
constexpr uint8_t kLive = 'A', kDeleted = 'D';
constexpr uint32_t kInteriorHeader = 12;  // entry header, count (2), child (4)
constexpr uint32_t kTxnMask = 0xFFFFFF;   // entries keep 24 bits of the number

// Trees deeper than this are damaged (a loop or a corrupt child pointer).
constexpr int kMaxDepth = 32;

inline uint64_t pageOffset(uint32_t page) { return kHeaderSize + uint64_t(page) * kPageSize; }

}  // namespace zv::db
