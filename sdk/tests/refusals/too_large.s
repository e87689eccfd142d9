# zvlink: too_large.o: .bss: the image would be too large
# Zero-filled data beyond what a block length can say.
.text
.globl _ZvMain
_ZvMain:
        ret
.bss
        .space  0x7FFFFFF8
