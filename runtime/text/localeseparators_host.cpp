// The native build has no user locale: tests set the separators.
#include "text/localeseparators.h"

#include "text/numbertext.h"

namespace zv {

static std::string decimalSeparator = ".", thousandsSeparator = ",";

void setLocaleSeparatorsForTests(const std::string& decimal, const std::string& thousands) {
  decimalSeparator = decimal;
  thousandsSeparator = thousands;
}

std::string localeDecimalSeparator() { return decimalSeparator; }
std::string localeThousandsSeparator() { return thousandsSeparator; }

}  // namespace zv
