// The block parser on routine headings: the clauses after a heading, exports and imports, the
// function result and the body's entry lines. The routine entry is made here the way the
// routine declarations make it, and Block parses from the symbol after the routine's name.

#include "codegen/asm_names.h"
#include "compiler/block_parser.h"
#include "compiler/compile_entry.h"
#include "compiler/compiler_init.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/directives.h"
#include "front/source_reader.h"
#include "front/symbol_reader.h"
#include "platform/globals.h"
#include "support/expected_error.h"
#include "support/recording_window_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines_t = std::vector<std::string>;

// Builds a minimal compiler state for each case by hand: default options, a reader with no source
// file name, fresh tables, a module named M, and level 1 opened on a new block, so that Routine
// can enter one routine and parse only its block.
class RoutineBlockTest : public ::testing::Test {
protected:
  void SetUp() override {
    Globals.Options = TOptionFlags{};
    ResetReaderForSource();
    Reader.SourceFileName.clear(); // no table dump on an error
    Reader.CurrentFileName = "m.pas";
    InitCompiler();
    Module = TModuleState{};
    Module.ProgramName = "M";
    // BYTE is the one type identifier that a function's result clause can name here; the
    // ClauseErrors cases rely on nothing else resolving as a type.
    EnterStandard("", ikVariable, tyNone, 0, 0);
    EnterStandard("BYTE", ikType, tyByte, 1, 0);
    // Records the last identifier entered so far as block 1's last entry, so the two standard
    // entries belong to the outermost block before the display is set.
    CompilerTables.BlockTable[1].Last = static_cast<uint16_t>(CompilerTables.LastIdentifier);
    // Display slot 1 and CurrentLevel must agree: Routine enters each name at level 1, and Block
    // opens the routine at the level passed to it, 2 unless a case asks for another.
    SetDisplay(1, EnterBlock());
    CompilerTables.CurrentLevel = 1;
  }
  // Module is global and shared across cases, so it is cleared after each case as well as in
  // SetUp.
  void TearDown() override { Module = TModuleState{}; }

  // Enters routine `name` at level 1 and parses its block from `rest`.
  uint16_t Routine(const std::string& name, TIdentifierKind kind, const std::string& rest, int level = 2) {
    // Each call adds a new entry, so successive calls in one case get increasing indexes, and a
    // function's RESULT entry lands at id + 1.
    const uint16_t id = static_cast<uint16_t>(EnterIdentifier(name, kind, 1));
    CompilerTables.CurrentProcedure = id;
    // The reader is reset and given a single line holding only the text after the routine's name;
    // GetSymbol loads the first symbol because Block starts from the current one.
    ResetReaderForSource();
    ResetSourceReader();
    Reader.SourceLines = {rest};
    GetSymbol();
    // The stop set lets Block resume at a block start, a statement start or a semicolon; a
    // function result is parsed only for ikFunction; noBody and exitFrameBytes receive what Block
    // reports, and the cases read them afterwards.
    Block(BlockBegSys + StatBegSys + TSymbolSet{sySemicolon}, kind == ikFunction, level, 7, noBody,
          exitFrameBytes);
    return id;
  }
  // Returns "" when the block parses, and otherwise the last message recorded; "?" marks a compile
  // error that recorded nothing.
  std::string ErrorOf(const std::string& name, TIdentifierKind kind, const std::string& rest, int level = 2) {
    try {
      Routine(name, kind, rest, level);
    } catch (const ECompileError&) {
      return recorder.Recorder.Messages.empty() ? "?" : recorder.Recorder.Messages.back();
    }
    return "";
  }
  static TIdentifierEntry& Entry(uint16_t id) { return CompilerTables.IdentifierTable[id]; }
  // The code lines build up across every Routine call within one case, which is why
  // AbsoluteRoutinesHaveNoBody checks all three routines' lines at the end.
  static Lines_t Lines() { return CodeGen.AsmOutput.Texts(); }

  // Catches the messages of the error path; ErrorOf and the level-overflow case read them back.
  TScopedRecorder recorder;
  // Set true by the EXTERNAL, ABSOLUTE and FORWARD headings below, and left false by headings
  // followed by a body.
  bool noBody = false;
  uint16_t exitFrameBytes = 0;
};

