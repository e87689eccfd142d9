#include "values/collection.h"

#include <cstring>

#include "base/memory.h"
#include "text/namefold.h"

namespace zv {
namespace {

CollectionEntry* entryAt(const CollectionObject* c, int32_t i) {
  CollectionEntry* e;
  std::memcpy(&e, vectorAt(c->entries, i), sizeof e);
  return e;
}

int32_t countOf(const CollectionObject* c) { return c->entries ? c->entries->count : 0; }

// Takes entry i out of the list before its key and value are given back:
// releasing the value may run the image's destructor, which may use the
// collection again and must find it whole.
void removeEntry(CollectionObject* c, int32_t i) {
  CollectionEntry* e = entryAt(c, i);
  vectorRemove(c->entries, i);
  stringUnlock(e->key);
  Object* value = e->value;
  release(e, int32_t(sizeof *e));
  unlockObject(value);
}

void holdsEntries(CollectionObject* c) {
  if (!c->entries) {
    c->entries = static_cast<ElementVector*>(allocate(int32_t(sizeof(ElementVector))));
    vectorInit(c->entries, int32_t(sizeof(CollectionEntry*)));
  }
}

bool present(const CollectionObject* c) {
  if (c) return true;
  raiseNew("NilObjectException");
  return false;
}

bool indexAllowed(const CollectionObject* c, int32_t index) {
  if (!present(c)) return false;
  if (index >= 1 && index <= countOf(c)) return true;
  raiseNew("OutOfBoundsException");
  return false;
}

// The 0-based position of the first entry whose key is key, or -1.
int32_t find(const CollectionObject* c, STRING key) {
  for (int32_t i = 0; i < countOf(c); ++i) {
    const STRING k = entryAt(c, i)->key;
    if (compareNameBytes(stringCView(k), stringLength(k), stringCView(key), stringLength(key)) == 0) return i;
  }
  return -1;
}

}  // namespace

void releaseCollectionEntries(Object* o, ClassRecord*) {
  auto* c = reinterpret_cast<CollectionObject*>(o);
  while (countOf(c) > 0) removeEntry(c, countOf(c) - 1);
  if (ElementVector* v = c->entries) {
    c->entries = nullptr;
    vectorFree(v);
    release(v, int32_t(sizeof *v));
  }
}

}  // namespace zv

using namespace zv;

extern "C" void collectionAdd(CollectionObject* c, Object* value, STRING key) {
  if (!present(c)) return;
  holdsEntries(c);
  auto* e = static_cast<CollectionEntry*>(allocate(int32_t(sizeof(CollectionEntry))));
  stringLock(key);
  lockObject(value);
  e->key = key;
  e->value = value;
  // Resizing grows the storage ahead of the count, so that a long run of
  // Adds copies the list a few times rather than once per 16 entries.
  const int32_t n = c->entries->count;
  vectorResize(c->entries, n + 1);
  std::memcpy(vectorAt(c->entries, n), &e, sizeof e);
}

extern "C" int32_t collectionCount(CollectionObject* c) { return present(c) ? countOf(c) : 0; }

extern "C" Object* collectionIdxItem(CollectionObject* c, int32_t index) {
  if (!indexAllowed(c, index)) return nullptr;
  Object* value = entryAt(c, index - 1)->value;
  lockObject(value);
  return value;
}

extern "C" Object* collectionItem(CollectionObject* c, STRING key) {
  if (!present(c)) return nullptr;
  const int32_t i = find(c, key);
  if (i < 0) return nullptr;
  Object* value = entryAt(c, i)->value;
  lockObject(value);
  return value;
}

extern "C" void collectionIdxRemove(CollectionObject* c, int32_t index) {
  if (indexAllowed(c, index)) removeEntry(c, index - 1);
}

extern "C" void collectionKeyRemove(CollectionObject* c, STRING key) {
  if (!present(c)) return;
  const int32_t i = find(c, key);
  if (i >= 0) removeEntry(c, i);
}
