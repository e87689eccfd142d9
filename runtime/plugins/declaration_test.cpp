/*
 * Runs parseDeclaration on declarations that plug-ins use and on malformed ones. It compares a
 * compact rendering of the result (the name, each parameter as name:type with & for ByRef, then
 * :return type) and the exact diagnostic. Classes are found through the runtime's own class
 * tables.
 */
#include "plugins/declaration.h"

#include <gtest/gtest.h>

#include <string>

#include "objects/builtins.h"
#include "objects/classes.h"
#include "objects/objectclasses.h"

namespace {

using namespace zv;

// "I", "S", "D", "F"(Single), "B", "C"(Color), or the class's name; "&" marks ByRef.
std::string typeText(const void* t) {
  if (!t) return "-";
  // A class record's first word is kClassKind, while a primitive descriptor's first word is its
  // type kind, so that word alone tells which one the pointer is.
  if (*static_cast<const int32_t*>(t) == kClassKind) return stringCView(static_cast<const ClassRecord*>(t)->name);
  return static_cast<const TypeDescriptor*>(t)->name;
}

std::string shape(const Declaration& d) {
  std::string s = d.name + "(";
  for (size_t i = 0; i < d.parameters.size(); ++i) {
    const DeclaredParameter& p = d.parameters[i];
    s += (i ? "," : "") + std::string(p.byRef ? "&" : "") + p.name + ":" + typeText(p.type);
  }
  return s + ")" + (d.returnType ? ":" + typeText(d.returnType) : "");
}

TEST(Declaration, ParsesWhatPluginsRegister) {
  // The object classes must be installed for findClass to know Application and Timer.
  installClassTables({objectClasses()});
  struct Case {
    const char* text;
    const char* shape;
  } cases[] = {
      {"List(row As Integer) As String", "List(row:Integer):String"},
      {"AddRow(text As String)", "AddRow(text:String)"},
      {"DeleteAllRows", "DeleteAllRows()"},
      {"Clear()", "Clear()"},
      {"Go(ByVal x As Integer, ByRef y As Double)", "Go(x:Integer,&y:Double)"},
      {"Paint(c As Color, b As Boolean, s As Single) As Boolean", "Paint(c:Color,b:Boolean,s:Single):Boolean"},
      {"Owner(a As Application) As Timer", "Owner(a:Application):Timer"},
      {"count as integer", "count():Integer"},
  };
  for (const Case& c : cases) {
    Declaration d;
    std::string diagnostic;
    // Keywords match in any case, so "count as integer" gives a method with no parameters that
    // returns Integer.
    ASSERT_TRUE(parseDeclaration(c.text, findClass, d, diagnostic)) << c.text << ": " << diagnostic;
    EXPECT_EQ(shape(d), c.shape) << c.text;
  }
}

TEST(Declaration, RefusesWithTheDiagnosticComposedForIt) {
  // Widget is no installed class. It fails with the format message as a parameter type but with
  // the return-type message as a return type, and so does a missing return type.
  installClassTables({objectClasses()});
  struct Case {
    const char* text;
    const char* diagnostic;
  } cases[] = {
      {"Bad(x As Widget)", "Invalid plugin method format: Bad(x As Widget)"},
      {"Make() As Widget", "Invalid return type: Make() As Widget"},
      {"Make() As", "Invalid return type: Make() As"},
      {"(x As Integer)", "Invalid plugin method format: (x As Integer)"},
      {"F(x Integer)", "Invalid plugin method format: F(x Integer)"},
      {"F(x As Integer", "Invalid plugin method format: F(x As Integer"},
      {"F(x As Integer,)", "Invalid plugin method format: F(x As Integer,)"},
      {"F(ByRef As Integer)", "Invalid plugin method format: F(ByRef As Integer)"},
      {"F x", "Invalid plugin method format: F x"},
      {"F() As Integer String", "Invalid plugin method format: F() As Integer String"},
      {"", "Invalid plugin method format: "},
  };
  for (const Case& c : cases) {
    Declaration d;
    std::string diagnostic;
    EXPECT_FALSE(parseDeclaration(c.text, findClass, d, diagnostic)) << c.text;
    EXPECT_EQ(diagnostic, c.diagnostic);
  }
}

TEST(Declaration, ClassesComeFromTheCallersLookUp) {
  Declaration d;
  std::string diagnostic;
  // With a null look-up only the primitive types resolve, whatever classes are installed.
  EXPECT_FALSE(parseDeclaration("F(w As Window)", nullptr, d, diagnostic));
  EXPECT_TRUE(parseDeclaration("F(w As Integer)", nullptr, d, diagnostic));
}

TEST(Declaration, PrimitiveTypesByName) {
  EXPECT_EQ(primitiveType("integer"), primitiveType("Integer"));
  // Names resolve without regard to case, and isPrimitiveType checks the kind of the entry that
  // was found.
  EXPECT_TRUE(isPrimitiveType(primitiveType("COLOR"), kTypeColor));
  EXPECT_FALSE(isPrimitiveType(primitiveType("Color"), kTypeInteger));
  EXPECT_EQ(primitiveType("Variant"), nullptr);
  // This is what lets typeText tell descriptors from class records.
  EXPECT_NE(primitiveType("String")->kind, kClassKind);
}

}  // namespace
