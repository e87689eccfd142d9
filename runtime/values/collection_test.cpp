// Collection: order, keys compared as names, duplicates, removal by index
// and by key, the bounds of indexes, and the references held on keys and
// values until removal or the collection's end.
#include "values/collection.h"

#include <string>

#include "objects/builtins.h"
#include "values/valueobjecttest.h"

using zv::CollectionObject;
using zv::Object;
using zvtest::Raised;

namespace {

// Each test gets a fresh Collection in c_ and up to eight plain objects, made on first use and
// kept in values_. TearDown gives back the test's own reference on each of them, so a test that
// frees c_ itself must set it to null first.
class Collections : public zvtest::ValueObjects {
 protected:
  void SetUp() override {
    ValueObjects::SetUp();
    c_ = reinterpret_cast<CollectionObject*>(zv::createObject(zv::builtinClass("Collection")));
  }
  // The class's own objects whose count tells what is still held.
  Object* value(int i) {
    // Made once and then returned again, so comparisons by pointer work and each object's count
    // starts at one. i must stay below 8.
    values_[i] = values_[i] ? values_[i] : zv::createObject(zv::builtinClass("Object"));
    return values_[i];
  }
  void add(int i, const char* key) {
    // A null key is passed as no key at all. The string is given back after the Add because
    // collectionAdd locks the key for the collection.
    zv::STRING k = key ? zv::stringFromText(key) : nullptr;
    collectionAdd(c_, value(i), k);
    zv::stringUnlock(k);
  }
  Object* item(const char* key) {
    zv::STRING k = zv::stringFromText(key);
    Object* o = collectionItem(c_, k);
    zv::stringUnlock(k);
    // The lookups hand the caller a reference; it is dropped here so that counts stay as they
    // were. The pointer stays usable because values_ still holds the object.
    if (o) zv::unlockObject(o);
    return o;
  }
  Object* at(int32_t i) {
    Object* o = collectionIdxItem(c_, i);
    if (o) zv::unlockObject(o);
    return o;
  }
  void removeKey(const char* key) {
    zv::STRING k = zv::stringFromText(key);
    collectionKeyRemove(c_, k);
    zv::stringUnlock(k);
  }
  void TearDown() override {
    if (c_) zv::unlockObject(&c_->header);
    for (Object* o : values_)
      if (o) zv::unlockObject(o);
    ValueObjects::TearDown();
  }
  CollectionObject* c_ = nullptr;
  Object* values_[8] = {};
};

TEST_F(Collections, EntriesKeepTheirOrderFromOne) {
  EXPECT_EQ(collectionCount(c_), 0);
  EXPECT_EQ(c_->entries, nullptr) << "no list before the first Add";
  add(0, "a");
  add(1, nullptr);
  add(2, "");
  // A nil value with no key is still an entry: at(4) returns null without raising.
  collectionAdd(c_, nullptr, nullptr);
  EXPECT_EQ(collectionCount(c_), 4);
  EXPECT_EQ(at(1), value(0));
  EXPECT_EQ(at(2), value(1));
  EXPECT_EQ(at(3), value(2));
  EXPECT_EQ(at(4), nullptr);
  EXPECT_TRUE(takeRaised().empty());
}

TEST_F(Collections, KeysIgnoreCaseAndTheFirstOfEqualKeysWins) {
  add(0, "Alpha");
  add(1, "ALPHA");
  add(2, "beta");
  add(3, nullptr);
  EXPECT_EQ(item("alpha"), value(0));
  EXPECT_EQ(item("BETA"), value(2));
  EXPECT_EQ(item(""), value(3)) << "no key and the empty key are one";
  EXPECT_EQ(item("gamma"), nullptr);
  // Only the first match for the key is removed, so the second "ALPHA" entry is the one found
  // next.
  removeKey("aLpHa");
  EXPECT_EQ(item("alpha"), value(1));
  removeKey("gamma");
  EXPECT_EQ(collectionCount(c_), 3);
}

TEST_F(Collections, IndexesOutsideOneToCountRaise) {
  add(0, "a");
  add(1, "b");
  // Two calls per index each raise once. Because the range is checked before index - 1 is taken,
  // INT32_MIN cannot wrap.
  for (int32_t i : {0, 3, -1, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(collectionIdxItem(c_, i), nullptr);
    collectionIdxRemove(c_, i);
    EXPECT_EQ(takeRaised(), Raised(2, "OutOfBoundsException")) << i;
  }
  EXPECT_EQ(collectionCount(c_), 2);
  collectionIdxRemove(c_, 1);
  EXPECT_EQ(at(1), value(1));
  EXPECT_EQ(collectionCount(c_), 1);
}

TEST_F(Collections, KeysAndValuesAreHeldUntilRemovedOrFreed) {
  zv::STRING key = zv::stringFromText("k");
  collectionAdd(c_, value(0), key);
  collectionAdd(c_, value(1), key);
  collectionAdd(c_, value(0), key);
  // Key: one reference from stringFromText plus one per Add, making 4. value(0): one in values_
  // plus two entries, making 3.
  EXPECT_EQ(key->refCount, 4);
  EXPECT_EQ(value(0)->refCount, 3);
  // Index 2 is value(1): one reference in values_, one in its entry, one for the caller.
  Object* got = collectionIdxItem(c_, 2);
  EXPECT_EQ(value(1)->refCount, 3) << "the caller owns a reference to the item";
  zv::unlockObject(got);
  // Index 1 is the first entry, which held value(0) and the key, so each loses one reference.
  collectionIdxRemove(c_, 1);
  EXPECT_EQ(value(0)->refCount, 2);
  EXPECT_EQ(key->refCount, 3);
  // Freeing the collection runs releaseCollectionEntries on the two entries left. c_ is then
  // nulled so that TearDown does not free it again.
  zv::unlockObject(&c_->header);
  c_ = nullptr;
  EXPECT_EQ(key->refCount, 1);
  EXPECT_EQ(value(0)->refCount, 1);
  EXPECT_EQ(value(1)->refCount, 1);
  zv::stringUnlock(key);
}

TEST_F(Collections, ManyEntriesGrowTheList) {
  // 1000 Adds cycle through the eight objects. Index 999 is entry 998, which holds value(998 % 8),
  // that is value(6).
  for (int i = 0; i < 1000; ++i) collectionAdd(c_, value(i % 8), nullptr);
  EXPECT_EQ(collectionCount(c_), 1000);
  EXPECT_EQ(at(999), value(998 % 8));
  while (collectionCount(c_) > 0) collectionIdxRemove(c_, collectionCount(c_));
  EXPECT_EQ(value(0)->refCount, 1);
}

TEST_F(Collections, NilCollectionsRaise) {
  // Add, Count and IdxItem each raise once on nil, so three raises in all.
  collectionAdd(nullptr, nullptr, nullptr);
  EXPECT_EQ(collectionCount(nullptr), 0);
  EXPECT_EQ(collectionIdxItem(nullptr, 1), nullptr);
  EXPECT_EQ(takeRaised(), Raised(3, "NilObjectException"));
}

}  // namespace
