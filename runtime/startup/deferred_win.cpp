/*
 * Resolves the imports whose linking was put off until plug-ins are known. Each deferred node's
 * name is a kind letter (M, W, G or S), then either a class name, '!' and a member name, or a
 * global method name alone. resolveDeferredImports takes the whole list, looks each name up and
 * patches the node's call chain, then releases the node. A name that finds nothing is reported,
 * and its chain still gets the routine that missingRoutine returns for "!" plus the name.
 */
#include "startup/deferred.h"

#include <string>

#include "base/assertion.h"
#include "objects/classlist.h"
#include "plugins/registry.h"
#include "startup/loader.h"
#include "text/namefold.h"

namespace zv {

namespace {

constexpr AssertionSite kUnknownMemberKind = internalCheck("RuntimeMain", 487);
constexpr AssertionSite kUnknownMember = internalCheck("RuntimeMain", 436);

// M and W pick a method's routine or its assignRoutine. G and S pick a property's getter or
// setter. A method is matched by its declaration when it has one, and otherwise by its name. Any
// other letter, or no match, gives null.
void* findMember(ClassRecord* c, char letter, const std::string& member) {
  switch (letter) {
    case 'M':
    case 'W':
      for (MethodRecord* m = c->methods; m; m = m->next)
        if (sameName(m->declaration ? m->declaration : m->name, member))
          return letter == 'M' ? m->routine : m->assignRoutine;
      return nullptr;
    case 'G':
    case 'S':
      for (PropertyRecord* p = c->properties; p; p = p->next)
        if (sameName(p->name, member)) return letter == 'G' ? p->getter : p->setter;
      return nullptr;
    default:
      return nullptr;
  }
}

// A name that finds no routine stops start-up with a box that names it in
// place of the site's module.
void reportUnresolved(const std::string& name, const AssertionSite& site) {
  const std::string what = "!" + name + " (no such plug-in member)";
  failedAssertion({site.category, site.code, what.c_str(), site.line});
}

}  // namespace

void resolveDeferredImports() {
  DeferredImport* node = takeDeferredImports();
  while (node) {
    // Taken before the node is released at the end of the pass.
    DeferredImport* next = node->next;
    const std::string name = node->name;
    // An empty name gets letter 0 and is reported as an unknown member kind.
    const char letter = name.empty() ? 0 : name[0];
    // The search starts past the kind letter. For "MFoo!Bar", bang is 4, the class name is the 3
    // bytes "Foo" and the member is "Bar". "MBar" has no bang and names the global method "Bar".
    const size_t bang = name.find('!', 1);
    void* routine = nullptr;
    if (letter != 'M' && letter != 'W' && letter != 'G' && letter != 'S') {
      reportUnresolved(name, kUnknownMemberKind);
    } else if (bang != std::string::npos) {
      STRING className = stringMake(name.data() + 1, int32_t(bang - 1));
      ClassRecord* c = findNamedClass(className);
      // The class name is only needed for the lookup.
      stringUnlock(className);
      if (c) routine = findMember(c, letter, name.substr(bang + 1));
      // Covers both a class that was not found and a member missing from a class that was found.
      if (!routine) reportUnresolved(name, kUnknownMember);
    } else {
      // Plug-ins register global methods only: no getters or setters.
      MethodRecord* m = letter == 'M' || letter == 'W' ? findGlobalMethod(name.c_str() + 1) : nullptr;
      if (m) routine = letter == 'M' ? m->routine : m->assignRoutine;
      if (!routine) reportUnresolved(name, kUnknownMember);
    }
    // Every node's chain is written, so no call site keeps its chain link in place of a
    // displacement.
    patchImageChain(node->chainHead, routine ? routine : missingRoutine(("!" + name).c_str()));
    releaseDeferredImport(node);
    node = next;
  }
}

}  // namespace zv
