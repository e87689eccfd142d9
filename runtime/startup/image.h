// The application image's format: its four blocks, the link records with
// their fix-up chains, and the relocation stream.
//
// This layer knows bytes only.  It checks everything it reads against the
// blocks it was given (a hostile or truncated image is refused with a reason,
// never followed outside its blocks) and asks its caller, through LinkTarget,
// for the addresses of the routines that the image's names stand for.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv::image {

// The four blocks of an image, in file order.
enum Block { kCode, kLinks, kData, kRelocations, kBlockCount };
extern const char* const kBlockNames[kBlockCount];
// The files of the development layout, by block, and the resource block's.
extern const char* const kDevelopmentFiles[kBlockCount];
extern const char* const kResourceFile;

struct BlockView {
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
};

// Splits a packed image (four u32-length-prefixed blocks).  The blocks must
// fit in the bytes given; bytes after the fourth block are allowed.  On
// failure error holds the reason, worded to follow "could not be loaded
// because ".
bool splitPacked(const uint8_t* bytes, size_t size, BlockView (&blocks)[kBlockCount], std::string& error);

enum LinkKind : uint8_t { kNamedImport = 1, kDataFixup = 2 };

struct LinkRecord {
  uint32_t position;  // of the kind byte within the link records
  uint8_t kind;       // 1, 2, or any other byte (a one-byte record)
  uint32_t offset;    // chain head (kind 1) or code offset (kind 2)
  std::string name;   // kind 1, up to its first zero byte
};

// Reads link records one at a time.
class LinkReader {
 public:
  LinkReader(const uint8_t* bytes, uint32_t length) : bytes_(bytes), length_(length) {}
  // False at the end, or on a record that runs past the block (error set).
  bool next(LinkRecord& record, std::string& error);

 private:
  const uint8_t* bytes_;
  uint32_t length_;
  uint32_t position_ = 0;
};

// Writes link records as LinkReader reads them, appended to links.  A name
// longer than 255 bytes has no record: false, and nothing is written.
bool writeNamedImport(std::vector<uint8_t>& links, uint32_t chainHead, std::string_view name);
void writeDataFixup(std::vector<uint8_t>& links, uint32_t codeOffset);

// What the linker asks of the runtime.  Addresses are 32-bit: the image is
// 32-bit code.
class LinkTarget {
 public:
  virtual ~LinkTarget() = default;
  // The routine of the entry-table service of that name, or 0.
  virtual uint32_t service(const std::string& name) = 0;
  // A routine that reports, when called, that the service does not exist.
  virtual uint32_t missingService(const std::string& name) = 0;
  // "!X" imports: the routine, or 0 with the reason in error.
  virtual uint32_t libraryRoutine(const std::string& library, const std::string& routine,
                                  std::string& error) = 0;
  // Other "!" imports, resolved later: name without its "!".
  virtual void defer(const std::string& name, uint32_t chainHead) = 0;
};

// The call sites and fix-ups of one image: every 4-byte place that linking
// writes is checked to lie inside the code block and to overlap no other.
class SiteMap {
 public:
  explicit SiteMap(uint32_t codeLength) : used_((codeLength + 31) / 32), length_(codeLength) {}
  // Marks [offset, offset + 4); false if outside the block or already marked.
  bool claim(uint32_t offset);

 private:
  std::vector<uint32_t> used_;
  uint32_t length_;
};

// Walks the chain from head, claiming its sites, without writing anything.
// Returns false (error set) for a site outside the block, a loop or an overlap.
bool checkChain(const uint8_t* code, uint32_t codeLength, uint32_t head, const std::string& name,
                SiteMap& sites, std::string& error);

// Writes the displacement to routine into every site of a checked chain.
void patchChain(uint8_t* code, uint32_t codeBase, uint32_t head, uint32_t routine);

// Links the code block: named imports and data fix-ups.  codeBase is the
// code block's address as the image sees it.
bool link(uint8_t* code, uint32_t codeLength, uint32_t codeBase, const uint8_t* links,
          uint32_t linksLength, uint32_t dataBase, LinkTarget& target, std::string& error);

// Runs the relocation stream over the data block.
bool relocate(uint8_t* data, uint32_t dataLength, const uint8_t* stream, uint32_t streamLength,
              uint32_t codeBase, uint32_t dataBase, std::string& error);

}  // namespace zv::image
