// The value classes as the image makes them most often: through the
// generic object service, with no maker of ours involved.  What such an
// object holds must still be given back when it is freed.
#include "values/valueclasses.h"

#include "base/memory.h"
#include "values/collection.h"
#include "values/memoryblock.h"
#include "values/valueobjecttest.h"
#include "values/variant.h"

namespace {

using namespace zv;

class ValueClasses : public zvtest::ValueObjects {};

TEST_F(ValueClasses, AVariantMadeByTheObjectServiceGivesBackItsString) {
  auto* v = reinterpret_cast<VariantObject*>(createObject(builtinClass("Variant")));
  STRING s = stringFromText("held by the variant");
  stringLock(s);
  v->kind = kVariantString;
  v->value.string = s;
  unlockObject(&v->header);
  EXPECT_EQ(s->refCount, 1);
  stringUnlock(s);
}

TEST_F(ValueClasses, ACollectionMadeByTheObjectServiceGivesBackItsEntries) {
  auto* c = reinterpret_cast<CollectionObject*>(createObject(builtinClass("Collection")));
  Object* value = createObject(builtinClass("Object"));
  STRING key = stringFromText("key");
  collectionAdd(c, value, key);
  unlockObject(&c->header);
  EXPECT_EQ(value->refCount, 1);
  EXPECT_EQ(key->refCount, 1);
  unlockObject(value);
  stringUnlock(key);
}

TEST_F(ValueClasses, AMemoryBlockMadeByTheObjectServiceFreesTheBytesItOwns) {
  const int32_t before = smallBytesInUse();
  auto* b = reinterpret_cast<MemoryBlockObject*>(createObject(builtinClass("MemoryBlock")));
  b->size = 64;
  b->data = static_cast<uint8_t*>(allocate(64));
  b->ownsData = 1;
  unlockObject(&b->header);
  EXPECT_EQ(smallBytesInUse(), before);
}

}  // namespace
