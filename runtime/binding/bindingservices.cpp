/*
 * Resolves an interface by class name, rejects anything that is not an interface, then delegates
 * to lookUpInterfaceMethod.
 */
#include "binding/bindingservices.h"

#include "binding/interfaces.h"

using namespace zv;

extern "C" void* GetInterfaceRoutine(Object* o, const char* interfaceName, const char* methodName) {
  if (!o || !interfaceName || !methodName) return nullptr;
  ClassRecord* iface = findClass(interfaceName);
  if (!iface || !iface->isInterface) return nullptr;
  return lookUpInterfaceMethod(o, iface, methodName);
}