// An EXTERNAL procedure and an EXTERNAL function are both imported; the function's RESULT entry is
// imported along with it, so the extern list holds "@P", "@F" and "F", and no code lines are
// written.
TEST_F(RoutineBlockTest, ExternalHeadingsAreImportedWithTheirResult) {
  const uint16_t p = Routine("P", ikProcedure, "; EXTERNAL;");
  EXPECT_TRUE(noBody);
  EXPECT_TRUE(Entry(p).IsExternal);
  const uint16_t f = Routine("F", ikFunction, ": BYTE; EXTERNAL;");
  EXPECT_TRUE(Entry(f).IsExternal);
  EXPECT_TRUE(Entry(f + 1).IsExternal) << "RESULT";
  EXPECT_EQ(IdentifierName(f + 1), "RESULT");
  EXPECT_EQ(CodeGen.ExternList.Names(), (Lines_t{"@P", "@F", "F"}));
  EXPECT_TRUE(Lines().empty());
  // Block leaves the routine's level when it returns, even for a heading without a body.
  EXPECT_EQ(CompilerTables.CurrentLevel, 1);
}

// The "#" before the label in the RegUse and RegEnd lines appears for this GLOBAL routine and not
// for the plain function in the next case.
TEST_F(RoutineBlockTest, GlobalRoutineBodyIsABlockOfItsOwn) {
  const uint16_t p = Routine("P", ikProcedure, "; GLOBAL; BEGIN END;");
  EXPECT_FALSE(noBody);
  EXPECT_TRUE(Entry(p).IsGlobal);
  EXPECT_EQ(CodeGen.GlobalList.Names(), Lines_t{"@M|P"});
  // The exit and its return come from the routine declaration, after the block.
  EXPECT_EQ(Lines(), (Lines_t{"\tRegUse #@M|P", "@M|P:", "\tRegEnd ;#@M|P"}));
}

// Under DynamicVars the one-byte BYTE result is an alias of F itself and lies among level 2's
// locals, so both LevelLocalSize[2] and F's StackNeed come out as 1, and the entry calls
// __SimpleProcEntry.
TEST_F(RoutineBlockTest, FunctionInFrameSetsUpItsLevelAndResult) {
  Directives.DynamicVars = true;
  const uint16_t f = Routine("F", ikFunction, ": BYTE; BEGIN END;");
  EXPECT_EQ(Entry(f).Typ, tyByte);
  EXPECT_EQ(Entry(f).Size, 1);
  EXPECT_EQ(Entry(f + 1).AbsKind, TAbsKind::Alias);
  EXPECT_EQ(Entry(f + 1).AbsTarget, f);
  EXPECT_EQ(FrameLevels.LevelLocalSize[2], 1);
  EXPECT_EQ(Entry(f).StackNeed, 1);
  EXPECT_EQ(Lines(), (Lines_t{"\tRegUse @M|F", "@M|F:", "\t.call __SimpleProcEntry",
                              "\tRegAdd @M|F,#__SimpleProcEntry", "\tRegEnd ;@M|F"}));
}

// An ABSOLUTE routine has no code: its label and its register-usage block stand where it is
// declared, those of the routine it names or, for an address, every register.
TEST_F(RoutineBlockTest, AbsoluteRoutinesHaveNoBody) {
  // $100 is 256, an even byte address, which is stored as the target; the body that follows is not
  // parsed, so noBody is set.
  const uint16_t a = Routine("A", ikProcedure, "; ABSOLUTE $100; BEGIN");
  EXPECT_TRUE(noBody);
  EXPECT_EQ(Entry(a).AbsKind, TAbsKind::Address);
  EXPECT_EQ(Entry(a).AbsTarget, 0x100);
  // Aliasing A makes B share A's label through an EQU, and GLOBAL still exports B as "@M|B".
  const uint16_t b = Routine("B", ikProcedure, "; ABSOLUTE A; GLOBAL; BEGIN");
  EXPECT_EQ(Entry(b).AbsKind, TAbsKind::Alias);
  EXPECT_EQ(Entry(b).AbsTarget, a);
  EXPECT_EQ(CodeGen.GlobalList.Names(), Lines_t{"@M|B"});
  // A function result may be followed by ABSOLUTE without a ";".
  const uint16_t c = Routine("C", ikFunction, ": BYTE ABSOLUTE 4; BEGIN");
  EXPECT_EQ(Entry(c).AbsKind, TAbsKind::Address);
  EXPECT_TRUE(noBody);
  // An address target writes an EQU to the hex address and adds __ForeignCode to the register
  // usage; an alias target writes an EQU to the other label and adds that routine's usage instead.
  EXPECT_EQ(Lines(), (Lines_t{"@M|A\tEQU 0100H", "\tRegUse @M|A", "\tRegAdd @M|A,#__ForeignCode", "\tRegEnd ;@M|A",
                              "@M|B\tEQU @M|A", "\tRegUse #@M|B", "\tRegAdd #@M|B,@M|A", "\tRegEnd ;#@M|B",
                              "@M|C\tEQU 0004H", "\tRegUse @M|C", "\tRegAdd @M|C,#__ForeignCode",
                              "\tRegEnd ;@M|C"}));
}

