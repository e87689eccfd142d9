# zvlink: the class list Classes is not in data
# args: --classes Classes
.text
.globl _ZvMain, _Classes
_ZvMain:
        ret
_Classes:
        ret
