#include "assembler/pseudo_instructions.h"

#include "assembler/assembler_state.h"
#include "assembler/avr_encoders.h"
#include "assembler/code_emission.h"
#include "assembler/labels.h"
#include "assembler/operands.h"
#include "assembler/register_tracking.h"
#include "platform/globals.h"

#include <string>

namespace {

// Address arithmetic wraps like the 32-bit values it works on, whatever the operand was.
int32_t Offset(int32_t address, int32_t delta) {
  return static_cast<int32_t>(static_cast<uint32_t>(address) + static_cast<uint32_t>(delta));
}

bool IsRegisterFile(int32_t address) { return address >= 0 && address <= 31; }
bool IsIoSpace(int32_t address) { return address >= 32 && address <= 95; }

void MoveBytes(int32_t address, uint8_t reg, int count, bool load) {
  for (int i = 0; i < count; ++i) {
    const uint8_t r = static_cast<uint8_t>((reg + i) & 31);
    if (load)
      LoadByteReg(Offset(address, i), r);
    else
      StoreByteReg(Offset(address, i), r);
  }
}

// The byte moves take MOV, IN or LDS by the address: one that fitting may change may take
// less room in a later pass.
void WatchMoveAddress() { WatchVaryingValue(); }
void NoteMoveAddress() {
  if (VaryingValueWasRead()) NoteUnsteadyItem(AsmSegments.CurrentSegment);
}

void MarkRange(uint8_t low, int count) {
  for (int i = 0; i < count; ++i) MarkRegisterUsed(static_cast<uint8_t>((low + i) & 31));
}

// The register-pair names of the assembly language, compared as whole tokens.
struct TPairName {
  const char* Name;
  uint8_t Low;
};
constexpr TPairName WordPairs[] = {{"X", 26}, {"Y", 28}, {"Z", 30}, {"WA", 16}, {"WB", 20}};
constexpr TPairName LongPairs[] = {{"LA", 16}, {"LB", 20}};
// As the operand of .LDLI, WA and WB name the four registers from R16 and R20.
constexpr TPairName LongImmediatePairs[] = {{"WA", 16}, {"WB", 20}};

template <size_t N>
bool ReadPairName(const TPairName (&pairs)[N], uint8_t& low) {
  if (!NextOperandToken(false)) return false;
  for (const TPairName& pair : pairs)
    if (AsmLine.CurrentToken == pair.Name) {
      low = pair.Low;
      return true;
    }
  return false;
}

// .LDW, .LDL: the pair as a plain token, then the address.
template <size_t N>
void LoadPairForm(const TPairName (&pairs)[N], int count) {
  uint8_t low = 0;
  int32_t address = 0;
  WatchMoveAddress();
  if (!ReadPairName(pairs, low) || !ReadValueOperand(true, address)) return;
  NoteMoveAddress();
  MarkRange(low, count);
  MoveBytes(address, low, count, true);
  AsmLine.SyntaxPending = false;
}

// .STW, .STL: the address, then the pair as a plain token.
template <size_t N>
void StorePairForm(const TPairName (&pairs)[N], int count) {
  uint8_t low = 0;
  int32_t address = 0;
  WatchMoveAddress();
  if (!ReadValueOperand(false, address) || !ReadPairName(pairs, low)) return;
  NoteMoveAddress();
  MoveBytes(address, low, count, false);
  AsmLine.SyntaxPending = false;
}

void EmitLoadImmediate(uint8_t rd, uint32_t value) {
  EmitInstrWords(EncodeImmediate(AvrOp::LDI, rd, static_cast<int32_t>(value & 0xFF)));
}

template <size_t N>
void LoadImmediateForm(const TPairName (&pairs)[N], int count) {
  uint8_t low = 0;
  int32_t value = 0;
  if (!ReadPairName(pairs, low) || !ReadValueOperand(true, value)) return;
  MarkRange(low, count);
  for (int i = 0; i < count; ++i)
    EmitLoadImmediate(static_cast<uint8_t>(low + i), static_cast<uint32_t>(value) >> (8 * i));
}

// Pushes leave the low byte on top of the stack: the high register goes first.
void PushRegisters(uint8_t low, int count) {
  for (int i = count - 1; i >= 0; --i)
    EmitWord(EncodeOneRegister(AvrOp::PUSH, static_cast<uint8_t>(low + i)).Words[0]);
}

void PopRegisters(uint8_t low, int count) {
  for (int i = 0; i < count; ++i) {
    MarkRegisterUsed(static_cast<uint8_t>(low + i));
    EmitWord(EncodeOneRegister(AvrOp::POP, static_cast<uint8_t>(low + i)).Words[0]);
  }
}

uint32_t WordAddress(int32_t target) { return static_cast<uint32_t>(target) >> 1; }

// LDI R30,lo; LDI R31,hi of the target's word address, for ICALL.
void LoadZWithTarget(int32_t target) {
  MarkRegisterUsed(30);
  MarkRegisterUsed(31);
  EmitLoadImmediate(30, WordAddress(target));
  EmitLoadImmediate(31, WordAddress(target) >> 8);
}

// Jumps to the target through RET with its word address pushed, and keeps every register but
// R0: Z may hold a return address or a pointer for the target (__ProcExit, __StrFixup, every
// routine called by .CALLZ) and R20..R23 an operand. R23 carries the address bytes while its
// own value waits in R0, which the runtime routines never take as an input. 7 words.
void PushTargetAndReturn(int32_t target) {
  MarkRegisterUsed(0);
  EmitInstrWords(EncodeTwoRegisters(AvrOp::MOV, 0, 23));
  EmitLoadImmediate(23, WordAddress(target));
  EmitWord(EncodeOneRegister(AvrOp::PUSH, 23).Words[0]);
  EmitLoadImmediate(23, WordAddress(target) >> 8);
  EmitWord(EncodeOneRegister(AvrOp::PUSH, 23).Words[0]);
  EmitInstrWords(EncodeTwoRegisters(AvrOp::MOV, 23, 0));
  EmitWord(AvrOp::RET);
}

// The near form when a relative jump or call from the line start reaches (always with ROM4K,
// where it wraps); else CALL/JMP when the device has them; else a call through Z (which a
// .CALL never hands its target) or a jump that keeps Z. A jump that once needed the long form
// keeps it for the rest of the build (GrowOnlyJumpForm).
void CallOrJump(uint16_t relativeOpcode, uint16_t farOpcode, uint16_t indirectOpcode) {
  int32_t target = 0;
  BeginJumpLine();
  if (!ReadValueOperand(true, target)) return;
  const bool near = BranchOffset12(Offset(AsmLine.LineStartAddress, 2), target);
  if (GrowOnlyJumpForm(near ? 0 : 2) == 0) {
    EmitWord(RelativeWord12(relativeOpcode, AsmSegments.BranchOffset));
    return;
  }
  if (Globals.Options.HasFarCall) {
    EmitInstrWords(EncodeFarJump(farOpcode, target));
    return;
  }
  if (indirectOpcode == AvrOp::IJMP) {
    PushTargetAndReturn(target);
    return;
  }
  LoadZWithTarget(target);
  EmitWord(indirectOpcode);
}

// A conditional jump: the branch itself when it reaches; else the inverted branch over an
// RJMP, a JMP or the far jump that keeps Z; never a shorter form than it took earlier in the
// build.
void ConditionalJump(uint16_t branchOpcode, uint8_t flag) {
  const uint16_t invertedOpcode = branchOpcode == AvrOp::BRBS ? AvrOp::BRBC : AvrOp::BRBS;
  int32_t target = 0;
  BeginJumpLine();
  if (!ReadValueOperand(true, target)) return;
  const int32_t lineStart = AsmLine.LineStartAddress;
  uint8_t needed = 2;
  if (BranchOffset7(Offset(lineStart, 2), target))
    needed = 0;
  else if (BranchOffset12(Offset(lineStart, 4), target))
    needed = 1;
  const uint8_t form = GrowOnlyJumpForm(needed);
  if (form == 0) {
    EmitWord(BranchWord7(branchOpcode, flag, AsmSegments.BranchOffset));
    return;
  }
  // The RJMP reaches wherever the branch did.
  if (form == 1 && BranchOffset12(Offset(lineStart, 4), target)) {
    const int32_t offset = AsmSegments.BranchOffset;
    EmitWord(BranchWord7(invertedOpcode, flag, 1));
    EmitWord(RelativeWord12(AvrOp::RJMP, offset));
    return;
  }
  if (Globals.Options.HasFarCall) {
    EmitWord(BranchWord7(invertedOpcode, flag, 2));
    EmitInstrWords(EncodeFarJump(AvrOp::JMP, target));
    return;
  }
  EmitWord(BranchWord7(invertedOpcode, flag, 7));
  PushTargetAndReturn(target);
}

}  // namespace

void LoadByteReg(int32_t address, uint8_t rd) {
  if (IsRegisterFile(address)) {
    if (address == rd)
      AsmLine.SyntaxPending = false;
    else
      EmitInstrWords(EncodeTwoRegisters(AvrOp::MOV, rd, static_cast<uint8_t>(address)));
    return;
  }
  if (IsIoSpace(address)) {
    EmitInstrWords(EncodeIN(rd, address - 32));
    return;
  }
  EmitInstrWords(EncodeLDS(rd, address));
}

// A store into the register file writes R(address): that register is the one marked, so an
// interrupt routine saves what it overwrites.
void StoreByteReg(int32_t address, uint8_t rr) {
  if (IsRegisterFile(address)) {
    const uint8_t written = static_cast<uint8_t>(address);
    if (written == rr) {
      AsmLine.SyntaxPending = false;
      return;
    }
    MarkRegisterUsed(written);
    EmitInstrWords(EncodeTwoRegisters(AvrOp::MOV, written, rr));
    return;
  }
  if (IsIoSpace(address)) {
    EmitInstrWords(EncodeOUT(address - 32, rr));
    return;
  }
  EmitInstrWords(EncodeSTS(address, rr));
}

void LoadWordReg(int32_t address, uint8_t reg) { MoveBytes(address, reg, 2, true); }
void StoreWordReg(int32_t address, uint8_t reg) { MoveBytes(address, reg, 2, false); }
void LoadLongReg(int32_t address, uint8_t reg) { MoveBytes(address, reg, 4, true); }
void StoreLongReg(int32_t address, uint8_t reg) { MoveBytes(address, reg, 4, false); }

void AsmPseudoLDB() {
  uint8_t rd = 0;
  int32_t address = 0;
  if (!ReadRegisterOperand(false, rd)) return;
  MarkRegisterUsed(rd);
  WatchMoveAddress();
  if (!ReadValueOperand(true, address)) return;
  NoteMoveAddress();
  LoadByteReg(address, rd);
}

void AsmPseudoSTB() {
  uint8_t rr = 0;
  int32_t address = 0;
  WatchMoveAddress();
  if (!ReadValueOperand(false, address) || !ReadRegisterOperand(true, rr)) return;
  NoteMoveAddress();
  StoreByteReg(address, rr);
}

void AsmPseudoLDW() { LoadPairForm(WordPairs, 2); }
void AsmPseudoSTW() { StorePairForm(WordPairs, 2); }
void AsmPseudoLDL() { LoadPairForm(LongPairs, 4); }
void AsmPseudoSTL() { StorePairForm(LongPairs, 4); }
void AsmPseudoLDWI() { LoadImmediateForm(WordPairs, 2); }
void AsmPseudoLDLI() { LoadImmediateForm(LongImmediatePairs, 4); }
void AsmPseudoLPM() {
  if (!AsmModule.SkippingLines)
    (AssemblerPass.ExtendedLpm ? AssemblerPass.ExtendedLpmRead : AssemblerPass.PlainLpmRead) = true;
  AssembleLpmForms(AssemblerPass.ExtendedLpm);
}

void AsmPseudoPUSHBA() { PushRegisters(16, 1); }
void AsmPseudoPUSHBB() { PushRegisters(20, 1); }
void AsmPseudoPUSHWA() { PushRegisters(16, 2); }
void AsmPseudoPUSHWB() { PushRegisters(20, 2); }
void AsmPseudoPUSHLA() { PushRegisters(16, 4); }
void AsmPseudoPUSHLB() { PushRegisters(20, 4); }
void AsmPseudoPUSHZ() { PushRegisters(30, 2); }
void AsmPseudoPOPBA() { PopRegisters(16, 1); }
void AsmPseudoPOPBB() { PopRegisters(20, 1); }
void AsmPseudoPOPWA() { PopRegisters(16, 2); }
void AsmPseudoPOPWB() { PopRegisters(20, 2); }
void AsmPseudoPOPLA() { PopRegisters(16, 4); }
void AsmPseudoPOPLB() { PopRegisters(20, 4); }

void AsmPseudoCALL() { CallOrJump(AvrOp::RCALL, AvrOp::CALL, AvrOp::ICALL); }
void AsmPseudoJMP() { CallOrJump(AvrOp::RJMP, AvrOp::JMP, AvrOp::IJMP); }

// The far form keeps every register but R0: RCALL pushes the address of the RJMP as the return
// address, the far jump takes the target, and the called routine returns to the RJMP, which
// skips the seven words of the jump.
void AsmPseudoCALLZ() {
  int32_t target = 0;
  BeginJumpLine();
  if (!ReadValueOperand(true, target)) return;
  const bool near = BranchOffset12(Offset(AsmLine.LineStartAddress, 2), target);
  if (GrowOnlyJumpForm(near ? 0 : 2) == 0) {
    EmitWord(RelativeWord12(AvrOp::RCALL, AsmSegments.BranchOffset));
    return;
  }
  if (Globals.Options.HasFarCall) {
    EmitInstrWords(EncodeFarJump(AvrOp::CALL, target));
    return;
  }
  EmitWord(RelativeWord12(AvrOp::RCALL, 1));
  EmitWord(RelativeWord12(AvrOp::RJMP, 7));
  PushTargetAndReturn(target);
}

void AsmPseudoJMPEQ() { ConditionalJump(AvrOp::BRBS, AvrFlag::Z); }
void AsmPseudoJMPNE() { ConditionalJump(AvrOp::BRBC, AvrFlag::Z); }
void AsmPseudoJMPCS() { ConditionalJump(AvrOp::BRBS, AvrFlag::C); }
void AsmPseudoJMPCC() { ConditionalJump(AvrOp::BRBC, AvrFlag::C); }
