/*
 * Checks the exact lines written by the debug-marker emitters. Line and file markers appear only
 * when the symbol-file option is on, and a line number equal to the last one written is skipped.
 * COFF function, variable and type markers depend on the COFF option. Register-use blocks are
 * checked for their names, their RegUse, RegAdd and RegEnd lines, and their instruction count. The
 * fixture's reader fields are shared between tests, so SetUp and TearDown put them back to zero.
 */
#include "codegen/debug_markers.h"
#include "codegen_fixture.h"
#include "front/source_reader.h"

namespace {

using Lines_t = std::vector<std::string>;

class DebugMarkersTest : public CodeGenTest {
protected:
  void SetUp() override {
    CodeGenTest::SetUp();
    Reader.IncludeDepth = 0;
    Reader.MainLineNumber = 0;
  }
  // Test one sets the include file's error line, so it is cleared here along with the depth and
  // the main line.
  void TearDown() override {
    Reader.IncludeDepth = 0;
    Reader.MainLineNumber = 0;
    Reader.IncludeFiles[1].IncludeErrorLine = 0;
    CodeGenTest::TearDown();
  }
};

TEST_F(DebugMarkersTest, LineMarkersOnlyWithSymbolFileAndOncePerLine) {
  Reader.MainLineNumber = 5;
  EmitLineMarker();
  EmitFileMarker("a.pas");
  // Before WriteSym is set, neither the line marker nor the file marker writes anything.
  EXPECT_TRUE(Lines().empty());

  Globals.Options.WriteSym = true;
  EmitLineMarker();
  EmitLineMarker();
  Reader.IncludeDepth = 1;
  Reader.IncludeFiles[1].IncludeErrorLine = 2;
  EmitLineMarker();
  Reader.IncludeDepth = 0;
  EmitFileMarker("a.pas");
  // Returning from an include file forgets the last line, so the same number is written again.
  CodeGen.LastLineNumber = 0x0FFFFFFF;
  Reader.MainLineNumber = 2;
  EmitLineMarker();
  EXPECT_EQ(Lines(), (Lines_t{"\tline 5", "\tline 2", "\tFile 'a.pas'", "\tline 2"}));
  // Markers do not count as instructions.
  EXPECT_EQ(CodeGen.InstrCount, 0);
}

TEST_F(DebugMarkersTest, CoffLinesAndTypes) {
  Globals.Options.COFFEnabled = true;
  Reader.MainLineNumber = 7;
  Add("L", ikVariable, tyLongInt);
  EmitCoffFunctionBegin("MAIN");
  EmitCoffVariable(Last());
  EmitCoffFunctionEnd();
  EXPECT_EQ(Lines(), (Lines_t{"\tCOFF_FN 7,MAIN", "\tCOFF_VR M|L,5", "\tCOFF_FE 7"}));
  // Real, triplet, array and the no-type code all map to the same COFF number, 14.
  const std::pair<uint8_t, uint16_t> types[] = {{tyByte, 12},   {tyBoolean, 12}, {tyShortInt, 3},
                                                {tyInteger, 3}, {tyWord, 13},    {tyLongInt, 5},
                                                {tyChar, 2},    {tyReal, 14},    {tyTriplet, 14},
                                                {tyArray, 14},  {tyNone, 14}};
  for (const auto& [typ, coff] : types)
    EXPECT_EQ(CoffTypeOf(typ), coff) << int(typ);

  // With COFF off, neither function marker writes a line.
  ResetCodeGen();
  Globals.Options.COFFEnabled = false;
  EmitCoffFunctionBegin("MAIN");
  EmitCoffFunctionEnd();
  EXPECT_TRUE(Lines().empty());
}

TEST_F(DebugMarkersTest, RegisterUseBlocksLoseOneTrailingBar) {
  Add("P", ikProcedure, tyNone).IsGlobal = true;
  const uint16_t p = Last();
  Add("Q", ikProcedure, tyNone);
  // Only the global routine's block name gets the leading '#'.
  EXPECT_EQ(RoutineBlockName(p), "#@M|P");
  EXPECT_EQ(RoutineBlockName(Last()), "@M|Q");
  // The block name "@M|" loses one trailing bar and becomes "@M". RegEnd repeats that name after a
  // semicolon.
  EmitRegUse("@M|");
  EmitRegAddCall("@M|Q");
  EmitRegEnd();
  EXPECT_EQ(Lines(), (Lines_t{"\tRegUse @M", "\tRegAdd @M,@M|Q", "\tRegEnd ;@M"}));
  // Unlike the markers, all three register-use lines count as instructions.
  EXPECT_EQ(CodeGen.InstrCount, 3);
}

} // namespace
