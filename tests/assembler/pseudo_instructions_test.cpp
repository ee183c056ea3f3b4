#include "asm_build_harness.h"
#include "gnu_avr_tools.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace encoding_tests;

namespace {

// 0xFFFF is no instruction any expansion below produces, so it separates the cases in the one
// GNU assembly of all expected expansions.
constexpr uint16_t CaseSeparator = 0xFFFF;

struct TExpansionCase {
  const char* Line;
  std::vector<std::string> Gnu;  // the expansion as GNU avr-as spells it
  TBuildOptions Options;
};

const TBuildOptions FarCall{true, false};
const TBuildOptions Rom4K{false, true};

// "$" is the line start (0). For distance tests the target lies beyond the code, which is
// enough: only its address matters.
const TExpansionCase ExpansionCases[] = {
    // Byte moves by address: register file, I/O space, data space.
    {".LDB R16,5", {"mov r16,r5"}, {}},
    {".LDB R16,16", {}, {}},
    {".LDB R16,$3F", {"in r16,0x1F"}, {}},
    {".LDB R16,$5F", {"in r16,0x3F"}, {}},
    {".LDB R16,$60", {"lds r16,0x0060"}, {}},
    {".LDB R16,-2", {"lds r16,0xFFFE"}, {}},
    {".STB 5,R16", {"mov r5,r16"}, {}},
    {".STB 20,R20", {}, {}},
    {".STB 32,R0", {"out 0x00,r0"}, {}},
    {".STB $100,R31", {"sts 0x0100,r31"}, {}},
    // Word and long moves classify every byte by its own address.
    {".LDW WA,31", {"mov r16,r31", "in r17,0x00"}, {}},
    {".LDW X,$200", {"lds r26,0x0200", "lds r27,0x0201"}, {}},
    {".LDW Y,$5E", {"in r28,0x3E", "in r29,0x3F"}, {}},
    {".LDW Z,2", {"mov r30,r2", "mov r31,r3"}, {}},
    {".LDW WB,95", {"in r20,0x3F", "lds r21,0x0060"}, {}},
    {".STW $5D,WA", {"out 0x3D,r16", "out 0x3E,r17"}, {}},
    {".STW $5F,WA", {"out 0x3F,r16", "sts 0x0060,r17"}, {}},
    {".STW $300,Z", {"sts 0x0300,r30", "sts 0x0301,r31"}, {}},
    {".STW 8,WB", {"mov r8,r20", "mov r9,r21"}, {}},
    {".LDL LB,$100", {"lds r20,0x0100", "lds r21,0x0101", "lds r22,0x0102", "lds r23,0x0103"}, {}},
    {".LDL LA,$5E", {"in r16,0x3E", "in r17,0x3F", "lds r18,0x0060", "lds r19,0x0061"}, {}},
    {".STL $5E,LA", {"out 0x3E,r16", "out 0x3F,r17", "sts 0x0060,r18", "sts 0x0061,r19"}, {}},
    {".STL 4,LB", {"mov r4,r20", "mov r5,r21", "mov r6,r22", "mov r7,r23"}, {}},
    // Immediate loads of pairs and quads.
    {".LDWI Z,$1234", {"ldi r30,0x34", "ldi r31,0x12"}, {}},
    {".LDWI X,-1", {"ldi r26,0xFF", "ldi r27,0xFF"}, {}},
    {".LDWI WB,$ABCD", {"ldi r20,0xCD", "ldi r21,0xAB"}, {}},
    {".LDLI WB,$12345678", {"ldi r20,0x78", "ldi r21,0x56", "ldi r22,0x34", "ldi r23,0x12"}, {}},
    {".LDLI WA,-2", {"ldi r16,0xFE", "ldi r17,0xFF", "ldi r18,0xFF", "ldi r19,0xFF"}, {}},
    {".LPM", {"lpm"}, {}},
    {".LPM R5,Z+", {"lpm r5,Z+"}, {}},
    // Pushes leave the low byte on top; pops take it first.
    {".PUSHBA", {"push r16"}, {}},
    {".PUSHBB", {"push r20"}, {}},
    {".PUSHWA", {"push r17", "push r16"}, {}},
    {".PUSHWB", {"push r21", "push r20"}, {}},
    {".PUSHLA", {"push r19", "push r18", "push r17", "push r16"}, {}},
    {".PUSHLB", {"push r23", "push r22", "push r21", "push r20"}, {}},
    {".PUSHZ", {"push r31", "push r30"}, {}},
    {".POPBA", {"pop r16"}, {}},
    {".POPBB", {"pop r20"}, {}},
    {".POPWA", {"pop r16", "pop r17"}, {}},
    {".POPWB", {"pop r20", "pop r21"}, {}},
    {".POPLA", {"pop r16", "pop r17", "pop r18", "pop r19"}, {}},
    {".POPLB", {"pop r20", "pop r21", "pop r22", "pop r23"}, {}},
    // Calls and jumps by distance and option.
    {".CALL $+4096", {"rcall .+4094"}, {}},
    {".CALL $-4094", {"rcall .-4096"}, {}},
    {".CALL $+4098", {"ldi r30,0x01", "ldi r31,0x08", "icall"}, {}},
    {".CALL $+4098", {"call 4098"}, FarCall},
    {".CALL $+6000", {"rcall .-2194"}, Rom4K},     // (5998 / 2) wraps to -1097 words
    {".CALLZ $+4096", {"rcall .+4094"}, {}},
    {".CALLZ $+4098",
     {"rcall .+2", "rjmp .+14", "mov r0,r23", "ldi r23,0x01", "push r23", "ldi r23,0x08", "push r23",
      "mov r23,r0", "ret"},
     {}},
    {".CALLZ $+4098", {"call 4098"}, FarCall},
    {".JMP $+4096", {"rjmp .+4094"}, {}},
    // The far jumps keep Z (and R23) for the target: only R0 changes.
    {".JMP $+8000", {"mov r0,r23", "ldi r23,0xA0", "push r23", "ldi r23,0x0F", "push r23", "mov r23,r0", "ret"}, {}},
    {".JMP $+8000", {"jmp 8000"}, FarCall},
    {".JMP $+6000", {"rjmp .-2194"}, Rom4K},
    {".JMPEQ $+128", {"breq .+126"}, {}},
    {".JMPEQ $-126", {"breq .-128"}, {}},
    {".JMPEQ $+200", {"brne .+2", "rjmp .+196"}, {}},
    {".JMPNE $+4098", {"breq .+2", "rjmp .+4094"}, {}},
    {".JMPCS $-4092", {"brcc .+2", "rjmp .-4096"}, {}},
    {".JMPNE $+4100",
     {"breq .+14", "mov r0,r23", "ldi r23,0x02", "push r23", "ldi r23,0x08", "push r23", "mov r23,r0", "ret"},
     {}},
    {".JMPCS $+4100", {"brcc .+4", "jmp 4100"}, FarCall},
    {".JMPCC $+6000", {"brcs .+2", "rjmp .-2196"}, Rom4K},  // from 4: 5996 / 2 wraps
    {".JMPCC $+130", {"brcs .+2", "rjmp .+126"}, FarCall},
    // The plain relative instructions wrap the same way with ROM4K.
    {"RJMP $+6000", {"rjmp .-2194"}, Rom4K},
    {"RCALL $-6000", {"rcall .+2190"}, Rom4K},  // -6002 bytes + 8192
};

}  // namespace

