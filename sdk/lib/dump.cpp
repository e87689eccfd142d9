#include "dump.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <vector>

#include "relocstream.h"
#include "resources.h"
#include "startup/projectitems.h"
#include "startup/services.h"
#include "startup/settings.h"

namespace zv::sdk {

namespace {

constexpr uint32_t kCodeBase = 0x10000000, kDataBase = 0x40000000;

class Out {
 public:
  std::string text;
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
    if (at > data_.size() || data_.size() - at < 4) return false;
    v = le32(data_.data() + at);
    return true;
  }
  // A data address as an offset of the block.
  bool dataOffset(uint32_t address, uint32_t& at) const {
    at = address - kDataBase;
    return address >= kDataBase && at < data_.size();
  }
  // The text of a string constant of the image, quoted; false if the
  // address does not lead to a whole string record.
  bool string(uint32_t address, std::string& text) const {
    if (address == 0) {
      text = "(anonymous)";
      return true;
    }
    uint32_t record, buffer, bufferAt, length;
    if (!dataOffset(address, record) || !word(record + 4, buffer) || !word(record + 12, length) ||
        !dataOffset(buffer, bufferAt) || length > data_.size() - bufferAt || data_.size() - bufferAt - length < 1)
      return false;
    text = "\"" + std::string(reinterpret_cast<const char*>(data_.data() + bufferAt + 1), length) + "\"";
    return true;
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
    if (ok && !data.word(at, v)) ok = false;
    at += 4;
    return v;
  }
};

// The data block as the image sees it, for the runtime's descriptor readers.
class DataMemory final : public ItemMemory {
 public:
  explicit DataMemory(const Bytes& data) : data_(data) {}
  const uint8_t* bytes(uint32_t address, uint32_t size) const override {
    const uint32_t at = address - kDataBase;
    if (address < kDataBase || at > data_.size() || data_.size() - at < size) return nullptr;
    return data_.data() + at;
  }

 private:
  const Bytes& data_;
};

std::string describeSettings(const ProjectItem& item) {
  StoredSettings s;
  if (!readStoredSettings(item.data, item.length, s)) return ": malformed stream";
  return ": language " + std::to_string(s.languageCode) + ", " + std::to_string(s.fileTypes.size()) +
         " file types, " + std::to_string(s.messages.size()) + " messages, " + (s.mdi ? "MDI" : "not MDI") +
         ", title \"" + s.title + "\"";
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

bool dumpClass(Out& out, const DataReader& data, uint32_t number, uint32_t address) {
  uint32_t at;
  if (!data.dataOffset(address, at)) return false;
  Cursor c{data, at};
  const uint32_t kind = c.next();
  std::string name;
  if (!c.ok) return false;
  if (kind == 1) {
    if (!data.string(c.next(), name) || !c.ok) return false;
    out("  class %u: kind 1 (provided by the runtime) %s\n", number, name.c_str());
    return true;
  }
  if (kind != 0) {
    out("  class %u: unknown kind %u\n", number, kind);
    return false;
  }
  const uint32_t size = c.next();
  if (!data.string(c.next(), name)) return false;
  const int32_t super = int32_t(c.next());
  const bool constructor = c.next() == 1;
  if (constructor) c.next(), c.next();
  const bool isInterface = (c.next() & 0xFF) != 0;
  const uint32_t interfaces = c.next();
  if (interfaces > 0xFFFF) return false;
  for (uint32_t i = 0; i < interfaces; ++i) c.next();
  const uint32_t methods = c.next();
  if (methods > 0xFFFF) return false;
  for (uint32_t i = 0; i < methods; ++i) {
    c.next();
    if (!isInterface) c.next();
  }
  const uint32_t handlers = c.next();
  if (handlers > 0xFFFF || !c.ok) return false;
  std::string handlerText;
  for (uint32_t i = 0; i < handlers; ++i) {
    std::string event;
    if (!data.string(c.next(), event)) return false;
    c.next();
    const uint32_t number = c.next();
    handlerText += (i ? ", " : "") + event;
    if (number) handlerText += "#" + std::to_string(number);
  }
  const uint32_t menus = c.next();
  if (menus > 0xFFFF || !c.ok) return false;
  std::string menuText;
  for (uint32_t i = 0; i < menus; ++i) {
    std::string item;
    if (!data.string(c.next(), item)) return false;
    c.next();
    menuText += (i ? ", " : "") + item;
  }
  const uint32_t virtuals = c.next();
  if (virtuals > 0xFFFF) return false;
  for (uint32_t i = 0; i < virtuals; ++i) c.next();
  if (!c.ok) return false;
  out("  class %u: kind 0%s %s size %u super %d%s, %u interfaces, %u methods, %u virtuals\n", number,
      isInterface ? " interface" : "", name.c_str(), size, super, constructor ? ", constructor" : "", interfaces,
      methods, virtuals);
  if (handlers) out("    handlers: %s\n", handlerText.c_str());
  if (menus) out("    menu handlers: %s\n", menuText.c_str());
  return true;
}

void dumpClassList(Out& out, const DataReader& data, uint32_t address) {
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
  const uint32_t classes = c.next();
  if (!c.ok || classes > (1u << 20)) {
    out("class list: malformed class count\n");
    return;
  }
  out("classes: %u\n", classes);
  std::vector<uint32_t> descriptors;
  for (uint32_t i = 0; i < classes && c.ok; ++i) descriptors.push_back(c.next());
  for (uint32_t i = 0; i < descriptors.size() && c.ok; ++i)
    if (!dumpClass(out, data, i, descriptors[i])) {
      out("  class %u: malformed descriptor\n", i);
      return;
    }
  const uint32_t items = c.next();
  if (!c.ok || items > (1u << 20)) {
    out("project items: malformed item count\n");
    return;
  }
  const DataMemory memory(data.bytes());
  std::map<uint32_t, uint32_t> byKind;
  uint32_t empty = 0;
  std::string lines;
  for (uint32_t i = 1; i <= items; ++i) {
    const uint32_t item = c.next();
    if (!c.ok) {
      out("project items: the item table runs past the data block\n");
      return;
    }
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
    ++byKind[it.kind];
    lines += "  item " + std::to_string(i) + ": " + itemKind(it.kind);
    if (read == ItemRead::kDamaged)
      lines += ": " + error;
    else if (it.kind == ZV_ITEM_SETTINGS && read == ItemRead::kRead)
      lines += describeSettings(it);
    lines += "\n";
  }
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

  Bytes data = image.blocks[image::kData];
  image::relocate(data.data(), uint32_t(data.size()), relocs.data(), uint32_t(relocs.size()), kCodeBase, kDataBase,
                  error);
  const DataReader reader2(data);
  uint32_t entry, classes;
  reader2.word(0, entry);
  reader2.word(4, classes);
  out("entry point: code offset 0x%X\n", entry - kCodeBase);
  dumpClassList(out, reader2, classes);
  text = std::move(out.text);
  error.clear();
  return true;
}

}  // namespace zv::sdk
