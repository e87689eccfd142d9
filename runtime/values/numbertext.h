// Numbers as text: Str and CStr, Val and CDbl.
//
// The digits come from the C library's formatted output ("%.*f", "%.*e"),
// and the exponent is then written the one way the language writes it: "e",
// a sign and at least two digits, whatever the library's own habit.
#pragma once
#include <string>
#include <string_view>

#include "values/string.h"

namespace zv {

// x in fixed or exponent form with n decimals; a negative zero is 0.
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
