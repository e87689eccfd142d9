# zvlink: the class list ZvClassList lies outside the data block
# A label after the last byte of data: no class count there.
.text
.globl _ZvMain
_ZvMain:
        ret
.data
        .long   0
.globl _ZvClassList
_ZvClassList:
