/*
 * Tests the instruction-word encoders directly, below the source-line assembler. AllForms calls
 * each encoder with operand values at the ends of their fields plus a middle value, pairing each
 * result with the GNU spelling of that instruction. The first test assembles all GNU lines at once
 * and steps through the GNU words using each result's Count, so two-word forms stay aligned. The
 * second test checks that bad operands give EncodeRefused or EncodeOutOfRange with no words at
 * all. The third checks that OUT keeps only the low 16 bits of its address.
 */
#include "assembler/avr_instruction_words.h"

#include "gnu_avr_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One expected instruction: GNU's text, and the words our encoder gave for it.
struct TWordCase {
  std::string Gnu;   // the same instruction as GNU avr-as spells it
  TInstrWords Ours;
};

// Operand text builders: R(5) gives "r5" and N(37) gives "37".
std::string R(int reg) { return "r" + std::to_string(reg); }
std::string N(int value) { return std::to_string(value); }

struct TNamedOp {
  const char* Name;
  uint16_t Opcode;
};

// A named conditional branch is BRBS or BRBC on one status flag. Aliases such as brlo and brcs
// share the same opcode and flag.
struct TBranch {
  const char* Name;
  uint16_t Opcode;
  uint8_t Flag;
};

// The 18 conditional branches as the instruction set defines them.
constexpr TBranch ConditionalBranches[] = {
    {"brcc", AvrOp::BRBC, AvrFlag::C}, {"brcs", AvrOp::BRBS, AvrFlag::C},
    {"breq", AvrOp::BRBS, AvrFlag::Z}, {"brne", AvrOp::BRBC, AvrFlag::Z},
    {"brge", AvrOp::BRBC, AvrFlag::S}, {"brlt", AvrOp::BRBS, AvrFlag::S},
    {"brhc", AvrOp::BRBC, AvrFlag::H}, {"brhs", AvrOp::BRBS, AvrFlag::H},
    {"brid", AvrOp::BRBC, AvrFlag::I}, {"brie", AvrOp::BRBS, AvrFlag::I},
    {"brlo", AvrOp::BRBS, AvrFlag::C}, {"brsh", AvrOp::BRBC, AvrFlag::C},
    {"brmi", AvrOp::BRBS, AvrFlag::N}, {"brpl", AvrOp::BRBC, AvrFlag::N},
    {"brtc", AvrOp::BRBC, AvrFlag::T}, {"brts", AvrOp::BRBS, AvrFlag::T},
    {"brvc", AvrOp::BRBC, AvrFlag::V}, {"brvs", AvrOp::BRBS, AvrFlag::V},
};

// Wraps a bare word from RelativeWord12 or BranchWord7 as a one-word result, so it is compared
// like every other case.
TInstrWords Word(uint16_t word) { return EncodeFixed(word); }

