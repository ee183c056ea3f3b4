/*
 * Builds 16-bit AVR instruction words from opcodes, register numbers and constants. Each Encode
 * function checks the classes and ranges it cares about and returns TInstrWords. The result is
 * EncodeAccepted with one or two words, EncodeRefused for a wrong register class or pointer form,
 * or EncodeOutOfRange for a constant. Pack helpers OR the register and constant fields into the
 * opcode's bit positions. The functions keep no state, so encoding a given set of inputs always
 * gives the same words.
 */
#include "assembler/avr_instruction_words.h"

namespace {

TInstrWords OneWord(uint16_t word) {
  TInstrWords result;
  result.Error = EncodeAccepted;
  result.Count = 1;
  result.Words[0] = word;
  return result;
}

TInstrWords TwoWords(uint16_t first, uint16_t second) {
  TInstrWords result = OneWord(first);
  result.Count = 2;
  result.Words[1] = second;
  return result;
}

// Only Error is set; callers check Error before reading any words.
TInstrWords Failed(int16_t error) {
  TInstrWords result;
  result.Error = error;
  return result;
}

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// Unlike the encoder-side check, this one also bounds the number at 31.
bool IsUpperRegister(uint8_t reg) { return reg >= 16 && reg <= 31; }

}  // namespace

// Rd takes bits 4..8. Rr's bit 4 moves to bit 9 and its low four bits go to 0..3, so R16,R17 adds
// 0x0100 | 0x0200 | 0x0001 = 0x0301 to the opcode.
uint16_t PackRdRr(uint16_t opcode, uint8_t rd, uint8_t rr) {
  return static_cast<uint16_t>(opcode | ((rd & 0x1F) << 4) | ((rr & 0x10) << 5) | (rr & 0x0F));
}

// Only the low four bits of each number are kept, so callers must check classes first. MOVW passes
// halved numbers: R30,R28 gives 15 and 14, which add 0x00FE.
uint16_t PackMulRegs(uint16_t opcode, uint8_t rd, uint8_t rr) {
  return static_cast<uint16_t>(opcode | ((rd & 0x0F) << 4) | (rr & 0x0F));
}

// Address bits 4..5 move to bits 9..10 and bits 0..3 stay in place; for example, address 0x3F adds
// 0x060F.
uint16_t PackInOut(uint16_t opcode, uint8_t reg, uint8_t address) {
  return static_cast<uint16_t>(opcode | ((address & 0x30) << 5) | ((reg & 0x1F) << 4) |
                               (address & 0x0F));
}

// The constant's high nibble goes to bits 8..11 and Rd's low nibble to bits 4..7. LDI R17,0xA5
// therefore adds 0x0A00 | 0x0010 | 0x0005.
uint16_t PackImmUpper(uint16_t opcode, uint8_t rd, uint8_t k) {
  return static_cast<uint16_t>(opcode | ((k & 0xF0) << 4) | ((rd & 0x0F) << 4) | (k & 0x0F));
}

TInstrWords EncodeTwoRegisters(uint16_t opcode, uint8_t rd, uint8_t rr) {
  return OneWord(PackRdRr(opcode, rd, rr));
}

TInstrWords EncodeMULS(uint8_t rd, uint8_t rr) {
  if (!IsUpperRegister(rd) || !IsUpperRegister(rr)) return Failed(EncodeRefused);
  return OneWord(PackMulRegs(AvrOp::MULS, rd, rr));
}

TInstrWords EncodeMulSmall(uint16_t opcode, uint8_t rd, uint8_t rr) {
  if (!InRange(rd, 16, 23) || !InRange(rr, 16, 23)) return Failed(EncodeRefused);
  return OneWord(PackMulRegs(opcode, rd, rr));
}

TInstrWords EncodeMOVW(uint8_t rd, uint8_t rr) {
  if ((rd & 1) != 0 || (rr & 1) != 0) return Failed(EncodeRefused);
  return OneWord(PackMulRegs(AvrOp::MOVW, rd >> 1, rr >> 1));
}

