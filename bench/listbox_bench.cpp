// Listbox rows: 100,000 rows added and sorted by their text against
// std::stable_sort of the same strings with the same comparison; and
// children added inside ExpandRow, 10,000 at once against 1,000 ten times,
// which is 1 when the cost is linear.  Prints ratios (goals: at most 1.5,
// and near 1).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "benchclock.h"
#include "controls/controlclasses.h"
#include "controls/listbox.h"
#include "objects/builtins.h"
#include "objects/classes.h"
#include "objects/objectclasses.h"
#include "ui/uiclasses.h"
#include "values/valueclasses.h"

using namespace zv;

namespace {

constexpr int kRows = 100000;
int children;
STRING childText;

extern "C" uint32_t addChildren(ListboxObject* l, int32_t) {
  for (int i = 0; i < children; ++i) RuntimeListAddRow(l, childText);
  return 0;
}

ListboxObject* newList(ClassRecord* c) {
  auto* l = reinterpret_cast<ListboxObject*>(createObject(c));
  l->control.bounds = {0, 0, 400, 300};
  return l;
}

// Seconds to expand a parent into n children, in a list with rows after it.
double expandTime(ClassRecord* c, int n) {
  ListboxObject* l = newList(c);
  for (int i = 0; i < 3; ++i) RuntimeListAddRow(l, childText);
  RuntimeListAddParent(l, childText);
  for (int i = 0; i < 100; ++i) RuntimeListAddRow(l, childText);
  children = n;
  const double t0 = now();
  listSetExpanded(l, 3, 1);
  const double t = now() - t0;
  unlockObject(&l->control.header);
  return t;
}

}  // namespace

int main() {
  installClassTables({objectClasses(), valueClasses(), uiClasses(), controlClasses()});
  ClassRecord* c = newClassRecord();
  c->name = stringFromText("BenchList");
  c->super = builtinClass("Listbox");
  c->instanceSize = 544;
  addEventHandler(c, stringFromText("ExpandRow"), 0, reinterpret_cast<void*>(addChildren));
  childText = stringFromText("child");

  std::vector<STRING> texts;
  uint32_t seed = 12345;
  for (int i = 0; i < kRows; ++i) {
    std::string t;
    for (int k = 0; k < 8; ++k) {
      seed = seed * 1103515245u + 12345u;
      t += char('a' + (seed >> 16) % 26);
    }
    texts.push_back(stringFromText(t.c_str()));
  }
  ListboxObject* l = nullptr;
  std::vector<STRING> copy;
  const double sort = bestRatio(
      [&] {
        if (l) unlockObject(&l->control.header);
        l = newList(c);
        copy = texts;
      },
      [&] {
        for (STRING s : texts) RuntimeListAddRow(l, s);
        listHeadingIndexSetter(l, 0, 0);
      },
      [&] { std::stable_sort(copy.begin(), copy.end(), [](STRING a, STRING b) { return stringCompare(a, b) < 0; }); },
      3);
  unlockObject(&l->control.header);
  std::printf("Listbox, 100,000 rows added and sorted against std::stable_sort of the texts: %.2f (goal <= 1.5)\n",
              sort);

  double small = 1e9, large = 1e9;
  for (int run = 0; run < 3; ++run) {
    double tenSmall = 0;
    for (int i = 0; i < 10; ++i) tenSmall += expandTime(c, 1000);
    small = std::min(small, tenSmall);
    large = std::min(large, expandTime(c, 10000));
  }
  std::printf("Listbox, 10,000 children in one ExpandRow against 1,000 ten times: %.2f (linear: near 1)\n",
              large / small);
  for (STRING s : texts) stringUnlock(s);
  return 0;
}
