/*
 * Boxes one value in a Variant object made through the generic object service, and converts it
 * back to an integer, double, boolean, string or object. The makers set the kind, fill the
 * matching union member and take a reference on a string or object value; releaseVariantValue, the
 * class's destructor, gives that reference back when the object is freed. Each scalar conversion
 * first asks isScalar, which raises typeMismatchException for any other kind, then switches on the
 * kind. Text becomes a number through StringVal, and a double becomes text through runCStr.
 */
#include "values/variant.h"

#include "objects/builtins.h"
#include "text/namefold.h"
#include "text/numbers.h"
#include "text/numbertext.h"

namespace zv {
namespace {

// Only the kind is set here; each maker then fills the one union member its kind uses.
VariantObject* newVariant(int32_t kind) {
  auto* v = reinterpret_cast<VariantObject*>(createObject(builtinClass("Variant")));
  v->kind = kind;
  return v;
}

// A null Variant reads as kVariantNone, so VarType, IsNumeric and IsNull accept null and give 0
// for it.
int32_t kindOf(const VariantObject* v) { return v ? v->kind : kVariantNone; }

// Nil, object, none, a null Variant and any unlisted kind raise here. The false returned after the
// raise makes the callers give 0 or nil.
bool isScalar(const VariantObject* v) {
  switch (kindOf(v)) {
    case kVariantInteger:
    case kVariantDouble:
    case kVariantString:
    case kVariantBoolean: return true;
    default: raiseNew("typeMismatchException"); return false;
  }
}

}  // namespace

// Only the string and object kinds hold a reference. Resetting the kind afterwards makes a
// repeated call give nothing back.
void releaseVariantValue(Object* o, ClassRecord*) {
  auto* v = reinterpret_cast<VariantObject*>(o);
  if (v->kind == kVariantString) stringUnlock(v->value.string);
  if (v->kind == kVariantObject) unlockObject(v->value.object);
  v->kind = kVariantNone;
}

}  // namespace zv

using namespace zv;

extern "C" VariantObject* intToVariant(int32_t value) {
  VariantObject* v = newVariant(kVariantInteger);
  v->value.integer = value;
  return v;
}

extern "C" VariantObject* doubleToVariant(double value) {
  VariantObject* v = newVariant(kVariantDouble);
  v->value.number = value;
  return v;
}

extern "C" VariantObject* booleanToVariant(int32_t value) {
  VariantObject* v = newVariant(kVariantBoolean);
  v->value.boolean = value;
  return v;
}

extern "C" VariantObject* stringToVariant(STRING value) {
  VariantObject* v = newVariant(kVariantString);
  stringLock(value);
  v->value.string = value;
  return v;
}

extern "C" VariantObject* objectToVariant(Object* value) {
  VariantObject* v = newVariant(kVariantObject);
  lockObject(value);
  v->value.object = value;
  return v;
}

extern "C" VariantObject* getNilVariant() { return newVariant(kVariantNil); }

extern "C" int32_t VarType(VariantObject* v) { return kindOf(v); }
extern "C" int32_t IsNumeric(VariantObject* v) { return kindOf(v) == kVariantInteger || kindOf(v) == kVariantDouble; }
extern "C" int32_t IsNull(VariantObject* v) { return kindOf(v) == kVariantNil; }

// Doubles and numeric text go through FPToInt: the tests expect 2.9 to give 2, -2.9 to give -2 and
// 1e10 to give INT32_MIN. Any nonzero boolean, 256 among them, gives 1.
extern "C" int32_t variantToInt(VariantObject* v) {
  if (!isScalar(v)) return 0;
  switch (v->kind) {
    case kVariantInteger: return v->value.integer;
    case kVariantDouble: return FPToInt(v->value.number);
    case kVariantString: return FPToInt(StringVal(v->value.string));
    default: return v->value.boolean ? 1 : 0;
  }
}

extern "C" double variantToDouble(VariantObject* v) {
  if (!isScalar(v)) return 0;
  switch (v->kind) {
    case kVariantInteger: return v->value.integer;
    case kVariantDouble: return v->value.number;
    case kVariantString: return StringVal(v->value.string);
    default: return v->value.boolean ? 1 : 0;
  }
}

// Text is true only when all of it matches "true" or "1" through compareNameBytes. The tests count
// "TRUE" and "True", but not "1.0" or "yes".
extern "C" int32_t variantToBoolean(VariantObject* v) {
  if (!isScalar(v)) return 0;
  switch (v->kind) {
    case kVariantInteger: return v->value.integer != 0;
    case kVariantDouble: return v->value.number != 0.0;
    case kVariantString: {
      const STRING s = v->value.string;
      const int32_t n = stringLength(s);
      return compareNameBytes(stringCView(s), n, "true", 4) == 0 || compareNameBytes(stringCView(s), n, "1", 1) == 0;
    }
    default: return v->value.boolean != 0;
  }
}

// The string kind hands back the held string itself with one more reference, so the caller unlocks
// every result. A boolean becomes "True" or "False" by its nonzero test.
extern "C" STRING variantToString(VariantObject* v) {
  if (!isScalar(v)) return nullptr;
  switch (v->kind) {
    case kVariantInteger: return stringFromInteger(v->value.integer);
    case kVariantDouble: return runCStr(v->value.number);
    case kVariantString: stringLock(v->value.string); return v->value.string;
    default: return stringFromText(v->value.boolean ? "True" : "False");
  }
}

// The caller gets its own reference. The tests expect an object Variant holding null to give null
// without raising.
extern "C" Object* variantToObject(VariantObject* v) {
  if (kindOf(v) != kVariantObject) {
    raiseNew("typeMismatchException");
    return nullptr;
  }
  lockObject(v->value.object);
  return v->value.object;
}
