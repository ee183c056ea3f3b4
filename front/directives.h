#pragma once
// Compiler directives "{#" letter argument "}": switches read by the code generator, raw lines
// for the assembly text, variable sharing, include files and a one-level conditional
// compilation over defined names.

#include <cstdint>
#include <set>
#include <string>

struct TDirectiveState {
  bool LooseTypecasts = false;  // {#B}: a typecast need not keep the size of the object
  bool DynamicVars = false;     // {#K}: variables of level 2 and deeper live in the frame
  bool DynamicVarsPrev = false;
  bool ScopedNames = true;      // {#L}: assembler names carry the module prefix
  bool RegTrack = true;         // {#R}: register-usage lines for called routines
  bool ConstInData = true;      // {#X}: True DATA, False CODE
  bool ConstInDataPrev = true;
  bool SharingActive = false;   // {#S}: new variables overlay ShareVariable
  uint16_t ShareVariable = 0;
  bool ShareFirstPending = false;
  std::set<std::string> DefinedSymbols; // {#C DEFINE}, upper case
  bool CondSkipping = false;    // a false conditional branch is being skipped
  bool CondElseArmed = false;   // the branch just compiled was true: ELSE starts skipping
};

extern TDirectiveState Directives;

// Every state back to its default (called by InitCompiler).
void ResetDirectives();

// Runs the directive whose letter is the current character (after "{#"). Returns with the
// current character on the closing "}" or where the argument ended; true when the conditional
// directive has already read the next symbol, which then ends the symbol reader's call.
bool CompilerDirective();
