// The jump taken when a condition is false: the lines it leaves for the fused forms, and a table
// of relations over every comparison family run on the simulated ATmega328P, where the branch
// the program takes is what counts.
#include "codegen/conditional_jumps.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/relational_operators.h"
#include "codegen/routine_entry.h"
#include "codegen_fixture.h"
#include "codegen_run.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

namespace {

using Lines_t = std::vector<std::string>;

// Text-checking fixture: register-use block @P, with register tracking off unless a case turns it
// on.
class ConditionalJumpLines : public CodeGenTest {
protected:
  void SetUp() override {
    CodeGenTest::SetUp();
    CodeGen.RegUseBlock = "@P";
    Directives.RegTrack = false;
  }

public:
  // Enters a variable and pushes it as a Variable operand; the compare emitters write its load
  // themselves, as the expected ".ldb" lines show.
  void Variable(const std::string& name, TTypeCode typ, TOperandClass cls) {
    Add(name, ikVariable, typ);
    PushOperand(Last(), 0, cls, OperandKind::Variable, 0);
  }
  // Pushes a Number literal; no line is written until a comparison uses it.
  static void Literal(int32_t value) { PushOperand(value, 0, OperandClass::Number, OperandKind::Literal, 0); }
  // A boolean routine call as the bit tests leave it: the mask, the tagged call and the push.
  static void BitTest(const std::string& routine) {
    EmitLine(".ldb R16,M|F");
    EmitLine("andi R16,004H");
    // The BooleanCall tag marks the call so the jump can recognise it. In the expected lines the
    // call and the push are gone and the jump tests the flags left by andi: .jmpeq after
    // __MakeBool and .jmpne after __NotBool.
    EmitTagged(LineTag::BooleanCall, ".call " + routine);
    UseExternName(routine);
    RegAddLastRoutine();
    EmitTagged(LineTag::PushBA, ".PushBA");
    PushOperand(0, 0, OperandClass::Byte, OperandKind::OnStack, 0);
  }
};

TEST_F(ConditionalJumpLines, FusedAndPlainForms) {
  struct TCase {
    const char* Behaviour;
    bool RegTrack;
    std::function<void(ConditionalJumpLines&)> Condition;
    Lines_t Lines;
  } cases[] = {
      {"a byte equal to a literal becomes an immediate compare after the variable's load", false,
       [](ConditionalJumpLines& t) {
         t.Variable("A", tyByte, OperandClass::Byte);
         Literal(5);
         EmitCompareByteEqual();
       },
       {"\t.ldb R16,M|A", "\tcpi R16,005H", "\t.jmpne @@1"}},
      {"with register tracking the RegAdd line goes with the call", true,
       [](ConditionalJumpLines& t) {
         t.Variable("A", tyByte, OperandClass::Byte);
         Literal(5);
         EmitCompareByteEqual();
       },
       {"\t.ldb R16,M|A", "\tcpi R16,005H", "\t.jmpne @@1"}},
      {"a literal loaded before a pop follows the pop", false,
       [](ConditionalJumpLines&) {
         EmitLine("ldi R16,07H");
         EmitTagged(LineTag::PushBA, ".PushBA");
         PushOperand(0, 0, OperandClass::Byte, OperandKind::OnStack, 0);
         Literal(200);
         EmitCompareByteGreaterOrEqual();
       },
       {"\tldi R16,07H", "\t.PushBA", "\t.PopBA", "\tcpi R16,0C8H", "\t.jmpcs @@1"}},
      {"a literal loaded last is turned in place", false,
       [](ConditionalJumpLines&) {
         for (int i = 0; i < 6; ++i)
           EmitLine("nop");
         EmitLine("ldi R16,07H");
         EmitTagged(LineTag::PushBA, ".PushBA");
         PushOperand(0, 0, OperandClass::Byte, OperandKind::OnStack, 0);
         Literal(7);
         EmitCompareByteLess();
       },
       {"\tnop", "\tnop", "\tnop", "\tnop", "\tnop", "\tnop", "\tldi R16,07H", "\tcpi R16,007H", "\t.jmpcc @@1"}},
      {"less or equal of two variables skips the false jump when equal", false,
       [](ConditionalJumpLines& t) {
         t.Variable("A", tyByte, OperandClass::Byte);
         t.Variable("B", tyByte, OperandClass::Byte);
         EmitCompareByteLessOrEqual();
       },
       {"\t.ldb R20,M|B", "\t.ldb R16,M|A", "\tcp R16,R20", "\t.jmpeq @@2", "\t.jmpcc @@1", "@@2:"}},
      {"greater jumps on carry or equal", false,
       [](ConditionalJumpLines& t) {
         t.Variable("A", tyChar, OperandClass::Byte);
         t.Variable("B", tyChar, OperandClass::Byte);
         EmitCompareByteGreater();
       },
       {"\t.ldb R20,M|B", "\t.ldb R16,M|A", "\tcp R16,R20", "\t.jmpcs @@1", "\t.jmpeq @@1"}},
      {"a boolean variable is tested", false,
       [](ConditionalJumpLines& t) { t.Variable("F", tyBoolean, OperandClass::Byte); },
       {"\t.ldb R16,M|F", "\ttst R16", "\t.jmpeq @@1"}},
      {"a long comparison keeps its call and drops the push", true,
       [](ConditionalJumpLines& t) {
         t.Variable("A", tyLongInt, OperandClass::Long);
         t.Variable("B", tyLongInt, OperandClass::Long);
         EmitCompareLongintLess(tyLongInt, tyLongInt);
       },
       {"\t.ldwi Z,M|B", "\t.callz __LDLLB", "\tRegAdd @P,#__LDLLB", "\t.ldwi Z,M|A", "\t.callz __LDLLA",
        "\tRegAdd @P,#__LDLLA", "\t.call __lless", "\tRegAdd @P,#__lless", "\t.jmpeq @@1"}},
      {"a SINGLE comparison calls through the fitted form", false,
       [](ConditionalJumpLines&) {
         Literal(1);
         Literal(2);
         EmitCompareSingleLess();
       },
       {"\tldi R16,002H", "\tldi R17,000H", "\tldi R18,000H", "\tldi R19,000H", "\tldi R20,001H", "\tldi R21,000H",
        "\tldi R22,000H", "\tldi R23,000H", "\t.call __Singleless", "\t.jmpeq @@1"}},
      {"a set bit test branches on the mask's flags", true, [](ConditionalJumpLines&) { BitTest("__MakeBool"); },
       {"\t.ldb R16,M|F", "\tandi R16,004H", "\t.jmpeq @@1"}},
      {"a clear bit test branches the other way", false, [](ConditionalJumpLines&) { BitTest("__NotBool"); },
       {"\t.ldb R16,M|F", "\tandi R16,004H", "\t.jmpne @@1"}},
  };
  for (const TCase& c : cases) {
    // Each case starts from a reset generator with LastIdentifier set back to 2, so its Add calls
    // reuse the same table entries and the first label is again @@1.
    ResetCodeGen();
    CodeGen.RegUseBlock = "@P";
    Directives.RegTrack = c.RegTrack;
    CompilerTables.LastIdentifier = 2;
    c.Condition(*this);
    uint16_t label = 0;
    std::string text;
    NewLabel(label, text);
    EmitJumpIfFalse(text);
    EXPECT_EQ(Lines(), c.Lines) << c.Behaviour;
    // EmitJumpIfFalse leaves the condition on the operand stack, so the caller must drop it, as
    // EmitCase does.
    EXPECT_EQ(OperandStack.Count, 1) << c.Behaviour << ": the caller drops the condition";
  }
}

// A comparison whose push was already taken by a store is not the condition any more: the
// boolean variable tested next must not be mistaken for it.
TEST_F(ConditionalJumpLines, AComparisonStoredEarlierIsNotFused) {
  for (const bool regTrack : {false, true}) {
    ResetCodeGen();
    CodeGen.RegUseBlock = "@P";
    Directives.RegTrack = regTrack;
    CompilerTables.LastIdentifier = 2;
    Variable("A", tyByte, OperandClass::Byte);
    Variable("B", tyByte, OperandClass::Byte);
    EmitCompareByteLess();
    // Loading and dropping the result, then storing it, consumes the comparison as a store to X
    // would. F's test must then stand alone, with register tracking both off and on.
    LoadOperandByte(1, TByteRegister::R16);
    DropOperands(1);
    EmitLine(".stb M|X,R16");
    Variable("F", tyBoolean, OperandClass::Byte);
    EmitJumpIfFalse("@@9");
    const Lines_t lines = Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(Lines_t(lines.end() - 4, lines.end()), (Lines_t{"\t.stb M|X,R16", "\t.ldb R16,M|F", "\ttst R16", "\t.jmpeq @@9"}))
        << "register tracking " << regTrack;
    // The __bless call still in the output shows the stored comparison was kept, not fused into
    // the jump.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "\t.call __bless"), lines.end());
  }
}

TEST_F(ConditionalJumpLines, JumpsToLabelsAndReturn) {
  // Label 65535 prints in full as @@65535, and EmitReturn writes "ret" followed by an empty line.
  // Asking DropTrailingLines for 5 lines when only 3 exist empties the output.
  EmitJumpToLabel(65535);
  EmitReturn();
  EXPECT_EQ(Lines(), (Lines_t{"\t.jmp @@65535", "\tret", ""}));
  DropTrailingLines(5);
  EXPECT_TRUE(CodeGen.AsmOutput.Empty());
}

// The jumps run on the simulator: each case stores TrueMark or FalseMark, as its jump went, in
// its own byte from SlotBase on.
constexpr uint16_t SlotBase = 0x0200;
// Two distinct nonzero marks, so a slot the program never wrote matches neither.
constexpr uint16_t TrueMark = 0x5A;
constexpr uint16_t FalseMark = 0xA5;

using TEmitter = std::function<void()>;

// The order must match both TFamily::Emit and RelationNames, since all three are indexed by the
// same loop counter.
enum class TRelation { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// Bytes and Signed tell Widened how to read the raw patterns in Pairs. RightLiteral false limits
// the family to the both-on-stack placement.
struct TFamily {
  const char* Name;
  TOperandClass Class;
  int Bytes;
  bool Signed;
  // The emitters of the six relations, in the order of TRelation.
  std::array<TEmitter, 6> Emit;
  std::vector<std::pair<uint32_t, uint32_t>> Pairs;
  bool RightLiteral = true; // also compiled with a literal right operand
};

// Gives the expected outcome in 64-bit arithmetic on widened values, so 32-bit patterns compare
// without overflow.
bool Holds(TRelation relation, int64_t a, int64_t b) {
  switch (relation) {
  case TRelation::Equal:
    return a == b;
  case TRelation::NotEqual:
    return a != b;
  case TRelation::Less:
    return a < b;
  case TRelation::LessOrEqual:
    return a <= b;
  case TRelation::Greater:
    return a > b;
  case TRelation::GreaterOrEqual:
    return a >= b;
  }
  // Reached only for a value outside the enumerators.
  return false;
}

// Reads a raw pattern as the family sees it: signed families sign-extend from their width, so 0xFF
// as one byte is -1 and 0x8000 as two bytes is -32768. Unsigned patterns pass through unchanged.
int64_t Widened(uint32_t value, int bytes, bool isSigned) {
  if (!isSigned)
    return value;
  if (bytes == 1)
    return static_cast<int8_t>(value);
  if (bytes == 2)
    return static_cast<int16_t>(value);
  return static_cast<int32_t>(value);
}

// Formats as '$' plus eight upper-case hex digits, so 255 gives $000000FF; used in the .LDLI lines
// and in case descriptions.
std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "$%08X", value);
  return text;
}

