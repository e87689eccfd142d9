#include "binding/bindingclasses.h"

namespace zv {
namespace {

// The seventeen interfaces in the order they are registered, then the four
// binders.
const BuiltinClass kClasses[] = {
    {.name = "StringProvider", .instanceSize = 24},
    {.name = "StringInterface", .instanceSize = 24},
    {.name = "ListInterface", .instanceSize = 24},
    {.name = "BooleanProvider", .instanceSize = 24},
    {.name = "actionSource", .instanceSize = 24},
    {.name = "actionNotificationReceiver", .instanceSize = 24},
    {.name = "DataAvailableProvider", .instanceSize = 24},
    {.name = "dataNotifier", .instanceSize = 24},
    {.name = "dataNotificationReceiver", .instanceSize = 24},
    {.name = "listSelectionNotifier", .instanceSize = 24},
    {.name = "listSelectionNotificationReceiver", .instanceSize = 24},
    {.name = "bindingInterface", .instanceSize = 24},
    {.name = "bindingPartInterface", .instanceSize = 24},
    {.name = "listDataProvider", .instanceSize = 24},
    {.name = "listDataNotifier", .instanceSize = 24},
    {.name = "listDataNotificationReceiver", .instanceSize = 24},
    {.name = "tupleInterface", .instanceSize = 24},
    {.name = "enablingBinder", .instanceSize = 32},
    {.name = "actionBinder", .instanceSize = 24},
    {.name = "stringBinder", .instanceSize = 32},
    {.name = "listBinder", .instanceSize = 32},
};

}  // namespace

ClassTable bindingClasses() { return kClasses; }

}  // namespace zv
