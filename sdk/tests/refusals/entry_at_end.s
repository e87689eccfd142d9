# zvlink: the entry point ZvMain lies outside the code block
# A label after the last byte of code: nothing there to run.
.text
        ret
        .balign 4
.globl _ZvMain
_ZvMain:
