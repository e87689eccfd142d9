# zvlink: too_large.o: .bss: the image's data block would be larger than 256 MB
# Zero-filled data far beyond what any application needs.
.text
.globl _ZvMain
_ZvMain:
        ret
.bss
        .space  0x10000000
