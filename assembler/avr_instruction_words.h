#pragma once
// The AVR 8-bit instruction words, computed from operand values that have already been read.
// The instruction handlers read and check the operands of a line and then build their words
// here; nothing in this unit touches the assembler's state, so every encoding can be checked
// against an independent assembler.

#include <cstdint>
#include <string>

// What an encoder makes of its operands: one or two words, or why there are none.
struct TInstrWords {
  int16_t Error = -1;   // -1 accepted; 0 refused (syntax error); 26 a value out of its range
  uint8_t Count = 0;
  uint16_t Words[2] = {0, 0};
};

constexpr int16_t EncodeAccepted = -1;
constexpr int16_t EncodeRefused = 0;
constexpr int16_t EncodeOutOfRange = 26;

// Base opcodes (operand fields zero).
namespace AvrOp {
constexpr uint16_t CPC = 0x0400, SBC = 0x0800, ADD = 0x0C00, CPSE = 0x1000, CP = 0x1400,
                   SUB = 0x1800, ADC = 0x1C00, AND = 0x2000, EOR = 0x2400, OR = 0x2800,
                   MOV = 0x2C00, MUL = 0x9C00;
constexpr uint16_t MOVW = 0x0100, MULS = 0x0200, MULSU = 0x0300, FMUL = 0x0308,
                   FMULS = 0x0380, FMULSU = 0x0388;
constexpr uint16_t CPI = 0x3000, SBCI = 0x4000, SUBI = 0x5000, ORI = 0x6000, ANDI = 0x7000,
                   LDI = 0xE000;
constexpr uint16_t ADIW = 0x9600, SBIW = 0x9700;
constexpr uint16_t COM = 0x9400, NEG = 0x9401, SWAP = 0x9402, INC = 0x9403, ASR = 0x9405,
                   LSR = 0x9406, ROR = 0x9407, DEC = 0x940A, POP = 0x900F, PUSH = 0x920F;
constexpr uint16_t BLD = 0xF800, BST = 0xFA00, SBRC = 0xFC00, SBRS = 0xFE00;
constexpr uint16_t BSET = 0x9408, BCLR = 0x9488;
constexpr uint16_t CBI = 0x9800, SBIC = 0x9900, SBI = 0x9A00, SBIS = 0x9B00;
constexpr uint16_t IN = 0xB000, OUT = 0xB800;
constexpr uint16_t LDS = 0x9000, STS = 0x9200;
constexpr uint16_t RJMP = 0xC000, RCALL = 0xD000;
constexpr uint16_t BRBS = 0xF000, BRBC = 0xF400;
constexpr uint16_t JMP = 0x940C, CALL = 0x940E;
constexpr uint16_t LPM = 0x95C8, ELPM = 0x95D8;
constexpr uint16_t CLC = 0x9488, CLH = 0x94D8, CLI = 0x94F8, CLN = 0x94A8, CLS = 0x94C8,
                   CLT = 0x94E8, CLV = 0x94B8, CLZ = 0x9498, SEC = 0x9408, SEH = 0x9458,
                   SEI = 0x9478, SEN = 0x9428, SES = 0x9448, SET = 0x9468, SEV = 0x9438,
                   SEZ = 0x9418, ICALL = 0x9509, IJMP = 0x9409, NOP = 0x0000, RET = 0x9508,
                   RETI = 0x9518, SLEEP = 0x9588, SPM = 0x95E8, WDR = 0x95A8;
}  // namespace AvrOp

// Status-register bits tested by the conditional branches.
namespace AvrFlag {
constexpr uint8_t C = 0, Z = 1, N = 2, V = 3, S = 4, H = 5, T = 6, I = 7;
}

// The field packers: each places operand fields into an opcode as the instruction set lays
// them out. Out-of-field bits of the arguments are dropped.
uint16_t PackRdRr(uint16_t opcode, uint8_t rd, uint8_t rr);        // 5-bit Rd, 5-bit Rr
uint16_t PackMulRegs(uint16_t opcode, uint8_t rd, uint8_t rr);     // two 4-bit fields as given
uint16_t PackInOut(uint16_t opcode, uint8_t reg, uint8_t address); // 5-bit register, 6-bit I/O
uint16_t PackImmUpper(uint16_t opcode, uint8_t rd, uint8_t k);     // R16..R31, 8-bit constant

// The instruction forms. Registers are 0..31; values are the operand values as read (signed
// 32-bit), checked here against their ranges.
TInstrWords EncodeTwoRegisters(uint16_t opcode, uint8_t rd, uint8_t rr);  // ADD .. MUL
TInstrWords EncodeMULS(uint8_t rd, uint8_t rr);                            // R16..R31
TInstrWords EncodeMulSmall(uint16_t opcode, uint8_t rd, uint8_t rr);       // MULSU, FMUL*
TInstrWords EncodeMOVW(uint8_t rd, uint8_t rr);                            // even registers
TInstrWords EncodeWordImmediate(uint16_t opcode, uint8_t rd, int32_t k);   // ADIW, SBIW
TInstrWords EncodeImmediate(uint16_t opcode, uint8_t rd, int32_t k);       // LDI .. CPI
TInstrWords EncodeOneRegister(uint16_t opcode, uint8_t rd);                // COM .. PUSH
TInstrWords EncodeRegisterBit(uint16_t opcode, uint8_t reg, int32_t bit);  // BLD .. SBRS
TInstrWords EncodeStatusBit(uint16_t opcode, int32_t bit);                 // BSET, BCLR
TInstrWords EncodeIoBit(uint16_t opcode, int32_t address, int32_t bit);    // SBI .. SBIS
TInstrWords EncodeIN(uint8_t rd, int32_t address);
TInstrWords EncodeOUT(int32_t address, uint8_t rr);  // the address's low 16 bits count
TInstrWords EncodeFixed(uint16_t opcode);

// The nine pointer operands of LD and ST.
enum class TPointerForm : uint8_t { None, X, XInc, XDec, Y, YInc, YDec, Z, ZInc, ZDec };
TPointerForm PointerFormOf(const std::string& text);  // None for any other text
TInstrWords EncodeLD(uint8_t rd, TPointerForm form);
TInstrWords EncodeST(TPointerForm form, uint8_t rr);
// LDD and STD through Y (useY) or Z with a displacement of 0..63.
TInstrWords EncodeLDD(uint8_t rd, bool useY, int32_t displacement);
TInstrWords EncodeSTD(bool useY, int32_t displacement, uint8_t rr);
TInstrWords EncodeLDS(uint8_t rd, int32_t address);  // second word: the low 16 bits
TInstrWords EncodeSTS(int32_t address, uint8_t rr);
// LPM/ELPM: the implied form (R0, Z), or Rd with Z or Z+.
TInstrWords EncodeLpmImplied(bool extended);
TInstrWords EncodeLpm(bool extended, uint8_t rd, bool postIncrement);

// CALL and JMP to a byte address: the word address's 22 bits go into both words.
TInstrWords EncodeFarJump(uint16_t opcode, int32_t byteAddress);
// The relative forms take the offset field already computed by the branch-offset routines.
uint16_t RelativeWord12(uint16_t opcode, int32_t offsetField);   // RJMP, RCALL
uint16_t BranchWord7(uint16_t opcode, uint8_t flag, int32_t offsetField);  // BRBS/BRBC + flag
