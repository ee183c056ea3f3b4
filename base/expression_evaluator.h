#pragma once
// The one constant-expression evaluator, shared by the compiler's symbol reader and the
// assembler: decimal numbers, + - * /, the dotted operators .AND. .OR. .XOR. .MOD. .SHL. .SHR.,
// parentheses and the functions .LO( .HI( .B2( .B3( .W0( .W1(, computed on 64-bit reals.

#include <cstdint>
#include <string>

#include "base/line_text.h"

// True with `value` set when the text was evaluated (an arithmetic fault gives 0 and True);
// False with `value` 0 and LineText.AsmErrorText = "Error at " + detail on a syntax error.
bool EvaluateExpression(int32_t& value, const std::string& expr);
