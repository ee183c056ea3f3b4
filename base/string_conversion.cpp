/*
 * Builds length-prefixed strings and upper-case hex texts; hex digits fill a 16-char buffer from
 * its end, so no reversal is needed.
 */
#include "base/string_conversion.h"

void StrToShortString(const std::string& s, std::string& dest) {
  if (s.size() > 255)
    throw EShortStringConvertError();
  dest.clear();
  dest += static_cast<char>(s.size());
  dest += s;
}

std::string HexDigits(uint32_t value, int minDigits) {
  static constexpr char digits[] = "0123456789ABCDEF";
  char buffer[16];
  int count = 0;
  do {
    buffer[15 - count++] = digits[value & 15];
    value >>= 4;
  } while (value != 0);
  // E.g. value 0x1A, minDigits 4: "1A" is padded to "001A".
  while (count < minDigits && count < 16)
    buffer[15 - count++] = '0';
  return std::string(buffer + 16 - count, static_cast<size_t>(count));
}
