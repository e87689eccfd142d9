# zvlink: undefined_data.o: .text+0x1: reference from code to undefined data symbol _counter
# Code reads a variable that no object defines.
.text
.globl _ZvMain
_ZvMain:
        movl    _counter, %eax
        ret