// Every form of every instruction with the boundaries of its operand fields.
std::vector<TWordCase> AllForms() {
  std::vector<TWordCase> cases;
  // Cases are kept in the order the GNU lines are assembled, which the word walk relies on.
  auto add = [&](const std::string& gnu, TInstrWords ours) { cases.push_back({gnu, ours}); };

  const TNamedOp twoRegs[] = {{"add", AvrOp::ADD}, {"adc", AvrOp::ADC}, {"sub", AvrOp::SUB},
                              {"sbc", AvrOp::SBC}, {"and", AvrOp::AND}, {"or", AvrOp::OR},
                              {"eor", AvrOp::EOR}, {"cp", AvrOp::CP},   {"cpc", AvrOp::CPC},
                              {"cpse", AvrOp::CPSE}, {"mov", AvrOp::MOV}, {"mul", AvrOp::MUL}};
  // (0,31), (31,0) and (16,15) are the ends and the 15/16 boundary, and (1,30) is a middle value
  // with mixed bits.
  const int regPairs[][2] = {{0, 31}, {31, 0}, {16, 15}, {1, 30}};
  for (const auto& op : twoRegs)
    for (const auto& p : regPairs)
      add(std::string(op.Name) + " " + R(p[0]) + "," + R(p[1]),
          EncodeTwoRegisters(op.Opcode, p[0], p[1]));

  // MULS takes R16–R31; (21,26) is a middle pair.
  for (const auto& p : {std::pair{16, 31}, std::pair{31, 16}, std::pair{21, 26}})
    add("muls " + R(p.first) + "," + R(p.second), EncodeMULS(p.first, p.second));
  // These take R16–R23 only; (19,20) is a middle pair.
  const TNamedOp mulSmall[] = {{"mulsu", AvrOp::MULSU}, {"fmul", AvrOp::FMUL},
                               {"fmuls", AvrOp::FMULS}, {"fmulsu", AvrOp::FMULSU}};
  for (const auto& op : mulSmall)
    for (const auto& p : {std::pair{16, 23}, std::pair{23, 16}, std::pair{19, 20}})
      add(std::string(op.Name) + " " + R(p.first) + "," + R(p.second),
          EncodeMulSmall(op.Opcode, p.first, p.second));
  // MOVW takes even registers only, and encodes each as its pair number.
  for (const auto& p : {std::pair{0, 30}, std::pair{30, 0}, std::pair{14, 16}})
    add("movw " + R(p.first) + "," + R(p.second), EncodeMOVW(p.first, p.second));

  // Each allowed register, with K at 0, 63 and 21.
  for (const auto& op : {TNamedOp{"adiw", AvrOp::ADIW}, TNamedOp{"sbiw", AvrOp::SBIW}})
    for (int rd : {24, 26, 28, 30})
      for (int k : {0, 63, 21})
        add(std::string(op.Name) + " " + R(rd) + "," + N(k), EncodeWordImmediate(op.Opcode, rd, k));

  // Register R16 or R31, with K at 0, 255 and 0x5A.
  const TNamedOp immediates[] = {{"cpi", AvrOp::CPI},   {"sbci", AvrOp::SBCI},
                                 {"subi", AvrOp::SUBI}, {"ori", AvrOp::ORI},
                                 {"andi", AvrOp::ANDI}, {"ldi", AvrOp::LDI}};
  for (const auto& op : immediates)
    for (int rd : {16, 31})
      for (int k : {0, 255, 0x5A})
        add(std::string(op.Name) + " " + R(rd) + "," + N(k), EncodeImmediate(op.Opcode, rd, k));
  // The aliases the handlers encode through other instructions.
  add("sbr r17,0x81", EncodeImmediate(AvrOp::ORI, 17, 0x81));
  // CBR clears the given bits by an ANDI with their complement: 0x81 ^ 0xFF = 0x7E.
  add("cbr r30,0x81", EncodeImmediate(AvrOp::ANDI, 30, 0x81 ^ 0xFF));
  add("ser r16", EncodeImmediate(AvrOp::LDI, 16, 0xFF));
  // LSL, ROL, CLR and TST repeat the register in both fields of ADD, ADC, EOR and AND.
  add("lsl r31", EncodeTwoRegisters(AvrOp::ADD, 31, 31));
  add("rol r0", EncodeTwoRegisters(AvrOp::ADC, 0, 0));
  add("clr r17", EncodeTwoRegisters(AvrOp::EOR, 17, 17));
  add("tst r9", EncodeTwoRegisters(AvrOp::AND, 9, 9));

  const TNamedOp oneReg[] = {{"com", AvrOp::COM}, {"neg", AvrOp::NEG}, {"swap", AvrOp::SWAP},
                             {"inc", AvrOp::INC}, {"asr", AvrOp::ASR}, {"lsr", AvrOp::LSR},
                             {"ror", AvrOp::ROR}, {"dec", AvrOp::DEC}, {"pop", AvrOp::POP},
                             {"push", AvrOp::PUSH}};
  for (const auto& op : oneReg)
    for (int rd : {0, 31, 17})
      add(std::string(op.Name) + " " + R(rd), EncodeOneRegister(op.Opcode, rd));

  const TNamedOp regBits[] = {{"bld", AvrOp::BLD}, {"bst", AvrOp::BST}, {"sbrc", AvrOp::SBRC},
                              {"sbrs", AvrOp::SBRS}};
  for (const auto& op : regBits)
    for (int reg : {0, 31})
      for (int bit : {0, 7})
        add(std::string(op.Name) + " " + R(reg) + "," + N(bit),
            EncodeRegisterBit(op.Opcode, reg, bit));
  // All eight status bits, 0 to 7.
  for (int s = 0; s <= 7; ++s) {
    add("bset " + N(s), EncodeStatusBit(AvrOp::BSET, s));
    add("bclr " + N(s), EncodeStatusBit(AvrOp::BCLR, s));
  }
  const TNamedOp ioBits[] = {{"cbi", AvrOp::CBI}, {"sbic", AvrOp::SBIC}, {"sbi", AvrOp::SBI},
                             {"sbis", AvrOp::SBIS}};
  // I/O addresses 0 and 31 are the ends of the 5-bit field, and 10 is a middle value.
  for (const auto& op : ioBits)
    for (int a : {0, 31, 10})
      for (int bit : {0, 7})
        add(std::string(op.Name) + " " + N(a) + "," + N(bit), EncodeIoBit(op.Opcode, a, bit));
  // I/O addresses 0 and 63 are the ends of the 6-bit field, and 0x2A is a middle value.
  for (int reg : {0, 31})
    for (int a : {0, 63, 0x2A}) {
      add("in " + R(reg) + "," + N(a), EncodeIN(reg, a));
      add("out " + N(a) + "," + R(reg), EncodeOUT(a, reg));
    }

  // The nine pointer forms, each mapped from GNU's text to the encoder's form.
  const std::pair<const char*, TPointerForm> pointers[] = {
      {"X", TPointerForm::X}, {"X+", TPointerForm::XInc}, {"-X", TPointerForm::XDec},
      {"Y", TPointerForm::Y}, {"Y+", TPointerForm::YInc}, {"-Y", TPointerForm::YDec},
      {"Z", TPointerForm::Z}, {"Z+", TPointerForm::ZInc}, {"-Z", TPointerForm::ZDec}};
  for (const auto& [text, form] : pointers)
    for (int reg : {0, 19}) {
      add("ld " + R(reg) + "," + text, EncodeLD(reg, form));
      add("st " + std::string(text) + "," + R(reg), EncodeST(form, reg));
    }
  // Y and Z each get displacements 0, 63 and 37.
  for (bool useY : {true, false})
    for (int reg : {0, 31})
      for (int q : {0, 63, 37}) {
        const std::string ptr = std::string(useY ? "Y" : "Z") + "+" + N(q);
        add("ldd " + R(reg) + "," + ptr, EncodeLDD(reg, useY, q));
        add("std " + ptr + "," + R(reg), EncodeSTD(useY, q, reg));
      }
  // Addresses 0 and 0xFFFF are the ends of the 16-bit second word.
  for (int reg : {0, 31})
    for (int address : {0, 0xFFFF, 0x1234}) {
      add("lds " + R(reg) + "," + N(address), EncodeLDS(reg, address));
      add("sts " + N(address) + "," + R(reg), EncodeSTS(address, reg));
    }
  // The implied forms load R0 from Z; true selects ELPM.
  add("lpm", EncodeLpmImplied(false));
  add("elpm", EncodeLpmImplied(true));
  for (int reg : {0, 29}) {
    add("lpm " + R(reg) + ",Z", EncodeLpm(false, reg, false));
    add("lpm " + R(reg) + ",Z+", EncodeLpm(false, reg, true));
    add("elpm " + R(reg) + ",Z", EncodeLpm(true, reg, false));
    add("elpm " + R(reg) + ",Z+", EncodeLpm(true, reg, true));
  }

  // The encoder takes byte addresses like GNU does. 0x1FFFE is word address 0xFFFF, which lies
  // wholly in the second word; 0x20000 is word address 0x10000, whose top bit moves into the first
  // word; 0x7FFFFE is word address 0x3FFFFF, all 22 bits set.
  for (int address : {0, 0x1234, 0x1FFFE, 0x20000, 0x3FFFFE, 0x7FFFFE}) {
    add("call " + N(address), EncodeFarJump(AvrOp::CALL, address));
    add("jmp " + N(address), EncodeFarJump(AvrOp::JMP, address));
  }
  // Relative forms: GNU's ".+n" counts bytes from the next instruction, our field counts words.
  for (int bytes : {-4096, 4094, 0, 2}) {
    const std::string target = bytes < 0 ? ".-" + N(-bytes) : ".+" + N(bytes);
    // Byte offsets become word offsets: 4094 / 2 = 2047 and -4096 / 2 = -2048, the ends of the
    // 12-bit signed field.
    add("rjmp " + target, Word(RelativeWord12(AvrOp::RJMP, bytes / 2)));
    add("rcall " + target, Word(RelativeWord12(AvrOp::RCALL, bytes / 2)));
  }
  // Halved, -128 gives -64 and 126 gives 63, the ends of the 7-bit signed field; 0 is a branch to
  // the next word.
  for (int bytes : {-128, 126, 0}) {
    const std::string target = bytes < 0 ? ".-" + N(-bytes) : ".+" + N(bytes);
    for (const TBranch& b : ConditionalBranches)
      add(std::string(b.Name) + " " + target, Word(BranchWord7(b.Opcode, b.Flag, bytes / 2)));
    // The generic forms take the flag number as an operand, at both ends of 0–7.
    for (uint8_t s : {0, 7}) {
      add("brbs " + N(s) + "," + target, Word(BranchWord7(AvrOp::BRBS, s, bytes / 2)));
      add("brbc " + N(s) + "," + target, Word(BranchWord7(AvrOp::BRBC, s, bytes / 2)));
    }
  }

  const TNamedOp fixed[] = {
      {"clc", AvrOp::CLC},     {"clh", AvrOp::CLH},   {"cli", AvrOp::CLI},   {"cln", AvrOp::CLN},
      {"cls", AvrOp::CLS},     {"clt", AvrOp::CLT},   {"clv", AvrOp::CLV},   {"clz", AvrOp::CLZ},
      {"sec", AvrOp::SEC},     {"seh", AvrOp::SEH},   {"sei", AvrOp::SEI},   {"sen", AvrOp::SEN},
      {"ses", AvrOp::SES},     {"set", AvrOp::SET},   {"sev", AvrOp::SEV},   {"sez", AvrOp::SEZ},
      {"icall", AvrOp::ICALL}, {"ijmp", AvrOp::IJMP}, {"nop", AvrOp::NOP},   {"ret", AvrOp::RET},
      {"reti", AvrOp::RETI},   {"sleep", AvrOp::SLEEP}, {"spm", AvrOp::SPM}, {"wdr", AvrOp::WDR}};
  // Each fixed instruction is a single constant word.
  for (const auto& op : fixed) add(op.Name, EncodeFixed(op.Opcode));
  return cases;
}

}  // namespace

