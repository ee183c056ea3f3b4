/*
 * Checks the encoding done by the whole assembler against GNU avr-as. CrossLines pairs each of our
 * source lines with the GNU spelling of the same instruction, and the first test assembles both
 * lists and walks the two word streams side by side. The other tests build one-line programs: they
 * check which error each bad operand reports, that an out-of-reach branch only fails once the
 * code-creation phase has been reached, and which registers each instruction marks for REGUSE
 * tracking.
 */
#include "asm_build_harness.h"
#include "gnu_avr_tools.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace encoding_tests;

namespace {

// Our text of one instruction and GNU's text of the same instruction.
struct TCrossLine {
  std::string Ours;
  std::string Gnu;
};

// Only ASCII a–z change, while digits, signs, '+' and '-' stay as they are, so "ld r0,-X" becomes
// "LD R0,-X".
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Operand text builders: R(31) gives "r31" and N(63) gives "63".
std::string R(int reg) { return "r" + std::to_string(reg); }
std::string N(int value) { return std::to_string(value); }

// Every mnemonic with each operand form at the edges of its fields. Most lines are the GNU text
// in upper case; the others show the assembler's own notations ($FF, 0FFH, 11110000B, 'A',
// registers given as numbers, targets as "$" + bytes from the line start).
std::vector<TCrossLine> CrossLines() {
  std::vector<TCrossLine> lines;
  // same() takes our text as the upper-cased GNU text; both() is for lines where our notation
  // differs from GNU's.
  auto same = [&](const std::string& gnu) { lines.push_back({Upper(gnu), gnu}); };
  auto both = [&](const std::string& ours, const std::string& gnu) { lines.push_back({ours, gnu}); };

  // The pairs (0,31) and (31,0) put each register field at both of its ends, and (16,15) crosses
  // the 15/16 boundary.
  for (const char* op : {"add", "adc", "sub", "sbc", "and", "or", "eor", "cp", "cpc", "cpse",
                         "mov", "mul"})
    for (auto [d, r] : {std::pair{0, 31}, std::pair{31, 0}, std::pair{16, 15}})
      same(std::string(op) + " " + R(d) + "," + R(r));
  // Registers given as bare numbers, without the R prefix.
  both("MOV 5,6", "mov r5,r6");
  both("POP 30", "pop r30");
  both("PUSH 31", "push r31");
  both("add r1,r2", "add r1,r2");
  // MULS takes only R16–R31, so both ends of that range are used.
  for (auto [d, r] : {std::pair{16, 31}, std::pair{31, 16}}) same("muls " + R(d) + "," + R(r));
  // These take only R16–R23.
  for (const char* op : {"mulsu", "fmul", "fmuls", "fmulsu"})
    for (auto [d, r] : {std::pair{16, 23}, std::pair{23, 16}})
      same(std::string(op) + " " + R(d) + "," + R(r));
  // MOVW takes only even registers.
  for (auto [d, r] : {std::pair{0, 30}, std::pair{30, 0}}) same("movw " + R(d) + "," + R(r));
  // ADIW and SBIW take only R24, R26, R28 and R30, with a constant from 0 to 63.
  for (const char* op : {"adiw", "sbiw"})
    for (int d : {24, 26, 28, 30})
      for (int k : {0, 63}) same(std::string(op) + " " + R(d) + "," + N(k));
  // Immediate forms take R16–R31 and a byte from 0 to 255.
  for (const char* op : {"ldi", "ori", "andi", "subi", "sbci", "cpi", "sbr", "cbr"})
    for (int d : {16, 31})
      for (int k : {0, 255}) same(std::string(op) + " " + R(d) + "," + N(k));
  // $FF and 0FFH are hex, 11110000B is binary (0xF0) and 'A' is the character code 65.
  both("LDI R16,$FF", "ldi r16,0xFF");
  both("LDI R31,0FFH", "ldi r31,0xFF");
  both("ANDI R20,11110000B", "andi r20,0xF0");
  both("CPI R20,'A'", "cpi r20,65");
  both("CBR R17,$0F", "cbr r17,0x0F");
  for (int d : {16, 31}) same("ser " + R(d));
  for (const char* op : {"asr", "com", "dec", "inc", "lsr", "neg", "ror", "swap", "pop", "push",
                         "lsl", "rol", "clr", "tst"})
    for (int d : {0, 31}) same(std::string(op) + " " + R(d));
  for (const char* op : {"bld", "bst", "sbrc", "sbrs"})
    for (int r : {0, 31})
      for (int b : {0, 7}) same(std::string(op) + " " + R(r) + "," + N(b));
  for (const char* op : {"bset", "bclr"})
    for (int s : {0, 7}) same(std::string(op) + " " + N(s));
  // The bit instructions reach I/O addresses 0–31 and bits 0–7.
  for (const char* op : {"sbi", "cbi", "sbic", "sbis"})
    for (int a : {0, 31})
      for (int b : {0, 7}) same(std::string(op) + " " + N(a) + "," + N(b));
  // IN and OUT reach I/O addresses 0–63.
  for (int r : {0, 31})
    for (int a : {0, 63}) {
      same("in " + R(r) + "," + N(a));
      same("out " + N(a) + "," + R(r));
    }
  both("IN R0,$3F", "in r0,0x3F");
  both("OUT 03FH,R31", "out 0x3F,r31");
  for (const char* ptr : {"X", "X+", "-X", "Y", "Y+", "-Y", "Z", "Z+", "-Z"})
    for (int r : {0, 24}) {
      same("ld " + R(r) + "," + ptr);
      same("st " + std::string(ptr) + "," + R(r));
    }
  // LDD and STD take Y or Z with a displacement from 0 to 63.
  for (const char* ptr : {"Y", "Z"})
    for (int r : {0, 31})
      for (int q : {0, 63}) {
        same("ldd " + R(r) + "," + ptr + "+" + N(q));
        same("std " + std::string(ptr) + "+" + N(q) + "," + R(r));
      }
  both("LDD R1,Z+$3F", "ldd r1,Z+63");
  for (int r : {0, 31}) {
    same("lds " + R(r) + ",0");
    same("sts 0," + R(r));
  }
  // LDS and STS carry a full 16-bit address in their second word.
  both("LDS R5,$FFFF", "lds r5,0xFFFF");
  both("STS $1234,R6", "sts 0x1234,r6");
  same("lpm");
  same("elpm");
  for (int r : {0, 31})
    for (const char* z : {"Z", "Z+"}) {
      same("lpm " + R(r) + "," + z);
      same("elpm " + R(r) + "," + z);
    }
  // CALL and JMP take byte addresses; the full 22-bit word address is encoded.
  for (const char* op : {"call", "jmp"})
    for (int k : {0, 0x1234, 0x1FFFE, 0x20000, 0x7FFFFE}) same(std::string(op) + " " + N(k));
  // The assembler's $ hex notation on a far target.
  both("CALL $3E800", "call 0x3E800");
  // Relative targets: "$" is the line start here, GNU's ".+n" counts from the next word.
  for (const char* op : {"rjmp", "rcall"}) {
    // "$" is the start of this line, while GNU's "." counts from the next word. So "$+4096" is
    // ".+4094", which is 2047 words, the top of the 12-bit signed field; "$-4094" is ".-4096",
    // which is -2048 words, the bottom; "$+2" is ".+0".
    both(Upper(op) + " $+4096", std::string(op) + " .+4094");
    both(Upper(op) + " $-4094", std::string(op) + " .-4096");
    both(Upper(op) + " $+2", std::string(op) + " .+0");
  }
  for (const char* op : {"brcc", "brcs", "breq", "brge", "brhc", "brhs", "brid", "brie", "brlo",
                         "brlt", "brmi", "brne", "brpl", "brsh", "brtc", "brts", "brvc", "brvs"}) {
    // "$+128" is ".+126", which is 63 words, and "$-126" is ".-128", which is -64 words: the two
    // ends of the 7-bit signed field.
    both(Upper(op) + " $+128", std::string(op) + " .+126");
    both(Upper(op) + " $-126", std::string(op) + " .-128");
  }
  for (const char* op : {"brbs", "brbc"})
    for (int s : {0, 7}) {
      both(Upper(op) + " " + N(s) + ",$+128", std::string(op) + " " + N(s) + ",.+126");
      both(Upper(op) + " " + N(s) + ",$-126", std::string(op) + " " + N(s) + ",.-128");
    }
  // Instructions without operands.
  for (const char* op : {"clc", "clh", "cli", "cln", "cls", "clt", "clv", "clz", "sec", "seh",
                         "sei", "sen", "ses", "set", "sev", "sez", "icall", "ijmp", "nop", "ret",
                         "reti", "sleep", "spm", "wdr"})
    same(op);
  return lines;
}

}  // namespace

