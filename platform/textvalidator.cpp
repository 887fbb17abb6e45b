/*
 * Refuses input that Windows-1252 cannot encode, after any upper-casing and before any DOS round
 * trip rewrites it.
 */
#include "platform/textvalidator.h"

#include <string>

#include "platform/textcodec.h"

QValidator::State TWin1252Validator::validate(QString& input, int& /*pos*/) const {
  if (options_ & kUpperCase) input = input.toUpper();
  std::string bytes;
  if (!ToWin1252(input, bytes)) return Invalid;
  if (options_ & kOem) input = FromWin1252(OemRoundTrip(bytes));
  return Acceptable;
}