// The register is checked before the constant, so a bad pair is Refused even if k is also out of
// range. For R30 with constant 63: k bits 4..5 give 0xC0, pair index 3 gives 0x30, and the low
// nibble gives 0x0F.
TInstrWords EncodeWordImmediate(uint16_t opcode, uint8_t rd, int32_t k) {
  if (rd != 24 && rd != 26 && rd != 28 && rd != 30) return Failed(EncodeRefused);
  if (!InRange(k, 0, 63)) return Failed(EncodeOutOfRange);
  return OneWord(static_cast<uint16_t>(opcode | ((k & 0x30) << 2) | (((rd - 24) >> 1) << 4) |
                                       (k & 0x0F)));
}

TInstrWords EncodeImmediate(uint16_t opcode, uint8_t rd, int32_t k) {
  if (!IsUpperRegister(rd)) return Failed(EncodeRefused);
  if (!InRange(k, 0, 255)) return Failed(EncodeOutOfRange);
  return OneWord(PackImmUpper(opcode, rd, static_cast<uint8_t>(k)));
}

TInstrWords EncodeOneRegister(uint16_t opcode, uint8_t rd) {
  return OneWord(static_cast<uint16_t>(opcode | ((rd & 0x1F) << 4)));
}

TInstrWords EncodeRegisterBit(uint16_t opcode, uint8_t reg, int32_t bit) {
  if (!InRange(bit, 0, 7)) return Failed(EncodeOutOfRange);
  return OneWord(static_cast<uint16_t>(opcode | ((reg & 0x1F) << 4) | bit));
}

TInstrWords EncodeStatusBit(uint16_t opcode, int32_t bit) {
  if (!InRange(bit, 0, 7)) return Failed(EncodeOutOfRange);
  return OneWord(static_cast<uint16_t>(opcode | (bit << 4)));
}

// The I/O address goes to bits 3..7 and the bit number to bits 0..2.
TInstrWords EncodeIoBit(uint16_t opcode, int32_t address, int32_t bit) {
  if (!InRange(address, 0, 31) || !InRange(bit, 0, 7)) return Failed(EncodeOutOfRange);
  return OneWord(static_cast<uint16_t>(opcode | (address << 3) | bit));
}

TInstrWords EncodeIN(uint8_t rd, int32_t address) {
  if (!InRange(address, 0, 63)) return Failed(EncodeOutOfRange);
  return OneWord(PackInOut(AvrOp::IN, rd, static_cast<uint8_t>(address)));
}

TInstrWords EncodeOUT(int32_t address, uint8_t rr) {
  const int32_t low16 = address & 0xFFFF;
  // The range check uses only the low 16 bits of the address.
  if (low16 > 63) return Failed(EncodeOutOfRange);
  return OneWord(PackInOut(AvrOp::OUT, rr, static_cast<uint8_t>(low16)));
}

TInstrWords EncodeFixed(uint16_t opcode) { return OneWord(opcode); }

TPointerForm PointerFormOf(const std::string& text) {
  static constexpr struct {
    const char* Text;
    TPointerForm Form;
  } forms[] = {{"X", TPointerForm::X},   {"X+", TPointerForm::XInc}, {"-X", TPointerForm::XDec},
               {"Y", TPointerForm::Y},   {"Y+", TPointerForm::YInc}, {"-Y", TPointerForm::YDec},
               {"Z", TPointerForm::Z},   {"Z+", TPointerForm::ZInc}, {"-Z", TPointerForm::ZDec}};
  // Matching is exact and case-sensitive; any other text gives None.
  for (const auto& entry : forms)
    if (text == entry.Text) return entry.Form;
  return TPointerForm::None;
}