TEST(AvrEncoders, EveryMnemonicAndOperandFormMatchesGnuAssembler) {
  if (!GnuAvrToolsAvailable()) GTEST_SKIP() << "avr-as/avr-ld/avr-objcopy not installed";
  const std::vector<TCrossLine> lines = CrossLines();
  std::vector<std::string> ours, gnu;
  // Our lines get a leading tab, so no mnemonic stands in the first column; the GNU lines go in
  // unchanged.
  for (const TCrossLine& line : lines) {
    ours.push_back("\t" + line.Ours);
    gnu.push_back(line.Gnu);
  }
  std::vector<uint16_t> expected;
  std::string diagnostics;
  ASSERT_TRUE(AssembleWithGnu(gnu, 0x10000, expected, diagnostics)) << diagnostics;
  const TBuildResult built = BuildLines(ours);
  ASSERT_FALSE(built.Failed) << MessagesText(built);
  // The sizes must match before the walk, so it can't index past either stream.
  ASSERT_EQ(built.Words.size(), expected.size());
  // Walk both word streams line by line so a mismatch names its line.
  size_t at = 0;
  for (size_t i = 0; i < lines.size() && at < expected.size(); ++i) {
    // Only these four mnemonics take two words. "rcall" and "icall" don't start with "call ", so
    // they stay at one word and `at` stays in step with the line.
    const bool twoWords = lines[i].Gnu.rfind("call ", 0) == 0 || lines[i].Gnu.rfind("jmp ", 0) == 0 ||
                          lines[i].Gnu.rfind("lds ", 0) == 0 || lines[i].Gnu.rfind("sts ", 0) == 0;
    for (int w = 0; w < (twoWords ? 2 : 1); ++w, ++at)
      EXPECT_EQ(HexWord(built.Words[at]), HexWord(expected[at])) << lines[i].Ours;
  }
}

