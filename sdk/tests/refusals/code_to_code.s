# zvlink: code_to_code.o: .text+0x1: absolute reference from code to code (symbol _helper)
# A routine's address loaded as a constant: the image has no fix-up for it.
.text
.globl _ZvMain
_ZvMain:
        movl    $_helper, %eax
        ret
_helper:
        ret
