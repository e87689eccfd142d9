# zvlink: discarded.o: .text+0x1: reference to symbol scratch of a discarded section
# A section the linker drops ("n": not loaded) cannot be referred to.
.section .zvmeasure, "n"
scratch:
        .long   0
.text
.globl _ZvMain
_ZvMain:
        movl    scratch, %eax
        ret