// Three lines are written for the handler: an ABS at TIMER0*2, a jmp to the routine's label, and a
// return to CODE.
TEST_F(RoutineBlockTest, VectorClauseMakesTheRoutineAHandler) {
  Routine("T", ikProcedure, "; VECTOR LONGJMP TIMER0; FORWARD;");
  EXPECT_TRUE(noBody);
  EXPECT_EQ(Lines(), (Lines_t{"\tABS TIMER0*2", "\tjmp @M|T", "\tCODE"}));
}

// V is a level-1 variable, so ABSOLUTE V names something other than a routine, and ": V" names
// something other than a type.
TEST_F(RoutineBlockTest, ClauseErrors) {
  EnterIdentifier("V", ikVariable, 1);
  struct TCase {
    const char* Rest;
    TIdentifierKind Kind;
    std::string Message;
  } cases[] = {
      {" BEGIN END;", ikProcedure, MessageOf(Err::ExpectedSemicolon)},
      {"; ABSOLUTE 100000;", ikProcedure, MessageOf(Err::ConstantOutOfRange)},
      {"; ABSOLUTE 'x';", ikProcedure, MessageOf(Err::ExpectedVariableOrConstant)},
      {"; ABSOLUTE 6 GLOBAL;", ikProcedure, MessageOf(Err::ExpectedSemicolon)},
      {"; GLOBAL; EXTERNAL;", ikProcedure, MessageOf(Err::InvalidExternalUse)},
      {"; ABSOLUTE 6; GLOBAL; EXTERNAL;", ikProcedure, MessageOf(Err::InvalidExternalUse)},
      {"; ABSOLUTE 5;", ikProcedure, "The address of a routine counts in bytes and must be even"},
      {"; ABSOLUTE V;", ikProcedure, "ABSOLUTE of a routine names another procedure or function of the program"},
      {"; ABSOLUTE BYTE;", ikProcedure, "ABSOLUTE of a routine names another procedure or function of the program"},
      {"; VECTOR JUMP X;", ikProcedure, "Expected SHORTJMP,LONGJMP or NOJMP"},
      {"; VECTOR NOJMP 5;", ikProcedure, MessageOf(Err::ExpectedIdentifier)},
      {"; FORWARD BEGIN", ikProcedure, MessageOf(Err::ExpectedSemicolon)},
      {"; EXTERNAL BEGIN", ikProcedure, MessageOf(Err::ExpectedSemicolon)},
      {"; BEGIN END;", ikFunction, MessageOf(Err::ExpectedColon)},
      {": 5; BEGIN END;", ikFunction, MessageOf(Err::ExpectedIdentifier)},
      {": V; BEGIN END;", ikFunction, MessageOf(Err::ExpectedTypeIdentifier)},
      {"; BEGIN END END", ikProcedure, MessageOf(Err::IncorrectlyUsedSymbol)},
  };
  // Each case enters a fresh name, R0, R1 and so on, so that no heading clashes with an entry from
  // an earlier case.
  int n = 0;
  for (const TCase& c : cases)
    EXPECT_EQ(ErrorOf("R" + std::to_string(n++), c.Kind, c.Rest), c.Message) << c.Rest;
}

// A block at level 8 overflows the display; the last message is the fatal line and the one before
// it names the LEVELS table.
TEST_F(RoutineBlockTest, AnEighthLevelOverflowsTheDisplay) {
  EXPECT_EQ(ErrorOf("DEEP", ikProcedure, "; BEGIN END;", 8), " Fatal termination of Quillon");
  const Lines_t& messages = recorder.Recorder.Messages;
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[messages.size() - 2], "Compiler table for LEVELS overflowed");
}

} // namespace
