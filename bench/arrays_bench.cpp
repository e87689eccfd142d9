// Sort of the language's arrays against std::sort with the same comparison
// on the same values, in the same run: 1,000,000 integers and 100,000
// strings.  Prints ratios (ours / baseline, lower is better).
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "benchclock.h"
#include "text/textfunctions.h"
#include "values/array.h"

using zv::STRING;

namespace {


}  // namespace

int main() {
  // A fixed seed makes every run sort the same sequence of values, so ratios from different runs
  // compare the same work.
  std::mt19937 random(3);
  constexpr int32_t kInts = 1000000;
  zv::ArrayRecord* a = RuntimeCreateArray();
  // Gives the array the index range 0 to kInts - 1 before the direct writes below fill each slot.
  RuntimeArrayCreateAddIndex(a, 0, kInts - 1);
  std::vector<int32_t> plain(kInts);
  // The fill lambda runs untimed before every turn and writes fresh values into both containers,
  // so neither side ever sorts data it already sorted.
  const double ints = bestRatio(
      [&] {
        for (int32_t i = 0; i < kInts; i++) {
          // The unsigned draw is cast to signed, so negatives appear too; for example 4294967295
          // becomes -1.
          plain[size_t(i)] = int32_t(random());
          RuntimeDirectWriteIntArray(a, i, plain[size_t(i)]);
        }
      },
      [&] { RuntimeIntArraySort(a); }, [&] { std::sort(plain.begin(), plain.end()); }, 5);
  RuntimeDisposeIntArray(a);
  std::printf("Sort of 1,000,000 integers vs std::sort: %.2f\n", ints);

  constexpr int32_t kStrings = 100000;
  std::vector<STRING> words(kStrings);
  for (STRING& w : words) {
    // Lengths run from 4 to 15 characters: 4 plus a remainder of 0 to 11.
    std::string t(4 + random() % 12, ' ');
    for (char& c : t) c = char((random() % 2 ? 'a' : 'A') + random() % 26);
    w = zv::stringMake(t.data(), int32_t(t.size()));
  }
  zv::ArrayRecord* s = RuntimeCreateArray();
  RuntimeArrayCreateAddIndex(s, 0, kStrings - 1);
  std::vector<STRING> copy;
  const double strings = bestRatio(
      [&] {
        // Shuffled before each turn, then copied, so both sorts start from the same unsorted
        // order.
        std::shuffle(words.begin(), words.end(), random);
        copy = words;
        for (int32_t i = 0; i < kStrings; i++) RuntimeDirectWriteStringArray(s, i, words[size_t(i)]);
      },
      [&] { RuntimeStringArraySort(s); },
      [&] { std::sort(copy.begin(), copy.end(), [](STRING x, STRING y) { return StringStrCompare(x, y, 1) < 0; }); },
      3);
  RuntimeDisposeStringArray(s);
  // Only the handles in words are unlocked; copy holds the same handles.
  for (STRING w : words) zv::stringUnlock(w);
  std::printf("Sort of 100,000 strings (locale order) vs std::sort: %.2f\n", strings);
  return 0;
}
