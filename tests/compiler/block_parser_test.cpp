// Whole compiles of modules without declarations: the assembly text, the sizes, the table dump
// and the unit interface file, each checked line by line.

#include "support/compile_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

using Lines_t = std::vector<std::string>;

class BlockParserTest : public TCompileFixture {};

TEST_F(BlockParserTest, EmptyProgram) {
  EXPECT_EQ(Compile("p.pas", "PROGRAM P; BEGIN END."),
            (Lines_t{" EXTERN HeapPtr,_ADRCache_", "", " GLOBAL @P", "", "\tCODE", "\tRegUse @P", "@P:",
                     "\tclr R16", "\tclr R17", "\t.stw HeapPtr,WA", "\tret", "\tRegEnd ;@P", "", "", "\tDATA", "", "P|_PORTB\tDEF 0025H", "", "",
                     "\tEND", ""}));
  EXPECT_EQ(codeSize, 7);
  EXPECT_EQ(dataSize, 0);
  // No user identifiers; block 2 is the program's own, its offsets still at 5.
  const std::string main = std::to_string(CompilerTables.BlockTable[1].Last);
  const Lines_t table = LoadTextFile(project / "p.TBL");
  const Lines_t expectedHead{"", " Identifiers         Link  Obj  Typ  Ref  NRM  Lev  Adr size  ptr  fld  blk ",
                             " Blocks    Last LPar PSze Vsze",
                             "    1" + std::string(5 - main.size(), ' ') + main + "    1    0    0",
                             "    2    0" + std::string(5 - main.size(), ' ') + main + "    5    5", ""};
  ASSERT_GE(table.size(), expectedHead.size());
  EXPECT_EQ(Lines_t(table.begin(), table.begin() + 6), expectedHead);
}

