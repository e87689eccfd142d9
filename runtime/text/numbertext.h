// Numbers as text: Str and CStr, Val and CDbl.
//
// The digits are the exact decimal expansion of the double rounded to the
// decimals asked for (ties to even), with the exponent written "e", a sign
// and at least two digits, and infinities and NaN as "inf", "-inf" and
// "nan": the same text on every build, whatever the C library's habits.
#pragma once
#include <string>
#include <string_view>

#include "text/string.h"

namespace zv {

// x in fixed or exponent form with n decimals; a negative zero is 0.  Any n
// is safe: past 1100 decimals every double's digits are zeros, and the text
// stops there.
std::string fixedOrExponent(double x, bool exponent, int n);
// Str's general form: 7 decimals, fixed for 0 and 0.00001 <= |x| <= 1000000.
std::string strText(double x);
// CDbl's reading: the locale's thousands separators dropped, its decimal
// separator read as ".", then Val.
double cdblValue(std::string_view text, const std::string& decimal, const std::string& thousands);

// Format(x, pattern) with the given separators (sections by ";", "#" and "0"
// placeholders, ".", ",", "%", signs, exponents, "\" escapes).
std::string formatNumber(double x, std::string_view pattern, const std::string& decimal,
                         const std::string& thousands);

#if defined(ZV_HOST)
void setLocaleSeparatorsForTests(const std::string& decimal, const std::string& thousands);
#endif

}  // namespace zv

extern "C" {
zv::STRING StringStr(double x);
zv::STRING runCStr(double x);
double StringVal(zv::STRING text);
double runCDbl(zv::STRING text);
zv::STRING StringFormat(double x, zv::STRING pattern);
}
