# The second definition for twice.s (not a case of its own).
.text
.globl _ZvMain
_ZvMain:
        ret
