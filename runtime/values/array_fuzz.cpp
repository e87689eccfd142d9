// Drives a one-dimensional string array and a two-dimensional integer array
// with a byte script, checking each against a plain model after every step:
// contents, bounds, that an index error is reported exactly when the model
// says so, and at the end that every string is back to the one reference the
// script holds.
#include "values/array.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/assertion.h"
#include "base/fuzzscript.h"
#include "text/textfunctions.h"
#include "values/boolarray.h"

using zv::ArrayRecord;
using zv::STRING;

namespace {

// Reports seen during the current step; reset before each operation so the step's count can be
// compared with the model.
int reportsSeen;
void count(int, int, const char*, int) { reportsSeen++; }

// Aborting lets the fuzzer record the input as failing.
void check(bool ok) {
  if (!ok) std::abort();
}

struct Script : zv::FuzzScript {
  // A signed byte divided by 4 gives -32 .. 31, so scripts reach negative, in-range and
  // past-the-bound indexes.
  int32_t index() { return int32_t(int8_t(byte())) / 4; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::setAssertionHook(count);
  Script script{{data, size}};
  STRING pool[4];
  // Four strings of lengths 1, 2, 3 and 1, each with one reference held by the script. The models
  // store these same pointers, so reads are compared by identity.
  for (int i = 0; i < 4; i++) pool[i] = zv::stringMake(std::string(1 + i, char('a' + (i * 7) % 5)).data(), 1 + i % 3);
  ArrayRecord* strings = RuntimeCreateArray();
  const int32_t declared = script.index();
  RuntimeArrayCreateAddIndex(strings, 0, declared);
  // A declared bound of -1 or below gives an empty model.
  std::vector<STRING> model(size_t(declared < -1 ? 0 : declared + 1), nullptr);
  ArrayRecord* grid = RuntimeCreateArray();
  // The grid has rows 0 .. 3 and columns 0 .. 4.
  RuntimeArrayCreateAddIndex(grid, 0, 3);
  RuntimeArrayCreateAddIndex(grid, 0, 4);
  std::map<std::pair<int32_t, int32_t>, int32_t> cells;
  // Rows whose vector exists; a read checks its column index only on these.
  std::set<int32_t> rowsMade;
  zv::StorageHandle* flags = RuntimeCreateFastBooleanArray(script.index());
  // The flag model is sized from the bound the array reports, not from the script byte.
  std::vector<uint8_t> flagModel(size_t(RuntimeFastArrayUBound(flags) + 1), 0);

  // The loop ends when the script runs out or after 400 steps.
  for (int steps = 0; script.n && steps < 400; steps++) {
    // Op values 11 fall to the default and redimension the flags.
    const uint8_t op = script.byte() % 12;
    const int32_t i = script.index();
    STRING value = pool[script.byte() % 4];
    const int32_t bound = int32_t(model.size()) - 1;
    const bool inside = i >= 0 && i <= bound;
    reportsSeen = 0;
    switch (op) {
      case 0:
        RuntimeDirectWriteStringArray(strings, i, value);
        if (inside) model[size_t(i)] = value;
        check(reportsSeen == (inside ? 0 : 1));
        break;
      case 1: {
        STRING got = RuntimeDirectReadStringArray(strings, i);
        // A refused read yields null, like a slot never written, which the model also holds as
        // null.
        check(got == (inside ? model[size_t(i)] : nullptr));
        zv::stringUnlock(got);
        check(reportsSeen == (inside ? 0 : 1));
        break;
      }
      case 2:
        // Append always succeeds, so no report count is checked.
        RuntimeStringArrayAppend(strings, value);
        model.push_back(value);
        break;
      case 3:
        RuntimeStringArrayInsert(strings, i, value);
        // Insert is refused at bound + 1, so `inside` also decides insert.
        if (inside) model.insert(model.begin() + i, value);
        check(reportsSeen == (inside ? 0 : 1));
        break;
      case 4:
        RuntimeStringArrayRemove(strings, i);
        if (inside) model.erase(model.begin() + i);
        check(reportsSeen == (inside ? 0 : 1));
        break;
      case 5:
        RuntimeRedimStringArrayLevel(strings, 0, i);
        // The model shrinks or grows with null; the bound check after the switch holds the array
        // to the same size.
        model.resize(size_t(i < -1 ? 0 : i + 1), nullptr);
        break;
      case 6:
        RuntimeStringArraySort(strings);
        std::sort(model.begin(), model.end(), [](STRING x, STRING y) { return StringStrCompare(x, y, 1) < 0; });
        for (size_t k = 1; k < model.size(); k++) {
          STRING x = RuntimeDirectReadStringArray(strings, int32_t(k - 1));
          STRING y = RuntimeDirectReadStringArray(strings, int32_t(k));
          check(StringStrCompare(x, y, 1) <= 0);
          zv::stringUnlock(x);
          zv::stringUnlock(y);
        }
        // equal keys may swap: the model takes the array's order
        for (size_t k = 0; k < model.size(); k++) {
          // The model takes the array's pointers but holds no reference itself, so each read
          // reference is dropped at once; the pool keeps the strings alive.
          zv::stringUnlock(model[k] = RuntimeDirectReadStringArray(strings, int32_t(k)));
        }
        break;
      case 7: {
        const int32_t j = script.index();
        RuntimeArrayStartWriteAccess(grid, i);
        // Cell values i * 100 + j make any misplaced cell show up.
        RuntimeWriteIntArray(grid, j, i * 100 + j);
        const bool ok = i >= 0 && i <= 3 && j >= 0 && j <= 4;
        if (i >= 0 && i <= 3) rowsMade.insert(i);  // the row is made before its last index is checked
        if (ok) cells[{i, j}] = i * 100 + j;
        check(reportsSeen == (ok ? 0 : 1));
        break;
      }
      case 8: {
        const int32_t j = script.index();
        RuntimeArrayStartReadAccess(grid, i);
        const int32_t got = RuntimeReadIntArray(grid, j);
        const auto it = cells.find({i, j});
        check(got == (it == cells.end() ? 0 : it->second));
        // The last index is checked only when the row was ever made.
        const bool rowOk = i >= 0 && i <= 3;
        // For example, with i = 2 and j = 9, no report is expected until some write has made row
        // 2.
        check(reportsSeen == (!rowOk || (rowsMade.count(i) && (j < 0 || j > 4)) ? 1 : 0));
        break;
      }
      case 9:
        RuntimeFastBooleanArrayInsert(flags, i, 1);
        // Boolean insert also accepts the count itself, which appends.
        if (i >= 0 && i <= int32_t(flagModel.size())) flagModel.insert(flagModel.begin() + i, 1);
        break;
      case 10:
        RuntimeFastBooleanArrayRemove(flags, i);
        if (i >= 0 && i < int32_t(flagModel.size())) flagModel.erase(flagModel.begin() + i);
        break;
      default:
        RuntimeRedimFastBoolArray(flags, i);
        flagModel.resize(size_t(i < -1 ? 0 : i + 1), 0);
        break;
    }
    // After every step the array's reported bounds must equal the models' sizes.
    check(RuntimeUBound(strings) == int32_t(model.size()) - 1);
    check(RuntimeFastArrayUBound(flags) == int32_t(flagModel.size()) - 1);
    for (size_t k = 0; k < flagModel.size(); k++) check(RuntimeFastReadBoolArray(flags, int32_t(k)) == flagModel[k]);
  }
  RuntimeDisposeStringArray(strings);
  RuntimeDisposeIntArray(grid);
  RuntimeDisposeFastBooleanArray(flags);
  for (STRING s : pool) {
    // Once all three arrays are disposed, each pool string must be back to the script's single
    // reference.
    check(s->refCount == 1);
    zv::stringUnlock(s);
  }
  // The hook is cleared so later inputs start without it.
  zv::setAssertionHook(nullptr);
  return 0;
}
