# zvlink: unknown_type.o: .data+0x0: unknown relocation type 0x0010 (symbol _elsewhere)
# A 16-bit address: the image only relocates 32-bit words.
.text
.globl _ZvMain
_ZvMain:
        ret
.data
        .word   _elsewhere