const char* const RelationNames[] = {"=", "<>", "<", "<=", ">", ">="};

// How the two operands reach the comparison.
enum class TPlacement { BothOnStack, RightLiteral, LeftVariableRightLiteral };
const char* const PlacementNames[] = {"both on the stack", "right literal", "left variable, right literal"};

class ConditionalJumpRun : public CodeGenTest {
protected:
  // Adds the byte variable V, used by the third placement and given its storage by the DATA lines
  // RunFamilies writes.
  void SetUp() override {
    CodeGenTest::SetUp();
    Add("V", ikVariable, tyByte);
    VariableId = Last();
  }

  void EnterOnStack(uint32_t value, TOperandClass cls) {
    // Loads the full 32-bit pattern into WA and pushes it with the push for the class; Word and
    // Integer both use .PushWA.
    EmitLine(".LDLI WA," + Hex(value));
    EmitTagged(cls == OperandClass::Byte ? LineTag::PushBA : cls == OperandClass::Long ? LineTag::PushLA : LineTag::PushWA,
               cls == OperandClass::Byte ? ".PushBA" : cls == OperandClass::Long ? ".PushLA" : ".PushWA");
    PushOperand(0, 0, cls, OperandKind::OnStack, 0);
  }
  static void EnterLiteral(uint32_t value, const TFamily& family) {
    // The literal carries the widened value, so an INTEGER pattern 0xFFFF enters as -1.
    PushOperand(static_cast<int32_t>(Widened(value, family.Bytes, family.Signed)), 0, OperandClass::Number,
                OperandKind::Literal, 0);
  }

