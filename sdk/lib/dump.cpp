/*
 * Turns a checked image into a text report. It gives the block sizes, the resource count, the link
 * records with each named import's call sites, how the imports sort against the runtime's entry
 * table and a tally of the relocation stream, then the entry point and the class list. Everything
 * is appended to one Out. The class list is read from a relocated copy of the data block through
 * DataReader and Cursor, whose reads fail instead of leaving the block, and through DataMemory,
 * which shows that copy to the runtime's readers.
 */
#include "dump.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <vector>

#include "forms.h"
#include "objects/classdescriptor.h"
#include "relocstream.h"
#include "resources.h"
#include "startup/projectitems.h"
#include "startup/services.h"
#include "startup/settings.h"
#include "ui/menudescription.h"

namespace zv::sdk {

namespace {

// Bases for relocating the copy of the data block. Code addresses land at kCodeBase plus a code
// offset and data addresses at kDataBase plus a data offset; the readers below subtract them
// again.
constexpr uint32_t kCodeBase = 0x10000000, kDataBase = 0x40000000;

class Out {
 public:
  std::string text;
  // vsnprintf fills a 1024-byte line, so one call appends at most 1023 characters. The format
  // attribute counts the implicit this as argument 1.
  void operator()(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    char line[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    text += line;
  }
};

// Reads words of the relocated data block; every read is checked.
class DataReader {
 public:
  explicit DataReader(const Bytes& data) : data_(data) {}
  const Bytes& bytes() const { return data_; }
  bool word(uint32_t at, uint32_t& v) const {
    // The test never forms at + 4, so an offset near 2^32 cannot wrap past it. With 8 bytes, at 4
    // reads and at 5 fails, since 3 < 4.
    if (at > data_.size() || data_.size() - at < 4) return false;
    v = le32(data_.data() + at);
    return true;
  }
  // A data address as an offset of the block.
  bool dataOffset(uint32_t address, uint32_t& at) const {
    // The subtraction wraps for addresses below the base, hence the first test. at is written even
    // when the answer is false.
    at = address - kDataBase;
    return address >= kDataBase && at < data_.size();
  }

 private:
  const Bytes& data_;
};

struct Cursor {
  const DataReader& data;
  uint32_t at;
  bool ok = true;
  uint32_t next() {
    uint32_t v = 0;
    // After one failed read ok stays false and no more words are read. at still advances and 0
    // comes back, so callers test ok after a run of reads.
    if (ok && !data.word(at, v)) ok = false;
    at += 4;
    return v;
  }
};

// The data block as the image sees it, and the code block's extent, for the
// runtime's descriptor readers.
class DataMemory final : public ImageMemory {
 public:
  DataMemory(const Bytes& data, uint32_t codeLength) : data_(data), codeLength_(codeLength) {}
  const uint8_t* bytes(uint32_t address, uint32_t size) const override {
    const uint32_t at = address - kDataBase;
    if (address < kDataBase || at > data_.size() || data_.size() - at < size) return nullptr;
    return data_.data() + at;
  }
  bool isRoutine(uint32_t address) const override {
    // Address 0 passes as a routine, and so does any address inside the code block as rebased at
    // kCodeBase.
    return address == 0 || (address >= kCodeBase && address - kCodeBase < codeLength_);
  }

