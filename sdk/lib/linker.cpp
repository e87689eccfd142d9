/*
 * Links COFF objects into an Image in stages that Linker::run drives in a fixed order. layOut puts
 * each kept section in the code or data block and records its offset in placed_. defineGlobals
 * then maps external names to targets and allocates common symbols after all sections. relocate
 * patches each relocation field and files it as a data fix-up, an import call site or a relocated
 * data word. Finally run writes the entry point and class list words, and linkRecords and
 * encodeRelocations build the links and relocation blocks. resolve reads placed_ and globals_, so
 * the stages cannot be reordered.
 */
#include "linker.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <unordered_map>

#include "relocstream.h"

namespace zv::sdk {

namespace {

// Decides whether a section goes into the code block, the data block or nowhere.
enum class Place { kDrop, kCode, kData };

struct Placed {
  Place place = Place::kDrop;
  uint32_t offset = 0;  // in its block
};

enum class TargetKind { kCode, kData, kAbsolute, kUndefined, kDropped };
struct Target {
  TargetKind kind;
  uint32_t value;
};

std::string hex(uint32_t v) {
  char s[16];
  std::snprintf(s, sizeof s, "0x%X", v);
  return s;
}

// The checks run in order. Remove and info flags or a ".debug" name drop a section even if it is
// code. Code sections are kept even when empty, and empty non-code sections are dropped.
Place placeOf(const coff::Section& s) {
  if (s.flags & (coff::kLinkRemove | coff::kLinkInfo)) return Place::kDrop;
  if (s.name.rfind(".debug", 0) == 0) return Place::kDrop;
  if (s.flags & coff::kCode) return Place::kCode;
  if (s.size == 0) return Place::kDrop;
  return Place::kData;
}

// The runtime reads each block whole into a 32-bit process; far larger
// blocks than any application needs are refused rather than written.
constexpr uint64_t kLargestBlock = 256u << 20;

// a must be a power of two. For example, alignUp(13, 8) = (13 + 7) & ~7 = 16.
uint32_t alignUp(uint32_t v, uint32_t a) { return (v + a - 1) & ~(a - 1); }

class Linker {
 public:
  Linker(const std::vector<coff::Object>& objects, const LinkOptions& options)
      : objects_(objects), options_(options), placed_(objects.size()) {}

  bool run(Image& out, std::string& error);

 private:
  bool layOut(std::string& error);
  bool defineGlobals(std::string& error);
  Target resolve(size_t object, uint32_t symbol) const;
  std::string describe(size_t object, uint32_t symbol, uint32_t addend) const;
  bool relocate(size_t object, size_t section, std::string& error);
  // Each relocation field is 4 bytes wide, and the maps passed to claim are keyed by the offsets
  // where claimed fields start.
  bool claim(std::map<uint32_t, uint8_t>& used, uint32_t offset);
  Bytes linkRecords();