namespace {

// LD Rd,<pointer>; ST differs only in bit 9. Plain Y and Z are LDD with a zero displacement.
uint16_t PointerOpcode(TPointerForm form) {
  switch (form) {
    case TPointerForm::X: return 0x900C;
    case TPointerForm::XInc: return 0x900D;
    case TPointerForm::XDec: return 0x900E;
    case TPointerForm::Y: return 0x8008;
    case TPointerForm::YInc: return 0x9009;
    case TPointerForm::YDec: return 0x900A;
    case TPointerForm::Z: return 0x8000;
    case TPointerForm::ZInc: return 0x9001;
    case TPointerForm::ZDec: return 0x9002;
    // None yields 0, but EncodeLD and EncodeST reject None before calling this.
    case TPointerForm::None: break;
  }
  return 0;
}

constexpr uint16_t StoreBit = 0x0200;

// q bit 5 goes to bit 13, bits 3..4 to bits 10..11 and bits 0..2 stay in place; useY sets bit 3.
// For example, q = 63 adds 0x2C07.
TInstrWords EncodeDisplacement(uint16_t storeBit, uint8_t reg, bool useY, int32_t displacement) {
  if (!InRange(displacement, 0, 63)) return Failed(EncodeOutOfRange);
  const uint16_t q = static_cast<uint16_t>(displacement);
  return OneWord(static_cast<uint16_t>(0x8000 | storeBit | (useY ? 0x0008 : 0) |
                                       ((q & 0x20) << 8) | ((q & 0x18) << 7) | (q & 0x07) |
                                       ((reg & 0x1F) << 4)));
}

}  // namespace

TInstrWords EncodeLD(uint8_t rd, TPointerForm form) {
  if (form == TPointerForm::None) return Failed(EncodeRefused);
  return EncodeOneRegister(PointerOpcode(form), rd);
}

TInstrWords EncodeST(TPointerForm form, uint8_t rr) {
  if (form == TPointerForm::None) return Failed(EncodeRefused);
  return EncodeOneRegister(PointerOpcode(form) | StoreBit, rr);
}

TInstrWords EncodeLDD(uint8_t rd, bool useY, int32_t displacement) {
  return EncodeDisplacement(0, rd, useY, displacement);
}

TInstrWords EncodeSTD(bool useY, int32_t displacement, uint8_t rr) {
  return EncodeDisplacement(StoreBit, rr, useY, displacement);
}

// The first word reuses EncodeOneRegister's Rd placement; the second word is the address's low 16
// bits, unchecked.
TInstrWords EncodeLDS(uint8_t rd, int32_t address) {
  return TwoWords(EncodeOneRegister(AvrOp::LDS, rd).Words[0],
                  static_cast<uint16_t>(address & 0xFFFF));
}

TInstrWords EncodeSTS(int32_t address, uint8_t rr) {
  return TwoWords(EncodeOneRegister(AvrOp::STS, rr).Words[0],
                  static_cast<uint16_t>(address & 0xFFFF));
}

TInstrWords EncodeLpmImplied(bool extended) { return OneWord(extended ? AvrOp::ELPM : AvrOp::LPM); }

TInstrWords EncodeLpm(bool extended, uint8_t rd, bool postIncrement) {
  // Bit 1 selects ELPM and bit 0 selects post-increment.
  const uint16_t opcode = static_cast<uint16_t>(0x9004 | (extended ? 2 : 0) | (postIncrement ? 1 : 0));
  return EncodeOneRegister(opcode, rd);
}

TInstrWords EncodeFarJump(uint16_t opcode, int32_t byteAddress) {
  // The word address has 22 bits: bits 21..17 sit in opcode bits 8..4, bit 16 in bit 0.
  const uint32_t wordAddress = (static_cast<uint32_t>(byteAddress) >> 1) & 0x3FFFFF;
  const uint16_t high = static_cast<uint16_t>(((wordAddress >> 13) & 0x01F0) |
                                              ((wordAddress >> 16) & 0x0001));
  return TwoWords(static_cast<uint16_t>(opcode | high), static_cast<uint16_t>(wordAddress & 0xFFFF));
}

uint16_t RelativeWord12(uint16_t opcode, int32_t offsetField) {
  // Negative offsets fit as two's complement: −1 becomes 0xFFF.
  return static_cast<uint16_t>(opcode | (offsetField & 0x0FFF));
}

uint16_t BranchWord7(uint16_t opcode, uint8_t flag, int32_t offsetField) {
  // The offset goes to bits 3..9 and the flag to bits 0..2, so an offset of −1 adds 0x03F8.
  return static_cast<uint16_t>(opcode | ((offsetField & 0x7F) << 3) | (flag & 0x07));
}
