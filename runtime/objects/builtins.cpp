/*
 * Installs built-in class tables into the class registry and answers lookups by exact name. Each
 * table row becomes one ClassRecord, kept in a name map beside the row it came from. Tables are
 * remembered by address, so installing a table again adds nothing. After each installation every
 * entry is walked again, so a super named by one table and installed by a later one is linked
 * then.
 */
#include "objects/builtins.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "text/string.h"

namespace zv {
namespace {

struct Installed {
  const BuiltinClass* row;
  ClassRecord* record;
};

// Never destroyed: records live until the process ends, and exit-time code
// may still look a class up.
std::unordered_map<std::string_view, Installed>& installed() {
  static auto* map = new std::unordered_map<std::string_view, Installed>;
  return *map;
}

std::unordered_set<const BuiltinClass*>& installedTables() {
  static auto* set = new std::unordered_set<const BuiltinClass*>;
  return *set;
}

ClassRecord* makeRecord(const BuiltinClass& row) {
  ClassRecord* c = newClassRecord();
  c->name = stringFromText(row.name);
  c->instanceSize = row.instanceSize;
  c->builtIn = 1;
  c->secondFlag = row.secondFlag;
  c->isInterface = row.isInterface;
  if (row.alternativeName) c->alternativeName = stringFromText(row.alternativeName);
  c->constructor = row.constructor;
  c->destructor = row.destructor;
  declareEvents(c, row.events.data(), int(row.events.size()));
  return c;
}

}  // namespace

void installClassTables(std::initializer_list<ClassTable> tables) {
  for (ClassTable table : tables) {
    if (!installedTables().insert(table.data()).second) continue;
    for (const BuiltinClass& row : table) {
      ClassRecord* c = makeRecord(row);
      registerClass(c);
      // emplace keeps the first entry for a name, so if two tables share a name, lookup returns
      // the record made first, though both records are registered.
      installed().emplace(row.name, Installed{&row, c});
    }
  }
  for (auto& [name, entry] : installed()) {
    // Supers already linked are left alone. A super not yet installed yields null here and is
    // tried again by the next installation.
    if (entry.row->super && !entry.record->super) entry.record->super = builtinClass(entry.row->super);
  }
  handlersChanged();
}

ClassRecord* builtinClass(const char* name) {
  auto it = installed().find(name);
  return it == installed().end() ? nullptr : it->second.record;
}

}  // namespace zv
