// The lines of address arithmetic, variable pushes and stores where their exact text matters:
// folding leaves no line, the index scaling takes the forms the options ask for, and the
// shortcuts for string constants replace the runtime copy through the stack.
#include "codegen/address_arithmetic.h"
#include "codegen/address_sharing.h"
#include "codegen/constant_operands.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/variable_pushes.h"
#include "codegen/variable_stores.h"
#include "codegen_fixture.h"
#include "front/source_reader.h"
#include "front/symbol_reader.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

namespace {

using Lines_t = std::vector<std::string>;

// Prefixes each expected line with the tab that instruction lines from Lines() carry.
Lines_t Tabbed(const Lines_t& lines) {
  Lines_t out;
  for (const std::string& line : lines)
    out.push_back("\t" + line);
  return out;
}

class VariableAccessLines : public CodeGenTest {
protected:
  void SetUp() override {
    CodeGenTest::SetUp();
    Directives.RegTrack = false;
    CompilerTables.CurrentLevel = 2;
    CompilerTables.LastArray = 1;
    wordArray = NewArray(tyWord, 1, 10, 2);
    tripletArray = NewArray(tyTriplet, 0, 9, 3);
    string5 = NewArray(tyChar, 0, 5, 1);
    A = Variable("A", tyArray, 20, wordArray);
    T = Variable("T", tyArray, 30, tripletArray);
    I = Variable("I", tyWord, 2);
    S = Variable("S", tyArray, 6, string5);
  }
  // ExprInFlash is global operand-stack state that a test can leave set, so it is cleared before
  // the next test.
  void TearDown() override {
    OperandStack.ExprInFlash = false;
    CodeGenTest::TearDown();
  }

  // Takes the next free array-table index and derives Size as (high - low + 1) * elSize; for
  // example, 1..10 with element size 2 gives 20.
  uint16_t NewArray(TTypeCode elTyp, uint16_t low, uint16_t high, uint16_t elSize) {
    const int32_t index = ++CompilerTables.LastArray;
    TArrayEntry& a = CompilerTables.ArrayTable[static_cast<size_t>(index)];
    a = TArrayEntry{};
    a.ElTyp = elTyp;
    a.Low = low;
    a.High = high;
    a.ElSize = elSize;
    a.Size = static_cast<uint16_t>((high - low + 1) * elSize);
    return static_cast<uint16_t>(index);
  }
  uint16_t Variable(const std::string& name, TTypeCode typ, uint16_t size, uint16_t ref = 0) {
    TIdentifierEntry& entry = Add(name, ikVariable, typ);
    entry.Lev = 1;
    entry.Size = size;
    entry.Ref = ref;
    return Last();
  }
  static void Literal(int32_t value) { PushOperand(value, 0, OperandClass::Number, OperandKind::Literal, 0); }

