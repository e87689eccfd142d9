# zvlink: not_a_call.o: .text+0x2: relative reference to undefined symbol _RuntimeRun is not a call
# A conditional jump to a service: fix-up chains patch call sites only.
.text
.globl _ZvMain
_ZvMain:
        je      _RuntimeRun
        ret
