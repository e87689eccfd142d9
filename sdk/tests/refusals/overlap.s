# zvlink: overlap.o: .data+0x2: relocation overlaps another (symbol _ZvMain)
# Two addresses written over the same bytes.
.text
.globl _ZvMain
_ZvMain:
        ret
.data
        .long   _ZvMain
        .long   0
        .reloc  2, dir32, _ZvMain