  const std::vector<coff::Object>& objects_;
  const LinkOptions& options_;
  // Indexed [object][section]. Entries left as Place::kDrop mark sections that were not placed.
  std::vector<std::vector<Placed>> placed_;
  Bytes code_, data_;
  std::unordered_map<std::string, Target> globals_;
  // Holds the defining object's path for each external name, used in duplicate-definition
  // messages.
  std::unordered_map<std::string, std::string> definedIn_;
  std::map<uint32_t, uint8_t> codeUsed_, dataUsed_;
  // Code offsets of absolute references to data, which the runtime fixes with the data base.
  std::set<uint32_t> dataFixups_;
  // Maps each undefined callee's name, without its leading underscore, to the code offsets of its
  // call fields.
  std::map<std::string, std::vector<uint32_t>> imports_;
  // Maps data-block offsets to the base their word receives, and is fed to encodeRelocations.
  std::map<uint32_t, Base> relocated_;
};

bool Linker::layOut(std::string& error) {
  // The first 8 data bytes are reserved for the entry point and class list words, which run fills
  // in, so sections start at offset 8.
  data_.assign(8, 0);
  // Code, then initialised data, then zero-filled data, each in object order.
  for (int pass = 0; pass < 3; ++pass)
    for (size_t o = 0; o < objects_.size(); ++o) {
      const auto& sections = objects_[o].sections;
      placed_[o].resize(sections.size());
      for (size_t s = 0; s < sections.size(); ++s) {
        const coff::Section& sec = sections[s];
        const Place place = placeOf(sec);
        const bool zeros = sec.bytes == nullptr;
        // Pass 0 takes only code sections, and passes 1 and 2 take only data sections.
        if ((pass == 0) != (place == Place::kCode) || place == Place::kDrop) continue;
        // Pass 1 takes data sections that carry bytes, and pass 2 takes zero-filled ones (bytes ==
        // nullptr), so uninitialised data follows initialised data.
        if (pass > 0 && zeros != (pass == 2)) continue;
        Bytes& block = place == Place::kCode ? code_ : data_;
        // The sum is taken in 64 bits before any resize, and the full alignment is counted as an
        // upper bound on the padding.
        if (uint64_t(block.size()) + sec.alignment + sec.size > kLargestBlock) {
          error = objects_[o].path + ": " + sec.name + ": the image's " +
                  (place == Place::kCode ? "code" : "data") + " block would be larger than 256 MB";
          return false;
        }
        // Code padding is 0x90 (x86 NOP), and data padding is zero.
        block.resize(alignUp(uint32_t(block.size()), sec.alignment), place == Place::kCode ? 0x90 : 0);
        placed_[o][s] = Placed{place, uint32_t(block.size())};
        if (zeros)
          block.resize(block.size() + sec.size, 0);
        else
          block.insert(block.end(), sec.bytes, sec.bytes + sec.size);
      }
    }
  return true;
}

// An external symbol in section 0 with a nonzero value is a common symbol whose value is its size.
// One with value 0 is only a reference. Each name defined in a section must appear once across all
// objects.
bool Linker::defineGlobals(std::string& error) {
  std::map<std::string, uint32_t> commons;
  for (size_t o = 0; o < objects_.size(); ++o) {
    const auto& syms = objects_[o].symbols;
    for (uint32_t i = 0; i < syms.size(); ++i) {
      const coff::Symbol& s = syms[i];
      if (s.auxiliary || s.storageClass != coff::kClassExternal) continue;
      if (s.section == 0) {
        // The largest size across objects wins: sizes 4 and 12 give 12.
        if (s.value > 0 && s.value > commons[s.name]) commons[s.name] = s.value;
        continue;
      }
      auto [it, fresh] = definedIn_.emplace(s.name, objects_[o].path);
      if (!fresh) {
        error = objects_[o].path + ": symbol " + s.name + " is defined twice (also in " + it->second + ")";
        return false;
      }
      globals_[s.name] = resolve(o, i);
    }
  }
  // Common symbols get space in name order, after every section, and only when no object defines
  // the name outright.
  for (auto& [name, size] : commons) {
    if (globals_.count(name)) continue;
    uint32_t align = 1;
    while (align < size && align < 16) align <<= 1;
    if (uint64_t(data_.size()) + align + size > kLargestBlock) {
      error = "common symbol " + name + ": the image's data block would be larger than 256 MB";
      return false;
    }
    data_.resize(alignUp(uint32_t(data_.size()), align), 0);
    globals_[name] = Target{TargetKind::kData, uint32_t(data_.size())};
    data_.resize(data_.size() + size, 0);
  }
  return true;
}

// Section numbers are 1-based, and -1 marks an absolute value. Any other symbol is looked up by
// name in globals_, which is complete only after defineGlobals.
Target Linker::resolve(size_t object, uint32_t symbol) const {
  const coff::Symbol& s = objects_[object].symbols[symbol];
  if (s.section > 0) {
    const Placed& p = placed_[object][s.section - 1];
    if (p.place == Place::kDrop) return Target{TargetKind::kDropped, 0};
    return Target{p.place == Place::kCode ? TargetKind::kCode : TargetKind::kData, p.offset + s.value};
  }
  if (s.section == -1) return Target{TargetKind::kAbsolute, s.value};
  auto it = globals_.find(s.name);
  return it == globals_.end() ? Target{TargetKind::kUndefined, 0} : it->second;
}

// The assembler turns references to symbols of the same object into
// references to the section's symbol plus an offset; name the symbol that
// the reference meant, when the object says.
std::string Linker::describe(size_t object, uint32_t symbol, uint32_t addend) const {
  // Only a section's own symbol (static, value 0, named as its section) is renamed. Among
  // same-section symbols at the addend, the last external one is chosen, or else the first
  // candidate. Otherwise the result is the section name plus a hex addend, such as ".data+0x10".
  const auto& syms = objects_[object].symbols;
  const coff::Symbol& s = syms[symbol];
  if (s.section <= 0 || s.storageClass != coff::kClassStatic || s.value != 0 ||
      s.name != objects_[object].sections[s.section - 1].name)
    return s.name;
  const coff::Symbol* best = nullptr;
  for (const coff::Symbol& t : syms)
    if (!t.auxiliary && &t != &s && t.section == s.section && t.value == addend && !t.name.empty() &&
        t.name[0] != '.' && (!best || t.storageClass == coff::kClassExternal))
      best = &t;
  return best ? best->name : s.name + "+" + hex(addend);
}

// Fails if [offset, offset+4) overlaps a claimed field. With 8 claimed, offset 10 fails because 8
// + 4 > 10, and offset 12 succeeds.
bool Linker::claim(std::map<uint32_t, uint8_t>& used, uint32_t offset) {
  auto next = used.lower_bound(offset);
  if (next != used.end() && next->first < offset + 4) return false;
  if (next != used.begin() && std::prev(next)->first + 4 > offset) return false;
  used.emplace(offset, 1);
  return true;
}

// COFF keeps the addend in the field itself, so it is read before the field is overwritten.
bool Linker::relocate(size_t o, size_t s, std::string& error) {
  const coff::Object& obj = objects_[o];
  const coff::Section& sec = obj.sections[s];
  const Placed& here = placed_[o][s];
  const bool inCode = here.place == Place::kCode;
  Bytes& block = inCode ? code_ : data_;
  for (const coff::Relocation& r : sec.relocations) {
    auto fail = [&](const std::string& what) {
      error = obj.path + ": " + sec.name + "+" + hex(r.offset) + ": " + what;
      return false;
    };
    if (r.type == coff::kRelAbsolute) continue;
    if (r.type != coff::kRelDir32 && r.type != coff::kRelRel32) {
      char t[8];
      std::snprintf(t, sizeof t, "0x%04X", r.type);
      return fail(std::string("unknown relocation type ") + t + " (symbol " + obj.symbols[r.symbol].name + ")");
    }
    const uint32_t at = here.offset + r.offset;
    uint8_t* field = block.data() + at;
    const uint32_t addend = le32(field);
    const std::string symbol = describe(o, r.symbol, addend);
    // The field is claimed before the target is resolved, so an overlap is reported even for a
    // symbol that would also fail.
    if (!claim(inCode ? codeUsed_ : dataUsed_, at))
      return fail("relocation overlaps another (symbol " + symbol + ")");
    const Target t = resolve(o, r.symbol);
    if (t.kind == TargetKind::kDropped) return fail("reference to symbol " + symbol + " of a discarded section");
    // A 32-bit absolute reference gets the block offset plus the addend, and the base is added at
    // load time. Code-to-code references are refused, code-to-data references become data fix-ups,
    // and data words are recorded in relocated_ with their base.
    if (r.type == coff::kRelDir32) {
      switch (t.kind) {
        case TargetKind::kAbsolute: putLe32(field, t.value + addend); break;
        case TargetKind::kUndefined:
          return fail(inCode ? "reference from code to undefined data symbol " + symbol
                             : "reference from data to undefined symbol " + symbol);
        case TargetKind::kCode:
          if (inCode) return fail("absolute reference from code to code (symbol " + symbol + ")");
          putLe32(field, t.value + addend);
          relocated_[at] = Base::kCode;
          break;
        default:
          putLe32(field, t.value + addend);
          if (inCode)
            dataFixups_.insert(at);
          else
            relocated_[at] = Base::kData;
      }
      continue;
    }
    if (!inCode) return fail("relative reference from data (symbol " + symbol + ")");
    if (t.kind == TargetKind::kCode) {
      // The displacement is measured from the end of the 4-byte field. A target of 0x20 with the
      // field at 0x10 gives 0x20 - 0x14 = 0xC.
      putLe32(field, t.value + addend - (at + 4));
      continue;
    }
    if (t.kind != TargetKind::kUndefined) return fail("relative reference from code to data (symbol " + symbol + ")");
    // An undefined relative target is accepted only as the operand of E8 (call rel32) or E9 (jmp
    // rel32), because the field is later overwritten with a chain link.
    if (at == 0 || (block[at - 1] != 0xE8 && block[at - 1] != 0xE9))
      return fail("relative reference to undefined symbol " + symbol + " is not a call");
    if (addend != 0) return fail("call of " + symbol + " with an addend of " + std::to_string(int32_t(addend)));
    // One leading underscore, the C name prefix, is stripped, so "_RuntimeRun" imports as
    // "RuntimeRun".
    std::string name = symbol[0] == '_' ? symbol.substr(1) : symbol;
    if (name.empty() || name.size() > 255) return fail("import name " + symbol + " is empty or longer than 255 bytes");
    imports_[name].push_back(at);
  }
  return true;
}

// Data fix-ups come first, in ascending offset order. Imports follow in name order: each import's
// sorted call fields are chained, each holding the next site's offset and the last holding 0, and
// the record names the first site. Sites 1 and 6 give field 1 = 6 and field 6 = 0.
Bytes Linker::linkRecords() {
  Bytes out;
  for (uint32_t at : dataFixups_) image::writeDataFixup(out, at);
  for (auto& [name, sites] : imports_) {
    std::sort(sites.begin(), sites.end());
    for (size_t i = 0; i < sites.size(); ++i)
      putLe32(code_.data() + sites[i], i + 1 < sites.size() ? sites[i + 1] : 0);
    image::writeNamedImport(out, sites.front(), name);
  }
  return out;
}

bool Linker::run(Image& out, std::string& error) {
  // Layout must come before globals, and both must come before any relocation, because resolve
  // reads placed_ and globals_.
  if (!layOut(error) || !defineGlobals(error)) return false;
  for (size_t o = 0; o < objects_.size(); ++o)
    for (size_t s = 0; s < objects_[o].sections.size(); ++s)
      if (placed_[o][s].place != Place::kDrop && !relocate(o, s, error)) return false;

  // The decorated "_name" is tried before the plain name.
  auto lookUp = [&](const std::string& name, Target& t) {
    for (const std::string& n : {"_" + name, name}) {
      auto it = globals_.find(n);
      if (it != globals_.end()) {
        t = it->second;
        return true;
      }
    }
    return false;
  };
  Target entry, classes;
  if (!lookUp(options_.entry, entry)) {
    error = "no entry point: no object defines " + options_.entry;
    return false;
  }
  if (entry.kind != TargetKind::kCode) {
    error = "the entry point " + options_.entry + " is not in code";
    return false;
  }
  if (entry.value >= code_.size()) {
    error = "the entry point " + options_.entry + " lies outside the code block";
    return false;
  }
  // Word 0 gets the entry offset, relocated by the code base. Word 1 gets the class list,
  // relocated by the data base, and stays 0 when no object defines it.
  putLe32(data_.data(), entry.value);
  relocated_[0] = Base::kCode;
  if (lookUp(options_.classList, classes)) {
    if (classes.kind != TargetKind::kData) {
      error = "the class list " + options_.classList + " is not in data";
      return false;
    }
    if (classes.value >= data_.size()) {
      error = "the class list " + options_.classList + " lies outside the data block";
      return false;
    }
    putLe32(data_.data() + 4, classes.value);
    relocated_[4] = Base::kData;
  }
  out = Image{};
  out.blocks[image::kLinks] = linkRecords();
  // code_ and data_ are moved out, so run is meant to be called once per Linker.
  out.blocks[image::kCode] = std::move(code_);
  out.blocks[image::kData] = std::move(data_);
  out.blocks[image::kRelocations] = encodeRelocations(relocated_);
  return true;
}

}  // namespace

bool linkObjects(const std::vector<coff::Object>& objects, const LinkOptions& options, Image& out,
                 std::string& error) {
  Linker linker(objects, options);
  return linker.run(out, error);
}

}  // namespace zv::sdk