// Where the assembler deliberately differs from GNU avr-as: a negative immediate ("LDI R16,-1",
// which GNU encodes as $FF) is out of range here, and "LD R0,X-" is no pointer form.
TEST(AvrEncoders, EveryErrorOfTheInstructions) {
  struct TCase {
    const char* Line;
    AsmErr Error;
  };
  // Each case is built alone as a one-line program.
  const TCase cases[] = {
      // Register classes and operand kinds: the line stays unaccepted.
      {"LDI R15,1", AsmErr::SyntaxError},
      {"ANDI R15,1", AsmErr::SyntaxError},
      {"SER R0", AsmErr::SyntaxError},
      {"ADIW R25,1", AsmErr::SyntaxError},
      {"SBIW R22,1", AsmErr::SyntaxError},
      {"MULS R15,R16", AsmErr::SyntaxError},
      {"MULSU R16,R24", AsmErr::SyntaxError},
      {"FMULS R24,R16", AsmErr::SyntaxError},
      {"MOVW R1,R2", AsmErr::SyntaxError},
      {"MOVW R2,R3", AsmErr::SyntaxError},
      {"LDI R16,R17", AsmErr::SyntaxError},
      {"ADD R1", AsmErr::SyntaxError},
      {"ADD R1,R2,R3", AsmErr::SyntaxError},
      {"LD R0,W", AsmErr::SyntaxError},
      {"LD R0,X-", AsmErr::SyntaxError},
      {"ST X+ R0", AsmErr::SyntaxError},
      {"LDD R0,X+1", AsmErr::SyntaxError},
      {"LPM R0,X", AsmErr::SyntaxError},
      {"LDS R0,R1", AsmErr::SyntaxError},
      {"NOP R0", AsmErr::SyntaxError},
      {"BREQ R1", AsmErr::SyntaxError},
      {"LPM R5", AsmErr::SyntaxError},
      {"ELPM R5", AsmErr::SyntaxError},
      // Values out of their ranges.
      {"LDI R16,256", AsmErr::ConstantOutOfRange},
      {"LDI R16,-1", AsmErr::ConstantOutOfRange},
      {"CPI R31,$100", AsmErr::ConstantOutOfRange},
      {"CBR R16,256", AsmErr::ConstantOutOfRange},
      {"ADIW R24,64", AsmErr::ConstantOutOfRange},
      {"SBIW R30,-1", AsmErr::ConstantOutOfRange},
      {"BLD R0,8", AsmErr::ConstantOutOfRange},
      {"SBRS R0,-1", AsmErr::ConstantOutOfRange},
      {"BSET 8", AsmErr::ConstantOutOfRange},
      {"SBI 32,1", AsmErr::ConstantOutOfRange},
      {"SBI 5,8", AsmErr::ConstantOutOfRange},
      {"IN R0,64", AsmErr::ConstantOutOfRange},
      {"OUT 64,R0", AsmErr::ConstantOutOfRange},
      {"LDD R2,Y+64", AsmErr::ConstantOutOfRange},
      {"STD Z+64,R0", AsmErr::ConstantOutOfRange},
      {"LDD R2,Y+-1", AsmErr::ConstantOutOfRange},
      {"BRBS 8,$", AsmErr::ConstantOutOfRange},
      // A register given as a value of 32 or more.
      {"MOV 40,6", AsmErr::RegisterOutOfRange},
      {"INC -1", AsmErr::RegisterOutOfRange},
      // Relative branches still out of reach when the labels have settled.
      {"BREQ $+130", AsmErr::BranchOutOfReach},
      {"BRNE $-128", AsmErr::BranchOutOfReach},
      {"BRBC 1,$+130", AsmErr::BranchOutOfReach},
      {"BRBS 7,$-128", AsmErr::BranchOutOfReach},
      {"RJMP $+4098", AsmErr::BranchOutOfReach},
      {"RCALL $-4096", AsmErr::BranchOutOfReach},
  };
  // The build must fail, and the error's message may appear anywhere among the messages, not only
  // first.
  for (const TCase& c : cases) {
    const TBuildResult built = BuildLines({"\t" + std::string(c.Line)});
    EXPECT_TRUE(built.Failed) << c.Line;
    EXPECT_TRUE(ReportedError(built, c.Error)) << c.Line << "\n" << MessagesText(built);
  }
}

