// Raising an exception and catching it ten image frames up, each frame with
// four object locals to release, against a C++ throw and catch across ten
// frames with four destructors each, in the same build.
#include <windows.h>

#include "benchclock.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/callimage.h"
#include "objects/exceptions.h"
#include "objects/imagedata.h"
#include "objects/testimage.h"
#include "startup/runtimeinit.h"
#include "startup/subsystems.h"

extern "C" {
zv::Object* zvb_local;      // held by every frame's four locals
zv::Object* zvb_exception;  // raised at the bottom
extern char zvb_code_start[], zvb_code_end[];
}

// level(n): four object locals, then level(n - 1), or the raise at 0.
// catcher: level(9) inside a clause for class 0 (RuntimeException).
__asm__(
    ".text\n"
    "_zvb_code_start:\n"
    "_zvb_level:\n"
    "  pushl %ebp\n  movl %esp, %ebp\n  subl $24, %esp\n  movl $0, -4(%ebp)\n"
    "  movl _zvb_local, %eax\n"
    "  addl $4, (%eax)\n"
    "  movl %eax, -8(%ebp)\n  movl %eax, -12(%ebp)\n  movl %eax, -16(%ebp)\n  movl %eax, -20(%ebp)\n"
    "  movl 8(%ebp), %ecx\n  testl %ecx, %ecx\n  jz 1f\n"
    "  decl %ecx\n  pushl %ecx\n  call _zvb_level\n  .byte 0xEB, 3, 0x90, 0xEB, 0\n  addl $4, %esp\n  jmp 2f\n"
    "1:\n  pushl _zvb_exception\n  call _RuntimeRaiseException\n  .byte 0xEB, 3, 0x90, 0xEB, 0\n  addl $4, %esp\n"
    "2:\n  leave\n  ret\n"
    "  .byte 0x2F, 6, 0xFF, 0xF8, 6, 0xFF, 0xF4, 6, 0xFF, 0xF0, 6, 0xFF, 0xEC, 0\n"
    ".globl _zvb_catcher\n"
    "_zvb_catcher:\n"
    "  pushl %ebp\n  movl %esp, %ebp\n  subl $8, %esp\n  movl $0, -4(%ebp)\n"
    "  pushl $9\n  call _zvb_level\n  .byte 0xEB, 3, 0x90, 0xEB, 0\n  addl $4, %esp\n"
    "  xorl %eax, %eax\n  leave\n  ret\n"
    "3:\n  leal -8(%ebp), %esp\n  movl -4(%ebp), %eax\n  leave\n  ret\n"
    "  .byte 0x2F, 4, 0, 0\n"
    "4:\n  .byte ((3b - 4b) >> 24) & 0xFF, ((3b - 4b) >> 16) & 0xFF, ((3b - 4b) >> 8) & 0xFF, (3b - 4b) & 0xFF\n"
    "  .byte 0\n"
    "_zvb_code_end:\n");
// Entered only through callImage below, which receives its address.
extern "C" zv::Object* zvb_catcher();

namespace {

// Starts at one reference, as a new object does, so a balanced unwind leaves it at one.
struct Counted {
  int refs = 1;
};
Counted shared;
// Takes a reference on construction and drops it on destruction, so unwinding must run four
// destructors per frame.
struct Local {
  explicit Local(Counted* c) : c(c) { ++c->refs; }
  ~Local() { --c->refs; }
  Counted* c;
};
struct Thrown {};

// Kept out of line so the throw really crosses ten separate frames, level(9) down to level(0).
__attribute__((noinline)) void level(int n) {
  Local a(&shared), b(&shared), c(&shared), d(&shared);
  if (n) level(n - 1);
  else throw Thrown();
}

}  // namespace

int main() {
  // Built-in classes must exist before the class list below can name RuntimeException.
  zv::installBuiltinClasses();
  zv::test::Data& d = zv::test::blocks().emplace_back();
  // A one-entry class list naming RuntimeException, so class 0 in the catcher's clause resolves to
  // it.
  const uint32_t list = d.putAll({1, d.putAll({1, d.literal("RuntimeException")}), 0});
  // The data size is given in bytes, four per word, and is registered before readClassList reads
  // the value putAll returned.
  zv::setImageBlocks(zvb_code_start, uint32_t(zvb_code_end - zvb_code_start), d.words.data(),
                     uint32_t(d.words.size() * 4));
  std::string error;
  if (!zv::readClassList(list, error)) {
    std::printf("exceptions: class list refused: %s\n", error.c_str());
    return 1;
  }
  // Installed before the first raise, which happens inside the first callImage.
  zv::installExceptionHandling();
  // Each level adds four references to this object, and a complete unwind must release them all.
  zvb_local = zv::createObject(zv::findClass("Object"));
  zvb_exception = zv::createObject(zv::findClass("NilObjectException"));
  // Per-call times are printed in microseconds: total / n * 1e6.
  const int n = 100000;
  double ours = 1e9, cpp = 1e9;
  // Each round times ours and then C++, keeping the best of three for each.
  for (int round = 0; round < 3; ++round) {
    double t0 = now();
    for (int i = 0; i < n; ++i) {
      auto* x = reinterpret_cast<zv::Object*>(zv::callImage(reinterpret_cast<const void*>(zvb_catcher)));
      // The object returned by each catcher call is unlocked at once, one unlock per call.
      zv::unlockObject(x);
    }
    ours = std::min(ours, now() - t0);
    t0 = now();
    for (int i = 0; i < n; ++i) {
      try {
        // Recurses to level 0, ten frames in all, matching the catcher's level(9).
        level(9);
      } catch (const Thrown&) {
      }
    }
    cpp = std::min(cpp, now() - t0);
  }
  std::printf("exceptions: raise and catch across 10 frames of 4 locals: %.2f us; C++ throw %.2f us; ratio %.2f "
              "(want < 2); locals balanced: %s\n",
              ours / n * 1e6, cpp / n * 1e6, ours / cpp, zvb_local->refCount == 1 ? "yes" : "NO");
  return 0;
}
