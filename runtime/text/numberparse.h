// The language's conversions from text to numbers (Val and the conversion of
// a double to an integer), on plain bytes so that any layer can use them.
#pragma once
#include <cstdint>
#include <string_view>

namespace zv {

// Val: "&B", "&H", "&O" radix prefixes (every byte that is not a digit of
// the radix skipped, zero bytes too; accumulated in 32 bits, wrapping);
// otherwise, up to the first zero byte, the longest decimal floating-point
// prefix after leading white space, correctly rounded (too large gives an
// infinity, too small a zero), 0 when there is none.
double parseVal(std::string_view text);

// Truncation toward zero; NaN and values outside the 32-bit range give
// -2147483648.
int32_t doubleToInt32(double value);

}  // namespace zv
