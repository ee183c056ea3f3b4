#pragma once
// Which working registers a line of assembly text names and which it changes, so the code
// generator's look-backs over lines just written (the push/pop peephole and the repeated-load
// check) can tell whether a register still holds what an earlier line put there.

#include <cstdint>
#include <string>

// Bit n stands for register Rn.
using TRegisterSet = uint32_t;

struct TLineRegisterUse {
  TRegisterSet Written = 0; // registers the line changes (calls excluded, see IsCall)
  TRegisterSet Named = 0;   // registers the line reads or writes
  bool IsCall = false;      // a call of any form: what it changes is not known here
  bool IsStackOp = false;   // a push or pop of any form
  bool IsBarrier = false;   // a label or other line in the first column: code may join here
};

// The registers of a name of the assembly language: "R16", "WA", "LA", "Z", ... (0 for none).
TRegisterSet RegisterNameSet(const std::string& name);
// How a line of AsmOutput (a TAB-indented instruction, a label, a comment) uses the registers.
TLineRegisterUse LineRegisterUse(const std::string& line);