TEST(PseudoInstructions, ExpansionsMatchGnuAssembler) {
  if (!GnuAvrToolsAvailable()) GTEST_SKIP() << "avr-as/avr-ld/avr-objcopy not installed";
  std::vector<std::string> gnu;
  for (const TExpansionCase& c : ExpansionCases) {
    for (const std::string& line : c.Gnu) gnu.push_back(line);
    gnu.push_back(".word 0xFFFF");
  }
  std::vector<uint16_t> all;
  std::string diagnostics;
  ASSERT_TRUE(AssembleWithGnu(gnu, 0x10000, all, diagnostics)) << diagnostics;
  size_t at = 0;
  for (const TExpansionCase& c : ExpansionCases) {
    std::vector<uint16_t> expected;
    for (; at < all.size() && all[at] != CaseSeparator; ++at) expected.push_back(all[at]);
    ++at;
    const TBuildResult built = BuildLines({"\t" + std::string(c.Line)}, c.Options);
    ASSERT_FALSE(built.Failed) << c.Line << "\n" << MessagesText(built);
    std::vector<std::string> ours, theirs;
    for (uint16_t w : built.Words) ours.push_back(HexWord(w));
    for (uint16_t w : expected) theirs.push_back(HexWord(w));
    EXPECT_EQ(ours, theirs) << c.Line << (c.Options.HasFarCall ? " with far calls" : "")
                            << (c.Options.ROM4K ? " with ROM4K" : "");
  }
}

