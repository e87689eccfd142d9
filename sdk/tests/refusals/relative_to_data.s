# zvlink: relative_to_data.o: .text+0x1: relative reference from code to data (symbol _table)
# Code and data are placed apart at load: their distance is not known.
.text
.globl _ZvMain
_ZvMain:
        call    _table
        ret
.data
.globl _table
_table:
        .long   0
