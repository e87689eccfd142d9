// Objects of a three-level image class chain with constructors and
// destructors, against new/delete of C++ classes of the same size and depth
// with virtual destructors.
#include <windows.h>

#include "benchclock.h"

#include <algorithm>
#include <cstdio>

#include "objects/object.h"
#include "startup/subsystems.h"

namespace {

// The sink is volatile, so the destructors' additions are real stores that cannot be dropped, and
// both sides keep their destructor work.
volatile int sink;
// Both hooks use the int at byte offset 24 of the object. The constructor writes it and the
// destructor reads it into the sink, much as the C++ classes' constructors and destructors do.
void construct(zv::Object* o, zv::ClassRecord*) { reinterpret_cast<int*>(o)[6] = 1; }
void destruct(zv::Object* o, zv::ClassRecord*) { sink = sink + reinterpret_cast<int*>(o)[6]; }

struct A {
  A() { a = 1; }
  virtual ~A() { sink = sink + a; }
  int refs = 1, pad[3] = {}, a;
};
struct B : A {
  B() { b = 2; }
  ~B() override { sink = sink + b; }
  int b;
};
struct C : B {
  C() { c = 3; }
  ~C() override { sink = sink + c; }
  int c, more[2] = {};
};

// 10,000,000 is exactly 156,250 batches of 64, so both loops create and destroy the same number of
// objects.
constexpr int kTotal = 10'000'000, kBatch = 64;

// Each batch creates 64 objects before releasing any, so many are live at once. runCpp follows the
// same pattern with new and delete.
double runObjects(zv::ClassRecord* leaf) {
  zv::Object* batch[kBatch];
  const double t0 = now();
  for (int i = 0; i < kTotal; i += kBatch) {
    for (auto& o : batch) o = zv::createObject(leaf);
    for (auto* o : batch) zv::unlockObject(o);
  }
  return now() - t0;
}

double runCpp() {
  A* batch[kBatch];
  const double t0 = now();
  for (int i = 0; i < kTotal; i += kBatch) {
    for (auto& o : batch) o = new C;
    // Deleting through A* runs ~C, ~B and ~A only because ~A is virtual.
    for (auto* o : batch) delete o;
  }
  return now() - t0;
}

}  // namespace

int main() {
  zv::installBuiltinClasses();
  zv::ClassRecord* chain[3];
  zv::ClassRecord* super = zv::findClass("Object");
  for (int level = 0; level < 3; ++level) {
    chain[level] = zv::newClassRecord();
    chain[level]->super = super;
    chain[level]->instanceSize = level == 0 ? 28 : level == 1 ? 32 : 40;  // the C++ classes' sizes
    chain[level]->constructor = construct;
    chain[level]->destructor = destruct;
    super = chain[level];
  }
  std::printf("objects: C++ object %u bytes, image object %d bytes\n", unsigned(sizeof(C)),
              zv::objectStorageSize(chain[2]));
  double ours = 1e9, cpp = 1e9;
  // The rounds alternate the two sides, and each side keeps its best of three.
  for (int round = 0; round < 3; ++round) {
    ours = std::min(ours, runObjects(chain[2]));
    cpp = std::min(cpp, runCpp());
  }
  std::printf("objects: 10M create+destroy, 3-level chain: runtime %.3f s, new/delete %.3f s, ratio %.2f (want <= 1)\n",
              ours, cpp, ours / cpp);
  return 0;
}
