# An image class written with the sdk's macros: an application subclass
# with an Open handler that calls a service (its call-site record releases
# a temporary string), a catch clause for RuntimeException, a string local,
# literals, and a settings item.
.include "zv/image.s"

.text
.globl _ZvMain
_ZvMain:
        push    %ebp
        mov     %esp, %ebp
        pushl   _ZvPluginsWord
        call    _Win32InstallPlugins
        pushl   $_ZvClassList
        call    _RuntimeInit
        call    _RuntimeRun
        leave
        ret

# App.Open(self): greets, and survives a RuntimeException.
open:
        push    %ebp
        mov     %esp, %ebp
        sub     $8, %esp
        movl    $0, -8(%ebp)
        pushl   $hello
        pushl   $hello
        call    _RuntimeAddString
        zv_site_begin
        zv_site_string 0
        zv_site_end
        mov     %eax, -8(%ebp)
        push    %eax
        call    _RuntimeMsgBox
        add     $12, %esp
caught:
        zv_routine_end
        zv_string_local -8
        zv_catch 2, caught
        zv_table_end

.data
_ZvPluginsWord:
        .long   0
.globl _ZvClassList
_ZvClassList:
        .long   3, application, exception, app
        .long   1, settings
application:
        .long   1, appName
exception:
        .long   1, exceptionName
app:    # kind 0, size, name, super, no constructor, not an interface,
        # no interfaces, no methods, 1 handler, no menu handlers, no virtuals
        .long   0, 28, myApp, 0, 0, 0, 0, 0
        .long   1, openName, open, 0
        .long   0, 0
settings:
        .long   4, 0, settings_end - settings_stream
settings_stream:
        .byte   0
        zv_be32 0
        zv_be32 12
        zv_count 0
        zv_count 5
        zv_text "one"
        zv_text "two"
        zv_text "three"
        zv_text "four"
        zv_text "%1 was not handled."
        .byte   0
        zv_text "Classes"
settings_end:
        .balign 4
        zv_literal appName, "Application"
        zv_literal exceptionName, "RuntimeException"
        zv_literal myApp, "MyApp"
        zv_literal openName, "Open"
        zv_literal hello, "Hello"
