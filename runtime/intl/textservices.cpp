/*
 * Implements the runtime's TextEncoding and TextConverter services as C entry points.
 * getTextEncoding and guessJapaneseEncoding allocate TextEncoding objects that carry base, variant
 * and format. getTextConverter turns the base and format of two encodings into a pair of code
 * pages through intl::converterCodePages and stores them in a TextConverter. textConverterConvert
 * later passes a STRING's bytes and those stored pages to intl::convertText. Services that must
 * read a given object raise NilObjectException when it is nil, while the internet-name, internet,
 * font and clear entries return nil or do nothing.
 */
#include "intl/textservices.h"

#include <string>
#include <string_view>

#include "intl/encodings.h"
#include "intl/guess.h"
#include "intl/textconvert.h"
#include "objects/builtins.h"

namespace zv {
namespace {

// Checked only when pointers are 4 bytes: each struct must fit the instance size named in its
// message, because the fields are written through a cast of the object that createObject returns.
static_assert(sizeof(void*) != 4 || sizeof(TextEncodingObject) <= 44, "within the TextEncoding instance size");
static_assert(sizeof(void*) != 4 || sizeof(TextConverterObject) <= 36, "within the TextConverter instance size");

// The returned object is handed straight to the caller, who releases it with unlockObject, as the
// tests do.
TextEncodingObject* newEncoding(int32_t base, int32_t variant, int32_t format) {
  auto* e = reinterpret_cast<TextEncodingObject*>(createObject(builtinClass("TextEncoding")));
  e->base = base;
  e->variant = variant;
  e->format = format;
  return e;
}

// The view spans the stored length, so embedded NULs are kept, and it stays valid only while s
// does.
std::string_view bytesOf(STRING s) { return std::string_view(stringCView(s), size_t(stringLength(s))); }

// A service given nil where it needs the object: the language's exception.
template <class T>
bool present(T* object) {
  if (object) return true;
  // After raising, false is returned, so each caller still returns its own fallback (nil or 0).
  raiseNew("NilObjectException");
  return false;
}

}  // namespace
}  // namespace zv

using namespace zv;

extern "C" TextEncodingObject* getTextEncoding(int32_t base, int32_t variant, int32_t format) {
  return newEncoding(base, variant, format);
}

extern "C" TextEncodingObject* getInternetTextEncoding() { return nullptr; }
extern "C" TextEncodingObject* getFontTextEncoding() { return nullptr; }

extern "C" TextConverterObject* getTextConverter(TextEncodingObject* source, TextEncodingObject* target) {
  // A nil encoding on either side gives a nil converter without raising, unlike the convert and
  // getter services.
  if (!source || !target) return nullptr;
  const auto pages = intl::converterCodePages(uint32_t(source->base), uint32_t(source->format),
                                              uint32_t(target->base), uint32_t(target->format));
  // Encodings with no code-page pair give nil; the test's base 0x7777 takes this path.
  if (!pages) return nullptr;
  auto* c = reinterpret_cast<TextConverterObject*>(createObject(builtinClass("TextConverter")));
  c->sourceCodePage = pages->source;
  c->targetCodePage = pages->target;
  return c;
}

extern "C" STRING textConverterConvert(TextConverterObject* converter, STRING text) {
  if (!present(converter)) return nullptr;
  std::string out;
  // The outcome picks the result: nil, the input string itself, or a new STRING built from out.
  switch (intl::convertText(converter->sourceCodePage, converter->targetCodePage, bytesOf(text), out)) {
    case intl::ConvertOutcome::Empty: return nullptr;
    case intl::ConvertOutcome::Same:
      stringLock(text);  // the caller owns its result, even when it is the input
      return text;
    case intl::ConvertOutcome::Converted: return stringMake(out.data(), int32_t(out.size()));
  }
  // Reached only for an outcome value outside the three cases above.
  return nullptr;
}

extern "C" void textConverterClear(TextConverterObject*) {}

// The int32 parameter of each getter is ignored; a nil encoding raises and then reads as 0.
extern "C" int32_t textEncodingBaseGetter(TextEncodingObject* e, int32_t) { return present(e) ? e->base : 0; }
extern "C" int32_t textEncodingVariantGetter(TextEncodingObject* e, int32_t) { return present(e) ? e->variant : 0; }
extern "C" int32_t textEncodingFormatGetter(TextEncodingObject* e, int32_t) { return present(e) ? e->format : 0; }
extern "C" STRING textEncodingInternetName(TextEncodingObject*) { return nullptr; }

extern "C" TextEncodingObject* guessJapaneseEncoding(STRING text) {
  const auto base = intl::guessJapaneseBase(bytesOf(text));
  // A guessed encoding always has variant and format 0; text with no guessed base gives nil.
  return base ? newEncoding(int32_t(*base), 0, 0) : nullptr;
}
