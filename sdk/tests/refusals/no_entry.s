# zvlink: no entry point: no object defines ZvMain
.text
.globl _Start
_Start:
        ret