TEST(AvrInstructionWords, EveryFormMatchesGnuAssembler) {
  if (!GnuAvrToolsAvailable()) GTEST_SKIP() << "avr-as/avr-ld/avr-objcopy not installed";
  const std::vector<TWordCase> cases = AllForms();
  std::vector<std::string> lines;
  for (const TWordCase& c : cases) {
    // A refused case would have no words and shift the walk below, so each case must be accepted
    // before any word is compared.
    ASSERT_EQ(c.Ours.Error, EncodeAccepted) << c.Gnu;
    lines.push_back(c.Gnu);
  }
  std::vector<uint16_t> gnuWords;
  std::string diagnostics;
  ASSERT_TRUE(AssembleWithGnu(lines, 0x10000, gnuWords, diagnostics)) << diagnostics;
  // `at` indexes the GNU words, and each case uses up as many as its Count.
  size_t at = 0;
  for (const TWordCase& c : cases) {
    for (int i = 0; i < c.Ours.Count; ++i, ++at) {
      // This stops the read when our encoders give more words than GNU did.
      ASSERT_LT(at, gnuWords.size()) << c.Gnu;
      EXPECT_EQ(HexWord(c.Ours.Words[i]), HexWord(gnuWords[at])) << c.Gnu << " word " << i;
    }
  }
  // The walk must end exactly at GNU's last word, so GNU produced no words beyond ours.
  EXPECT_EQ(at, gnuWords.size());
}

