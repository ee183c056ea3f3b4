#include "base/string_conversion.h"

void StrToShortString(const std::string& s, std::string& dest) {
  if (s.size() > 255)
    throw EShortStringConvertError();
  dest.clear();
  dest += static_cast<char>(s.size());
  dest += s;
}