 private:
  const Bytes& data_;
  uint32_t codeLength_;
};

std::string describeSettings(const ProjectItem& item) {
  StoredSettings s;
  if (!readStoredSettings(item.data, item.length, s)) return ": malformed stream";
  return ": language " + std::to_string(s.languageCode) + ", " + std::to_string(s.fileTypes.size()) +
         " file types, " + std::to_string(s.messages.size()) + " messages, " + (s.mdi ? "MDI" : "not MDI") +
         ", title \"" + s.title + "\"";
}

// The menu bar in the sdk's form, indented under its item, so that what
// zvform compiled reads back as it was written.  The runtime's own reader
// judges the stream first, so a bar the runtime would refuse is reported
// with its reason.
std::string describeMenuBar(const ProjectItem& item) {
  MenuBarDescription checked;
  std::string error;
  // The runtime's description reader decides whether the stream is accepted and gives the reason.
  // The sdk's own reader then builds the MenuBar that gets printed.
  if (!readMenuBarDescription(item.data, item.length, checked, error)) return ": the menu bar " + error + "\n";
  MenuBar bar;
  if (!readMenuBarStream(item.data, item.length, bar)) return ": the menu bar stream is malformed\n";
  std::string form = printMenuBarForm(bar), out = "\n";
  // printMenuBarForm ends every line, the last included, with a newline, so find succeeds here.
  // Each line goes out with four extra spaces so that it sits under the item's own line.
  for (size_t at = 0; at < form.size();) {
    const size_t end = form.find('\n', at);
    out += "    " + form.substr(at, end - at) + "\n";
    at = end + 1;
  }
  return out;
}

const char* itemKind(uint32_t kind) {
  switch (kind) {
    case ZV_ITEM_PICTURE: return "picture";
    case ZV_ITEM_MENU_BAR: return "menu bar";
    case ZV_ITEM_MOVIE: return "movie";
    case ZV_ITEM_SETTINGS: return "settings";
    case ZV_ITEM_GLOBAL_OBJECT: return "global object";
    case ZV_ITEM_SOUND: return "sound";
    case ZV_ITEM_WORD_7: return "kind 7";
    case ZV_ITEM_WORD_8: return "kind 8";
    case ZV_ITEM_CURSOR: return "cursor";
    case ZV_ITEM_DATABASE: return "database";
    default: return "unknown kind";
  }
}

// One class descriptor, read as start-up reads it.
void dumpClass(Out& out, const DataMemory& memory, uint32_t number, uint32_t address) {
  ClassDescriptor d;
  std::string error;
  switch (readClassDescriptor(memory, address, d, error)) {
    case ClassRead::kDamaged: out("  class %u: %s\n", number, error.c_str()); return;
    case ClassRead::kUnknownKind: out("  class %u: unknown kind %u\n", number, d.kind); return;
    case ClassRead::kRead: break;
  }
  auto quoted = [&](uint32_t literal) { return literal ? "\"" + literalText(memory, literal) + "\"" : "(anonymous)"; };
  if (d.kind == kNamedClass) {
    out("  class %u: kind 1 (provided by the runtime) %s\n", number, quoted(d.name).c_str());
    return;
  }
  out("  class %u: kind 0%s %s size %u super %d%s, %zu interfaces, %zu methods, %d virtuals\n", number,
      d.isInterface ? " interface" : "", quoted(d.name).c_str(), d.instanceSize, d.super,
      d.hasConstructor ? ", constructor" : "", d.interfaces.size(), d.methods.size(), d.virtualCount);
  std::string handlers, menus;
  for (const auto& h : d.handlers) {
    handlers += (handlers.empty() ? "" : ", ") + quoted(h.event);
    if (h.number) handlers += "#" + std::to_string(h.number);
  }
  for (const auto& m : d.menuHandlers) menus += (menus.empty() ? "" : ", ") + quoted(m.item);
  if (!handlers.empty()) out("    handlers: %s\n", handlers.c_str());
  if (!menus.empty()) out("    menu handlers: %s\n", menus.c_str());
}

void dumpClassList(Out& out, const DataReader& data, uint32_t codeLength, uint32_t address) {
  uint32_t at;
  if (address == 0) {
    out("class list: none\n");
    return;
  }
  if (!data.dataOffset(address, at)) {
    out("class list: its address lies outside the data block\n");
    return;
  }
  out("class list: data offset 0x%X\n", at);
  Cursor c{data, at};
  // The class list is a count N and N descriptor addresses, then an item count M and M item
  // addresses, all read through this one Cursor.
  const uint32_t classes = c.next();
  if (!c.ok || classes > (1u << 20)) {
    out("class list: malformed class count\n");
    return;
  }
  out("classes: %u\n", classes);
  std::vector<uint32_t> descriptors;
  // If a read fails, ok turns false: no descriptor is dumped, and the item count that follows is
  // reported malformed.
  for (uint32_t i = 0; i < classes && c.ok; ++i) descriptors.push_back(c.next());
  const DataMemory memory(data.bytes(), codeLength);
  for (uint32_t i = 0; i < descriptors.size() && c.ok; ++i) dumpClass(out, memory, i, descriptors[i]);
  const uint32_t items = c.next();
  if (!c.ok || items > (1u << 20)) {
    out("project items: malformed item count\n");
    return;
  }
  std::map<uint32_t, uint32_t> byKind;
  uint32_t empty = 0;
  std::string lines;
  for (uint32_t i = 1; i <= items; ++i) {
    const uint32_t item = c.next();
    if (!c.ok) {
      out("project items: the item table runs past the data block\n");
      return;
    }
    // A zero address is an empty slot; it is counted but not listed.
    if (item == 0) {
      ++empty;
      continue;
    }
    if (!memory.bytes(item, 4)) {
      out("project items: item %u lies outside the data block\n", i);
      return;
    }
    ProjectItem it;
    std::string error;
    const ItemRead read = readProjectItem(memory, int32_t(i), item, it, error);
    // Every item that gets this far, damaged ones included, is counted under the kind left in it.
    ++byKind[it.kind];
    lines += "  item " + std::to_string(i) + ": " + itemKind(it.kind);
    if (read == ItemRead::kDamaged)
      lines += ": " + error;
    else if (it.kind == ZV_ITEM_SETTINGS && read == ItemRead::kRead)
      lines += describeSettings(it);
    // describeMenuBar ends its text with its own newlines, so only the other items get one added
    // here.
    if (it.kind == ZV_ITEM_MENU_BAR && read == ItemRead::kRead) lines += describeMenuBar(it);
    else lines += "\n";
  }
  // The summary needs every item read first, so the per-item lines wait in lines until after it.
  // std::map lists the kinds in ascending order. The early returns above print neither.
  out("project items: %u", items);
  for (auto& [kind, n] : byKind) out(", %s %u", itemKind(kind), n);
  if (empty) out(", empty %u", empty);
  out("\n%s", lines.c_str());
}

}  // namespace

bool dumpImage(const Image& image, std::string& text, std::string& error) {
  if (!checkImage(image, error)) return false;
  Out out;
  const Bytes& code = image.blocks[image::kCode];
  const Bytes& links = image.blocks[image::kLinks];
  const Bytes& relocs = image.blocks[image::kRelocations];
  for (int b = 0; b < image::kBlockCount; ++b)
    out("%s: %zu bytes\n", image::kBlockNames[b], image.blocks[b].size());
  if (image.hasResources) {
    uint32_t count;
    if (resourceCount(image.resources, count, error))
      out("resource block: %zu bytes, %u items\n", image.resources.size(), count);
    else
      out("resource block: %zu bytes, malformed: %s\n", image.resources.size(), error.c_str());
  } else {
    out("resource block: none\n");
  }

  // Link records, read with the runtime's reader; checkImage has walked
  // every chain, so they stay inside the code block here.
  image::LinkReader reader(links.data(), uint32_t(links.size()));
  image::LinkRecord r;
  uint32_t named = 0, fixups = 0, other = 0, sites = 0;
  std::vector<std::pair<std::string, uint32_t>> imports;
  while (reader.next(r, error)) {
    if (r.kind == image::kDataFixup) {
      ++fixups;
    } else if (r.kind == image::kNamedImport) {
      ++named;
      uint32_t n = 0;
      // A named import's offset starts a chain through the code block: each site holds the
      // little-endian offset of the next, and 0 ends it. Heads 1, 6 and 11 over sites holding 0
      // give one site each; a head of 0 gives none.
      for (uint32_t site = r.offset; site != 0; site = le32(code.data() + site)) ++n;
      sites += n;
      imports.emplace_back(r.name, n);
    } else {
      ++other;
    }
  }
  out("link records: %u named imports, %u data fix-ups, %u other bytes\n", named, fixups, other);
  out("call sites: %u\n", sites);
  out("imports:\n");
  for (auto& [name, n] : imports) out("  %s %u\n", name.c_str(), n);

  ServiceIndex services([](const char* a, const char* b) { return strcasecmp(a, b); });
  std::vector<std::string> missing, library, deferred;
  for (auto& [name, n] : imports) {
    // Names starting with !X are library imports, and other names starting with ! are deferred.
    // Only plain names are looked up, and a negative index counts them as missing.
    if (name.rfind("!X", 0) == 0)
      library.push_back(name);
    else if (!name.empty() && name[0] == '!')
      deferred.push_back(name);
    else if (services.find(name) < 0)
      missing.push_back(name);
  }
  out("not in the runtime's entry table: %zu\n", missing.size());
  for (auto& n : missing) out("  %s\n", n.c_str());
  out("library imports: %zu\n", library.size());
  for (auto& n : library) out("  %s\n", n.c_str());
  out("deferred imports: %zu\n", deferred.size());
  for (auto& n : deferred) out("  %s\n", n.c_str());

  const RelocationTally t = tallyRelocations(relocs.data(), uint32_t(relocs.size()));
  out("relocation opcodes: %u skips, %u runs of 0x4000, %u runs of 0x4200, %u runs of 0x4600, %u ignored\n",
      t.skips, t.codeRuns, t.dataRuns, t.altCodeRuns, t.ignored);
  out("relocated words: %u (%u by the code base, %u by the data base); the cursor ends at byte %llu of %zu\n",
      t.codeWords + t.dataWords, t.codeWords, t.dataWords, static_cast<unsigned long long>(t.cursorEnd),
      image.blocks[image::kData].size());

  // The relocation stream is applied to a copy, so the image is left as it was. Addresses in the
  // copy then carry kCodeBase or kDataBase, as DataReader and DataMemory expect.
  Bytes data = image.blocks[image::kData];
  image::relocate(data.data(), uint32_t(data.size()), relocs.data(), uint32_t(relocs.size()), kCodeBase, kDataBase,
                  error);
  const DataReader reader2(data);
  uint32_t entry, classes;
  // Word 0 holds the entry point as a rebased code address, and word 4 holds the class list's data
  // address, or 0 for none.
  reader2.word(0, entry);
  reader2.word(4, classes);
  out("entry point: code offset 0x%X\n", entry - kCodeBase);
  dumpClassList(out, reader2, uint32_t(code.size()), classes);
  text = std::move(out.text);
  error.clear();
  return true;
}

}  // namespace zv::sdk