  uint16_t wordArray = 0, tripletArray = 0, string5 = 0;
  uint16_t A = 0, T = 0, I = 0, S = 0;
};

// A literal index and a field offset emit no code and only move the address offset: A[5] plus
// field 1 gives (5 - 1) * 2 + 1 = 9, which first appears when the byte is loaded from M|A+9.
TEST_F(VariableAccessLines, ConstantSelectorsFoldIntoTheAddress) {
  PushAddress(A);
  Literal(5);
  IndexArray(wordArray, tyByte);
  AddFieldOffset(1);
  EXPECT_TRUE(Lines().empty());
  ASSERT_EQ(OperandStack.Count, 1);
  EXPECT_EQ(OperandAt(1).Class, OperandClass::Address);
  EXPECT_EQ(OperandAt(1).Offset, (5 - 1) * 2 + 1);
  LoadOperandByte(1, TByteRegister::R16);
  EXPECT_EQ(Lines(), Tabbed({"lds R16,M|A+9"}));
}

TEST_F(VariableAccessLines, ARunTimeIndexIsBasedScaledAndAdded) {
  PushAddress(A);
  PushVariable(tyWord, I);
  IndexArray(wordArray, tyWord);
  EXPECT_EQ(Lines(), Tabbed({".ldw WA,M|I", "subi R16,1", "sbci R17,0", "lsl R16 ;element size 2", "rol R17",
                             ".ldwi WB,M|A+0", "add R16,R20", "adc R17,R21", ".PushWA"}));
  ASSERT_EQ(OperandStack.Count, 1);
  EXPECT_EQ(OperandAt(1).Class, OperandClass::Word);
  EXPECT_EQ(OperandAt(1).Kind, OperandKind::OnStack);
}

// Element size 3 cannot be done by shifting, so a multiply is used. Without Tiny, WB = 3 and
// __mult16 are used. Tiny with a hardware multiplier uses mul and copies R0:R1 into R16:R17, and
// Tiny without one calls __Mult8. T starts at 0, so no subtraction appears. Each called routine
// must be named in the extern list, and its RegAdd line adds its registers to the enclosing block.
TEST_F(VariableAccessLines, ScalingFollowsTheElementSizeAndTheOptions) {
  struct TCase {
    const char* Name;
    bool Tiny;
    bool HasMult;
    Lines_t Scaling;
  } cases[] = {
      {"16-bit, size 3", false, false, {".ldwi WB,3", ".call __mult16", "RegAdd ##,#__mult16"}},
      {"8-bit with a multiplier", true, true, {"ldi R20,3", "mul R16,R20", "mov R16,R0", "mov R17,R1"}},
      {"8-bit without a multiplier", true, false, {"ldi R20,3", ".call __Mult8", "RegAdd ##,#__Mult8"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ResetCodeGen();
    Globals.Options.Tiny = c.Tiny;
    Globals.Options.HasMult = c.HasMult;
    PushAddress(T);
    PushVariable(tyWord, I);
    IndexArray(tripletArray, tyWord);
    Lines_t expected = {".ldw WA,M|I"};
    expected.insert(expected.end(), c.Scaling.begin(), c.Scaling.end());
    for (const char* line : {".ldwi WB,M|T+0", "add R16,R20", "adc R17,R21", ".PushWA"})
      expected.push_back(line);
    EXPECT_EQ(Lines(), Tabbed(expected));
    if (!c.HasMult) {
      EXPECT_TRUE(CodeGen.ExternList.Contains(c.Tiny ? "__Mult8" : "__mult16"));
    }
  }
}

TEST_F(VariableAccessLines, TheEightBitAddressModeWorksOnBytes) {
  Globals.Options.LowStructures = true;
  PushAddress(A);
  PushVariable(tyWord, I);
  IndexArray(wordArray, tyWord);
  AddFieldOffset(1);
  EXPECT_EQ(Lines(), Tabbed({".ldb R16,M|I", "subi R16,1", "ldi R20,2", ".call __Mult8", "RegAdd ##,#__Mult8",
                             ".ldwi WB,M|A+0", "add R16,R20", "ldi R20,1", "add R16,R20", ".PushBA"}));
  EXPECT_EQ(OperandAt(1).Class, OperandClass::Byte);
}

// With the address of R plus field 3 fully known between the mark and the share, the byte is read
// directly from M|R+3 instead of through a pointer register.
TEST_F(VariableAccessLines, AByteAtAConstantAddressIsLoadedDirectly) {
  const uint16_t r = Variable("R", tyRecord, 4, 2);
  MarkAddressCode();
  PushAddress(r);
  AddFieldOffset(3);
  ShareAddressCode(false);
  PushIndirectValue({tyByte, 0, 0}, {});
  EXPECT_EQ(Lines(), Lines_t({"\t.ldb R16,M|R+3", "\t.PushBA"}));
}

// A non-empty constant is copied by the runtime: Z holds the constant's label, X holds S, and R16
// = 5 is the maximum length. The empty constant needs only a zero length byte stored at S, and
// neither copy leaves an operand behind.
TEST_F(VariableAccessLines, StringConstantsAreCopiedFromProgramMemoryWithoutTheStack) {
  Scanner.CurrentString = "abc";
  PushConstant(0, tyStringConst);
  StoreVariable(tyArray, tyArray, S);
  EXPECT_EQ(Lines(), Tabbed({".ldwi Z,@@1", ".ldwi X,M|S", "ldi R16,5", ".callz __MoveStringCtoD"}));

  ResetCodeGen();
  ResetStringPush();
  Scanner.CurrentString = "";
  PushConstant(0, tyStringConst);
  StoreVariable(tyArray, tyArray, S);
  EXPECT_EQ(Lines(), Tabbed({".ldwi Z,M|S", "clr R16", "st Z,R16"}));
  EXPECT_EQ(OperandStack.Count, 0);
}

// A frame variable's displacement is 100 - FrameOffset, so the cases place a byte at 63, a word at
// 62..63 and a word at 63..64. std reaches Y+63, so only the last case needs Z = 63 and
// __FrameRel. Only the trailing lines are compared, because the literal's load comes before them.
TEST_F(VariableAccessLines, FrameStoresUseStdWithinReachAndTheRuntimeBeyond) {
  FrameLevels.LevelParamSize[2] = 100;
  struct TCase {
    TTypeCode Typ;
    uint16_t Displacement;
    Lines_t Store;
  } cases[] = {
      {tyByte, 63, {"std Y+63,R16"}},
      {tyWord, 62, {"std Y+62,R16", "std Y+62+1,R17"}},
      {tyWord, 63, {".ldwi Z,63", ".callz __FrameRel", "st Z+,R16", "st Z,R17"}},
  };
  for (const TCase& c : cases) {
    ResetCodeGen();
    TIdentifierEntry& entry = Add("V", ikVariable, c.Typ);
    entry.Lev = 2;
    entry.IsDynamic = true;
    entry.FrameOffset = static_cast<uint16_t>(100 - c.Displacement);
    Literal(7);
    StoreVariable(c.Typ, tyByte, Last());
    const Lines_t lines = Lines();
    ASSERT_GE(lines.size(), c.Store.size());
    EXPECT_EQ(Lines_t(lines.end() - static_cast<std::ptrdiff_t>(c.Store.size()), lines.end()), Tabbed(c.Store))
        << c.Displacement;
  }
}

// A BOOLEAN result is loaded and tested with tst to set the flags. A triplet is loaded as a long
// and R19 is cleared. A BYTE argument for a 4-byte LONGINT formal first pushes three zero bytes
// from R0 and then the byte itself, and the operand becomes a Parameter.
TEST_F(VariableAccessLines, FunctionResultsAndParameters) {
  Add("ISSET", ikFunction, tyBoolean);
  LoadFunctionResult(Last());
  Add("TRI", ikFunction, tyTriplet);
  LoadFunctionResult(Last());
  EXPECT_EQ(Lines(), Tabbed({".ldb R16,M|ISSET", "tst R16", ".ldl LA,M|TRI", "ldi R19,0"}));

  ResetCodeGen();
  const uint16_t b = Variable("B", tyByte, 1);
  Add("L", ikVariable, tyLongInt);
  const uint16_t formal = Last();
  PushVariable(tyByte, b);
  PushParameter(tyLongInt, tyByte, formal, 4);
  EXPECT_EQ(Lines(), Tabbed({"clr R0", "push R0", "push R0", "push R0", ".ldb R16,M|B", ".PushBA"}));
  EXPECT_EQ(OperandAt(1).Kind, OperandKind::Parameter);
}

// The record's address goes to Z, and __SubStack reserves 5 bytes. X is set to SP + 1, the first
// reserved byte, because the AVR stack pointer points below the last pushed byte. With SmallStack
// the high byte is cleared instead of read from sph. __Move then copies the 5 bytes.
TEST_F(VariableAccessLines, ARecordParameterIsCopiedIntoReservedStack) {
  const uint16_t r = Variable("R", tyRecord, 5, 2);
  TIdentifierEntry& formal = Add("P", ikVariable, tyRecord);
  formal.Size = 5;
  const uint16_t formalId = Last();
  for (const bool smallStack : {false, true}) {
    ResetCodeGen();
    Globals.Options.SmallStack = smallStack;
    PushVariable(tyRecord, r);
    PushParameter(tyRecord, tyRecord, formalId, 0);
    EXPECT_EQ(Lines(), Tabbed({".ldwi Z,M|R+0", ".ldwi WB,5", ".callz __SubStack", "in R26,spl",
                               smallStack ? "clr R27" : "in R27,sph", "adiw R26,1", ".ldwi WA,5", ".callz __Move"}));
  }
}

// The element C[2] folds to a constant address in program memory, and storing the literal through
// it throws; every recorded message is searched, not only the last one.
TEST_F(VariableAccessLines, StoringThroughAnAddressInProgramMemoryIsRefused) {
  TTempDir dir;
  dir.Write("p.pas", "");
  Reader.SourceFileName = dir / "p.pas";
  const uint16_t c = Variable("C", tyArray, 20, wordArray);
  CompilerTables.IdentifierTable[c].InFlash = true;
  PushAddress(c);
  Literal(2);
  IndexArray(wordArray, tyByte);
  Literal(1);
  TScopedRecorder recorder;
  EXPECT_THROW(StoreIndirectFromB(tyWord, 0, 0), ECompileError);
  bool named = false;
  for (const std::string& m : recorder.Recorder.Messages)
    named = named || m.find("Destination cannot be code memory") != std::string::npos;
  EXPECT_TRUE(named);
}

} // namespace
