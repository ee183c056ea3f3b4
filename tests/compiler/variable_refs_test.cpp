// Whole designators whose address a predeclared routine or WITH takes: what reaches the operand
// stack, what is written, and which designators are refused.
#include "codegen/address_sharing.h"
#include "codegen/operand_stack.h"
#include "compiler/compile_entry.h"
#include "compiler/variable_refs.h"
#include "support/scanner_fixture.h"

namespace {

// The fixture builds a record type with fields A (byte, offset 0) and W (word, offset 1), a record
// variable R, a pointer P to that record and a procedure RUN; each test then parses one designator
// and checks what it leaves behind.
class VariableRefTest : public TScannerTest {
protected:
  void SetUp() override {
    TScannerTest::SetUp();
    Directives.RegTrack = false;
    Module.ProgramName = "MAIN";
    OpenLevelOne();
    // RECORD A: BYTE; W: WORD END
    const int32_t record = EnterBlock();
    // Display[1] is switched to the record's block so that A and W are entered as its fields, then
    // restored so that R, P and RUN land at level one.
    const int32_t level1 = CompilerTables.Display[1];
    SetDisplay(1, record);
    CompilerTables.IdentifierTable[static_cast<size_t>(EnterIdentifier("A", ikVariable, 1))].Typ = tyByte;
    TIdentifierEntry& w = CompilerTables.IdentifierTable[static_cast<size_t>(EnterIdentifier("W", ikVariable, 1))];
    w.Typ = tyWord;
    w.Adr = 1;
    w.HoldsValue = true;
    w.Size = 2;
    // W is the last identifier entered, so this is its index; the field test expects
    // ParseVariableRef to report it through sizeIdent.
    field = static_cast<uint16_t>(CompilerTables.LastIdentifier);
    SetDisplay(1, level1);
    const uint16_t r = Declare("R", ikVariable, tyRecord, 0, 3);
    // R's Ref names the record block, which is where the selectors after R look up A and W; R.X is
    // therefore undefined.
    CompilerTables.IdentifierTable[r].Ref = static_cast<uint16_t>(record);
    CompilerTables.IdentifierTable[r].HoldsValue = true;
    const uint16_t p = Declare("P", ikVariable, tyRecord, 0, 2);
    CompilerTables.IdentifierTable[p].Ref = static_cast<uint16_t>(record);
    // Marked as a pointer, P must be dereferenced before a field is selected, so P.W is refused.
    CompilerTables.IdentifierTable[p].IsPointer = true;
    CompilerTables.IdentifierTable[p].HoldsValue = true;
    Declare("RUN", ikProcedure, tyNone, 0);
  }
  void TearDown() override { Module = TModuleState{}; }
  // Reader and code generation are reset on every call, so AsmLines shows only this parse's
  // output.
  void Parse(const std::string& text, bool forceShare, bool allowRoutine) {
    ResetReaderForSource();
    Reader.CurrentFileName = "main.pas";
    ResetCodeGen();
    Source({text});
    GetSymbol();
    ParseVariableRef(true, forceShare, allowRoutine, false, item, sizeIdent);
  }

  uint16_t field = 0;
  TItem item;
  uint16_t sizeIdent = 0;
};

TEST_F(VariableRefTest, AFieldIsAnAddressWithItsOffset) {
  Parse("R.W)", false, false);
  ASSERT_EQ(OperandStack.Count, 1);
  EXPECT_EQ(OperandAt(1).Class, OperandClass::Word);
  EXPECT_EQ(item.Typ, tyWord);
  EXPECT_EQ(sizeIdent, field);
  // The offset 1 of W is added to R's label.
  EXPECT_EQ(AsmLines(), std::vector<std::string>({"\t.ldwi Z,MAIN|R+1", "\t.PushZ"}));
}

TEST_F(VariableRefTest, WithForcesTheAddressOntoTheStackEvenWithoutSelectors) {
  Parse("R)", true, false);
  // Even the short load is stored as a sequence; the module end puts it back in line.
  EXPECT_EQ(AsmLines(), std::vector<std::string>({"\t.call @@S0", "\tRegAdd ,@@S0", "\t.PushZ"}));
  // Emitting the shared routines returns false here and puts the direct load of R at offset 0 back
  // in place of the call.
  EXPECT_FALSE(EmitSharedAddressRoutines());
  EXPECT_EQ(AsmLines(), std::vector<std::string>({"\t.ldwi Z,MAIN|R+0", "\t.PushZ"}));
  // With neither forceShare nor a selector, nothing is written and the operand stays an address.
  Parse("R)", false, false);
  EXPECT_TRUE(AsmLines().empty());
  EXPECT_EQ(OperandAt(1).Class, OperandClass::Address);
}

TEST_F(VariableRefTest, RoutinesAndPointersFollowTheCallersFlags) {
  Parse("RUN)", false, true);
  EXPECT_EQ(AsmLines(), std::vector<std::string>({"\t.ldwi WA,@MAIN|RUN.shr.1", "\t.PushWA"}));
  EXPECT_EQ(VariableRefs.VarRefInFlash, 1);
  // The same routine name is refused when allowRoutine is false.
  EXPECT_EQ(ErrorShown([this] { Parse("RUN)", false, false); }), Msg(Err::ExpectedVariable));
  EXPECT_EQ(ErrorShown([this] { Parse("P.W)", false, false); }), Msg(Err::ExpectedCaretOnRight));
  EXPECT_EQ(ErrorShown([this] { Parse("R.X)", false, false); }), Msg(Err::UndefinedIdentifier));
  EXPECT_EQ(ErrorShown([this] { Parse("5", false, false); }), Msg(Err::UndefinedIdentifier));
}

} // namespace
