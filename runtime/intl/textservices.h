// The TextEncoding and TextConverter objects and the entry-table services
// over them: thin wrappers that hand STRING bytes to the converters.
#pragma once
#include <cstdint>

#include "objects/object.h"
#include "text/string.h"

namespace zv {

// The Object header comes first, so the pointer from createObject can be cast to this struct and
// &e->header gives back the same object.
struct TextEncodingObject {
  Object header;
  // Stored as given; only base and format are read when a converter is made.
  int32_t base;
  int32_t variant;
  int32_t format;
};

// Holds the code pages resolved once in getTextConverter; every conversion reads them again rather
// than the encodings.
struct TextConverterObject {
  Object header;
  // For example, the test's Shift_JIS base 0xA01 resolves to 932 here, and base 0x820 to 900001 as
  // the target.
  int32_t sourceCodePage;
  int32_t targetCodePage;
};

}  // namespace zv

extern "C" {
zv::TextEncodingObject* getTextEncoding(int32_t base, int32_t variant, int32_t format);
zv::TextEncodingObject* getInternetTextEncoding();
zv::TextEncodingObject* getFontTextEncoding();
zv::TextConverterObject* getTextConverter(zv::TextEncodingObject* source, zv::TextEncodingObject* target);
zv::STRING textConverterConvert(zv::TextConverterObject* converter, zv::STRING text);
void textConverterClear(zv::TextConverterObject* converter);
// The getters' second parameter is accepted but unused.
int32_t textEncodingBaseGetter(zv::TextEncodingObject* encoding, int32_t parameter);
int32_t textEncodingVariantGetter(zv::TextEncodingObject* encoding, int32_t parameter);
int32_t textEncodingFormatGetter(zv::TextEncodingObject* encoding, int32_t parameter);
zv::STRING textEncodingInternetName(zv::TextEncodingObject* encoding);
zv::TextEncodingObject* guessJapaneseEncoding(zv::STRING text);
}
