# zvlink: twice_other.o: symbol _ZvMain is defined twice (also in twice.o)
# objects: more/twice_other.s
.text
.globl _ZvMain
_ZvMain:
        ret
