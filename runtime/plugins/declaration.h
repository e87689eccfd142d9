// Method declarations as plug-ins register them, "List(row As Integer) As
// String", read with the declaration lexer:
//
//   declaration = name ["(" [parameter {"," parameter}] ")"] ["As" type]
//   parameter   = ["ByVal" | "ByRef"] name "As" type
//   type        = Integer | String | Single | Double | Boolean | Color | a known class
//
// Types come back as the runtime's type pointers (a primitive descriptor or
// a class record), found through the caller's look-up of class names.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct ClassRecord;

// The primitive types that plug-ins name.  The first word is the type kind;
// a class record's is kClassKind, so a type pointer tells which it is.
struct TypeDescriptor {
  int32_t kind;
  const char* name;
};

enum TypeKind : int32_t {
  kTypeInteger = 16,
  kTypeString,
  kTypeSingle,
  kTypeDouble,
  kTypeBoolean,
  kTypeColor,
};

// "Integer", "String", "Single", "Double", "Boolean", "Color" (letter case
// ignored), else null.
const TypeDescriptor* primitiveType(const char* name);
bool isPrimitiveType(const void* type, TypeKind kind);

using ClassLookup = ClassRecord* (*)(const char* name);
// A primitive type or a class that the look-up knows, else null.
const void* typeNamed(const char* name, ClassLookup classes);

struct DeclaredParameter {
  const void* type;
  bool byRef;
  std::string name;
};

struct Declaration {
  std::string name;
  std::vector<DeclaredParameter> parameters;
  const void* returnType = nullptr;  // null: returns nothing
};

// False when the text does not parse, with the diagnostic composed for it
// ("Invalid plugin method format: ..." or "Invalid return type: ...").
bool parseDeclaration(const char* text, ClassLookup classes, Declaration& out, std::string& diagnostic);

}  // namespace zv