  // IF <relation> THEN mark true ELSE mark false, with the mark stored in the case's slot.
  void EmitCase(const TFamily& family, int relation, uint32_t a, uint32_t b, TPlacement placement, uint16_t slot) {
    // The variable placement stores a's low byte in V before pushing V as the left operand.
    if (placement == TPlacement::LeftVariableRightLiteral) {
      EmitLine("ldi R24," + std::to_string(a & 0xFF));
      EmitLine(".stb M|V,R24");
      PushOperand(VariableId, 0, OperandClass::Byte, OperandKind::Variable, 0);
    } else {
      EnterOnStack(a, family.Class);
    }
    if (placement == TPlacement::BothOnStack)
      EnterOnStack(b, family.Class);
    else
      EnterLiteral(b, family);
    // Emits the comparison for this relation on the two operands just pushed.
    family.Emit[static_cast<size_t>(relation)]();
    uint16_t falseLabel = 0, endLabel = 0;
    std::string falseText, endText;
    // Two labels per case: the false target, and the end that the true branch jumps to past the
    // false mark.
    NewLabel(falseLabel, falseText);
    NewLabel(endLabel, endText);
    EmitJumpIfFalse(falseText);
    // The jump leaves the condition on the stack, so it is dropped here to keep the count at 0 for
    // the next case.
    DropOperands(1);
    EmitLine("ldi R24," + std::to_string(TrueMark));
    EmitLine("sts " + std::to_string(slot) + ",R24");
    EmitJumpToLabel(endLabel);
    EmitRawLine(falseText + ":");
    EmitLine("ldi R24," + std::to_string(FalseMark));
    EmitLine("sts " + std::to_string(slot) + ",R24");
    EmitRawLine(endText + ":");
  }

