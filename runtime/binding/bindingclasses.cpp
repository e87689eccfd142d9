/*
 * Supplies the class table that installClassTables takes for data binding: seventeen interface
 * records followed by four binder records. The interfaces carry no fields of their own and share
 * one size. installBindings later finds each interface by name and gives it methods, so these
 * names must match its table. The enabling, string and list binders are larger and are given
 * binderDestructor. actionBinder has neither, and the tests show it keeps no references.
 */
#include "binding/bindingclasses.h"

#include "binding/binders.h"

namespace zv {
namespace {

// The seventeen interfaces in the order they are registered, then the four
// binders.
const BuiltinClass kClasses[] = {
    {.name = "StringProvider", .instanceSize = 24, .isInterface = true},
    {.name = "StringInterface", .instanceSize = 24, .isInterface = true},
    {.name = "ListInterface", .instanceSize = 24, .isInterface = true},
    {.name = "BooleanProvider", .instanceSize = 24, .isInterface = true},
    {.name = "actionSource", .instanceSize = 24, .isInterface = true},
    {.name = "actionNotificationReceiver", .instanceSize = 24, .isInterface = true},
    {.name = "DataAvailableProvider", .instanceSize = 24, .isInterface = true},
    {.name = "dataNotifier", .instanceSize = 24, .isInterface = true},
    {.name = "dataNotificationReceiver", .instanceSize = 24, .isInterface = true},
    {.name = "listSelectionNotifier", .instanceSize = 24, .isInterface = true},
    {.name = "listSelectionNotificationReceiver", .instanceSize = 24, .isInterface = true},
    {.name = "bindingInterface", .instanceSize = 24, .isInterface = true},
    {.name = "bindingPartInterface", .instanceSize = 24, .isInterface = true},
    {.name = "listDataProvider", .instanceSize = 24, .isInterface = true},
    {.name = "listDataNotifier", .instanceSize = 24, .isInterface = true},
    {.name = "listDataNotificationReceiver", .instanceSize = 24, .isInterface = true},
    {.name = "tupleInterface", .instanceSize = 24, .isInterface = true},
    {.name = "enablingBinder", .instanceSize = 32, .destructor = binderDestructor},
    {.name = "actionBinder", .instanceSize = 24},
    {.name = "stringBinder", .instanceSize = 32, .destructor = binderDestructor},
    {.name = "listBinder", .instanceSize = 32, .destructor = binderDestructor},
};

}  // namespace

// The array of all twenty-one records, handed out as a ClassTable.
ClassTable bindingClasses() { return kClasses; }

}  // namespace zv