TEST(AvrInstructionWords, RefusalsAndRangeErrors) {
  struct TCase {
    const char* Name;
    TInstrWords Result;
    int16_t Error;
  };
  // EncodeRefused marks a register or pointer form the instruction doesn't take, and
  // EncodeOutOfRange marks a value outside its field.
  const TCase cases[] = {
      {"LDI R15,1", EncodeImmediate(AvrOp::LDI, 15, 1), EncodeRefused},
      {"ANDI R15,1", EncodeImmediate(AvrOp::ANDI, 15, 1), EncodeRefused},
      {"LDI R16,256", EncodeImmediate(AvrOp::LDI, 16, 256), EncodeOutOfRange},
      {"LDI R16,-1", EncodeImmediate(AvrOp::LDI, 16, -1), EncodeOutOfRange},
      {"ADIW R25,1", EncodeWordImmediate(AvrOp::ADIW, 25, 1), EncodeRefused},
      {"ADIW R22,1", EncodeWordImmediate(AvrOp::ADIW, 22, 1), EncodeRefused},
      {"ADIW R24,64", EncodeWordImmediate(AvrOp::ADIW, 24, 64), EncodeOutOfRange},
      {"SBIW R30,-1", EncodeWordImmediate(AvrOp::SBIW, 30, -1), EncodeOutOfRange},
      {"MULS R15,R16", EncodeMULS(15, 16), EncodeRefused},
      {"MULSU R16,R24", EncodeMulSmall(AvrOp::MULSU, 16, 24), EncodeRefused},
      {"FMUL R15,R16", EncodeMulSmall(AvrOp::FMUL, 15, 16), EncodeRefused},
      {"MOVW R1,R2", EncodeMOVW(1, 2), EncodeRefused},
      {"MOVW R2,R3", EncodeMOVW(2, 3), EncodeRefused},
      {"BLD R0,8", EncodeRegisterBit(AvrOp::BLD, 0, 8), EncodeOutOfRange},
      {"SBRS R0,-1", EncodeRegisterBit(AvrOp::SBRS, 0, -1), EncodeOutOfRange},
      {"BSET 8", EncodeStatusBit(AvrOp::BSET, 8), EncodeOutOfRange},
      {"SBI 32,1", EncodeIoBit(AvrOp::SBI, 32, 1), EncodeOutOfRange},
      {"SBI 5,8", EncodeIoBit(AvrOp::SBI, 5, 8), EncodeOutOfRange},
      {"CBI -1,0", EncodeIoBit(AvrOp::CBI, -1, 0), EncodeOutOfRange},
      {"IN R0,64", EncodeIN(0, 64), EncodeOutOfRange},
      {"IN R0,-1", EncodeIN(0, -1), EncodeOutOfRange},
      {"OUT 64,R0", EncodeOUT(64, 0), EncodeOutOfRange},
      {"LDD R2,Y+64", EncodeLDD(2, true, 64), EncodeOutOfRange},
      {"STD Z+-1,R2", EncodeSTD(false, -1, 2), EncodeOutOfRange},
      {"LD R0,W", EncodeLD(0, PointerFormOf("W")), EncodeRefused},
      {"ST X-,R0", EncodeST(PointerFormOf("X-"), 0), EncodeRefused},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(c.Result.Error, c.Error) << c.Name;
    // A failed encode holds no words.
    EXPECT_EQ(c.Result.Count, 0) << c.Name;
  }
}

TEST(AvrInstructionWords, OutTakesTheLow16BitsOfItsAddress) {
  // An I/O address written as a data address with high bits set still names the port.
  const TInstrWords out = EncodeOUT(0x10000 + 0x3F, 5);
  ASSERT_EQ(out.Error, EncodeAccepted);
  EXPECT_EQ(out.Words[0], EncodeOUT(0x3F, 5).Words[0]);
}
