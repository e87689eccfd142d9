/*
 * Lists the two built-in international-text classes with the instance size of each, returned as
 * one table.
 */
#include "intl/intlclasses.h"

namespace zv {
namespace {

const BuiltinClass kClasses[] = {
    {.name = "TextEncoding", .instanceSize = 44},
    {.name = "TextConverter", .instanceSize = 36},
};

}  // namespace

ClassTable intlClasses() { return kClasses; }

}  // namespace zv
