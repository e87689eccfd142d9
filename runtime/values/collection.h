// Collection: an ordered list of object values with optional string keys,
// indexed from 1.
//
// Keys need not be unique and compare as names (case ignored); a look-up by
// key finds the first entry that matches.  The collection holds one
// reference on every key and value and gives them back when an entry is
// removed or the collection is freed.  Indexes outside 1 .. count raise
// OutOfBoundsException; a nil collection raises NilObjectException.  The
// entry list is an element vector of pointers to entry records, made at the
// first Add.
#pragma once
#include <cstdint>

#include "base/elementvector.h"
#include "objects/object.h"
#include "text/string.h"

namespace zv {

struct CollectionEntry {
  STRING key;
  Object* value;
};

struct CollectionObject {
  Object header;
  ElementVector* entries;  // of CollectionEntry*, null until the first Add
};
static_assert(sizeof(void*) != 4 || sizeof(CollectionObject) == 28, "the Collection instance size");

// The Collection class's destructor: gives back every key and value.
void releaseCollectionEntries(Object* o, ClassRecord*);

}  // namespace zv

extern "C" {
void collectionAdd(zv::CollectionObject* c, zv::Object* value, zv::STRING key);
int32_t collectionCount(zv::CollectionObject* c);
zv::Object* collectionIdxItem(zv::CollectionObject* c, int32_t index);
zv::Object* collectionItem(zv::CollectionObject* c, zv::STRING key);
void collectionIdxRemove(zv::CollectionObject* c, int32_t index);
void collectionKeyRemove(zv::CollectionObject* c, zv::STRING key);
}
