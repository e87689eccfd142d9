# zvlink: the entry point ZvMain is not in code
.data
.globl _ZvMain
_ZvMain:
        .long   0
