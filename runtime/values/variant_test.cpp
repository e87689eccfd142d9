// Variant: every kind against every conversion, the kinds that must raise,
// and the references a Variant holds on its string or object.
#include "values/variant.h"

#include <cstring>
#include <string>

#include "objects/builtins.h"
#include "text/localeseparators.h"
#include "text/numbertext.h"
#include "values/valueobjecttest.h"

using zv::VariantObject;
using zvtest::Raised;

namespace {

class Variants : public zvtest::ValueObjects {};

// Copies the text, then drops the reference that the conversion handed over.
std::string take(zv::STRING s) {
  std::string t(zv::stringCView(s), size_t(zv::stringLength(s)));
  zv::stringUnlock(s);
  return t;
}

void release(VariantObject* v) { zv::unlockObject(&v->header); }

// stringToVariant takes its own reference, so the maker's one is dropped at once and the Variant
// is left as the string's only holder.
VariantObject* ofText(const char* text) {
  zv::STRING s = zv::stringFromText(text);
  VariantObject* v = stringToVariant(s);
  zv::stringUnlock(s);
  return v;
}

// The expected kinds are the VariantKind numbers. An object Variant holding null still has the
// object kind, not nil.
TEST_F(Variants, MakersSetTheKind) {
  const struct {
    VariantObject* v;
    int32_t kind;
    bool numeric, null;
  } cases[] = {
      {intToVariant(7), 2, true, false},     {doubleToVariant(0.5), 5, true, false},
      {ofText("x"), 8, false, false},        {booleanToVariant(1), 11, false, false},
      {objectToVariant(nullptr), 13, false, false}, {getNilVariant(), 1, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VarType(c.v), c.kind);
    EXPECT_EQ(IsNumeric(c.v) != 0, c.numeric) << c.kind;
    EXPECT_EQ(IsNull(c.v) != 0, c.null) << c.kind;
    release(c.v);
  }
  // A null Variant reads as kind 0, and as neither null nor numeric.
  EXPECT_EQ(VarType(nullptr), 0);
  EXPECT_EQ(IsNull(nullptr), 0);
  EXPECT_EQ(IsNumeric(nullptr), 0);
}

// With the locale's decimal separator for "#": doubles become text
// through CStr.
std::string withSeparator(std::string text) {
  // Only the first "#" is replaced, which is enough because each expectation has at most one.
  const size_t at = text.find('#');
  if (at != std::string::npos) text.replace(at, 1, zv::localeDecimalSeparator());
  return text;
}

// Each scalar kind through the four scalar conversions.
TEST_F(Variants, ScalarConversions) {
#if defined(ZV_HOST)
  // On the host the separators are swapped for the loop and put back to "." and "," afterwards.
  // Expectations take their separator through withSeparator.
  zv::setLocaleSeparatorsForTests(",", ".");
#endif
  const struct {
    VariantObject* v;
    int32_t asInt;
    double asDouble;
    bool asBoolean;
    const char* asString;
  } cases[] = {
      {intToVariant(-42), -42, -42.0, true, "-42"},
      {intToVariant(0), 0, 0.0, false, "0"},
      {doubleToVariant(2.9), 2, 2.9, true, "2#9"},
      {doubleToVariant(-2.9), -2, -2.9, true, "-2#9"},
      {doubleToVariant(0.0), 0, 0.0, false, "0"},
      {doubleToVariant(1e10), INT32_MIN, 1e10, true, "1#0000000e+10"},
      {ofText("12.75abc"), 12, 12.75, false, "12.75abc"},
      {ofText("&hFF"), 255, 255.0, false, "&hFF"},
      {ofText("TRUE"), 0, 0.0, true, "TRUE"},
      {ofText("True"), 0, 0.0, true, "True"},
      {ofText("1"), 1, 1.0, true, "1"},
      {ofText("yes"), 0, 0.0, false, "yes"},
      {ofText("1.0"), 1, 1.0, false, "1.0"},
      {ofText(""), 0, 0.0, false, ""},
      {booleanToVariant(1), 1, 1.0, true, "True"},
      {booleanToVariant(0), 0, 0.0, false, "False"},
      {booleanToVariant(256), 1, 1.0, true, "True"},
  };
  for (const auto& c : cases) {
    // The string comes first so that it can label every later failure of the same case.
    const std::string label = take(variantToString(c.v));
    EXPECT_EQ(label, withSeparator(c.asString));
    EXPECT_EQ(variantToInt(c.v), c.asInt) << label;
    EXPECT_EQ(variantToDouble(c.v), c.asDouble) << label;
    EXPECT_EQ(variantToBoolean(c.v) != 0, c.asBoolean) << label;
    release(c.v);
  }
#if defined(ZV_HOST)
  zv::setLocaleSeparatorsForTests(".", ",");
#endif
  // No scalar kind raises in any of the four conversions.
  EXPECT_TRUE(takeRaised().empty());
}

TEST_F(Variants, WrongKindsRaiseTypeMismatch) {
  zv::Object* o = zv::createObject(zv::builtinClass("Object"));
  // The null pointer covers the kindOf path. Each of the four conversions raises once per value,
  // hence four entries.
  VariantObject* wrongForScalars[] = {getNilVariant(), objectToVariant(o), nullptr};
  for (VariantObject* v : wrongForScalars) {
    EXPECT_EQ(variantToInt(v), 0);
    EXPECT_EQ(variantToDouble(v), 0.0);
    EXPECT_EQ(variantToBoolean(v), 0);
    EXPECT_EQ(variantToString(v), nullptr);
    EXPECT_EQ(takeRaised(), Raised(4, "typeMismatchException")) << VarType(v);
  }
  VariantObject* wrongForObjects[] = {getNilVariant(), intToVariant(1), ofText("o"), nullptr};
  for (VariantObject* v : wrongForObjects) {
    EXPECT_EQ(variantToObject(v), nullptr);
    // variantToObject raises once for each value that is not of the object kind, a null Variant
    // included.
    EXPECT_EQ(takeRaised(), Raised(1, "typeMismatchException")) << VarType(v);
    if (v) release(v);
  }
  // These are released only after the object loop. o is given back last, once the Variant holding
  // it is gone.
  for (VariantObject* v : wrongForScalars)
    if (v) release(v);
  zv::unlockObject(o);
}

TEST_F(Variants, StringsAndObjectsAreHeldUntilTheVariantIsFreed) {
  zv::STRING s = zv::stringFromText("held");
  VariantObject* vs = stringToVariant(s);
  // One reference is the caller's and one is the Variant's.
  EXPECT_EQ(s->refCount, 2);
  zv::STRING back = variantToString(vs);
  EXPECT_EQ(back, s) << "the value itself, with a reference for the caller";
  // variantToString added the caller's reference to the Variant's and the original one.
  EXPECT_EQ(s->refCount, 3);
  zv::stringUnlock(back);
  release(vs);
  // Freeing the Variant ran releaseVariantValue, which gave its reference back.
  EXPECT_EQ(s->refCount, 1);
  zv::stringUnlock(s);

  zv::Object* o = zv::createObject(zv::builtinClass("Object"));
  VariantObject* vo = objectToVariant(o);
  EXPECT_EQ(o->refCount, 2);
  zv::Object* got = variantToObject(vo);
  EXPECT_EQ(got, o);
  EXPECT_EQ(o->refCount, 3);
  zv::unlockObject(got);
  release(vo);
  EXPECT_EQ(o->refCount, 1);
  zv::unlockObject(o);

  // An object Variant made from null converts to null without raising.
  VariantObject* empty = objectToVariant(nullptr);
  EXPECT_EQ(variantToObject(empty), nullptr);
  EXPECT_TRUE(takeRaised().empty());
  release(empty);
}

TEST_F(Variants, TheValueSitsAtItsFixedOffset) {
  VariantObject* v = doubleToVariant(0.25);
  const auto* raw = reinterpret_cast<const uint8_t*>(v);
  int32_t kind;
  double value;
  // The kind sits at byte 24 and the value at byte 32, the value offset that variant.h's
  // static_assert fixes for 4-byte pointers.
  std::memcpy(&kind, raw + 24, 4);
  std::memcpy(&value, raw + 32, 8);
  EXPECT_EQ(kind, 5);
  EXPECT_EQ(value, 0.25);
  release(v);
}

}  // namespace
