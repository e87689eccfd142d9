#!/usr/bin/env python3
"""Writes the C source of an image shaped like the carried application: 116
classes (10 references to built-in classes, 106 of the image's own with
handlers and methods) and 66 project items (48 pictures, 12 sounds, 4
global objects, a menu bar and the settings).  Its entry point starts the
runtime and returns: ./x bench runs it to time RuntimeInit against the
whole start-up.

usage: carried_shape.py OUT.c"""
import sys

builtin = ["Application", "Window", "PushButton", "EditField", "StaticText", "Canvas", "PopupMenu", "Timer",
           "Socket", "MenuItem"]
out = ['#include <zv/zv.h>', '']
names = set()


def literal(text):
    ident = "s_" + "".join(c if c.isalnum() else "_" for c in text)
    if ident not in names:
        names.add(ident)
        out.append('ZV_LITERAL(%s, "%s");' % (ident, text))
    return "ZV_STR(%s)" % ident


out.append("static void handler(ZvObject* self) {}")
out.append("static void method(ZvObject* self) {}")
classes = []
for i, b in enumerate(builtin):
    out.append("static zv_word const c%d[] = {ZV_CLASS_REF(%s)};" % (i, literal(b)))
    classes.append("c%d" % i)
events = ["Open", "Close", "Action", "Paint", "MouseDown", "KeyDown"]
for i in range(10, 116):
    super_ = (i - 10) % 10 if i < 60 else 10 + (i - 60) % 50
    size = 600 if i >= 60 else 560  # no smaller than its super class
    handlers = ", ".join("ZV_HANDLER(%s, handler, 0)" % literal(events[(i + k) % len(events)]) for k in range(3))
    methods = ", ".join("ZV_METHOD(%s, method)" % literal("Method%d" % k) for k in range(2))
    out.append("static zv_word const c%d[] = {ZV_CLASS(%d, %s, %d), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0), "
               "ZV_INTERFACES(0), ZV_METHODS(2), %s, ZV_HANDLERS(3), %s, ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};"
               % (i, size, literal("Class%d" % i), super_, methods, handlers))
    classes.append("c%d" % i)
items = []
for i in range(48):
    out.append("static zv_word const picture%d[] = {ZV_W(1), ZV_W(%d), ZV_W(0), ZV_W(0)};" % (i, i))
    items.append("picture%d" % i)
for i in range(12):
    out.append("static zv_word const sound%d[] = {ZV_W(6), ZV_W(8), ZV_W(0), ZV_W(0)};" % i)
    items.append("sound%d" % i)
for i in range(4):
    out.append("static ZvObject* global%d;" % i)
    out.append("static zv_word const item_global%d[] = {ZV_W(5), ZV_W(%d), ZV_W(&global%d)};" % (i, 20 + i, i))
    items.append("item_global%d" % i)
out.append("static zv_word const menu[] = {ZV_W(2), ZV_W(4), ZV_W(0)};")
items.append("menu")
out.append("static const ZV_SETTINGS_ITEM(17) settings = {ZV_W(ZV_ITEM_SETTINGS), ZV_W(0), ZV_W(17), "
           "{0, ZV_BE32(0), ZV_BE32(13), ZV_COUNT1(0), ZV_COUNT1(0), 0, ZV_COUNT1(4), 'S', 'h', 'a', 'p'}};")
items.append("settings")
out.append("zv_word const ZvClassList[] = {ZV_W(%d), %s, ZV_W(%d), %s};" % (
    len(classes), ", ".join("ZV_W(%s)" % c for c in classes), len(items),
    ", ".join("ZV_W(&%s)" % i if i == "settings" else "ZV_W(%s)" % i for i in items)))
out.append("void ZvMain(void) {\n  RuntimeInit(ZvClassList);\n  RuntimeRun();\n}")
open(sys.argv[1], "w").write("\n".join(out) + "\n")
