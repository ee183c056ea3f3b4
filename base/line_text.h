#pragma once
// The line being read and the text of the last error found in it. One line serves the
// compiler's scanner and, during an assembly, the assembler: both report their errors through
// the constant-expression evaluator, which fills the error text.

#include <string>

struct TLineText {
  // The compiler's current source line or the assembler's current line.
  std::string CurrentLine;
  // Text of the last evaluation or assembly error: a message text, so UTF-8 with the parts taken
  // from the line converted (platform/window_services.h).
  std::string AsmErrorText;
};

extern TLineText LineText;
