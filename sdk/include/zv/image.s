# image.s: assembler macros (GNU as, AT&T syntax) for what the language's
# compiler emits around calls and routines, and for the image's constants.
#   .include "zv/image.s"      (assemble with -I <sdk>/include)
#
# Call-site record, after a call that an exception may pass:
#       call    _RuntimeAddString
#       zv_site_begin
#       zv_site_string  4         # the argument at [return address + 4 + 4]... see below
#       zv_site_object  8
#       zv_site_nocatch
#       zv_site_end
# Offsets are unsigned byte offsets into the called routine's argument area
# (the bytes just above the return address: the first argument is 0).  The
# record uses the local labels 8 and 9; don't define them between
# zv_site_begin and zv_site_end.
#
# Routine exception table, ending a routine that keeps a frame pointer:
#       zv_routine_end            # leave; ret; "/"
#       zv_string_local  -8       # release the string at %ebp - 8
#       zv_object_local  -12      # release the object at %ebp - 12
#       zv_catch 3, handler       # catch class number 3: continue at handler
#       zv_table_end
# The exception slot is the word at %ebp - 4.  Entries run in order: those
# before a matching catch clause are carried out, those after it are not.
#
# The runtime's exception walk names these operations after the macros:
# kSiteEnd, kSiteString, kSiteObject, kSiteNocatch for the call-site units
# (0, 1, 2, 7) and kTableEnd, kCatch, kStringLocal, kObjectLocal for the
# table entries (0, 4, 5, 6); see runtime/objects/exceptionwalk.h.

.macro zv_site_begin
        .byte 0xEB, 9f - 8f
8:      .byte 0x90
.endm
.macro zv_site_string offset
        .byte 0xEB, 1, 0xEB, \offset
.endm
.macro zv_site_object offset
        .byte 0xEB, 2, 0xEB, \offset
.endm
.macro zv_site_nocatch
        .byte 0xEB, 7
.endm
.macro zv_site_end
        .byte 0xEB, 0
9:
.endm

.macro zv_routine_end
        leave
        ret
        .byte 0x2F
.endm
.macro zv_be16 value
        .byte ((\value) >> 8) & 0xFF, (\value) & 0xFF
.endm
.macro zv_catch class, handler
        .byte 4
        zv_be16 \class
        # The displacement counts from its own first byte.
        .byte ((\handler - .) >> 24) & 0xFF, ((\handler - . + 1) >> 16) & 0xFF
        .byte ((\handler - . + 2) >> 8) & 0xFF, (\handler - . + 3) & 0xFF
.endm
.macro zv_string_local offset
        .byte 5
        zv_be16 \offset
.endm
.macro zv_object_local offset
        .byte 6
        zv_be16 \offset
.endm
.macro zv_table_end
        .byte 0
.endm

# A string literal in the current (data) section: its buffer, padded to 4
# bytes, then its record; name labels the record (a ZvString*).
#       .data
#       zv_literal _hello, "Hello"
.macro zv_literal name, text
        .balign 4
.Lzvlit_buffer\@:
        .byte (.Lzvlit_end\@ - .Lzvlit_text\@) - (((.Lzvlit_end\@ - .Lzvlit_text\@) - 255) & ((.Lzvlit_end\@ - .Lzvlit_text\@) > 255))
.Lzvlit_text\@:
        .ascii "\text"
.Lzvlit_end\@:
        .byte 0
        .balign 4, 0
\name:
        .long 1, .Lzvlit_buffer\@, .Lzvlit_end\@ - .Lzvlit_text\@, .Lzvlit_end\@ - .Lzvlit_text\@
.endm

# The settings stream's pieces (project item 4): a 32-bit big-endian word,
# a count (variable-length form; these macros take 0 .. 8191) and a text.
.macro zv_be32 value
        .byte ((\value) >> 24) & 0xFF, ((\value) >> 16) & 0xFF, ((\value) >> 8) & 0xFF, (\value) & 0xFF
.endm
.macro zv_count n
  .if (\n) < 64
        .byte \n
  .else
        .byte 0x80 | ((\n) & 63), ((\n) >> 6) & 127
  .endif
.endm
# A text: its count, then its bytes.  The text is measured in a scratch
# section that the linker drops, so the count takes the fewest bytes; the
# macro is for the data section and leaves the assembler there.
.macro zv_text text
        .section .zvmeasure, "n"
.Lzvtext_start\@:
        .ascii "\text"
.Lzvtext_end\@:
        .data
        zv_count (.Lzvtext_end\@ - .Lzvtext_start\@)
        .ascii "\text"
.endm
