// Variant: one boxed value of a small set of kinds, and its conversions.
//
// A Variant holds one reference on a string or object value and gives it
// back when it is freed.  The scalar conversions accept the integer, double,
// string and boolean kinds and the object conversion the object kind; any
// other kind, a nil reference among them, raises typeMismatchException and
// (when the raise returns) gives 0, false or nil.  Numbers read from text
// through Val, and doubles become text through CStr.
#pragma once
#include <cstddef>
#include <cstdint>

#include "objects/object.h"
#include "text/string.h"

namespace zv {

enum VariantKind : int32_t {
  kVariantNone = 0,
  kVariantNil = 1,
  kVariantInteger = 2,
  kVariantDouble = 5,
  kVariantString = 8,
  kVariantBoolean = 11,
  kVariantObject = 13,
};

#pragma pack(push, 4)
struct VariantObject {
  Object header;
  int32_t kind;
  int32_t reserved;  // the value sits on an 8-byte boundary in every build
  union {
    int32_t integer;
    double number;
    StringRecord* string;
    int32_t boolean;
    Object* object;
  } value;
};
#pragma pack(pop)
static_assert(sizeof(void*) != 4 || (sizeof(VariantObject) == 40 && offsetof(VariantObject, value) == 32),
              "the Variant instance's layout is the same in every build");

// The Variant class's destructor: gives back the string or object held.
void releaseVariantValue(Object* o, ClassRecord*);

}  // namespace zv

extern "C" {
zv::VariantObject* intToVariant(int32_t value);
zv::VariantObject* doubleToVariant(double value);
zv::VariantObject* booleanToVariant(int32_t value);
zv::VariantObject* stringToVariant(zv::STRING value);
zv::VariantObject* objectToVariant(zv::Object* value);
zv::VariantObject* getNilVariant();

int32_t VarType(zv::VariantObject* v);
int32_t IsNumeric(zv::VariantObject* v);
int32_t IsNull(zv::VariantObject* v);

int32_t variantToInt(zv::VariantObject* v);
double variantToDouble(zv::VariantObject* v);
int32_t variantToBoolean(zv::VariantObject* v);
zv::STRING variantToString(zv::VariantObject* v);
zv::Object* variantToObject(zv::VariantObject* v);
}
