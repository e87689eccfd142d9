# zvlink: data_undefined.o: .data+0x4: reference from data to undefined symbol _elsewhere
# A table that holds the address of something no object defines.
.text
.globl _ZvMain
_ZvMain:
        ret
.data
        .long   _ZvMain
        .long   _elsewhere
