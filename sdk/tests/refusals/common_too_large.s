# zvlink: common symbol _huge: the image's data block would be larger than 256 MB
# An uninitialised common variable far beyond what any application needs.
.text
.globl _ZvMain
_ZvMain:
        movl    $_huge, %eax
        ret
.comm _huge, 0x10000000
