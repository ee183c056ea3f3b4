#pragma once
// The token classes of Pascal source text as the editor paints them, line by line. A comment,
// directive or ASM block may run over several lines: the state at the end of one line is where
// the next one starts.

#include "ide/core/settings_file.h" // TTokenClass

#include <cstdint>
#include <string_view>
#include <vector>

enum class TPascalScanState : uint8_t {
  Normal,
  BraceComment,   // "{" ... "}"
  ParenComment,   // "(*" ... "*)"
  SkipRegion,     // "{*}" ... "{*}"
  BraceDirective, // "{$" or "{#" and a letter ... "}"
  BraceAsm,       // "{#P" ... "}": an assembly line
  AsmBlock,       // after ASM up to its END
};

struct TTokenSpan {
  size_t Start;
  size_t Length;
  TTokenClass Class;
};

// Appends spans that together cover every byte of `line` (given without its line end), blanks
// included, and returns the state at the end of the line.
TPascalScanState ScanPascalLine(std::string_view line, TPascalScanState state, std::vector<TTokenSpan>& spans);
