// General and Boolean arrays: lazy storage, bounds, the list operations,
// Redim and Dispose with the references they hold, staged access in several
// dimensions, and Sort.
#include "values/array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/assertion.h"
#include "text/textfunctions.h"
#include "values/boolarray.h"

using zv::ArrayRecord;
using zv::STRING;

namespace {

// Reports (failed assertions, and raises, which report the exception's
// class while no exception layer is installed) are collected.
std::vector<std::string> reports;
void collect(int, int, const char* file, int line) { reports.push_back(std::string(file) + ":" + std::to_string(line)); }

class Arrays : public ::testing::Test {
 protected:
  void SetUp() override {
    reports.clear();
    // The previous hook is kept so that TearDown can restore it.
    previous_ = zv::setAssertionHook(collect);
  }
  void TearDown() override { zv::setAssertionHook(previous_); }
  zv::AssertionHook previous_;
};

const std::string kOutOfBounds = "OutOfBoundsException:0";

// Each listed value becomes one dimension with bounds 0 .. value.
ArrayRecord* declare(std::initializer_list<int32_t> bounds) {
  ArrayRecord* a = RuntimeCreateArray();
  for (int32_t b : bounds) RuntimeArrayCreateAddIndex(a, 0, b);
  return a;
}

// Copies the text and then drops the reference, so it must be given a reference the caller owns.
std::string text(STRING s) {
  std::string t(zv::stringCView(s), size_t(zv::stringLength(s)));
  zv::stringUnlock(s);
  return t;
}

TEST_F(Arrays, DeclaredArraysStoreOnlyWhatIsWritten) {
  ArrayRecord* a = declare({100});
  // Reading a slot never written stores nothing; storage stays null.
  EXPECT_EQ(RuntimeDirectReadIntArray(a, 50), 0);
  EXPECT_EQ(a->top.storage, nullptr);
  RuntimeDirectWriteIntArray(a, 0, 7);
  EXPECT_EQ(a->top.count, 16);  // grown 16 ahead
  RuntimeDirectWriteIntArray(a, 95, 9);
  // Growing 16 ahead from 95 would reach 111, so the count is capped at the bound plus one: 100 +
  // 1.
  EXPECT_EQ(a->top.count, 101);  // never beyond the bound
  EXPECT_EQ(RuntimeDirectReadIntArray(a, 95), 9);
  EXPECT_EQ(RuntimeDirectReadIntArray(a, 0), 7);
  EXPECT_TRUE(reports.empty());
  RuntimeDisposeIntArray(a);
}

TEST_F(Arrays, IndexesOutsideTheBoundRaiseAndWriteNothing) {
  ArrayRecord* a = declare({3});
  struct Case {
    int32_t index;
    bool allowed;
  } cases[] = {{-1, false}, {0, true}, {3, true}, {4, false}, {INT32_MIN, false}, {INT32_MAX, false}};
  for (const Case& c : cases) {
    reports.clear();
    RuntimeDirectWriteIntArray(a, c.index, 5);
    EXPECT_EQ(RuntimeDirectReadIntArray(a, c.index), c.allowed ? 5 : 0);
    // A refused index reports twice: once for the write and once for the read.
    EXPECT_EQ(reports.size(), c.allowed ? 0u : 2u) << c.index;
  }
  // The write at 0 would grow 16 ahead, but the bound 3 caps the count at 4.
  EXPECT_EQ(a->top.count, 4);
  RuntimeDisposeIntArray(a);

  // a huge bound costs nothing until written, and a refused write stores nothing
  ArrayRecord* huge = declare({INT32_MAX});
  EXPECT_EQ(RuntimeUBound(huge), INT32_MAX - 1);
  RuntimeDirectWriteDoubleArray(huge, -1, 1.0);
  EXPECT_EQ(huge->top.storage, nullptr);
  RuntimeDisposeIntArray(huge);
}

TEST_F(Arrays, StorageTooLargeForTheProcessIsTheOutOfMemoryStop) {
  // The child process must end through the runtime's out-of-memory stop, with exit code 0 and that
  // text. Reaching _Exit(3) fails the test.
  EXPECT_EXIT(
      {
        ArrayRecord* a = declare({INT32_MAX});
        RuntimeDirectWriteDoubleArray(a, INT32_MAX - 2, 1.0);
        std::_Exit(3);  // not reached: the write would need 16 GB
      },
      ::testing::ExitedWithCode(0), "run out of memory");
}

TEST_F(Arrays, DimensionsAndTheirLimit) {
  ArrayRecord* a = RuntimeCreateArray();
  for (int i = 0; i < 20; i++) RuntimeArrayCreateAddIndex(a, 0, i);
  EXPECT_TRUE(reports.empty());
  // A twenty-first dimension is reported and not added.
  RuntimeArrayCreateAddIndex(a, 0, 5);
  EXPECT_EQ(reports, std::vector<std::string>{"commonruntime:197"});
  EXPECT_EQ(a->dimensions, 20);
  RuntimeDisposeIntArray(a);
  reports.clear();
  // A null array gives the same report.
  RuntimeArrayCreateAddIndex(nullptr, 0, 1);
  EXPECT_EQ(reports, std::vector<std::string>{"commonruntime:197"});
}

TEST_F(Arrays, NullArraysOfTheDirectServices) {
  struct Case {
    void (*call)();
    const char* report;
  } cases[] = {
      {[] { RuntimeDirectReadSingleArray(nullptr, 0); }, "commonruntime:876"},
      {[] { RuntimeDirectReadDoubleArray(nullptr, 0); }, "commonruntime:901"},
      {[] { EXPECT_EQ(RuntimeDirectReadStringArray(nullptr, 0), nullptr); }, "commonruntime:927"},
      {[] { EXPECT_EQ(RuntimeDirectReadObjectArray(nullptr, 0), nullptr); }, "commonruntime:956"},
      {[] { RuntimeDirectWriteSingleArray(nullptr, 0, 1); }, "commonruntime:1006"},
      {[] { RuntimeDirectWriteDoubleArray(nullptr, 0, 1); }, "commonruntime:1036"},
      {[] { RuntimeDirectWriteStringArray(nullptr, 0, nullptr); }, "commonruntime:1068"},
      {[] { RuntimeDirectWriteObjectArray(nullptr, 0, nullptr); }, "commonruntime:1109"},
  };
  for (const Case& c : cases) {
    reports.clear();
    // Each direct service reports once on a null array; the string and object reads return null.
    c.call();
    EXPECT_EQ(reports, std::vector<std::string>{c.report});
  }
}

TEST_F(Arrays, DirectServicesRefuseArraysOfMoreDimensions) {
  ArrayRecord* a = declare({2, 2});
  RuntimeDirectWriteStringArray(a, 0, nullptr);
  RuntimeDirectReadDoubleArray(a, 0);
  // Direct services serve only one-dimensional arrays; each call raises and nothing is stored.
  EXPECT_EQ(reports, (std::vector<std::string>{kOutOfBounds, kOutOfBounds}));
  EXPECT_EQ(a->top.storage, nullptr);
  RuntimeDisposeIntArray(a);
}

TEST_F(Arrays, AppendInsertRemove) {
  // A bound of -1 declares an empty array.
  ArrayRecord* a = declare({-1});
  EXPECT_EQ(RuntimeUBound(a), -1);
  RuntimeIntArrayAppend(a, 10);
  EXPECT_EQ(RuntimeUBound(a), 0);
  EXPECT_EQ(RuntimeDirectReadIntArray(a, 0), 10);
  RuntimeIntArrayInsert(a, 0, 5);   // 5 10
  RuntimeIntArrayInsert(a, 1, 7);   // 5 7 10
  EXPECT_TRUE(reports.empty());
  RuntimeIntArrayInsert(a, 3, 99);  // ub + 1: refused for general arrays
  EXPECT_EQ(reports, std::vector<std::string>{kOutOfBounds});
  EXPECT_EQ(RuntimeUBound(a), 2);
  std::vector<int32_t> got;
  for (int32_t i = 0; i <= RuntimeUBound(a); i++) got.push_back(RuntimeDirectReadIntArray(a, i));
  EXPECT_EQ(got, (std::vector<int32_t>{5, 7, 10}));
  RuntimeIntArrayRemove(a, 1);
  RuntimeIntArrayRemove(a, 1);
  EXPECT_EQ(RuntimeDirectReadIntArray(a, 0), 5);
  RuntimeIntArrayRemove(a, 0);
  EXPECT_EQ(RuntimeUBound(a), -1);
  reports.clear();
  // Remove on an empty array is refused, and the bound stays -1.
  RuntimeIntArrayRemove(a, 0);
  EXPECT_EQ(reports, std::vector<std::string>{kOutOfBounds});
  EXPECT_EQ(RuntimeUBound(a), -1);
  RuntimeDisposeIntArray(a);

  // Insert into the unstored part of a declared array
  ArrayRecord* d = declare({40});
  RuntimeDoubleArrayInsert(d, 30, 2.5);
  // The insert raises the bound from 40 to 41, even though nothing at or after 30 was stored.
  EXPECT_EQ(RuntimeUBound(d), 41);
  EXPECT_EQ(RuntimeDirectReadDoubleArray(d, 30), 2.5);
  // Index 31 holds what lay at 30 before, which was the default.
  EXPECT_EQ(RuntimeDirectReadDoubleArray(d, 31), 0.0);
  RuntimeIntArrayRemove(d, 0);  // the integer form serves doubles
  // Removing index 0 shifts the value at 30 down to 29.
  EXPECT_EQ(RuntimeDirectReadDoubleArray(d, 29), 2.5);
  RuntimeDisposeIntArray(d);

  // Append before any dimension was declared makes a one-dimensional array
  reports.clear();
  // No dimension was ever added.
  ArrayRecord* bare = RuntimeCreateArray();
  RuntimeSingleArrayAppend(bare, 1.25);
  EXPECT_EQ(RuntimeDirectReadSingleArray(bare, 0), 1.25f);
  EXPECT_TRUE(reports.empty());
  // A null array raises NilObjectException instead of OutOfBounds.
  RuntimeSingleArrayAppend(nullptr, 1.0);
  EXPECT_EQ(reports, std::vector<std::string>{"NilObjectException:0"});
  RuntimeDisposeIntArray(bare);
}

TEST_F(Arrays, StringElementsHoldOneReferenceEach) {
  STRING s = zv::stringFromText("held");
  ArrayRecord* a = declare({9});
  RuntimeDirectWriteStringArray(a, 2, s);
  RuntimeStringArrayAppend(a, s);
  RuntimeStringArrayInsert(a, 0, s);
  // One reference for the test, plus the write at 2, the append at 10 and the insert at 0. The
  // insert shifts the first two to 3 and 11.
  EXPECT_EQ(s->refCount, 4);
  EXPECT_EQ(text(RuntimeDirectReadStringArray(a, 3)), "held");
  RuntimeDirectWriteStringArray(a, 3, nullptr);  // overwriting gives the old one back
  EXPECT_EQ(s->refCount, 3);
  RuntimeStringArrayRemove(a, 0);
  EXPECT_EQ(s->refCount, 2);
  // Index 11 now holds the appended string after the removal shifted it down; shrinking to bound 3
  // releases it.
  RuntimeRedimStringArrayLevel(a, 0, 3);  // the appended one lay beyond
  EXPECT_EQ(s->refCount, 1);
  RuntimeRedimStringArrayLevel(a, 0, 20);
  // An element never stored reads as empty text.
  EXPECT_EQ(text(RuntimeDirectReadStringArray(a, 15)), "");
  RuntimeDirectWriteStringArray(a, 1, s);
  // Dispose releases the reference stored at index 1.
  RuntimeDisposeStringArray(a);
  EXPECT_EQ(s->refCount, 1);
  zv::stringUnlock(s);
}

TEST_F(Arrays, ObjectElementsHoldOneReferenceEach) {
  zv::Object o{};
  // The object lives on the stack; the count never reaches 0, so it is never freed.
  o.refCount = 1;
  ArrayRecord* a = declare({-1});
  RuntimeObjectArrayAppend(a, &o);
  RuntimeObjectArrayInsert(a, 0, &o);
  EXPECT_EQ(o.refCount, 3);
  zv::Object* read = RuntimeDirectReadObjectArray(a, 1);
  EXPECT_EQ(read, &o);
  // A read hands out its own reference, which the caller must unlock.
  EXPECT_EQ(o.refCount, 4);
  zv::unlockObject(read);
  RuntimeObjectArrayRemove(a, 0);
  EXPECT_EQ(o.refCount, 2);
  RuntimeDisposeObjectArray(a);
  EXPECT_EQ(o.refCount, 1);
}

TEST_F(Arrays, StagedAccessInSeveralDimensions) {
  // Bounds 3, 4 and 5 are inclusive; the write at (3, 4, 5) sits on every upper bound.
  ArrayRecord* a = declare({3, 4, 5});
  auto write = [&](int32_t i, int32_t j, int32_t k, int32_t v) {
    RuntimeArrayStartWriteAccess(a, i);
    RuntimeArrayAddWriteIndex(a, j);
    RuntimeWriteIntArray(a, k, v);
  };
  auto read = [&](int32_t i, int32_t j, int32_t k) {
    RuntimeArrayStartReadAccess(a, i);
    RuntimeArrayAddReadIndex(a, j);
    return RuntimeReadIntArray(a, k);
  };
  write(1, 2, 3, 123);
  write(3, 4, 5, 345);
  EXPECT_EQ(read(1, 2, 3), 123);
  EXPECT_EQ(read(3, 4, 5), 345);
  EXPECT_EQ(read(1, 2, 4), 0);
  EXPECT_EQ(read(0, 0, 0), 0);  // never written: nothing on the path
  // Row 2 was never written, so the read finds no path.
  EXPECT_EQ(read(2, 4, 5), 0);
  EXPECT_TRUE(reports.empty());
  // Writes check every index; a refused write stores nothing.  Reads check
  // the first index, and the later ones only while the path is stored.
  struct Case {
    int32_t i, j, k;
    bool readRaises;
  } refused[] = {{4, 0, 0, true}, {0, 5, 0, false}, {0, 0, 6, false}, {1, 2, 6, true}, {-1, 0, 0, true},
                 {2, 2, -1, false}, {1, 5, 0, true}};
  for (const Case& c : refused) {
    reports.clear();
    EXPECT_EQ(read(c.i, c.j, c.k), 0);
    EXPECT_EQ(reports, c.readRaises ? std::vector<std::string>{kOutOfBounds} : std::vector<std::string>{})
        << c.i << c.j << c.k;
    reports.clear();
    write(c.i, c.j, c.k, 9);
    EXPECT_EQ(reports, std::vector<std::string>{kOutOfBounds});
  }
  // The refused writes left the stored value in place.
  EXPECT_EQ(read(1, 2, 3), 123);
  // The refused write (2, 2, -1) stored no value there.
  EXPECT_EQ(read(2, 2, 0), 0);
  RuntimeDisposeIntArray(a);
}

TEST_F(Arrays, StagedReadsOfEveryTypeThroughUnwrittenPaths) {
  ArrayRecord* a = declare({2, 2});
  RuntimeArrayStartReadAccess(a, 1);
  EXPECT_EQ(RuntimeReadSingleArray(a, 1), 0.0f);
  RuntimeArrayStartReadAccess(a, 1);
  EXPECT_EQ(RuntimeReadDoubleArray(a, 1), 0.0);
  RuntimeArrayStartReadAccess(a, 1);
  EXPECT_EQ(RuntimeReadStringArray(a, 1), nullptr);
  RuntimeArrayStartReadAccess(a, 1);
  EXPECT_EQ(RuntimeReadObjectArray(a, 1), nullptr);
  EXPECT_TRUE(reports.empty());
  for (int type = 0; type < 4; type++) {
    reports.clear();
    RuntimeArrayStartReadAccess(a, 1);
    if (type == 0) RuntimeReadSingleArray(a, 3);
    if (type == 1) RuntimeReadDoubleArray(a, 3);
    if (type == 2) RuntimeReadStringArray(a, 3);
    if (type == 3) RuntimeReadObjectArray(a, 3);
    // Past the last bound through an unwritten path: only strings raise.
    EXPECT_EQ(reports, type == 2 ? std::vector<std::string>{kOutOfBounds} : std::vector<std::string>{}) << type;
  }
  // Index 2 is the upper bound of both dimensions.
  RuntimeArrayStartWriteAccess(a, 2);
  RuntimeWriteDoubleArray(a, 2, 4.5);
  RuntimeArrayStartReadAccess(a, 2);
  EXPECT_EQ(RuntimeReadDoubleArray(a, 2), 4.5);
  RuntimeDisposeIntArray(a);
}

TEST_F(Arrays, RedimOfAnInnerDimensionReleasesWhatLiesBeyond) {
  STRING s = zv::stringFromText("x");
  ArrayRecord* a = declare({2, 5});
  for (int32_t i = 0; i <= 2; i++)
    for (int32_t j = 0; j <= 5; j++) {
      RuntimeArrayStartWriteAccess(a, i);
      RuntimeWriteStringArray(a, j, s);
    }
  // One reference for the test plus 3 × 6 stored copies gives 19.
  EXPECT_EQ(s->refCount, 19);
  RuntimeRedimStringArrayLevel(a, 1, 1);  // 3 x 2 kept
  // Keeping 3 × 2 elements leaves 6 stored copies plus the test's reference, which is 7.
  EXPECT_EQ(s->refCount, 7);
  RuntimeRedimStringArrayLevel(a, 0, 0);  // 1 x 2 kept
  EXPECT_EQ(s->refCount, 3);
  reports.clear();
  RuntimeRedimStringArrayLevel(a, 2, 0);
  // The array has only dimensions 0 and 1, so dimension 2 is refused.
  EXPECT_EQ(reports, std::vector<std::string>{kOutOfBounds});
  RuntimeDisposeStringArray(a);
  EXPECT_EQ(s->refCount, 1);
  zv::stringUnlock(s);
}

template <class T>
std::vector<T> sortedThroughTheArray(const std::vector<T>& values, void (*write)(ArrayRecord*, int32_t, T),
                                     T (*read)(ArrayRecord*, int32_t), void (*sort)(ArrayRecord*), int32_t bound) {
  // The array gets bound + 1 elements. Slots past values.size() stay unstored, and the integer
  // dispose also serves doubles.
  ArrayRecord* a = declare({bound});
  for (size_t i = 0; i < values.size(); i++) write(a, int32_t(i), values[i]);
  sort(a);
  std::vector<T> out;
  for (int32_t i = 0; i <= bound; i++) out.push_back(read(a, i));
  RuntimeDisposeIntArray(a);
  return out;
}

TEST_F(Arrays, SortOrdersEveryTypeWithUnstoredElementsAsDefaults) {
  std::mt19937 random(7);
  for (int32_t size : {0, 1, 5, 6, 10000}) {
    std::vector<int32_t> ints;
    std::vector<double> doubles;
    for (int32_t i = 0; i + 2 < size; i++) {  // the last two stay unstored
      ints.push_back(int32_t(random() % 50) - 25);
      doubles.push_back(double(random() % 50) / 4 - 3);
    }
    std::vector<int32_t> expectInts = ints;
    std::vector<double> expectDoubles = doubles;
    // The expected vectors are padded with zeros, the defaults the two unstored slots read as.
    expectInts.resize(size_t(size));
    expectDoubles.resize(size_t(size));
    std::sort(expectInts.begin(), expectInts.end());
    std::sort(expectDoubles.begin(), expectDoubles.end());
    EXPECT_EQ(sortedThroughTheArray<int32_t>(ints, RuntimeDirectWriteIntArray, RuntimeDirectReadIntArray,
                                             RuntimeIntArraySort, size - 1),
              expectInts)
        << size;
    EXPECT_EQ(sortedThroughTheArray<double>(doubles, RuntimeDirectWriteDoubleArray, RuntimeDirectReadDoubleArray,
                                            RuntimeDoubleArraySort, size - 1),
              expectDoubles)
        << size;
  }
  // all equal keys must not cost n squared, and NaN keeps the order total
  std::vector<double> same(200000, 1.5);
  same[100] = std::nan("");
  const std::vector<double> sorted = sortedThroughTheArray<double>(
      same, RuntimeDirectWriteDoubleArray, RuntimeDirectReadDoubleArray, RuntimeDoubleArraySort, 199999);
  // The 1.5 at the front and the NaN at the back show that NaN sorts after every number.
  EXPECT_EQ(sorted.front(), 1.5);
  EXPECT_TRUE(std::isnan(sorted.back()));
}

TEST_F(Arrays, SortOfStringsFollowsTheCaseSensitiveLocaleOrder) {
  std::mt19937 random(11);
  // Every adjacent pair is checked against the same comparison in mode 1, rather than an exact
  // expected order.
  const std::vector<std::string> words = {"b", "A", "a", "B", "abc", "Abc", "\x93\xFA\x96\x7B", "\x8C\xEA", "zz", ""};
  for (int32_t size : {0, 1, 5, 6, 10000}) {
    ArrayRecord* a = declare({size - 1});
    for (int32_t i = 0; i < size; i++) {
      STRING s = zv::stringFromText(words[random() % words.size()].c_str());
      RuntimeDirectWriteStringArray(a, i, s);
      // The array holds its own reference after the write, so the test drops its own.
      zv::stringUnlock(s);
    }
    RuntimeStringArraySort(a);
    for (int32_t i = 1; i < size; i++) {
      STRING x = RuntimeDirectReadStringArray(a, i - 1);
      STRING y = RuntimeDirectReadStringArray(a, i);
      EXPECT_LE(StringStrCompare(x, y, 1), 0) << i;
      zv::stringUnlock(x);
      zv::stringUnlock(y);
    }
    RuntimeDisposeStringArray(a);
  }
}

class BooleanArrays : public Arrays {};

TEST_F(BooleanArrays, BoundsAndTheirOperations) {
  struct Case {
    int32_t declared, ubound;
  } cases[] = {{-5, -1}, {-1, -1}, {0, 0}, {9, 9}, {INT32_MIN, -1}};
  for (const Case& c : cases) {
    zv::StorageHandle* b = RuntimeCreateFastBooleanArray(c.declared);
    EXPECT_EQ(RuntimeFastArrayUBound(b), c.ubound);
    RuntimeDisposeFastBooleanArray(b);
  }
  zv::StorageHandle* b = RuntimeCreateFastBooleanArray(2);
  RuntimeFastWriteBoolArray(b, 1, 0x100 | 1);
  RuntimeFastWriteBoolArray(b, 2, 0x100);  // only the low byte carries the Boolean
  EXPECT_EQ(RuntimeFastReadBoolArray(b, 1), 1);
  EXPECT_EQ(RuntimeFastReadBoolArray(b, 2), 0);
  RuntimeFastBooleanArrayInsert(b, 3, 1);  // the count itself appends
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(RuntimeFastArrayUBound(b), 3);
  EXPECT_EQ(RuntimeFastReadBoolArray(b, 3), 1);
  // With bound 3, the insert at 5, the write at 4 and the read at -1 are each refused, giving
  // three reports.
  RuntimeFastBooleanArrayInsert(b, 5, 1);
  RuntimeFastWriteBoolArray(b, 4, 1);
  EXPECT_EQ(RuntimeFastReadBoolArray(b, -1), 0);
  EXPECT_EQ(reports, (std::vector<std::string>{kOutOfBounds, kOutOfBounds, kOutOfBounds}));
  // Before the removal the values are 0 1 0 1; index 0 was never written.
  RuntimeFastBooleanArrayRemove(b, 1);  // 0 0 1
  EXPECT_EQ(RuntimeFastArrayUBound(b), 2);
  EXPECT_EQ(RuntimeFastReadBoolArray(b, 1), 0);
  EXPECT_EQ(RuntimeFastReadBoolArray(b, 2), 1);
  for (int i = 0; i < 1000; i++) RuntimeFastBooleanArrayAppend(b, i % 3 == 0);
  // 1000 appends after bound 2 give 1002. The last append was i = 999, and 999 % 3 == 0.
  EXPECT_EQ(RuntimeFastArrayUBound(b), 1002);
  EXPECT_EQ(RuntimeFastReadBoolArray(b, 1002), 1);
  RuntimeRedimFastBoolArray(b, 1);
  RuntimeRedimFastBoolArray(b, 2000);  // grown elements are zero, not what lay there
  EXPECT_EQ(RuntimeFastReadBoolArray(b, 3), 0);
  EXPECT_EQ(RuntimeFastReadBoolArray(b, 2000), 0);
  // A negative bound empties the array.
  RuntimeRedimFastBoolArray(b, -7);
  EXPECT_EQ(RuntimeFastArrayUBound(b), -1);
  RuntimeDisposeFastBooleanArray(b);
}

}  // namespace