TEST(PseudoInstructions, ProgramMemoryLoadsFollowExlpm) {
  if (!GnuAvrToolsAvailable()) GTEST_SKIP() << "avr-as/avr-ld/avr-objcopy not installed";
  std::vector<uint16_t> expected;
  std::string diagnostics;
  ASSERT_TRUE(AssembleWithGnu({"lpm", "elpm", "elpm r5,Z+", "elpm r6,Z", "lpm r7,Z"}, 0x10000,
                              expected, diagnostics))
      << diagnostics;
  const TBuildResult built = BuildLines(
      {"\t.LPM", "\tEXLPM +", "\t.LPM", "\t.LPM R5,Z+", "\t.LPM R6,Z", "\tEXLPM -", "\t.LPM R7,Z"});
  ASSERT_FALSE(built.Failed) << MessagesText(built);
  EXPECT_EQ(built.Words, expected);
}

TEST(PseudoInstructions, RefusedOperands) {
  for (const char* line : {".LDW R16,$100", ".LDW LA,$100", ".STW $100,BA", ".LDL WA,$100",
                           ".STL $100,X", ".LDWI Q,1", ".LDLI LA,1", ".LDB R16,R17",
                           ".STB R1,R2", ".CALL R1", ".JMPEQ", ".PUSHWA R1"}) {
    const TBuildResult built = BuildLines({"\t" + std::string(line)});
    EXPECT_TRUE(ReportedError(built, AsmErr::SyntaxError)) << line << "\n" << MessagesText(built);
  }
}

TEST(PseudoInstructions, RegistersMarkedForTracking) {
  struct TCase {
    const char* Line;
    std::set<int> Marked;
  };
  const TCase cases[] = {
      // A store into the register file writes R(address), not its source.
      {".STB 5,R16", {5}},
      {".STB $100,R16", {}},
      {".STW 8,WA", {8, 9}},
      {".LDB R16,5", {16}},
      {".LDW X,$100", {26, 27}},
      {".LDL LB,$100", {20, 21, 22, 23}},
      {".LDWI WA,1", {16, 17}},
      {".LDLI WB,1", {20, 21, 22, 23}},
      {".POPWB", {20, 21}},
      {".PUSHLA", {}},
      {".CALL $+8000", {30, 31}},
      {".CALLZ $+8000", {0}},
      {".JMPEQ $+8000", {0}},
  };
  for (const TCase& c : cases) {
    // The tracked set is pushed by a .PUSH after the code: the words after the expansion.
    const size_t expansionWords = BuildLines({"\t" + std::string(c.Line)}).Words.size();
    const TBuildResult built =
        BuildLines({"\tREGUSE T", "\t" + std::string(c.Line), "\tREGEND", "\t.PUSH T"});
    ASSERT_FALSE(built.Failed) << c.Line << "\n" << MessagesText(built);
    std::set<int> pushed;
    for (size_t i = expansionWords; i < built.Words.size(); ++i)
      pushed.insert((built.Words[i] >> 4) & 31);
    EXPECT_EQ(pushed, c.Marked) << c.Line;
  }
}

