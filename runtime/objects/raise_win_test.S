# Routines written the way the language's compiler writes them: a frame
# pointer, the exception slot at -4, a call-site record after each call that
# can let an exception pass, and after "leave; ret" the byte "/" and the
# routine's exception table (big-endian operands).
        .text
        .globl  _zvt_code_start, _zvt_code_end
        .globl  _zvt_catcher, _zvt_outer7, _zvt_overflow_catcher, _zvt_handler_catcher, _zvt_handler_raises
_zvt_code_start:

# inner: passes a temporary string to a routine that raises.
_zvt_inner:
        pushl   %ebp
        movl    %esp, %ebp
        subl    $8, %esp
        movl    $0, -4(%ebp)
        pushl   _zvt_temp
        call    _zvt_raise_nil
        .byte   0xEB, 7, 0x90, 0xEB, 1, 0xEB, 0, 0xEB, 0      # release the string argument at +0
        addl    $4, %esp
        leave
        ret
        .byte   0x2F, 0

# middle: a string local at -8 and an object local at -12, both in its table.
_zvt_middle:
        pushl   %ebp
        movl    %esp, %ebp
        subl    $16, %esp
        movl    $0, -4(%ebp)
        movl    _zvt_string, %eax
        movl    %eax, -8(%ebp)
        movl    _zvt_object, %eax
        movl    %eax, -12(%ebp)
        call    _zvt_inner
        .byte   0xEB, 3, 0x90, 0xEB, 0
        leave
        ret
        .byte   0x2F
        .byte   5, 0xFF, 0xF8
        .byte   6, 0xFF, 0xF4
        .byte   0

# catcher: catches RuntimeException (class 0) and returns the exception;
# its string local at -8, listed after the clause, is not released.
_zvt_catcher:
        pushl   %ebp
        movl    %esp, %ebp
        subl    $16, %esp
        movl    $0, -4(%ebp)
        movl    _zvt_string2, %eax
        movl    %eax, -8(%ebp)
        call    _zvt_middle
        .byte   0xEB, 3, 0x90, 0xEB, 0
        xorl    %eax, %eax
        leave
        ret
1:      leal    -16(%ebp), %esp
        movl    -4(%ebp), %eax
        leave
        ret
        .byte   0x2F
        .byte   4, 0, 0
2:      .byte   ((1b - 2b) >> 24) & 0xFF, ((1b - 2b) >> 16) & 0xFF, ((1b - 2b) >> 8) & 0xFF, (1b - 2b) & 0xFF
        .byte   5, 0xFF, 0xF8
        .byte   0

# passer: its call carries operation 7, so its own clause does not apply;
# its string local (listed first) is released all the same.
_zvt_passer:
        pushl   %ebp
        movl    %esp, %ebp
        subl    $16, %esp
        movl    $0, -4(%ebp)
        movl    _zvt_string3, %eax
        movl    %eax, -8(%ebp)
        call    _zvt_middle
        .byte   0xEB, 5, 0x90, 0xEB, 7, 0xEB, 0
        xorl    %eax, %eax
        leave
        ret
1:      leal    -16(%ebp), %esp
        movl    $99, %eax
        leave
        ret
        .byte   0x2F
        .byte   5, 0xFF, 0xF8
        .byte   4, 0, 0
2:      .byte   ((1b - 2b) >> 24) & 0xFF, ((1b - 2b) >> 16) & 0xFF, ((1b - 2b) >> 8) & 0xFF, (1b - 2b) & 0xFF
        .byte   0

_zvt_outer7:
        pushl   %ebp
        movl    %esp, %ebp
        subl    $16, %esp
        movl    $0, -4(%ebp)
        call    _zvt_passer
        .byte   0xEB, 3, 0x90, 0xEB, 0
        xorl    %eax, %eax
        leave
        ret
1:      leal    -16(%ebp), %esp
        movl    -4(%ebp), %eax
        leave
        ret
        .byte   0x2F
        .byte   4, 0, 0
2:      .byte   ((1b - 2b) >> 24) & 0xFF, ((1b - 2b) >> 16) & 0xFF, ((1b - 2b) >> 8) & 0xFF, (1b - 2b) & 0xFF
        .byte   0

# recurse: checks the stack, then calls itself without end.
_zvt_recurse:
        pushl   %ebp
        movl    %esp, %ebp
        subl    $8, %esp
        movl    $0, -4(%ebp)
        call    _RuntimeStackCheck
        .byte   0xEB, 3, 0x90, 0xEB, 0
        call    _zvt_recurse
        .byte   0xEB, 3, 0x90, 0xEB, 0
        leave
        ret
        .byte   0x2F, 0

# overflow_catcher: catches stackOverflowException (class 2).
_zvt_overflow_catcher:
        pushl   %ebp
        movl    %esp, %ebp
        subl    $8, %esp
        movl    $0, -4(%ebp)
        call    _zvt_recurse
        .byte   0xEB, 3, 0x90, 0xEB, 0
        xorl    %eax, %eax
        leave
        ret
1:      leal    -8(%ebp), %esp
        movl    -4(%ebp), %eax
        leave
        ret
        .byte   0x2F
        .byte   4, 0, 2
2:      .byte   ((1b - 2b) >> 24) & 0xFF, ((1b - 2b) >> 16) & 0xFF, ((1b - 2b) >> 8) & 0xFF, (1b - 2b) & 0xFF
        .byte   0

# handler_raises: an event handler (object first) that meets nil.
_zvt_handler_raises:
        pushl   %ebp
        movl    %esp, %ebp
        subl    $8, %esp
        movl    $0, -4(%ebp)
        call    _RuntimeNilObject
        .byte   0xEB, 3, 0x90, 0xEB, 0
        leave
        ret
        .byte   0x2F, 0

# handler_catcher: calls the runtime, which calls the handler above; the
# exception comes back across the runtime's frames to this clause.
_zvt_handler_catcher:
        pushl   %ebp
        movl    %esp, %ebp
        subl    $8, %esp
        movl    $0, -4(%ebp)
        call    _zvt_runtime_calls_handler
        .byte   0xEB, 3, 0x90, 0xEB, 0
        xorl    %eax, %eax
        leave
        ret
1:      leal    -8(%ebp), %esp
        movl    -4(%ebp), %eax
        leave
        ret
        .byte   0x2F
        .byte   4, 0, 1
2:      .byte   ((1b - 2b) >> 24) & 0xFF, ((1b - 2b) >> 16) & 0xFF, ((1b - 2b) >> 8) & 0xFF, (1b - 2b) & 0xFF
        .byte   0
_zvt_code_end:
