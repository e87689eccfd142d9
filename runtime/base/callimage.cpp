#include "base/callimage.h"

#if defined(_WIN32)
#define ZV_SYMBOL "_zvCallImage"
#else
#define ZV_SYMBOL "zvCallImage"
#endif

// cdecl: routine at 8(%ebp), arguments at 12, count at 16.  The arguments
// are copied below a 16-byte aligned stack pointer (what the native build's
// code assumes at every call); after the call the stack pointer comes back
// from the frame pointer, whatever the callee left.
__asm__(
    ".text\n"
    ".globl " ZV_SYMBOL "\n"
    ".p2align 4\n" ZV_SYMBOL ":\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  movl 16(%ebp), %ecx\n"
    "  movl 12(%ebp), %edx\n"
    "  leal (,%ecx,4), %eax\n"
    "  subl %eax, %esp\n"
    "  andl $-16, %esp\n"
    "1:\n"
    "  testl %ecx, %ecx\n"
    "  jle 2f\n"
    "  decl %ecx\n"
    "  movl (%edx,%ecx,4), %eax\n"
    "  movl %eax, (%esp,%ecx,4)\n"
    "  jmp 1b\n"
    "2:\n"
    "  call *8(%ebp)\n"
    "  leal -12(%ebp), %esp\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebx\n"
    "  popl %ebp\n"
    "  ret\n");
