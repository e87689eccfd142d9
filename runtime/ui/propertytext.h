// The text forms of design-time property values, as window descriptors carry
// them: every value is text, and the property's type decides how it reads.
//
// The conversions are lenient on purpose, because the design tool wrote the
// texts: an Integer keeps every decimal digit and skips anything else, and a
// Boolean is True only for the word "True" in any letter case.
#pragma once
#include <cstdint>
#include <string_view>

namespace zv {

// An optional leading "-", then every decimal digit of the text in order;
// "12a3" is 123 and "-" is 0.  Digits beyond 32 bits wrap, as the value
// would in the image's own arithmetic.
int32_t integerFromText(std::string_view text);
// True exactly for "True", letter case ignored: "1" and "yes" are False.
bool booleanFromText(std::string_view text);

}  // namespace zv
