# zvlink: relative_in_data.o: .data+0x0: relative reference from data (symbol _RuntimeRun)
# The relocation stream adds bases; it cannot subtract a word's own address.
.text
.globl _ZvMain
_ZvMain:
        ret
.data
        .long   _RuntimeRun - .
