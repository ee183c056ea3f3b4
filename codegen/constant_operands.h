#pragma once
// Constants as operands: a number becomes a literal entry with no code; a string constant is
// placed once in the module's CONST section and copied onto the run-time stack. Also the state
// of the last string pushed, which the string stores and pushes read.

#include <cstdint>
#include <string>

#include "front/compiler_tables.h"

struct TStringPushState {
  std::string LastStringLabel;    // "@@<n>" of the last constant, or a string variable's name
  std::string LastStringLoadLine; // its "\t.ldwi Z,@@<n>" line, kept only for the empty string
  bool LastStringEmpty = false;
  bool LastStringInFlash = false; // the last string pushed came from program memory
};

extern TStringPushState StringPush;

void ResetStringPush();

// A constant of type typ as an operand; a string constant takes its text from the scanner's
// CurrentString.
void PushConstant(int32_t value, TTypeCode typ);
