# Runs code laid out as the language's compiler lays it out: calls followed
# by call-site records (the processor must jump over them) and a routine
# ended by its exception table.  Prints two lines on standard error.
.include "zv/image.s"

.text
.globl _ZvMain
_ZvMain:
        push    %ebp
        mov     %esp, %ebp
        sub     $8, %esp
        movl    $0, -8(%ebp)
        pushl   $first
        pushl   $first_end - first
        call    say
        zv_site_begin
        zv_site_string 0
        zv_site_object 4
        zv_site_nocatch
        zv_site_end
        add     $8, %esp
        pushl   $second
        pushl   $second_end - second
        call    say
        zv_site_begin
        zv_site_end
        add     $8, %esp
caught:
        zv_routine_end
        zv_string_local -8
        zv_object_local -12
        zv_catch 0, caught
        zv_table_end

# say(length, text): writes text to standard error.
say:
        push    %ebp
        mov     %esp, %ebp
        sub     $8, %esp
        pushl   $-12
        call    "!Xkernel32.dll!GetStdHandle"
        pushl   $0
        lea     -4(%ebp), %ecx
        pushl   %ecx
        pushl   8(%ebp)
        pushl   12(%ebp)
        pushl   %eax
        call    "!Xkernel32.dll!WriteFile"
        zv_site_begin
        zv_site_nocatch
        zv_site_end
        zv_routine_end
        zv_table_end

.data
first:  .ascii  "record skipped\n"
first_end:
second: .ascii  "routine returned\n"
second_end:
