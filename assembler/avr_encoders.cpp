/*
 * Turns each AVR mnemonic's source line into instruction words. Handlers read operands through the
 * shared operand readers and mark the registers the instruction writes with MarkRegisterUsed. They
 * then pass the values to an Encode function and emit the result through EmitInstrWords. Most
 * mnemonics forward to a few shape helpers in the anonymous namespace, which take an opcode and a
 * TMarks choice. Branch helpers measure offsets from the address after the instruction and read
 * the encoded field back from AsmSegments.BranchOffset. Many helpers mark Rd before reading later
 * operands, so a line refused on a later operand can still have Rd marked.
 */
#include "assembler/avr_encoders.h"

#include "assembler/asm_errors.h"
#include "assembler/assembler_state.h"
#include "assembler/code_emission.h"
#include "assembler/labels.h"
#include "assembler/operands.h"
#include "assembler/register_tracking.h"

// An EncodeOutOfRange result is the only failure reported here. Any other non-accepted code
// returns false with no message. A one-word result emits only Words[0], and the second word goes
// through EmitSecondWord rather than EmitWord.
bool EmitInstrWords(const TInstrWords& words) {
  if (words.Error == EncodeOutOfRange) {
    AsmError(AsmErr::ConstantOutOfRange);
    return false;
  }
  if (words.Error != EncodeAccepted) return false;
  EmitWord(words.Words[0]);
  if (words.Count == 2) EmitSecondWord(words.Words[1]);
  return true;
}

// `reg` is written only on success, so on failure callers keep their zero initializer.
// CheckRegisterOperand validates whichever operand was just read.
bool ReadRegisterOperand(bool last, uint8_t& reg) {
  if (!(last ? GetLastOperand() : GetOperandWithComma())) return false;
  if (!CheckRegisterOperand()) return false;
  reg = AsmOperands.OperandRegister;
  return true;
}

namespace {

// The address after a one-word instruction; wraps instead of overflowing at the top of the
// 32-bit range that ABS can set.
int32_t NextWordAddress() {
  // Addresses count bytes, so a line starting at 0x0100 gives 0x0102.
  return static_cast<int32_t>(static_cast<uint32_t>(AsmLine.LineStartAddress) + 2u);
}

// Callers pass the even register of a pair: 30 marks R30 and R31, and 0 marks R0 and R1, where MUL
// leaves its product.
void MarkPair(uint8_t low) {
  MarkRegisterUsed(low);
  MarkRegisterUsed(static_cast<uint8_t>(low + 1));
}

// The pointer register pair of an LD/ST form and whether the instruction moves it.
uint8_t PointerLowRegister(TPointerForm form) {
  // Any form other than X or Y gives 30, including None. It is only called after PointerMoves has
  // returned true, so None never reaches it.
  switch (form) {
    case TPointerForm::X: case TPointerForm::XInc: case TPointerForm::XDec: return 26;
    case TPointerForm::Y: case TPointerForm::YInc: case TPointerForm::YDec: return 28;
    default: return 30;
  }
}

// Plain X, Y and Z leave the pointer unchanged, so no pair needs marking for them.
bool PointerMoves(TPointerForm form) {
  return form == TPointerForm::XInc || form == TPointerForm::XDec ||
         form == TPointerForm::YInc || form == TPointerForm::YDec ||
         form == TPointerForm::ZInc || form == TPointerForm::ZDec;
}

// None is for handlers that only read Rd (compares, PUSH, TST). ProductRegisters marks R0:R1
// rather than either operand.
enum class TMarks { None, Rd, ProductRegisters };

// Rd is marked as soon as it is read, before Rr, so "ADD R5,junk" still marks R5.
// EncodeTwoRegisters masks both numbers to five bits and does no class check.
void TwoRegisterForm(uint16_t opcode, TMarks marks) {
  uint8_t rd = 0, rr = 0;
  if (!ReadRegisterOperand(false, rd)) return;
  if (marks == TMarks::Rd) MarkRegisterUsed(rd);
  if (!ReadRegisterOperand(true, rr)) return;
  if (marks == TMarks::ProductRegisters) MarkPair(0);
  EmitInstrWords(EncodeTwoRegisters(opcode, rd, rr));
}

// MULS, MULSU and the FMUL family: the register classes are checked before the product
// registers are marked.
void SignedMultiplyForm(TInstrWords (*encode)(uint16_t, uint8_t, uint8_t), uint16_t opcode) {
  uint8_t rd = 0, rr = 0;
  if (!ReadRegisterOperand(false, rd) || !ReadRegisterOperand(true, rr)) return;
  const TInstrWords words = encode(opcode, rd, rr);
  // A refused register class returns quietly here, so R0:R1 are marked only for words that will be
  // emitted.
  if (words.Error != EncodeAccepted) return;
  MarkPair(0);
  EmitInstrWords(words);
}

// Adapts EncodeMULS, which takes no opcode, to the function-pointer shape. The opcode argument is
// ignored.
TInstrWords EncodeMulsWithOpcode(uint16_t, uint8_t rd, uint8_t rr) { return EncodeMULS(rd, rr); }

void WordImmediateForm(uint16_t opcode) {
  uint8_t rd = 0;
  int32_t k = 0;
  if (!ReadRegisterOperand(false, rd)) return;
  // Only pair bases R24, R26, R28 and R30 pass; anything else returns with no message and nothing
  // marked. For example, ADIW R24,1 then marks R24 and R25 before the constant is read.
  if (rd != 24 && rd != 26 && rd != 28 && rd != 30) return;
  MarkPair(rd);
  if (!ReadValueOperand(true, k)) return;
  EmitInstrWords(EncodeWordImmediate(opcode, rd, k));
}

// Only the lower bound is checked here; EncodeImmediate checks again against 16..31.
bool IsUpperRegister(uint8_t reg) { return reg >= 16; }

void ImmediateForm(uint16_t opcode, TMarks marks, bool complement) {
  uint8_t rd = 0;
  int32_t k = 0;
  // A register below R16 returns without a message or any marking.
  if (!ReadRegisterOperand(false, rd) || !IsUpperRegister(rd)) return;
  if (marks == TMarks::Rd) MarkRegisterUsed(rd);
  if (!ReadValueOperand(true, k)) return;
  // CBR clears the bits given: the constant is checked against 0..255 and then inverted, so CBR
  // R16,0x0F becomes ANDI R16,0xF0.
  if (complement) {
    if (k < 0 || k > 255) {
      AsmError(AsmErr::ConstantOutOfRange);
      return;
    }
    k ^= 0xFF;
  }
  EmitInstrWords(EncodeImmediate(opcode, rd, k));
}

// LSL, ROL, CLR and TST: the two-register instruction with Rd twice.
void SelfForm(uint16_t opcode, TMarks marks) {
  // One operand fills both fields, so LSL R5 is assembled as ADD R5,R5.
  uint8_t rd = 0;
  if (!ReadRegisterOperand(true, rd)) return;
  if (marks == TMarks::Rd) MarkRegisterUsed(rd);
  EmitInstrWords(EncodeTwoRegisters(opcode, rd, rd));
}

// No register class check is made; EncodeOneRegister masks the number to five bits.
void OneRegisterForm(uint16_t opcode, TMarks marks) {
  uint8_t rd = 0;
  if (!ReadRegisterOperand(true, rd)) return;
  if (marks == TMarks::Rd) MarkRegisterUsed(rd);
  EmitInstrWords(EncodeOneRegister(opcode, rd));
}

// The bit number is not checked here: EncodeRegisterBit reports values outside 0..7, which
// EmitInstrWords turns into ConstantOutOfRange.
void RegisterBitForm(uint16_t opcode, TMarks marks) {
  uint8_t reg = 0;
  int32_t bit = 0;
  if (!ReadRegisterOperand(false, reg)) return;
  if (marks == TMarks::Rd) MarkRegisterUsed(reg);
  if (!ReadValueOperand(true, bit)) return;
  EmitInstrWords(EncodeRegisterBit(opcode, reg, bit));
}

void StatusBitForm(uint16_t opcode) {
  int32_t bit = 0;
  if (!ReadValueOperand(true, bit)) return;
  EmitInstrWords(EncodeStatusBit(opcode, bit));
}

// Both operands are read before either is checked. EncodeIoBit accepts I/O addresses 0..31 and
// bits 0..7.
void IoBitForm(uint16_t opcode) {
  int32_t address = 0, bit = 0;
  if (!ReadValueOperand(false, address) || !ReadValueOperand(true, bit)) return;
  EmitInstrWords(EncodeIoBit(opcode, address, bit));
}

// Emits the opcode directly, without EncodeFixed or EmitInstrWords; the handler reads no operands.
void FixedForm(uint16_t opcode) { EmitWord(opcode); }

// A 7-bit branch to `target`: out of reach before the final pass a zero word keeps the size,
// in the final pass it is BranchOutOfReach, and so it is as soon as no fitting can bring it in
// reach.
void EmitBranch7(uint16_t opcode, uint8_t flag, int32_t target) {
  // On success BranchOffset7 leaves the encoded field in AsmSegments.BranchOffset, which
  // BranchWord7 masks to seven bits.
  if (BranchOffset7(NextWordAddress(), target)) {
    EmitWord(BranchWord7(opcode, flag, AsmSegments.BranchOffset));
    return;
  }
  if (!AssemblerPass.IsFinalPass) {
    EmitWord(0);
    if (BranchNeverReaches(126))
      AsmError(AsmErr::BranchOutOfReach);
    return;
  }
  // In the final pass nothing is emitted, so the line takes no words.
  AsmError(AsmErr::BranchOutOfReach);
}

// `flag` selects the status bit to test. BRBC and BRBS supply the branch-if-clear and
// branch-if-set opcodes.
void ConditionalBranchForm(uint16_t opcode, uint8_t flag) {
  int32_t target = 0;
  BeginBranchOperand();
  if (!ReadValueOperand(true, target)) return;
  EmitBranch7(opcode, flag, target);
}

void BitBranchForm(uint16_t opcode) {
  int32_t bit = 0, target = 0;
  if (!ReadValueOperand(false, bit)) return;
  // The bit is checked here because BranchWord7 masks the flag to three bits: without this check,
  // BRBS 9,label would silently test bit 1.
  if (bit < 0 || bit > 7) {
    AsmError(AsmErr::ConstantOutOfRange);
    return;
  }
  BeginBranchOperand();
  if (!ReadValueOperand(true, target)) return;
  EmitBranch7(opcode, static_cast<uint8_t>(bit), target);
}

// RJMP and RCALL: out of reach before the final pass nothing is emitted and the line is
// accepted, so the instruction takes no space until the labels have settled; BranchOutOfReach
// comes in the final pass, or as soon as no fitting can bring the target in reach.
void RelativeForm(uint16_t opcode) {
  int32_t target = 0;
  BeginBranchOperand();
  if (!ReadValueOperand(true, target)) return;
  // The offset is measured from the next word address. RelativeWord12 keeps only the low twelve
  // bits of the field left in AsmSegments.BranchOffset.
  if (BranchOffset12(NextWordAddress(), target)) {
    EmitWord(RelativeWord12(opcode, AsmSegments.BranchOffset));
    return;
  }
  if (!AssemblerPass.IsFinalPass) {
    AsmLine.SyntaxPending = false;
    if (BranchNeverReaches(4094))
      AsmError(AsmErr::BranchOutOfReach);
    return;
  }
  AsmError(AsmErr::BranchOutOfReach);
}

// No BeginBranchOperand is called and no range is checked: EncodeFarJump masks the target to a
// 22-bit word address.
void FarForm(uint16_t opcode) {
  int32_t target = 0;
  if (!ReadValueOperand(true, target)) return;
  EmitInstrWords(EncodeFarJump(opcode, target));
}

}  // namespace

void AssembleLpmForms(bool extended) {
  if (!GetOperandWithComma()) {
    // "LPM R5" names a destination but no pointer: taking it as the implied form would load R0
    // instead of R5 without a word of warning, so the line is refused.
    if (!AsmLine.CurrentToken.empty()) return;
    // The implied form writes R0, so R0 is marked.
    MarkRegisterUsed(0);
    EmitInstrWords(EncodeLpmImplied(extended));
    return;
  }
  if (!CheckRegisterOperand()) return;
  const uint8_t rd = AsmOperands.OperandRegister;
  // Rd is marked before the pointer token is checked, so a refused pointer still leaves it marked.
  MarkRegisterUsed(rd);
  if (!NextOperandToken(false)) return;
  const bool postIncrement = AsmLine.CurrentToken == "Z+";
  // Only the exact tokens "Z" and "Z+" are accepted; "-Z", "X" or any other token returns with no
  // message.
  if (!postIncrement && AsmLine.CurrentToken != "Z") return;
  // Post-increment also writes Z, so R30 and R31 are marked.
  if (postIncrement) MarkPair(30);
  EmitInstrWords(EncodeLpm(extended, rd, postIncrement));
}

// Each of these writes its result into Rd, so Rd is marked.
void AsmInstrADC() { TwoRegisterForm(AvrOp::ADC, TMarks::Rd); }
void AsmInstrADD() { TwoRegisterForm(AvrOp::ADD, TMarks::Rd); }
void AsmInstrAND() { TwoRegisterForm(AvrOp::AND, TMarks::Rd); }
void AsmInstrEOR() { TwoRegisterForm(AvrOp::EOR, TMarks::Rd); }
void AsmInstrOR() { TwoRegisterForm(AvrOp::OR, TMarks::Rd); }
void AsmInstrSBC() { TwoRegisterForm(AvrOp::SBC, TMarks::Rd); }
void AsmInstrSUB() { TwoRegisterForm(AvrOp::SUB, TMarks::Rd); }
void AsmInstrMOV() { TwoRegisterForm(AvrOp::MOV, TMarks::Rd); }
// Compare and skip instructions only read their registers, so nothing is marked.
void AsmInstrCP() { TwoRegisterForm(AvrOp::CP, TMarks::None); }
void AsmInstrCPC() { TwoRegisterForm(AvrOp::CPC, TMarks::None); }
void AsmInstrCPSE() { TwoRegisterForm(AvrOp::CPSE, TMarks::None); }
void AsmInstrMUL() { TwoRegisterForm(AvrOp::MUL, TMarks::ProductRegisters); }

// EncodeMULS takes R16..R31; the other four go through EncodeMulSmall, which takes only R16..R23.
void AsmInstrMULS() { SignedMultiplyForm(EncodeMulsWithOpcode, AvrOp::MULS); }
void AsmInstrMULSU() { SignedMultiplyForm(EncodeMulSmall, AvrOp::MULSU); }
void AsmInstrFMUL() { SignedMultiplyForm(EncodeMulSmall, AvrOp::FMUL); }
void AsmInstrFMULS() { SignedMultiplyForm(EncodeMulSmall, AvrOp::FMULS); }
void AsmInstrFMULSU() { SignedMultiplyForm(EncodeMulSmall, AvrOp::FMULSU); }

// MOVW writes a register pair: both registers are marked, so an interrupt routine that copies
// a word saves the high register too.
void AsmInstrMOVW() {
  uint8_t rd = 0, rr = 0;
  // An odd Rd returns quietly before anything is marked; EncodeMOVW checks that Rr is even.
  if (!ReadRegisterOperand(false, rd) || (rd & 1) != 0) return;
  MarkPair(rd);
  if (!ReadRegisterOperand(true, rr)) return;
  EmitInstrWords(EncodeMOVW(rd, rr));
}

void AsmInstrADIW() { WordImmediateForm(AvrOp::ADIW); }
void AsmInstrSBIW() { WordImmediateForm(AvrOp::SBIW); }

void AsmInstrLDI() { ImmediateForm(AvrOp::LDI, TMarks::Rd, false); }
void AsmInstrORI() { ImmediateForm(AvrOp::ORI, TMarks::Rd, false); }
void AsmInstrANDI() { ImmediateForm(AvrOp::ANDI, TMarks::Rd, false); }
void AsmInstrSUBI() { ImmediateForm(AvrOp::SUBI, TMarks::Rd, false); }
void AsmInstrSBCI() { ImmediateForm(AvrOp::SBCI, TMarks::Rd, false); }
// SBR shares ORI's encoding; CBR is ANDI with the complemented constant.
void AsmInstrSBR() { ImmediateForm(AvrOp::ORI, TMarks::Rd, false); }
void AsmInstrCBR() { ImmediateForm(AvrOp::ANDI, TMarks::Rd, true); }
// CPI only compares, so Rd is not marked.
void AsmInstrCPI() { ImmediateForm(AvrOp::CPI, TMarks::None, false); }

// Assembled as LDI Rd,0xFF. Registers below R16 return before marking, with no message.
void AsmInstrSER() {
  uint8_t rd = 0;
  if (!ReadRegisterOperand(true, rd) || !IsUpperRegister(rd)) return;
  MarkRegisterUsed(rd);
  EmitInstrWords(EncodeImmediate(AvrOp::LDI, rd, 0xFF));
}

void AsmInstrASR() { OneRegisterForm(AvrOp::ASR, TMarks::Rd); }
void AsmInstrCOM() { OneRegisterForm(AvrOp::COM, TMarks::Rd); }
void AsmInstrDEC() { OneRegisterForm(AvrOp::DEC, TMarks::Rd); }
void AsmInstrINC() { OneRegisterForm(AvrOp::INC, TMarks::Rd); }
void AsmInstrLSR() { OneRegisterForm(AvrOp::LSR, TMarks::Rd); }
void AsmInstrNEG() { OneRegisterForm(AvrOp::NEG, TMarks::Rd); }
void AsmInstrROR() { OneRegisterForm(AvrOp::ROR, TMarks::Rd); }
void AsmInstrSWAP() { OneRegisterForm(AvrOp::SWAP, TMarks::Rd); }
// POP writes Rd; PUSH only reads it.
void AsmInstrPOP() { OneRegisterForm(AvrOp::POP, TMarks::Rd); }
void AsmInstrPUSH() { OneRegisterForm(AvrOp::PUSH, TMarks::None); }

// LSL, ROL and CLR write Rd. TST is AND Rd,Rd, which writes back the same value, so it marks
// nothing.
void AsmInstrLSL() { SelfForm(AvrOp::ADD, TMarks::Rd); }
void AsmInstrROL() { SelfForm(AvrOp::ADC, TMarks::Rd); }
void AsmInstrCLR() { SelfForm(AvrOp::EOR, TMarks::Rd); }
void AsmInstrTST() { SelfForm(AvrOp::AND, TMarks::None); }

void AsmInstrBLD() { RegisterBitForm(AvrOp::BLD, TMarks::Rd); }
void AsmInstrBST() { RegisterBitForm(AvrOp::BST, TMarks::Rd); }
// SBRC and SBRS only test a bit of the register.
void AsmInstrSBRC() { RegisterBitForm(AvrOp::SBRC, TMarks::None); }
void AsmInstrSBRS() { RegisterBitForm(AvrOp::SBRS, TMarks::None); }

// The single operand is the status bit, 0..7.
void AsmInstrBSET() { StatusBitForm(AvrOp::BSET); }
void AsmInstrBCLR() { StatusBitForm(AvrOp::BCLR); }

void AsmInstrSBI() { IoBitForm(AvrOp::SBI); }
void AsmInstrCBI() { IoBitForm(AvrOp::CBI); }
void AsmInstrSBIC() { IoBitForm(AvrOp::SBIC); }
void AsmInstrSBIS() { IoBitForm(AvrOp::SBIS); }

// Rd is marked before the address is read. EncodeIN refuses addresses outside 0..63.
void AsmInstrIN() {
  uint8_t rd = 0;
  int32_t address = 0;
  if (!ReadRegisterOperand(false, rd)) return;
  MarkRegisterUsed(rd);
  if (!ReadValueOperand(true, address)) return;
  EmitInstrWords(EncodeIN(rd, address));
}

// OUT only reads Rr, so nothing is marked.
void AsmInstrOUT() {
  uint8_t rr = 0;
  int32_t address = 0;
  if (!ReadValueOperand(false, address) || !ReadRegisterOperand(true, rr)) return;
  EmitInstrWords(EncodeOUT(address, rr));
}

// LD and ST with a moving pointer (X+, -Y, ...) also write the pointer pair, which is marked.
void AsmInstrLD() {
  uint8_t rd = 0;
  if (!ReadRegisterOperand(false, rd)) return;
  MarkRegisterUsed(rd);
  if (!NextOperandToken(false)) return;
  // PointerFormOf matches the token exactly; an unknown token gives None and the line returns with
  // no message.
  const TPointerForm form = PointerFormOf(AsmLine.CurrentToken);
  if (form == TPointerForm::None) return;
  if (PointerMoves(form)) MarkPair(PointerLowRegister(form));
  EmitInstrWords(EncodeLD(rd, form));
}

void AsmInstrST() {
  uint8_t rr = 0;
  // The pointer comes first and must be followed by a comma; Rr is the last operand and is only
  // read, so it is not marked.
  if (!NextOperandToken(false) || !AsmLine.CommaFollows) return;
  const TPointerForm form = PointerFormOf(AsmLine.CurrentToken);
  if (form == TPointerForm::None) return;
  if (!ReadRegisterOperand(true, rr)) return;
  if (PointerMoves(form)) MarkPair(PointerLowRegister(form));
  EmitInstrWords(EncodeST(form, rr));
}

void AsmInstrLDD() {
  uint8_t rd = 0;
  if (!ReadRegisterOperand(false, rd)) return;
  MarkRegisterUsed(rd);
  if (!GetLastOperand()) return;
  const uint8_t kind = AsmOperands.OperandKind;
  // Only Y- and Z-displacement operand kinds are taken. The displacement range 0..63 is left to
  // EncodeLDD.
  if (kind != okYDisplacement && kind != okZDisplacement) return;
  EmitInstrWords(EncodeLDD(rd, kind == okYDisplacement, AsmOperands.OperandValue));
}

void AsmInstrSTD() {
  uint8_t rr = 0;
  if (!GetOperandWithComma()) return;
  // Kind and displacement are copied out before the register operand is read, because that read
  // goes through the same AsmOperands.
  const uint8_t kind = AsmOperands.OperandKind;
  const int32_t displacement = AsmOperands.OperandValue;
  if (kind != okYDisplacement && kind != okZDisplacement) return;
  if (!ReadRegisterOperand(true, rr)) return;
  EmitInstrWords(EncodeSTD(kind == okYDisplacement, displacement, rr));
}

void AsmInstrLDS() {
  uint8_t rd = 0;
  int32_t address = 0;
  if (!ReadRegisterOperand(false, rd)) return;
  MarkRegisterUsed(rd);
  if (!ReadValueOperand(true, address)) return;
  // Two words are emitted; the address keeps only its low 16 bits, with no range check.
  EmitInstrWords(EncodeLDS(rd, address));
}

void AsmInstrSTS() {
  uint8_t rr = 0;
  int32_t address = 0;
  if (!ReadValueOperand(false, address) || !ReadRegisterOperand(true, rr)) return;
  EmitInstrWords(EncodeSTS(address, rr));
}

void AsmInstrLPM() { AssembleLpmForms(false); }
void AsmInstrELPM() { AssembleLpmForms(true); }

// RJMP and RCALL use a 12-bit relative offset; CALL and JMP use a 22-bit absolute word address in
// two words.
void AsmInstrRJMP() { RelativeForm(AvrOp::RJMP); }
void AsmInstrRCALL() { RelativeForm(AvrOp::RCALL); }
void AsmInstrCALL() { FarForm(AvrOp::CALL); }
void AsmInstrJMP() { FarForm(AvrOp::JMP); }

// BRBC and BRBS take the status bit as an operand. The named branches fix it, and aliases share an
// encoding: BRSH is BRCC and BRLO is BRCS.
void AsmInstrBRBC() { BitBranchForm(AvrOp::BRBC); }
void AsmInstrBRBS() { BitBranchForm(AvrOp::BRBS); }
void AsmInstrBRCC() { ConditionalBranchForm(AvrOp::BRBC, AvrFlag::C); }
void AsmInstrBRCS() { ConditionalBranchForm(AvrOp::BRBS, AvrFlag::C); }
void AsmInstrBRSH() { ConditionalBranchForm(AvrOp::BRBC, AvrFlag::C); }
void AsmInstrBRLO() { ConditionalBranchForm(AvrOp::BRBS, AvrFlag::C); }
void AsmInstrBRNE() { ConditionalBranchForm(AvrOp::BRBC, AvrFlag::Z); }
void AsmInstrBREQ() { ConditionalBranchForm(AvrOp::BRBS, AvrFlag::Z); }
void AsmInstrBRPL() { ConditionalBranchForm(AvrOp::BRBC, AvrFlag::N); }
void AsmInstrBRMI() { ConditionalBranchForm(AvrOp::BRBS, AvrFlag::N); }
void AsmInstrBRVC() { ConditionalBranchForm(AvrOp::BRBC, AvrFlag::V); }
void AsmInstrBRVS() { ConditionalBranchForm(AvrOp::BRBS, AvrFlag::V); }
void AsmInstrBRGE() { ConditionalBranchForm(AvrOp::BRBC, AvrFlag::S); }
void AsmInstrBRLT() { ConditionalBranchForm(AvrOp::BRBS, AvrFlag::S); }
void AsmInstrBRHC() { ConditionalBranchForm(AvrOp::BRBC, AvrFlag::H); }
void AsmInstrBRHS() { ConditionalBranchForm(AvrOp::BRBS, AvrFlag::H); }
void AsmInstrBRTC() { ConditionalBranchForm(AvrOp::BRBC, AvrFlag::T); }
void AsmInstrBRTS() { ConditionalBranchForm(AvrOp::BRBS, AvrFlag::T); }
void AsmInstrBRID() { ConditionalBranchForm(AvrOp::BRBC, AvrFlag::I); }
void AsmInstrBRIE() { ConditionalBranchForm(AvrOp::BRBS, AvrFlag::I); }

// Each of these is a single fixed word with no operands.
void AsmInstrCLC() { FixedForm(AvrOp::CLC); }
void AsmInstrCLH() { FixedForm(AvrOp::CLH); }
void AsmInstrCLI() { FixedForm(AvrOp::CLI); }
void AsmInstrCLN() { FixedForm(AvrOp::CLN); }
void AsmInstrCLS() { FixedForm(AvrOp::CLS); }
void AsmInstrCLT() { FixedForm(AvrOp::CLT); }
void AsmInstrCLV() { FixedForm(AvrOp::CLV); }
void AsmInstrCLZ() { FixedForm(AvrOp::CLZ); }
void AsmInstrSEC() { FixedForm(AvrOp::SEC); }
void AsmInstrSEH() { FixedForm(AvrOp::SEH); }
void AsmInstrSEI() { FixedForm(AvrOp::SEI); }
void AsmInstrSEN() { FixedForm(AvrOp::SEN); }
void AsmInstrSES() { FixedForm(AvrOp::SES); }
void AsmInstrSET() { FixedForm(AvrOp::SET); }
void AsmInstrSEV() { FixedForm(AvrOp::SEV); }
void AsmInstrSEZ() { FixedForm(AvrOp::SEZ); }
void AsmInstrICALL() { FixedForm(AvrOp::ICALL); }
void AsmInstrIJMP() { FixedForm(AvrOp::IJMP); }
void AsmInstrNOP() { FixedForm(AvrOp::NOP); }
void AsmInstrRET() { FixedForm(AvrOp::RET); }
void AsmInstrRETI() { FixedForm(AvrOp::RETI); }
void AsmInstrSLEEP() { FixedForm(AvrOp::SLEEP); }
void AsmInstrSPM() { FixedForm(AvrOp::SPM); }
void AsmInstrWDR() { FixedForm(AvrOp::WDR); }
