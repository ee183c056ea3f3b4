#pragma once
// Register tracking: named sets of registers that grow while code writes registers, so that
// ".PUSH name" and ".POP name" save and restore exactly the registers a routine touches.

#include <cstdint>
#include <string>
#include <vector>

// One tracking variable: its full name ("#NAME" global to the build, "!!" + module letter +
// NAME local to a module) and its register set (bit r: register r).
struct TTrackingVariable {
  std::string Name;
  uint32_t Mask = 0;
};

struct TRegisterTrackingState {
  std::vector<TTrackingVariable> TrackingList; // kept across the passes and modules of a build
  int32_t CurrentTracking = -1;                // index into TrackingList, -1 for none
  std::vector<std::string> InterruptReport;    // ".PUSH"/".POP" lines of the final pass
  std::vector<uint32_t> PassEndMasks;          // every variable's set at the end of the last pass
  bool SetsRead = false;                       // a .PUSH or .POP of this pass read a set
};
extern TRegisterTrackingState RegisterTracking;

// Bit r set for register r.
extern const uint32_t RegisterBitMasks[32];

// Start of a build: no variables, no report lines, no current variable.
void ClearRegisterTracking();
// Start of every module: marking stays off until a REGUSE.
void ResetModuleTracking();
// End of a pass: whether a .PUSH or .POP read a set in it and any variable's set differs from
// the end of the pass before (the sets that .PUSH and .POP read may then differ in the next
// pass).
bool TrackingChangedInPass();

// The full name of a tracking variable as written in the module `moduleNumber`.
std::string TrackingFullName(const std::string& name, int moduleNumber);
// Index of the variable with that full name, or -1.
int32_t FindTrackingVariable(const std::string& fullName);

// Adds register r (0..31) to the current variable, when one is current. Called by every
// encoder for each register its instruction writes.
void MarkRegisterUsed(uint8_t r);
// Adds the registers of `registers` (bit r: register r) to the current variable, as
// MarkRegisterUsed does for each of them while no line is watched.
void MarkRegistersUsed(uint32_t registers);

// After GetOperand: accepts a register operand as it is, and a value as the register number of
// its low five bits (a value of 32 or more is RegisterOutOfRange in the final pass). Leaves the
// number in OperandRegister.
bool CheckRegisterOperand();

// Handlers of the mnemonic table.
void AsmDirectiveREGUSE();
void AsmDirectiveREGEND();
void AsmDirectiveREGNOT();
void AsmDirectiveREGADD();
void AsmPseudoPUSH();
void AsmPseudoPOP();