TEST(PseudoInstructions, ForwardCallAcrossModulesSwitchesFormAndConverges) {
  // Module 1 calls a routine of module 2 that ends up 4098 bytes away: a relative call in
  // pass 1, a two-word CALL once the distance is known, which moves the routine by one more
  // word; the fitting passes settle it.
  std::vector<std::string> caller = {"\tEXT FAR", "\t.CALL FAR"};
  for (int i = 0; i < 2048; ++i) caller.push_back("\tNOP");
  const std::vector<std::string> callee = {"\tGLOBAL FAR", "FAR:\tRET"};
  for (const bool farCall : {true, false}) {
    const TBuildResult built = BuildModules({caller, callee}, {farCall, false});
    ASSERT_FALSE(built.Failed) << MessagesText(built);
    EXPECT_GE(built.FittingAttempts, 1) << MessagesText(built);
    const size_t callWords = farCall ? 2 : 3;
    ASSERT_EQ(built.Words.size(), callWords + 2048 + 1);
    const uint16_t farWord = static_cast<uint16_t>(callWords + 2048);  // RET's word address
    if (farCall) {
      EXPECT_EQ(built.Words[0], 0x940E);
      EXPECT_EQ(built.Words[1], farWord);
    } else {
      EXPECT_EQ(built.Words[0], 0xE0E0 | ((farWord & 0xF0) << 4) | (farWord & 0x0F));  // LDI R30
      EXPECT_EQ(built.Words[1], 0xE0F0 | (((farWord >> 8) & 0xF0) << 4) | ((farWord >> 8) & 0x0F));
      EXPECT_EQ(built.Words[2], 0x9509);  // ICALL
    }
    EXPECT_EQ(built.Words.back(), 0x9508);  // RET
  }
}

TEST(PseudoInstructions, FittingGoesOnUntilThePassIsTheOneTheCodeCreationPhaseRepeats) {
  // A pass in which no label moved could still leave the next one something new to do: a long
  // call's size read by a constant table before CODESP (the code then moves to where the
  // constants end), or an IFREF block in ABS whose routine a block kept in that pass calls for the
  // first time. The build once stopped with labels still moving in the code creation phase.
  if (!GnuAvrToolsAvailable()) GTEST_SKIP() << "avr-as/avr-ld/avr-objcopy not installed";
  struct TCase {
    const char* Name;
    std::vector<std::vector<std::string>> Modules;
    uint32_t At;                   // byte address of the words compared
    std::vector<std::string> Gnu;  // what avr-as assembles there
  };
  const TCase cases[] = {
      {"a table sized by the call before the code",
       {{"\tCONST\t$100", "TABLE:\tDB\t1", "\tDS\tSIZE", "\tCODESP", "BEG:\t.CALL\tFAR", "ENDC:\tNOP",
         "SIZE\tEQU\tENDC-BEG", "\tDS\t4096", "FAR:\tRET"}},
       0x106,  // the table's 5 bytes from $100, then the code
       {"call 0x110c", "nop"}},
      {"a routine first called from a block kept in the pass",
       {{"\tGLOBAL\tX", "\tABS\t$3000", "\tIFREF\tX", "X:\tLDI\tR25,$A5", "\tRET", "\tENDIF", "TAIL:\tNOP",
         "\tRET"},
        {"\tGLOBAL\tY", "\tEXT\tX", "\tIFREF\tY", "Y:\t.CALL\tX", "\tRET", "\tENDIF"},
        {"\tEXT\tY", "\t.CALL\tY", "\tCLI", "\tSLEEP"}},
       0,
       {"call 0x3000", "ret", "rcall .-8", "cli", "sleep"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<uint16_t> expected;
    std::string diagnostics;
    ASSERT_TRUE(AssembleWithGnu(c.Gnu, c.At, expected, diagnostics)) << diagnostics;
    const TBuildResult built = BuildModules(c.Modules, {true, false});
    ASSERT_FALSE(built.Failed) << MessagesText(built);
    ASSERT_GE(built.Words.size(), c.At / 2 + expected.size());
    const std::vector<uint16_t> words(built.Words.begin() + c.At / 2, built.Words.begin() + c.At / 2 + expected.size());
    EXPECT_EQ(words, expected);
  }
}