  // All cases go into one program: a Link header, the stack setup, then one case per family, pair,
  // relation and allowed placement, each with its own slot. cli and sleep end the run, followed by
  // V's storage. The families give 108 + 18 + 60 + 60 + 48 = 294 slots.
  void RunFamilies(const std::vector<TFamily>& families, bool regTrack) {
    Directives.RegTrack = regTrack;
    CodeGen.RegUseBlock = "@M|P";
    EmitRawLine("\tLink 0,0100H");
    EmitRawLine("\tRegUse @M|P");
    for (const std::string& line : StackSetupLines())
      EmitRawLine(line);
    struct TExpected {
      std::string What;
      bool Taken;
    };
    std::vector<TExpected> expected;
    for (const TFamily& family : families)
      for (const auto& [a, b] : family.Pairs)
        for (int relation = 0; relation < 6; ++relation)
          for (int placement = 0; placement < 3; ++placement) {
            // Only byte-class families get the variable placement, since EmitCase stores a single
            // byte in V.
            if (placement == 2 && family.Class != OperandClass::Byte)
              continue;
            if (placement > 0 && !family.RightLiteral)
              continue;
            EmitCase(family, relation, a, b, static_cast<TPlacement>(placement),
                     static_cast<uint16_t>(SlotBase + expected.size()));
            // The expected branch comes from the same widening the literal used, so signed and
            // unsigned families differ on pairs such as 0x80 and 0x7F.
            const bool holds = Holds(static_cast<TRelation>(relation), Widened(a, family.Bytes, family.Signed),
                                     Widened(b, family.Bytes, family.Signed));
            expected.push_back({std::string(family.Name) + " " + Hex(a) + " " + RelationNames[relation] + " " +
                                    Hex(b) + ", " + PlacementNames[placement],
                                holds});
            // A leftover operand would make later cases compile against stale entries.
            ASSERT_EQ(OperandStack.Count, 0);
          }
    // Keeps the slots below 0x0700, beneath the stack that StackSetupLines starts at 08FFH.
    ASSERT_LT(SlotBase + expected.size(), 0x0700u);
    EmitRawLine("\tRegEnd");
    EmitRawLine("\tcli");
    EmitRawLine("\tsleep");
    EmitRawLine("\tDATA");
    EmitRawLine("M|V:\tDS 1");
    EmitRawLine("\tEND");
    TSimulatedAvr avr("atmega328p");
    ASSERT_TRUE(BuildAndRun(avr));
    // Each slot must hold the mark of the branch Holds predicts; a slot left unwritten matches
    // neither mark.
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(avr.Data(static_cast<uint32_t>(SlotBase + i)), expected[i].Taken ? TrueMark : FalseMark)
          << expected[i].What << (regTrack ? ", register tracking" : "");
  }

