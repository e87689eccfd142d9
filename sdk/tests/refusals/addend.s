# zvlink: addend.o: .text+0x1: call of _RuntimeRun with an addend of 4
# A fix-up chain keeps its link in the call's displacement: no room for an addend.
.text
.globl _ZvMain
_ZvMain:
        call    _RuntimeRun+4
        ret
