/*
 * Parses a plug-in method declaration with the declaration lexer into a name, parameters and a
 * return type. Each type resolves either to an entry of the fixed primitive table or to a class
 * record from the caller's look-up. Primitive types are told apart by their address in that table,
 * so isPrimitiveType only recognises pointers that this file handed out.
 */
#include "plugins/declaration.h"

#include "plugins/lexer.h"
#include "text/namefold.h"

#include <cstring>

namespace zv {

namespace {

const TypeDescriptor kPrimitives[] = {
    {kTypeInteger, "Integer"}, {kTypeString, "String"},   {kTypeSingle, "Single"},
    {kTypeDouble, "Double"},   {kTypeBoolean, "Boolean"}, {kTypeColor, "Color"},
};

bool sameName(const char* a, const char* b) {
  return compareNameBytes(a, int32_t(std::strlen(a)), b, int32_t(std::strlen(b))) == 0;
}

const int kOpen = '(', kClose = ')', kComma = ',';

// The type named by the token just read: a type keyword or a class name.
const void* tokenType(int token, Lexer& lexer, ClassLookup classes) {
  // Primitive type names are lexer keywords and never arrive as identifiers, so they are matched
  // by keyword code below; an identifier goes through typeNamed, where the class look-up can find
  // it.
  if (token == kTokenIdentifier) return typeNamed(lexer.tokenText(), classes);
  for (const TypeDescriptor& t : kPrimitives)
    if (token == keywordCode(t.name)) return &t;
  return nullptr;
}

}  // namespace

const TypeDescriptor* primitiveType(const char* name) {
  for (const TypeDescriptor& t : kPrimitives)
    if (sameName(name, t.name)) return &t;
  return nullptr;
}

bool isPrimitiveType(const void* type, TypeKind kind) {
  for (const TypeDescriptor& t : kPrimitives)
    if (type == &t) return t.kind == kind;
  return false;
}

const void* typeNamed(const char* name, ClassLookup classes) {
  if (const TypeDescriptor* t = primitiveType(name)) return t;
  return classes ? static_cast<const void*>(classes(name)) : nullptr;
}

bool parseDeclaration(const char* text, ClassLookup classes, Declaration& out, std::string& diagnostic) {
  // Cleared first so that a reused Declaration does not keep parameters from an earlier call.
  out = Declaration{};
  const std::string shown = text ? text : "";
  auto invalid = [&] {
    diagnostic = "Invalid plugin method format: " + shown;
    return false;
  };
  const int kAs = keywordCode("As"), kByRef = keywordCode("ByRef"), kByVal = keywordCode("ByVal");
  Lexer lexer;
  lexer.start(shown.c_str());
  // The name must be a plain identifier, so a keyword or a leading parenthesis is refused.
  if (lexer.next() != kTokenIdentifier) return invalid();
  out.name = lexer.tokenText();
  int t = lexer.next();
  if (t == kOpen) {
    t = lexer.next();
    if (t != kClose) {
      for (;;) {
        DeclaredParameter p{nullptr, false, {}};
        if (t == kByRef || t == kByVal) {
          p.byRef = t == kByRef;
          t = lexer.next();
        }
        if (t != kTokenIdentifier) return invalid();
        p.name = lexer.tokenText();
        if (lexer.next() != kAs) return invalid();
        p.type = tokenType(lexer.next(), lexer, classes);
        if (!p.type) return invalid();
        out.parameters.push_back(std::move(p));
        t = lexer.next();
        if (t == kClose) break;
        if (t != kComma) return invalid();
        t = lexer.next();
      }
    }
    t = lexer.next();
  }
  if (t == kAs) {
    out.returnType = tokenType(lexer.next(), lexer, classes);
    if (!out.returnType) {
      diagnostic = "Invalid return type: " + shown;
      return false;
    }
    t = lexer.next();
  }
  // Anything left over makes the text invalid, including a trailing // or ' comment, which lexes
  // as kTokenComment rather than the end.
  if (t != kTokenEnd) return invalid();
  return true;
}

}  // namespace zv
