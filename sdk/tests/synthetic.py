#!/usr/bin/env python3
"""Writes the assembly of a synthetic image as large as the carried one, and
the lines that zvdump must print for it.

usage: synthetic.py SERVICES_TXT OUT.s OUT.expected

The image has 137 import names (130 services of the entry table, 5
plug-in members, 2 names the runtime does not carry) over 9,867 call sites,
1,533 data fix-ups, a class list of 116 classes and 66 project items, and
883 relocated data words; its code block is 0x38729 bytes (padded to a word)
and its data block 0xE8A18."""
import sys

services_txt, out_s, out_expected = sys.argv[1:4]
services = []
for line in open(services_txt):
    line = line.split('#')[0].strip()
    if line and '=' not in line and line not in services:
        services.append(line)
deferred = ['!MBevelButton!DeleteAllRows', '!MBevelButton!AddSeparator', '!MBevelButton!AddRow(text As String)',
            '!MBevelButton!List(row As Integer) As String', '!GBevelButton!MenuValue']
unknown = ['NoSuchServiceA', 'NoSuchServiceB']
names = services[:130] + deferred + unknown
SITES, FIXUPS, CODE, DATA, WORDS = 9867, 1533, 0x38729, 0xE8A18, 883

code, data = [], []
code_size = 0
code.append('.text\n.globl _ZvMain\n_ZvMain:\n    push %ebp\n    mov %esp, %ebp\n')
code_size += 3
sites = {n: 0 for n in names}
for i in range(SITES):
    n = names[i % len(names)]
    sites[n] += 1
    code.append('    call "%s"\n' % n if n[0] == '!' else '    call _%s\n' % n)
    code_size += 5
for i in range(FIXUPS):
    code.append('    movl _var%d, %%eax\n' % (i % 64))  # a1 + address: 5 bytes
    code_size += 5
code.append('    leave\n    ret\n')
code_size += 2
handlers = []
for i in range(16):
    handlers.append('handler%d' % i)
    code.append('handler%d:\n    ret\n' % i)
    code_size += 1
code.append('    .space %d, 0x90\n' % (CODE - code_size))

# Data, from offset 8 of the data block (after the entry point and the
# class list words); every piece here is a multiple of 4 bytes.
code_words, data_words = 1, 1  # data words 0 and 1
data.append('.data\n.globl _ZvClassList\n')
for v in range(64):
    data.append('.globl _var%d\n_var%d: .long %d\n' % (v, v, v))
literals = []
def literal(text):
    global data_words
    label = 'lit%d' % len(literals)
    literals.append('    zv_literal %s, "%s"\n' % (label, text))
    data_words += 1  # its buffer pointer
    return label
CLASSES, ITEMS = 116, 66
data.append('_ZvClassList:\n    .long %d\n' % CLASSES)
data.append(''.join('    .long class%d\n' % i for i in range(CLASSES)))
data.append('    .long %d\n' % ITEMS)
data.append(''.join('    .long item%d\n' % i for i in range(ITEMS)))
data_words += CLASSES + ITEMS
action = literal('Action')
for i in range(CLASSES):
    name = literal('Class%d' % i)
    if i < 100:
        data.append('class%d: .long 1, %s\n' % (i, name))
        data_words += 1
    else:
        h = handlers[i - 100]
        # kind, size, name, super, no constructor, not an interface, no
        # interfaces, no methods, one handler, no menu handlers, no virtuals
        data.append('class%d: .long 0, 32, %s, -1, 0, 0, 0, 0, 1, %s, %s, 0, 0, 0\n' % (i, name, action, h))
        data_words += 2
        code_words += 1
kinds = [1] * 48 + [6] * 12 + [5] * 4 + [2, 4]
for i, k in enumerate(kinds):
    if k == 5:
        data.append('item%d: .long 5, 0, _var%d\n' % (i, i))
        data_words += 1
    elif k == 4:
        data.append('item%d: .long 4, 0, 4, 0\n' % i)
    else:
        data.append('item%d: .long %d, 4, 0\n' % (i, k))
data.extend(literals)
# The rest of the relocated words: a run longer than 512 words would be,
# were there words enough; runs of code and data addresses; gaps longer
# than a skip can say.
left = WORDS - code_words - data_words
table_code = left // 2
data.append('    .space 10000\n')
for i in range(table_code):
    data.append('    .long handler%d\n' % (i % 16))
code_words += table_code
data.append('    .space 5000\n')
for i in range(left - table_code):
    data.append('    .long _var%d\n' % (i % 64) if i % 7 else '    .long 0\n    .long _var0\n')
data_words += left - table_code
data.append('end_of_data:\n    .space %d - (end_of_data - _var0) - 8\n' % DATA)

with open(out_s, 'w') as f:
    f.write('.include "zv/image.s"\n')
    f.writelines(code)
    f.writelines(data)

missing = '\n'.join('  ' + n for n in unknown)
with open(out_expected, 'w') as f:
    f.write('code block: %d bytes\n' % ((CODE + 3) & ~3))  # the assembler pads to a word
    f.write('data block: %d bytes\n' % DATA)
    f.write('link records: %d named imports, %d data fix-ups, 0 other bytes\n' % (len(names), FIXUPS))
    f.write('call sites: %d\n' % SITES)
    for n in names:
        f.write('  %s %d\n' % (n, sites[n]))
    f.write('not in the runtime\'s entry table: %d\n%s\n' % (len(unknown), missing))
    f.write('deferred imports: %d\n' % len(deferred))
    f.write('relocated words: %d (%d by the code base, %d by the data base)' % (WORDS, code_words, data_words))
    f.write('; the cursor ends at byte \n')
    f.write('classes: %d\n' % CLASSES)
    f.write('  class 0: kind 1 (provided by the runtime) "Class0"\n')
    f.write('  class 115: kind 0 "Class115" size 32 super -1, 0 interfaces, 0 methods, 0 virtuals\n')
    f.write('    handlers: "Action"\n')
    f.write('project items: 66, picture 48, menu bar 1, settings 1, global object 4, sound 12\n')