Lines_t WithHeader(const std::string& module, const Lines_t& body) {
  Lines_t lines{" EXTERN HeapPtr,_ADRCache_", "", " GLOBAL @" + module, ""};
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

TEST_F(BlockParserTest, LinkAndPlaceConstClausesPlaceTheModule) {
  EXPECT_EQ(Compile("p.pas", "LINK $1000, $60 PLACECONST $2000 PROGRAM P; BEGIN END."),
            WithHeader("P", {"\tLink 01000H,00060H", "\tCONST 02000H", "\tCODESP", "\tRegUse @P", "@P:",
                             "\tclr R16", "\tclr R17", "\t.stw HeapPtr,WA", "\tret", "\tRegEnd ;@P", "", "", "\tDATA", "", "P|_PORTB\tDEF 0025H", "",
                             "", "\tEND", ""}));
  EXPECT_EQ(codeSize, 8);
}

TEST_F(BlockParserTest, DeviceConstSectionAddressPlacesTheConstants) {
  exe.Write("Lib/TEST2.INC", std::string(DeviceFile) + ".CPUDEF\r\n.EQU CONSTSECTIONADDR = $1800\r\n");
  Globals.ProjectList[3] = "TEST2.INC";
  const Lines_t lines = Compile("p.pas", "PROGRAM P; BEGIN END.");
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(Lines_t(lines.begin() + 4, lines.begin() + 7), (Lines_t{"\tCONST 01800H", "\tCODESP", "\tRegUse @P"}));
}

TEST_F(BlockParserTest, EmptyUnitAndItsInterfaceFile) {
  const Lines_t lines = Compile("u.pas", "UNIT U; INTERFACE IMPLEMENTATION END.");
  // After the END, where the assembler does not read, the record a build checks the unit by.
  const auto record = std::find(lines.begin(), lines.end(), "; Compile record: checked by a build before it links this module");
  EXPECT_EQ(Lines_t(lines.begin(), record),
            WithHeader("U", {"\tCODE", "", "", "\tDATA", "", "_PORTB\tDEF 0025H", "", "", "\tEND", ""}));
  ASSERT_EQ(lines.end() - record, 5);
  EXPECT_EQ(record[1], "; Device TEST.INC");
  EXPECT_TRUE(std::regex_match(record[2], std::regex("; Device contents [0-9]+ [0-9a-f]{16}"))) << record[2];
  EXPECT_EQ(record[3], "; Options");
  EXPECT_TRUE(std::regex_match(record[4], std::regex("; Source 37 [0-9a-f]{16} u\\.pas"))) << record[4];
  EXPECT_EQ(codeSize, 1);
  EXPECT_EQ(ReadFileBytes(project / "U.QBI"), "{#K-}\r\n{#X Data}\r\n");
  EXPECT_FALSE(FileExists(project / "U.QBI.tmp"));
}

TEST_F(BlockParserTest, AFailedUnitCompileKeepsThePreviousInterfaceFile) {
  Compile("u.pas", "UNIT U; INTERFACE IMPLEMENTATION END.");
  const std::string good = ReadFileBytes(project / "U.QBI");
  EXPECT_EQ(ErrorOf("u.pas", "{#K+} UNIT U; INTERFACE IMPLEMENTATION BEGIN END."), Message(Err::ExpectedEnd));
  EXPECT_EQ(ReadFileBytes(project / "U.QBI"), good);
  EXPECT_FALSE(FileExists(project / "U.QBI.tmp"));
}

TEST_F(BlockParserTest, VectorClauseLeadsToTheMainProgram) {
  const Lines_t lines = Compile("p.pas", "PROGRAM P; VECTOR LONGJMP 0; BEGIN END.");
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(Lines_t(lines.begin() + 4, lines.begin() + 9),
            (Lines_t{"\tCODE", "\tABS 0*2", "\tjmp @P", "\tCODE", "\tRegUse @P"}));
  EXPECT_EQ(codeSize, 10);
  const Lines_t named = Compile("p.pas", "PROGRAM P; VECTOR NOJMP INT0ADDR; BEGIN END.");
  ASSERT_GE(named.size(), 8u);
  EXPECT_EQ(Lines_t(named.begin() + 5, named.begin() + 8), (Lines_t{"\tABS INT0ADDR*2", "\tDW @P", "\tCODE"}));
  // A vector named after the USES clause leads to the program label too.
  const Lines_t late = Compile("p.pas", "PROGRAM P; USES U;\r\nVECTOR LONGJMP INT0ADDR; BEGIN END.");
  ASSERT_GE(late.size(), 9u);
  EXPECT_EQ(Lines_t(late.begin() + 6, late.begin() + 9), (Lines_t{"\tABS INT0ADDR*2", "\tjmp @P", "\tCODE"}));
}

TEST_F(BlockParserTest, UsesClauseNamesEachUnitAndReadsItsInterface) {
  project.Write("U.QBI", "{#K+}\r\n{#X Code}\r\n");
  // The rest of the line that holds the clause is not read: the interfaces stand in for it.
  const Lines_t lines = Compile("p.pas", "PROGRAM P; USES U, V;\r\nBEGIN END.");
  // V has no interface file: it is passed over, but still linked.
  EXPECT_EQ(lines, WithHeader("P", {"\tCODE", "\tlibrary U", "\tlibrary V",
                                    ";Unit Interface file " + project.Path() + "U.QBI",
                                    "; End of include file U.QBI", "\tRegUse @P", "@P:",
                                    "\tclr R16", "\tclr R17", "\t.stw HeapPtr,WA", "\tret",
                                    "\tRegEnd ;@P", "", "", "\tDATA", "", "P|_PORTB\tDEF 0025H", "",
                                    "", "\tEND", ""}));
  EXPECT_EQ(codeSize, 7);

  // The interface text is read as part of the program's declarations, and only declarations.
  project.Write("U.QBI", "{#K-}\r\nIMPLEMENTATION\r\n");
  EXPECT_EQ(ErrorOf("p.pas", "PROGRAM P; USES U;\r\nBEGIN END."), "Invalid unit interface file");
  const Lines_t& messages = recorder.Recorder.Messages;
  ASSERT_GE(messages.size(), 6u);
  EXPECT_EQ(messages[messages.size() - 6], "U.QBI");
}

// A module that names itself in USES is refused every time, the first compile of a unit (which
// finds no interface file of its own yet) as much as the next.
TEST_F(BlockParserTest, ModuleThatUsesItsOwnNameIsRefused) {
  const std::string unit = "UNIT U;\r\nINTERFACE\r\nUSES U;\r\nVAR X: BYTE;\r\nIMPLEMENTATION\r\nEND.\r\n";
  for (int compile = 1; compile <= 2; ++compile) {
    EXPECT_EQ(ErrorOf("u.pas", unit), "A unit cannot use itself: U") << "compile " << compile;
    project.Write("U.QBI", "{#K-}\r\n{#X Data}\r\nVar\r\nX:BYTE;External;\r\n");
  }
  EXPECT_EQ(ErrorOf("p.pas", "PROGRAM U; USES V, U;\r\nBEGIN END."), "A program cannot use a unit of its own name: U");
}

// An interface file that another compile, another version or another machine left must be read
// as exactly what a unit's compile writes: anything else stops the compile at its line in that
// file, never runs on into the program's text and never becomes part of the program.
TEST_F(BlockParserTest, InterfaceFileHoldsOnlyWhatAUnitsCompileWrites) {
  const std::string invalid = "Invalid unit interface file";
  const std::string cutOff = Message(Err::UnexpectedEndOfSource);
  const struct {
    const char* Text; // after the two directive lines
    std::string Error;
    const char* Line; // the line the report shows; at the file's end, its last line
  } cases[] = {
      {"begin end.\r\n", invalid, "begin end."},
      {"IMPLEMENTATION\r\n", invalid, "IMPLEMENTATION"},
      {"Label\r\nL1;\r\n", invalid, "Label"},
      {"Var\r\nX:BYTE;\r\n", cutOff, "X:BYTE;"},
      {"Var\r\nX:BYTE;External;\r\nY:WORD;\r\nZ:BYTE;External;\r\n", invalid, "Z:BYTE;External;"},
      {"Var\r\nX:BYTE;GLOBAL;\r\n", invalid, "X:BYTE;GLOBAL;"},
      {"Var\r\nX:BYTE;Extern", invalid, "X:BYTE;Extern"},
      {"Var\r\nX,\r\n", cutOff, "X,"},
      {"Const\r\nK:BYTE=5;\r\n", invalid, "K:BYTE=5;"},
      {"Const\r\nN=5", cutOff, "N=5"},
      {"Const\r\nS='ab", Message(Err::StringExceedsLine), "S='ab"},
      {"Type\r\nR=Record\r\nA:BYTE;\r\n", cutOff, "A:BYTE;"},
      {"Procedure P;\r\nbegin end;\r\n", invalid, "begin end;"},
      {"Procedure P(A:BYTE;\r\n", cutOff, "Procedure P(A:BYTE;"},
      {"Function F:BYTE;External\r\n", cutOff, "Function F:BYTE;External"},
      {"Procedure P;Forward;\r\n", invalid, "Procedure P;Forward;"},
      {"Var\r\nX:BYTE;External;\r\n{ a comment left open\r\n", cutOff, "{ a comment left open"},
      {"{#K+\r\n", cutOff, "{#K+"},
      {"{#P nop}\r\n", Message(Err::InvalidDirective), "{#P nop}"},
      {"{#S X}\r\n", Message(Err::InvalidDirective), "{#S X}"},
      {"{#C DEFINE X}\r\n", Message(Err::InvalidDirective), "{#C DEFINE X}"},
      {"{#I p.pas}\r\n", Message(Err::InvalidDirective), "{#I p.pas}"},
      {"Var\r\nX:BYTE;External;\r\n\x01\r\n", Message(Err::InvalidSourceCharacter), "\x01"},
      // What units write: every form of declaration, an empty section, an empty interface.
      {"Const\r\nN=5;\r\nE2Const\r\nE:BYTE;External;\r\nType\r\nT=Array[-40000..-39999] of BYTE;\r\n"
       "R=Record\r\nA:BYTE;\r\nB:WORD;\r\nend;\r\nVar\r\nX,\r\nY:T;External;\r\nE2Var\r\nZ:BYTE;External;\r\n"
       "Const\r\nK:BYTE;External;\r\n{#K+}{#X Code}Procedure P(var A:BYTE;B:WORD);External;\r\n"
       "Function F:BYTE;External;\r\nVar\r\n",
       "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    project.Write("U.QBI", std::string("{#K-}\r\n{#X Data}\r\n") + c.Text);
    EXPECT_EQ(ErrorOf("p.pas", "PROGRAM P; USES U;\r\nVAR G: BYTE;\r\nBEGIN G := 1 END."), c.Error) << c.Text;
    const Lines_t& messages = recorder.Recorder.Messages;
    if (c.Error.empty() || messages.size() < 6)
      continue;
    EXPECT_EQ(messages[messages.size() - 6], "U.QBI") << c.Text;
    // Past a file's last line the report shows that line as the previous one.
    const std::string& current = messages[messages.size() - 3];
    EXPECT_EQ(current.empty() ? messages[messages.size() - 4] : current, c.Line) << c.Text;
  }
}

TEST_F(BlockParserTest, HeadingAndClauseErrors) {
  struct TCase {
    const char* Source;
    const char* File;
    std::string Message;
  } cases[] = {
      {"PROGRAM P(X); BEGIN END.", "p.pas", Message(Err::ExpectedSemicolon)},
      {"PROGRAM P; VECTOR FARJMP 0; BEGIN END.", "p.pas", "Expected SHORTJMP,LONGJMP or NOJMP"},
      {"PROGRAM P; VECTOR 5 0; BEGIN END.", "p.pas", Message(Err::ExpectedIdentifier)},
      {"PROGRAM P; VECTOR LONGJMP 0 BEGIN END.", "p.pas", Message(Err::ExpectedSemicolon)},
      {"PROGRAM P; USES ; BEGIN END.", "p.pas", Message(Err::ExpectedIdentifier)},
      {"PROGRAM P; END.", "p.pas", Message(Err::ExpectedBegin)},
      {"PROGRAM P; BEGIN CONST", "p.pas", Message(Err::ExpectedEnd)},
      {"PROGRAM P; BEGIN .", "p.pas", Message(Err::ExpectedSemicolon)},
      {"UNIT U; BEGIN END.", "u.pas", Message(Err::ExpectedInterface)},
      {"UNIT U; INTERFACE IMPLEMENTATION BEGIN END.", "u.pas", Message(Err::ExpectedEnd)},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ErrorOf(c.File, c.Source), c.Message) << c.Source;
}

TEST_F(BlockParserTest, RepeatedCompilesGiveIdenticalFiles) {
  const std::string source = "PROGRAM P; VECTOR SHORTJMP 1; BEGIN END.";
  Compile("p.pas", source);
  const std::string asmText = ReadFileBytes(project / "p.ASM");
  const std::string table = ReadFileBytes(project / "p.TBL");
  Compile("p.pas", source);
  EXPECT_EQ(ReadFileBytes(project / "p.ASM"), asmText);
  EXPECT_EQ(ReadFileBytes(project / "p.TBL"), table);
  EXPECT_NE(ErrorOf("p.pas", "PROGRAM P; USES ; BEGIN END."), "");
  Compile("p.pas", source);
  EXPECT_EQ(ReadFileBytes(project / "p.ASM"), asmText);
  EXPECT_EQ(ReadFileBytes(project / "p.TBL"), table);

  Compile("u.pas", "UNIT U; INTERFACE IMPLEMENTATION END.");
  const std::string unitText = ReadFileBytes(project / "u.ASM");
  EXPECT_NE(ErrorOf("u.pas", "UNIT U; INTERFACE IMPLEMENTATION BEGIN END."), "");
  Compile("u.pas", "UNIT U; INTERFACE IMPLEMENTATION END.");
  EXPECT_EQ(ReadFileBytes(project / "u.ASM"), unitText);
}

// The text the compiler writes is text the assembler takes: every module assembles without an
// error.
TEST_F(BlockParserTest, WrittenModulesAssemble) {
  Globals.Options.HasFarCall = true;
  project.Write("U.QBI", "{#K-}\r\n{#X Data}\r\n");
  const std::pair<const char*, const char*> modules[] = {
      {"p.pas", "PROGRAM P; BEGIN END."},
      {"l.pas", "LINK $1000, $60 PLACECONST $2000 PROGRAM L; VECTOR LONGJMP 2; BEGIN END."},
      {"v.pas", "PROGRAM V; VECTOR SHORTJMP 1; USES U;\r\nBEGIN END."},
      {"w.pas", "PROGRAM W; USES U;\r\nVECTOR LONGJMP PORTB; BEGIN END."},
      {"u.pas", "UNIT U; INTERFACE IMPLEMENTATION END."},
  };
  for (const auto& [name, source] : modules) {
    Compile(name, source);
    ExpectAssembles(ChangeFileExt(name, ".ASM"));
  }
}

// A shipped device file gives DEF lines for its registers, bits and vectors;
// the module still assembles, and none of them reserves data.
TEST_F(BlockParserTest, ShippedDeviceDefinitionsAssemble) {
  exe.Write("Lib/ATmega8.inc", ReadFileBytes(std::string(QUILLON_BIN_DIR) + "/Lib/ATmega8.inc"));
  Globals.ProjectList[3] = "ATmega8.inc";
  const Lines_t lines = Compile("p.pas", "PROGRAM P; BEGIN END.");
  const auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("P|_PORTB\tDEF 0038H"));
  EXPECT_TRUE(has("P|_INT0\tDEF 0002H"));
  EXPECT_TRUE(has("P|__PB3\tDEF 0008H"));
  EXPECT_EQ(dataSize, 0);
  ExpectAssembles("p.ASM");
}

} // namespace