  uint16_t VariableId = 0;
};

std::vector<TFamily> AllFamilies() {
  // SHORTINT and INTEGER use the word equality emitters with their type codes and the integer
  // emitters for order. Their pairs straddle the sign boundary, where signed and unsigned order
  // differ.
  const TOperandClass B = OperandClass::Byte, W = OperandClass::Word, I = OperandClass::Integer, L = OperandClass::Long;
  return {
      {"BYTE", B, 1, false,
       {EmitCompareByteEqual, EmitCompareByteNotEqual, EmitCompareByteLess, EmitCompareByteLessOrEqual,
        EmitCompareByteGreater, EmitCompareByteGreaterOrEqual},
       {{0, 0}, {0, 255}, {255, 0}, {127, 128}, {200, 199}, {255, 255}}},
      {"SHORTINT", B, 1, true,
       {[] { EmitCompareWordEqual(tyShortInt, tyShortInt); }, [] { EmitCompareWordNotEqual(tyShortInt, tyShortInt); },
        [] { EmitCompareIntegerLess(tyShortInt, tyShortInt); }, [] { EmitCompareIntegerLessOrEqual(tyShortInt, tyShortInt); },
        [] { EmitCompareIntegerGreater(tyShortInt, tyShortInt); },
        [] { EmitCompareIntegerGreaterOrEqual(tyShortInt, tyShortInt); }},
       {{0x80, 0x7F}, {0xFF, 0x00}, {0xFF, 0xFF}},
       false},
      {"WORD", W, 2, false,
       {[] { EmitCompareWordEqual(); }, [] { EmitCompareWordNotEqual(); }, [] { EmitCompareWordLess(); },
        [] { EmitCompareWordLessOrEqual(); }, [] { EmitCompareWordGreater(); }, [] { EmitCompareWordGreaterOrEqual(); }},
       {{0, 0xFFFF}, {0xFFFF, 0}, {0x8000, 0x7FFF}, {0x1234, 0x1234}, {0x0100, 0x00FF}}},
      {"INTEGER", I, 2, true,
       {[] { EmitCompareWordEqual(tyInteger, tyInteger); }, [] { EmitCompareWordNotEqual(tyInteger, tyInteger); },
        [] { EmitCompareIntegerLess(tyInteger, tyInteger); }, [] { EmitCompareIntegerLessOrEqual(tyInteger, tyInteger); },
        [] { EmitCompareIntegerGreater(tyInteger, tyInteger); },
        [] { EmitCompareIntegerGreaterOrEqual(tyInteger, tyInteger); }},
       {{0x8000, 0x7FFF}, {0xFFFF, 0}, {0, 0xFFFF}, {0xFF00, 0xFF00}, {0x0100, 0x00FF}}},
      {"LONGINT", L, 4, true,
       {[] { EmitCompareLongintEqual(tyLongInt, tyLongInt); }, [] { EmitCompareLongintNotEqual(tyLongInt, tyLongInt); },
        [] { EmitCompareLongintLess(tyLongInt, tyLongInt); }, [] { EmitCompareLongintLessOrEqual(tyLongInt, tyLongInt); },
        [] { EmitCompareLongintGreater(tyLongInt, tyLongInt); },
        [] { EmitCompareLongintGreaterOrEqual(tyLongInt, tyLongInt); }},
       {{0x80000000, 0x7FFFFFFF}, {0xFFFFFFFF, 0}, {0x00010000, 0x0000FFFF}, {0x12345678, 0x12345678}}},
  };
}

} // namespace

