/*
 * Checks the exact assembly lines that the operand loaders write for single operands, using a
 * fixture that adds globals and frame variables of a level-2 routine to the identifier table.
 * LinesOf resets the code generator, enters one operand, runs one loader and returns the lines
 * written, which each test compares with an expected list. Further tests cover the LPM Rd,Z+ forms
 * under AdvancedLpm, the CodePointerFlag after program-memory reads, taking back a tagged push,
 * writing a repeated load as a comment, and pair loads together with PushAddressInZ.
 */
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen_fixture.h"

#include <functional>

namespace {

using Lines_t = std::vector<std::string>;

class OperandLoadersTest : public CodeGenTest {
protected:
  // P is added as a procedure and kept as Routine, the owner of every FrameVar, which is why frame
  // variables appear as M|P|V. Level 2 with a 100-byte parameter size makes FrameOffset 100 − d
  // mean displacement d from Y.
  void SetUp() override {
    CodeGenTest::SetUp();
    CompilerTables.CurrentLevel = 2;
    FrameLevels.LevelParamSize[2] = 100;
    Add("P", ikProcedure, tyNone);
    Routine = Last();
  }
  void TearDown() override {
    // Resets AdvancedLpm, which ProgramMemoryFormsFollowTheDevice switches on.
    DeviceDefinition.AdvancedLpm = false;
    CodeGenTest::TearDown();
  }
  // Adds an entry with no level or owner, so the loaders reference it by its plain name, as in
  // M|B.
  uint16_t Global(const std::string& name, TTypeCode typ) {
    Add(name, ikVariable, typ);
    return Last();
  }
  // A variable of the current routine's frame at the given displacement from Y.
  uint16_t FrameVar(const std::string& name, TTypeCode typ, uint16_t displacement) {
    TIdentifierEntry& entry = Add(name, ikVariable, typ, Routine);
    entry.Lev = 2;
    entry.IsDynamic = true;
    // Displacement 63, for example, gives FrameOffset 37.
    entry.FrameOffset = static_cast<uint16_t>(100 - displacement);
    return Last();
  }
  // Lines written by one load of a single entered operand.
  template <typename TLoad>
  Lines_t LinesOf(int32_t value, int32_t offset, TOperandClass cls, TOperandKind kind, uint8_t inFlash, TLoad load) {
    // The reset clears the lines and the operand stack, so the returned lines come only from this
    // one operand and its load.
    ResetCodeGen();
    // Runtime calls need this block name to write their "RegAdd @M|P,..." lines.
    CodeGen.RegUseBlock = "@M|P";
    PushOperand(value, offset, cls, kind, inFlash);
    load();
    return Lines();
  }
  uint16_t Routine = 0;
};

TEST_F(OperandLoadersTest, LoadsChooseTheSequenceByClassAndKind) {
  const uint16_t b = Global("B", tyByte);
  const uint16_t w = Global("W", tyWord);
  const uint16_t l = Global("L", tyLongInt);
  const uint16_t c = Global("C", tyWord);
  CompilerTables.IdentifierTable[c].InFlash = true;
  const uint16_t p = Global("PTR", tyWord);
  // V at 5 is read with ldd. E at 63 holds a word whose second byte would need Y+64, and FAR at 70
  // is out of ldd reach altogether, so both go through __FrameRel.
  const uint16_t near = FrameVar("V", tyWord, 5);
  const uint16_t at63 = FrameVar("E", tyWord, 63);
  const uint16_t rec = FrameVar("R", tyRecord, 10);
  const uint16_t far = FrameVar("FAR", tyLongInt, 70);
  // Each helper binds its register into a lambda, which LinesOf calls once the operand has been
  // entered.
  const auto byteInto = [](TByteRegister r) { return [r] { LoadOperandByte(1, r); }; };
  const auto wordInto = [](TRegisterPair p) { return [p] { LoadOperandWord(1, p); }; };
  const auto longInto = [](TRegisterGroup g) { return [g] { LoadOperandLong(1, g); }; };
  // Each Got is produced while the array is built, one LinesOf call after another, and each starts
  // from a reset code generator.
  const struct {
    const char* Behaviour;
    Lines_t Got;
    Lines_t Expected;
  } cases[] = {
      {"a byte variable widened into WA", LinesOf(b, 0, 0, 1, 0, wordInto(TRegisterPair::WA)), {"\t.ldb R16,M|B", "\tclr R17"}},
      {"a word literal into WA", LinesOf(300, 0, 8, 3, 0, wordInto(TRegisterPair::WA)), {"\tldi R16,02CH ;300", "\tldi R17,001H"}},
      {"a long literal into LB", LinesOf(1, 0, 8, 3, 0, longInto(TRegisterGroup::LB)),
       {"\tldi R20,001H", "\tldi R21,000H", "\tldi R22,000H", "\tldi R23,000H"}},
      {"a global word into WB", LinesOf(w, 0, 1, 1, 0, wordInto(TRegisterPair::WB)), {"\t.ldw WB,M|W"}},
      {"a global long through the runtime", LinesOf(l, 0, 4, 1, 0, longInto(TRegisterGroup::LA)),
       {"\t.ldwi Z,M|L", "\t.callz __LDLLA", "\tRegAdd @M|P,#__LDLLA"}},
      {"a typed constant word", LinesOf(c, 0, 1, 1, 0, wordInto(TRegisterPair::WA)),
       {"\t.ldwi Z,M|C", "\t.lpm", "\tmov R16,R0", "\tadiw R30,1", "\t.lpm", "\tmov R17,R0"}},
      {"a frame word within reach, one comment line per access", LinesOf(near, 0, 1, 1, 0, wordInto(TRegisterPair::WA)),
       {"\t;M|P|V", "\tldd R16,Y+5", "\t;M|P|V", "\tldd R17,Y+5+1"}},
      {"a frame word at 63 goes through __FrameRel", LinesOf(at63, 0, 1, 1, 0, wordInto(TRegisterPair::WA)),
       {"\t;M|P|E", "\t.ldwi Z,63", "\t.callz __FrameRel", "\tRegAdd @M|P,#__FrameRel", "\tld R16,Z+", "\tld R17,Z"}},
      {"a frame triplet read as a word keeps its blank", LinesOf(near, 0, 3, 1, 0, wordInto(TRegisterPair::WA)),
       {"\t;M|P|V", "\tldd R16,Y+5", "\t;M|P|V", "\tldd R17, Y+5+1"}},
      {"a far frame long", LinesOf(far, 0, 4, 1, 0, longInto(TRegisterGroup::LB)),
       {"\t;M|P|FAR", "\t.ldwi Z,70", "\t.callz __FrameRel", "\tRegAdd @M|P,#__FrameRel", "\t.callz __LDLLB",
        "\tRegAdd @M|P,#__LDLLB"}},
      {"field 3 of a frame record read as a byte", LinesOf(rec, 3, 9, 0, 0, byteInto(TByteRegister::R16)),
       {"\t;M|P|R", "\t.ldwi Z,10", "\t.callz __FrameRel", "\tsubi R30,.lo(65533)", "\tsbci R31,.hi(65533)",
        "\tld R16,Z"}},
      {"field 2 of a global record read as a byte", LinesOf(b, 2, 9, 0, 0, byteInto(TByteRegister::R20)), {"\tlds R20,M|B+2"}},
      {"a byte through a pointer", LinesOf(p, 0, 0, 4, 0, byteInto(TByteRegister::R16)), {"\t.ldw Z,M|PTR", "\tld R16,Z"}},
      {"a triplet through a pointer into program memory", LinesOf(p, 0, 3, 4, 1, longInto(TRegisterGroup::LA)),
       {"\t.ldw Z,M|PTR", "\t.callz __LDTCLA", "\tRegAdd @M|P,#__LDTCLA"}},
      {"a parameter already pushed loads nothing", LinesOf(w, 0, 1, 5, 0, wordInto(TRegisterPair::WA)), {}},
      {"a string on the stack loads nothing", LinesOf(0, 0, 5, 0, 0, longInto(TRegisterGroup::LA)), {}},
      // Z cannot take its own low byte while it still addresses the high byte.
      {"a word through a pointer into Z", LinesOf(p, 0, 1, 4, 0, wordInto(TRegisterPair::Z)),
       {"\t.ldw Z,M|PTR", "\tld R0,Z+", "\tld R31,Z", "\tmov R30,R0"}},
  };
  // Worked values: 300 is 012CH, so the literal loads 02CH and then 001H. Field 3 of the frame
  // record adds 3 to Z by subtracting 65533, which is 65536 − 3, since AVR has subi but no
  // add-immediate.
  for (const auto& c : cases)
    EXPECT_EQ(c.Got, c.Expected) << c.Behaviour;
}

// With AdvancedLpm set, each read uses LPM Rd,Z+ straight into its register. A byte widened into a
// pair clears the high register, and when the target is Z the low byte is read without
// post-increment.
TEST_F(OperandLoadersTest, ProgramMemoryFormsFollowTheDevice) {
  const uint16_t c = Global("C", tyWord);
  CompilerTables.IdentifierTable[c].InFlash = true;
  DeviceDefinition.AdvancedLpm = true;
  EXPECT_EQ(LinesOf(c, 0, 1, 1, 0, [] { LoadOperandWord(1, TRegisterPair::WB); }),
            (Lines_t{"\t.ldwi Z,M|C", "\t.lpm R20,Z+", "\t.lpm R21,Z"}));
  EXPECT_EQ(LinesOf(c, 0, 0, 1, 0, [] { LoadOperandWord(1, TRegisterPair::WA); }),
            (Lines_t{"\t.ldwi Z,M|C", "\t.lpm R16,Z+", "\tclr R17"}));
  EXPECT_EQ(LinesOf(c, 0, 0, 1, 0, [] { LoadOperandWord(1, TRegisterPair::Z); }),
            (Lines_t{"\t.ldwi Z,M|C", "\t.lpm R30,Z", "\tclr R31"}))
      << "LPM R30,Z+ is undefined";
}

// Each case sets CodePointerFlag to 1 and enters the operand with inFlash 1. Every load here
// clears the flag except a long through a pointer, which leaves it at 1.
TEST_F(OperandLoadersTest, ProgramMemoryReadsThroughPointersClearTheCodePointerFlag) {
  const uint16_t p = Global("PTR", tyWord);
  const struct {
    const char* Behaviour;
    TOperandClass Class;
    TOperandKind Kind;
    std::function<void()> Load;
    uint8_t FlagAfter;
  } cases[] = {
      {"byte through a pointer", 0, 4, [] { LoadOperandByte(1, TByteRegister::R16); }, 0},
      {"word through a pointer", 1, 4, [] { LoadOperandWord(1, TRegisterPair::WA); }, 0},
      {"word at an address", 9, 0, [] { LoadOperandWord(1, TRegisterPair::WA); }, 0},
      {"long at an address", 9, 0, [] { LoadOperandLong(1, TRegisterGroup::LA); }, 0},
      {"long through a pointer keeps it", 4, 4, [] { LoadOperandLong(1, TRegisterGroup::LA); }, 1},
  };
  for (const auto& c : cases) {
    ResetCodeGen();
    OperandStack.CodePointerFlag = 1;
    PushOperand(p, 0, c.Class, c.Kind, 1);
    c.Load();
    EXPECT_EQ(OperandStack.CodePointerFlag, c.FlagAfter) << c.Behaviour;
  }
}

// After six nops and a tagged PushWA, the byte load writes nothing: the push is taken back, and
// R16, WA's low byte, still holds the value.
TEST_F(OperandLoadersTest, AWordPushedJustBeforeIsReadAsAByteWithoutAnyPop) {
  for (int i = 0; i < 6; ++i)
    EmitLine("nop");
  EmitTagged(LineTag::PushWA, ".PushWA");
  PushOperand(0, 0, OperandClass::Word, OperandKind::OnStack, 0);
  LoadOperandByte(1, TByteRegister::R16);
  EXPECT_EQ(Lines(), Lines_t(6, "\tnop"));

  // With no tagged push to take back, the byte comes off the stack: .PopBA, then three Pop R15
  // lines that discard the long's other three bytes, then mov copies R16 into R20. Tag(1) is the
  // first Pop R15.
  ResetCodeGen();
  PushOperand(0, 0, OperandClass::Long, OperandKind::OnStack, 0);
  LoadOperandByte(1, TByteRegister::R20);
  EXPECT_EQ(Lines(), (Lines_t{"\t.PopBA", "\tPop R15", "\tPop R15", "\tPop R15", "\tmov R20,R16"}));
  EXPECT_EQ(CodeGen.AsmOutput.Tag(1), LineTag::PopR15);
}

TEST_F(OperandLoadersTest, ALoadJustWrittenIsOnlyRecalledAsAComment) {
  // -5 as a byte is 0FBH, since 256 − 5 = 251.
  const auto loadNegated = [] {
    PushOperand(-5, 0, OperandClass::Integer, OperandKind::Literal, 0);
    LoadOperandByte(1, TByteRegister::R16);
    // Dropping the entry means the second load again starts from an empty operand stack.
    DropOperands(1);
  };
  const struct {
    const char* Behaviour;
    Lines_t Between;
    Lines_t Expected;
  } cases[] = {
      {"right after the same load", {}, {"\tldi R16,0FBH", "\t;ldi R16,0FBH"}},
      {"with a store in between", {"\tsts 256,R16"}, {"\tldi R16,0FBH", "\tsts 256,R16", "\t;ldi R16,0FBH"}},
      {"a call in between", {"\t.callz __x"}, {"\tldi R16,0FBH", "\t.callz __x", "\tldi R16,0FBH"}},
      {"a label in between", {"@@1:"}, {"\tldi R16,0FBH", "@@1:", "\tldi R16,0FBH"}},
      {"a line that changed the register", {"\tinc R16"}, {"\tldi R16,0FBH", "\tinc R16", "\tldi R16,0FBH"}},
      {"three other lines in between",
       {"\tnop", "\tnop", "\tnop"},
       {"\tldi R16,0FBH", "\tnop", "\tnop", "\tnop", "\tldi R16,0FBH"}},
  };
  // The repeated load becomes a comment right after the first one or after a store. It is written
  // again after a call, a label, a change to R16 or three other lines.
  for (const auto& c : cases) {
    ResetCodeGen();
    // This first line is erased from the result before the comparison.
    EmitRawLine("; first line, never examined");
    loadNegated();
    for (const std::string& line : c.Between)
      CodeGen.AsmOutput.Add(line);
    loadNegated();
    Lines_t got = Lines();
    got.erase(got.begin());
    EXPECT_EQ(got, c.Expected) << c.Behaviour;
  }
}

TEST_F(OperandLoadersTest, PairLoadsAndPushedAddresses) {
  const uint16_t rec = Global("REC", tyRecord);
  const uint16_t frameRec = FrameVar("R", tyRecord, 10);
  const uint16_t ptr = Global("PTR", tyWord);
  const auto pairInto = [](TRegisterPair p) { return [p] { LoadOperandPair(1, p, false); }; };
  // X gets the address of a global field with a single .ldwi, and ExprInFlash follows the inFlash
  // argument. For the frame field, Y is added to displacement 10 and then 65534 is subtracted,
  // which adds 2.
  EXPECT_EQ(LinesOf(rec, 4, 9, 0, 1, pairInto(TRegisterPair::X)), Lines_t{"\t.ldwi X,M|REC+4"});
  EXPECT_TRUE(OperandStack.ExprInFlash);
  EXPECT_EQ(LinesOf(frameRec, 2, 9, 0, 0, pairInto(TRegisterPair::WB)),
            (Lines_t{"\t;M|P|R", "\t.ldwi WB,10", "\tadd R20,R28", "\tadc R21,R29", "\tsubi R20,.lo(65534)",
                     "\tsbci R21,.hi(65534)"}));
  EXPECT_FALSE(OperandStack.ExprInFlash);
  EXPECT_EQ(LinesOf(frameRec, 0, 1, 4, 0, pairInto(TRegisterPair::Z)),
            (Lines_t{"\t;M|P|R", "\t.ldwi Z,10", "\tadd R30,R28", "\tadc R31,R29", "\tld R0,Z+", "\tld R31,Z",
                     "\tmov R30,R0"}));
  EXPECT_EQ(LinesOf(ptr, 0, 1, 4, 0, pairInto(TRegisterPair::WA)), Lines_t{"\t.ldw WA,M|PTR"});
  EXPECT_EQ(LinesOf(ptr, 0, 3, 1, 0, pairInto(TRegisterPair::WA)), Lines_t{}) << "other classes load nothing";

  // Two operands are entered so that PushAddressInZ acts only on the top one, which leaves the
  // count at 2.
  ResetCodeGen();
  PushOperand(7, 0, OperandClass::Number, OperandKind::Literal, 0);
  PushOperand(rec, 1, OperandClass::Address, OperandKind::OnStack, 1);
  // Loads Z with the field address and writes a tagged .PushZ. The top entry then becomes a Word
  // on the stack that keeps its InFlash value.
  PushAddressInZ();
  EXPECT_EQ(Lines(), (Lines_t{"\t.ldwi Z,M|REC+1", "\t.PushZ"}));
  EXPECT_EQ(CodeGen.AsmOutput.Tag(1), LineTag::PushZ);
  ASSERT_EQ(OperandStack.Count, 2);
  const TOperandEntry& top = OperandAt(1);
  EXPECT_EQ(top.Class, OperandClass::Word);
  EXPECT_EQ(top.Kind, OperandKind::OnStack);
  EXPECT_EQ(top.InFlash, 1);
}

} // namespace
