#pragma once
// Conversions of values to texts: length-prefixed 8-bit strings of binary records, and
// hexadecimal digits.

#include <cstdint>
#include <stdexcept>
#include <string>

class EShortStringConvertError : public std::runtime_error {
public:
  EShortStringConvertError()
      : std::runtime_error("Strings longer than 255 characters cannot be converted") {}
};

// Dest := a length byte followed by the characters of s (already in the 8-bit code page).
// A text of 256 or more characters raises EShortStringConvertError.
void StrToShortString(const std::string& s, std::string& dest);

// The upper-case hexadecimal digits of value, at least minDigits of them (up to 16), as
// printf's "%0*X" writes them. The code generator writes thousands of these.
std::string HexDigits(uint32_t value, int minDigits);