TEST(AvrEncoders, OutOfReachBranchesFailOnlyInTheFinalPass) {
  // Before the final pass a conditional branch out of reach keeps its size with a zero word, so
  // the error names the code-creation phase, the same for BRBC/BRBS as for the others.
  for (const char* line : {"\tBREQ $+130", "\tBRBC 1,$+130", "\tRJMP $+4098"}) {
    const TBuildResult built = BuildLines({line});
    // Messages are read in order up to the first branch error, so the check passes when "Code
    // creation phase" was printed before that error.
    bool finalPassSeen = false;
    for (const std::string& message : built.Messages) {
      if (message == "Code creation phase") finalPassSeen = true;
      if (message == "Relative Branch destination not reachable") break;
    }
    EXPECT_TRUE(finalPassSeen) << line << "\n" << MessagesText(built);
  }
}

TEST(AvrEncoders, RegistersMarkedForTracking) {
  struct TCase {
    const char* Line;
    std::set<int> Marked;
  };
  // The expected set lists the registers the instruction writes. MUL and FMUL write R1:R0,
  // post-increment and pre-decrement forms also write the pointer pair, and compares, tests,
  // stores and PUSH mark nothing.
  const TCase cases[] = {
      {"ADD R3,R4", {3}},        {"CP R3,R4", {}},          {"CPSE R3,R4", {}},
      {"MUL R2,R3", {0, 1}},     {"FMUL R16,R17", {0, 1}},  {"ADIW R24,1", {24, 25}},
      {"MOVW R2,R4", {2, 3}},    {"LDI R17,1", {17}},       {"CPI R17,1", {}},
      {"SER R17", {17}},         {"CBR R18,1", {18}},       {"TST R5", {}},
      {"LSL R6", {6}},           {"POP R9", {9}},           {"PUSH R9", {}},
      {"BLD R4,1", {4}},         {"BST R4,1", {4}},         {"SBRC R4,1", {}},
      {"IN R7,1", {7}},          {"OUT 1,R7", {}},          {"LDS R8,$100", {8}},
      {"STS $100,R8", {}},       {"LD R0,X", {0}},          {"LD R0,X+", {0, 26, 27}},
      {"LDD R1,Y+2", {1}},       {"ST -Y,R1", {28, 29}},    {"STD Z+1,R1", {}},
      {"LPM", {0}},              {"LPM R5,Z", {5}},         {"LPM R5,Z+", {5, 30, 31}},
      {"ELPM R6,Z+", {6, 30, 31}},
  };
  for (const TCase& c : cases) {
    // REGUSE T opens the tracked set T around the instruction, REGEND closes it, and .PUSH T then
    // emits one push for each register marked.
    const TBuildResult built =
        BuildLines({"\tREGUSE T", "\t" + std::string(c.Line), "\tREGEND", "\t.PUSH T"});
    ASSERT_FALSE(built.Failed) << c.Line << "\n" << MessagesText(built);
    std::set<int> pushed;
    // The words after the instruction are the pushes of the tracked set.
    const size_t instructionWords = std::string(c.Line).rfind("LDS", 0) == 0 ||
                                            std::string(c.Line).rfind("STS", 0) == 0
                                        ? 2
                                        : 1;
    for (size_t i = instructionWords; i < built.Words.size(); ++i)
      pushed.insert((built.Words[i] >> 4) & 31);
    EXPECT_EQ(pushed, c.Marked) << c.Line;
  }
}
