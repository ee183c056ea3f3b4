#pragma once
// Conversion of texts to the length-prefixed 8-bit strings of binary records.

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