TEST_F(ConditionalJumpRun, EveryRelationOfEveryFamilyTakesTheRightBranch) {
  RunFamilies(AllFamilies(), false);
}

TEST_F(ConditionalJumpRun, TheSameWithRegisterTracking) {
  RunFamilies(AllFamilies(), true);
}

// A body far larger than a branch reaches: the conditional jumps must take their long forms
// and still land on the label, both when the condition holds and when it does not.
TEST_F(ConditionalJumpRun, AFalseJumpOverALongBodyStillLands) {
  // Each case compares 9 or 3 with the literal 3. For i 0 (=) and 1 (<=) the test on 9 fails and
  // the jump skips 200 nops and the store. For i 2 and 3 the test holds, and the slot is set to 1.
  Directives.RegTrack = false;
  EmitRawLine("\tLink 0,0100H");
  for (const std::string& line : StackSetupLines())
    EmitRawLine(line);
  for (int i = 0; i < 4; ++i) {
    // Cases 0 and 1 jump over the body (= and <= fused with a literal); 2 and 3 run through it.
    EmitLine("ldi R16," + std::to_string(i < 2 ? 9 : 3));
    EmitTagged(LineTag::PushBA, ".PushBA");
    PushOperand(0, 0, OperandClass::Byte, OperandKind::OnStack, 0);
    PushOperand(3, 0, OperandClass::Number, OperandKind::Literal, 0);
    if (i % 2 == 0)
      EmitCompareByteEqual();
    else
      EmitCompareByteLessOrEqual();
    uint16_t label = 0;
    std::string text;
    NewLabel(label, text);
    EmitJumpIfFalse(text);
    DropOperands(1);
    EmitLine("ldi R24,1");
    EmitLine("sts " + std::to_string(SlotBase + i) + ",R24");
    for (int n = 0; n < 200; ++n)
      EmitLine("nop");
    EmitRawLine(text + ":");
  }
  EmitRawLine("\tcli");
  EmitRawLine("\tsleep");
  EmitRawLine("\tEND");
  TSimulatedAvr avr("atmega328p");
  ASSERT_TRUE(BuildAndRun(avr));
  // 0 in slots 0 and 1 means the store inside the body never ran, so each false jump landed past
  // it.
  EXPECT_EQ(avr.Data(SlotBase + 0), 0);
  EXPECT_EQ(avr.Data(SlotBase + 1), 0);
  EXPECT_EQ(avr.Data(SlotBase + 2), 1);
  EXPECT_EQ(avr.Data(SlotBase + 3), 1);
}
