/*
 * Checks the routine emitters (exits, entries, stack reservation, labels, vectors, interrupt
 * frames) by comparing the exact lines they emit and the extern names they record. Each emit
 * appends to one output until ResetCodeGen clears it, so a test with several emits expects one
 * combined listing.
 */
#include "codegen/routine_entry.h"
#include "codegen_fixture.h"

namespace {

using Lines_t = std::vector<std::string>;

class RoutineEntryTest : public CodeGenTest {
protected:
  // Makes array type 1 an array of char, so a function whose Ref is 1 returns a string, and sets
  // the block name that every RegAdd line is expected to carry.
  void SetUp() override {
    CodeGenTest::SetUp();
    CompilerTables.LastArray = 1;
    CompilerTables.ArrayTable[1].ElTyp = tyChar;
    CodeGen.RegUseBlock = "@M|F";
  }
  // A function whose STRING[20] result lives in its frame.
  uint16_t StringFunction() {
    TIdentifierEntry& f = Add("F", ikFunction, tyArray);
    f.Ref = 1;
    f.Size = 21;
    f.IsDynamic = true;
    // Both flags are set here; the next test clears DynamicVars alone, and the string hand-over
    // then disappears.
    Directives.DynamicVars = true;
    return Last();
  }
};

TEST_F(RoutineEntryTest, ExitFormsByParametersAndStringResult) {
  Add("P", ikProcedure, tyNone);
  const uint16_t p = Last();
  const uint16_t f = StringFunction();
  struct TCase {
    const char* Behaviour;
    uint16_t ParamSize;
    uint16_t Id;
    Lines_t Lines;
  } cases[] = {
      {"no parameters: a plain return", 0, p, {"\tpop R29", "\tpop R28", "\tret"}},
      {"parameters: the runtime removes them",
       4,
       p,
       {"\tpop R29", "\tpop R28", "\tpop R31", "\tpop R30", "\t.ldwi WB,65532", "\t.jmp __ProcExit",
        "\tRegAdd @M|F,#__ProcExit"}},
      {"a string result after parameters",
       3,
       f,
       {"\tpop R29", "\tpop R28", "\tpop R31", "\tpop R30", "\t.ldwi WB,65533", "\t.ldwi WA,21",
        "\t.jmp __StrFixup"}},
      {"a string result without parameters gets the same hand-over with WB 0",
       0,
       f,
       {"\tpop R29", "\tpop R28", "\tpop R31", "\tpop R30", "\t.ldwi WB,0", "\t.ldwi WA,21",
        "\t.jmp __StrFixup"}},
  };
  // Each case starts from an empty output with the block name set again. WB carries the parameter
  // size negated in 16 bits: 65536 - 4 = 65532 and 65536 - 3 = 65533.
  for (const TCase& c : cases) {
    ResetCodeGen();
    CodeGen.RegUseBlock = "@M|F";
    EmitProcExit(c.ParamSize, c.Id);
    EXPECT_EQ(Lines(), c.Lines) << c.Behaviour;
  }
  EXPECT_EQ(CodeGen.ExternList.Names(), Lines_t{"__StrFixup"});
}

TEST_F(RoutineEntryTest, StringResultNeedsFrameVariablesOn) {
  const uint16_t f = StringFunction();
  Directives.DynamicVars = false;
  EmitProcExit(0, f);
  EXPECT_EQ(Lines(), (Lines_t{"\tpop R29", "\tpop R28", "\tret"}));
}

TEST_F(RoutineEntryTest, EntryAndStackReservation) {
  // A zero frame size calls __SimpleProcEntry with no WB load. EmitSubStack with 0 emits nothing,
  // and its note is appended after a semicolon of its own, hence ';;'.
  EmitProcEntry(0);
  EmitProcEntry(6);
  EmitSubStack(0, "function return value");
  EmitSubStack(4, ";string argument");
  EXPECT_EQ(Lines(), (Lines_t{"\t.call __SimpleProcEntry", "\tRegAdd @M|F,#__SimpleProcEntry",
                              "\t.ldwi WB,6", "\t.call __ProcEntry", "\tRegAdd @M|F,#__ProcEntry",
                              "\t.ldwi WB,4", "\t.call __SubStack ;;string argument",
                              "\tRegAdd @M|F,#__SubStack"}));
  EXPECT_EQ(CodeGen.ExternList.Names(), (Lines_t{"__SimpleProcEntry", "__ProcEntry", "__SubStack"}));
}

TEST_F(RoutineEntryTest, PeekLabelDoesNotAdvanceAndNewLabelWraps) {
  uint16_t n = 0;
  std::string text;
  PeekLabel(n, text);
  PeekLabel(n, text);
  EXPECT_EQ(text, "@@1");
  NewLabel(n, text);
  EXPECT_EQ(n, 1);
  NewLabel(n, text);
  EXPECT_EQ(text, "@@2");
  // Two labels drawn from a counter at 65535 end on @@0, so the 16-bit counter wraps.
  CodeGen.LabelCounter = 65535;
  NewLabel(n, text);
  NewLabel(n, text);
  EXPECT_EQ(text, "@@0");
}

TEST_F(RoutineEntryTest, VectorsAndInterruptFrames) {
  Add("ISR", ikProcedure, tyNone);
  // Each vector sits at twice its number and is followed by CODE; vkLongJmp, vkNoJmp and
  // vkShortJmp give jmp, a DW of the address, and rjmp. The frame saves SREG and both _ADRCache_
  // bytes through R16 and restores them in reverse order before reti.
  EmitVector("INT0addr", Last(), vkLongJmp);
  EmitVector("3", Last(), vkNoJmp);
  EmitVectorByName("TIMER0", "M", vkShortJmp);
  EmitInterruptEntry("@M|ISR");
  EmitInterruptExit("@M|ISR");
  EmitEi();
  EmitDi();
  EXPECT_EQ(Lines(),
            (Lines_t{"\tABS INT0addr*2", "\tjmp @M|ISR", "\tCODE", "\tABS 3*2", "\tDW @M|ISR", "\tCODE",
                     "\tABS TIMER0*2", "\trjmp @M", "\tCODE", "\t.PUSH @M|ISR", "\tin R16,SREG",
                     "\tpush R16", "\tlds R16,_ADRCache_", "\tpush R16", "\tlds R16,_ADRCache_+1", "\tpush R16",
                     "\tpop R16", "\tsts _ADRCache_+1,R16", "\tpop R16", "\tsts _ADRCache_,R16", "\tpop R16",
                     "\tout SREG,R16", "\t.POP @M|ISR", "\treti", "\tsei",
                     "\tcli"}));
}

} // namespace
