// Reading i686 COFF object files, as the mingw-w64 compiler and assembler
// write them.
//
// The reader promises that every section, symbol and relocation it hands
// out lies inside the file it was given; a truncated or foreign file is
// refused with a message, so the linker above never checks bounds itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "files.h"

namespace zv::sdk::coff {

enum : uint32_t {
  kCode = 0x00000020,
  kInitializedData = 0x00000040,
  kUninitializedData = 0x00000080,
  kLinkInfo = 0x00000200,
  kLinkRemove = 0x00000800,
  kRelocOverflow = 0x01000000,
  kDiscardable = 0x02000000,
};

enum : uint16_t { kRelAbsolute = 0x0000, kRelDir32 = 0x0006, kRelRel32 = 0x0014 };
enum : uint8_t { kClassExternal = 2, kClassStatic = 3 };

struct Relocation {
  uint32_t offset;  // within the section
  uint32_t symbol;  // symbol table index
  uint16_t type;
};

struct Section {
  std::string name;
  uint32_t flags = 0;
  uint32_t size = 0;         // bytes of content (or of zeros, for .bss)
  const uint8_t* bytes = nullptr;  // null for uninitialised data
  uint32_t alignment = 1;
  std::vector<Relocation> relocations;
};

struct Symbol {
  std::string name;
  uint32_t value = 0;
  int16_t section = 0;  // from 1; 0 undefined (or common), -1 absolute, -2 debug
  uint8_t storageClass = 0;
  bool auxiliary = false;  // an auxiliary record, not a symbol
};

struct Object {
  std::string path;
  Bytes bytes;
  std::vector<Section> sections;
  std::vector<Symbol> symbols;  // by symbol table index
};

// Parses object.bytes into its sections and symbols.
bool parse(Object& object, std::string& error);

}  // namespace zv::sdk::coff
