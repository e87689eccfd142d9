#include "startup/deferred.h"

#include <string>

#include "base/assertion.h"
#include "objects/classlist.h"
#include "startup/loader.h"
#include "text/namefold.h"

namespace zv {

namespace {

constexpr AssertionSite kUnknownMemberKind = internalCheck("RuntimeMain", 487);
constexpr AssertionSite kUnknownMemberClass = internalCheck("RuntimeMain", 436);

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

}  // namespace

void resolveDeferredImports() {
  DeferredImport* node = takeDeferredImports();
  while (node) {
    DeferredImport* next = node->next;
    const std::string name = node->name;
    const char letter = name.empty() ? 0 : name[0];
    const size_t bang = name.find('!', 1);
    void* routine = nullptr;
    if (letter != 'M' && letter != 'W' && letter != 'G' && letter != 'S') {
      failedAssertion(kUnknownMemberKind);
    } else if (bang != std::string::npos) {
      STRING className = stringMake(name.data() + 1, int32_t(bang - 1));
      ClassRecord* c = findNamedClass(className);
      stringUnlock(className);
      if (c) routine = findMember(c, letter, name.substr(bang + 1));
      else failedAssertion(kUnknownMemberClass);
    }
    // Plug-ins' global methods come with plug-in support; until a routine is
    // found the calls report the name.
    patchImageChain(node->chainHead, routine ? routine : missingRoutine(("!" + name).c_str()));
    releaseDeferredImport(node);
    node = next;
  }
}

}  // namespace zv
