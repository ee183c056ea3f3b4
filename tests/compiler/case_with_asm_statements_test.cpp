// CASE, WITH and ASM statements compiled in whole programs: the dispatch tables in both forms
// and with and without a constant section, the WITH cells and the field addresses taken from
// them, the lines an ASM block copies, and the errors of bad statements.

#include "support/compile_fixture.h"

#include <algorithm>

namespace {

class CaseWithAsmTest : public TCompileFixture {
protected:
  std::string ErrorOf(const std::string& source) { return TCompileFixture::ErrorOf("p.pas", source); }
};

// Whether `part` stands in `lines` as consecutive lines.
bool Contains(const std::vector<std::string>& lines, const std::vector<std::string>& part) {
  return std::search(lines.begin(), lines.end(), part.begin(), part.end()) != lines.end();
}

std::string Dump(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

TEST_F(CaseWithAsmTest, CaseStatementsWriteBranchesThenTheirTable) {
  // Label 1 is the end, 2 the dispatch; the branches take 3, 4, ...
  EXPECT_EQ(Body("PROGRAM P; VAR B: BYTE; BEGIN CASE B OF 1: EXIT; 2: ; 3: EXIT END END."),
            (Lines_t{"\t.ldb R16,P|B", "\t.jmp @@2", "@@3:", "\tret", "", "\t.jmp @@1", "@@4:", "\t.jmp @@1", "@@5:",
                     "\tret", "", "\t.jmp @@1", "@@2:", "\t.ldwi Z,@@6", "\t.callz __jpTable", "\tRegAdd @P,#__jpTable",
                     "\tCONST", "@@6:", "\tDB 3,1", "\tDCA @@3", "\tDCA @@4", "\tDCA @@5", "\tCODE", "@@1:", "\tret"}));

  struct TCase {
    const char* Behaviour;
    const char* Statement;
    Lines_t Table;
  } cases[] = {
      {"values that are not consecutive make a range table", "CASE B OF 1: ; 3: END",
       {"@@5:", "\tDB 2", "\tDB 1,1", "\tDCA @@3", "\tDB 3,3", "\tDCA @@4", "\tCODE"}},
      {"a single label makes a range table", "CASE B OF 7: END", {"@@4:", "\tDB 1", "\tDB 7,7", "\tDCA @@3", "\tCODE"}},
      {"a range makes a range table", "CASE B OF 1..5: END", {"@@4:", "\tDB 1", "\tDB 1,5", "\tDCA @@3", "\tCODE"}},
      {"two ranges of one branch lead to the same label", "CASE C OF 'A'..'Z', 'a'..'z': ; ELSE END",
       {"@@4:", "\tDB 2", "\tDB 65,90", "\tDCA @@3", "\tDB 97,122", "\tDCA @@3", "\tCODE"}},
      {"labels may be constant expressions", "CASE B OF N + 1, N * 2 + 1: END",
       {"@@4:", "\tDB 2", "\tDB 5,5", "\tDCA @@3", "\tDB 9,9", "\tDCA @@3", "\tCODE"}},
      {"values out of order make a range table", "CASE B OF 2: ; 1: END",
       {"@@5:", "\tDB 2", "\tDB 2,2", "\tDCA @@3", "\tDB 1,1", "\tDCA @@4", "\tCODE"}},
      {"a semicolon before ELSE and before END is accepted", "CASE B OF 0: ; 1: ; ELSE ; END",
       {"@@5:", "\tDB 2,0", "\tDCA @@3", "\tDCA @@4", "\tCODE"}},
  };
  for (const TCase& c : cases) {
    const Lines_t body =
        Body(std::string("PROGRAM P; CONST N = 4; VAR B: BYTE; C: CHAR; BEGIN ") + c.Statement + " END.");
    EXPECT_TRUE(Contains(body, c.Table)) << c.Behaviour << "\n" << Dump(body);
  }
}

TEST_F(CaseWithAsmTest, WideSelectorsAndTablesWithoutConstantSection) {
  // A WORD selector is loaded whole; its high byte sends values above 255 to the ELSE part.
  const Lines_t wide = Body("PROGRAM P; VAR W: WORD; BEGIN CASE W OF 1: END END.");
  EXPECT_TRUE(Contains(wide, {"@@2:", "\ttst R17", "\tbrne @@4", "\t.ldwi Z,@@5", "\t.callz __switchbyte",
                              "\tRegAdd @P,#__switchbyte", "@@4:", "\tCONST"}))
      << Dump(wide);

  // Without a constant section the table stands in the code and is jumped over; a range table
  // is padded to whole words.
  Globals.Options.NoConst = true;
  EXPECT_TRUE(Contains(Body("PROGRAM P; VAR B: BYTE; BEGIN CASE B OF 1: END END."),
                       {"\tRegAdd @P,#__switchbyte", "\t.jmp @@5", "@@4:", "\tDB 1", "\tDB 1,1", "\tDCA @@3", "\tDB 0",
                        "@@5:", "@@1:"}));
  EXPECT_TRUE(Contains(Body("PROGRAM P; VAR B: BYTE; BEGIN CASE B OF 1: ; 2: END END."),
                       {"\tRegAdd @P,#__jpTable", "\t.jmp @@6", "@@5:", "\tDB 2,1", "\tDCA @@3", "\tDCA @@4", "@@6:",
                        "@@1:"}));
}

TEST_F(CaseWithAsmTest, WithStatementsKeepRecordAddressesInCells) {
  const Lines_t lines = Compile("p.pas", "PROGRAM P; TYPE T = RECORD A, B: BYTE; W: WORD END;"
                                         "VAR R, S: T; X: BYTE;"
                                         "BEGIN WITH R, S DO X := B; WITH R DO W := 1 END.");
  // Each record opened gets its own cell; the module end reserves them all.
  EXPECT_TRUE(Contains(lines, {"\t.ldwi Z,P|R+0", "\t.stw P|WITHPTR0,Z", "\t.ldwi Z,P|S+0", "\t.stw P|WITHPTR1,Z"}))
      << Dump(lines);
  EXPECT_TRUE(Contains(lines, {"\t.ldw Z,P|WITHPTR1", "\t.ldwi WB,1", "\tadd R30,R20", "\tadc R31,R21"})) << Dump(lines);
  EXPECT_TRUE(Contains(lines, {"\t.stw P|WITHPTR2,Z"})) << Dump(lines);
  for (const char* cell : {"P|WITHPTR0: DS 2", "P|WITHPTR1: DS 2", "P|WITHPTR2: DS 2"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), cell), lines.end()) << cell;
  ExpectAssembles("p.ASM");

  // Structures in the first 256 bytes: the offset is added to the low byte only.
  Globals.Options.LowStructures = true;
  const Lines_t low = Body("PROGRAM P; TYPE T = RECORD A, B, C, D: BYTE END; VAR R: T; X: BYTE;"
                           "BEGIN WITH R DO X := D END.");
  EXPECT_TRUE(Contains(low, {"\t.ldw Z,P|WITHPTR0", "\tsubi R30,253", "\tPush R30"})) << Dump(low);
}

// Around a call that may run the caller's WITH statement again, the open record's cell is
// pushed and put back; a call of a routine that cannot come back leaves the code as it was. A
// routine declared inside the caller without a frame may come back only through its calls.
TEST_F(CaseWithAsmTest, CellsAreKeptOnlyAroundCallsThatMayComeBack) {
  const Lines_t lines = Compile("p.pas", "PROGRAM P; TYPE T = RECORD A: BYTE END;"
                                         "PROCEDURE Helper; BEGIN END;"
                                         "PROCEDURE Again(N: BYTE); VAR R: T;"
                                         "  PROCEDURE Leaf; BEGIN Helper END;"
                                         "  PROCEDURE Back; BEGIN Leaf; Again(0) END;"
                                         "BEGIN WITH R DO BEGIN Helper; Leaf; Back; Again(A) END END;"
                                         "BEGIN Again(1) END.");
  EXPECT_TRUE(Contains(lines, {"	.call @P|LEAF", "	.ldw Z,P|WITHPTR0", "	push R30", "	push R31"})) << Dump(lines);
  EXPECT_TRUE(Contains(lines, {"	.call @P|BACK", "	pop R31", "	pop R30", "	.stw P|WITHPTR0,Z"})) << Dump(lines);
  EXPECT_TRUE(Contains(lines, {"	.call @P|AGAIN", "	pop R31", "	pop R30", "	.stw P|WITHPTR0,Z"})) << Dump(lines);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "	push R30"), 2) << Dump(lines);
  ExpectAssembles("p.ASM");
}

TEST_F(CaseWithAsmTest, AsmBlocksCopyTheirLinesUnchanged) {
  const Lines_t body = Body("PROGRAM P;\r\nBEGIN\r\n  ASM this text is dropped\r\n  Ldi R16,5\r\n\tsts 300,R16\r\n"
                            "\r\n  end; // the block's end\r\nEND.\r\n");
  EXPECT_EQ(body, (Lines_t{"  Ldi R16,5", "\tsts 300,R16", "\tret"}));
  const int32_t withAsm = codeSize;
  Body("PROGRAM P;\r\nBEGIN\r\nEND.\r\n");
  EXPECT_EQ(withAsm, codeSize) << "copied lines are not counted as instructions";

  // In an include file the block ends with the file; the outer file is Pascal again.
  project.Write("inc.pas", "  ASM\r\n  nop\r\n  nop\r\n");
  EXPECT_EQ(Body("PROGRAM P;\r\nBEGIN\r\n{#I inc.pas}\r\n  EXIT\r\nEND.\r\n"),
            (Lines_t{"; Include file " + (project / "inc.pas"), "  nop", "  nop", "; End of include file inc.pas", "\tret", "", "\tret"}));
}

TEST_F(CaseWithAsmTest, BadStatements) {
  const std::string head = "PROGRAM P; TYPE T = RECORD A: BYTE; N: RECORD X: BYTE END END;"
                           "VAR B: BYTE; L: LONGINT; I: INTEGER; R: T; ";
  std::string manyLabels = "CASE B OF 0";
  for (int i = 1; i <= 100; ++i)
    manyLabels += "," + std::to_string(i);
  manyLabels += ": END";
  std::string deepWith = "WITH R, R, R, R, R, R, R, R, R, R, R DO";
  struct TCase {
    std::string Statement;
    std::string Message;
  } cases[] = {
      {"CASE L OF 1: END", Message(Err::BadCaseType)},
      {"CASE 'AB' OF 1: END", Message(Err::BadCaseType)},
      {"CASE B; 1: END", Message(Err::ExpectedOf)},
      {"CASE B OF 300: END", Message(Err::InvalidCaseLabelType)},
      {"CASE B OF -1: END", Message(Err::InvalidCaseLabelType)},
      {"CASE B OF 1..'Z': END", Message(Err::SubrangeTypesDiffer)},
      {"CASE B OF 1 EXIT END", Message(Err::ExpectedColon)},
      {"CASE B OF 1: ; ELSE ; EXIT", Message(Err::ExpectedEnd)},
      {"WHILE TRUE DO CASE B OF 1: BREAK END", Message(Err::BreakNotApplicable)},
      {"WHILE TRUE DO CASE B OF 1: ; ELSE CONTINUE END", Message(Err::ContinueNotApplicable)},
      {manyLabels, "Compiler table for CODE overflowed"},
      {"WITH I DO", Message(Err::ExpectedRecord)},
      {"WITH R BEGIN END", Message(Err::ExpectedDo)},
      // A field of the inner record is not one of R's.
      {"WITH R DO X := 1", Message(Err::UndefinedIdentifier)},
      {"WITH R.N DO A := 1", Message(Err::UndefinedIdentifier)},
      {"WITH R DO; A := 1", Message(Err::UndefinedIdentifier)},    // the record is closed after its statement
      {"WITH R DO INC(N)", Message(Err::InvalidIncDecTarget)},     // a field that is a record
      {"WITH R DO NEW(A)", Message(Err::ExpectedPointerVariable)}, // a field that is no pointer
      {deepWith, "Compiler table for LEVELS overflowed"},
  };
  for (const TCase& c : cases) {
    EXPECT_NE(ErrorOf(head + "BEGIN " + c.Statement + " END."), "") << c.Statement;
    const auto& messages = recorder.Recorder.Messages;
    EXPECT_NE(std::find(messages.begin(), messages.end(), c.Message), messages.end())
        << c.Statement << ": " << (messages.empty() ? "" : messages.back());
  }
  // An ASM block that never ends runs into the end of the source.
  EXPECT_EQ(ErrorOf("PROGRAM P; BEGIN ASM\r\n nop\r\n"), Message(Err::UnexpectedEndOfSource));
}

// Inside WITH a field hides the constant of its name: a CASE label or set element naming it is
// refused where it stands instead of taking the constant's value.
TEST_F(CaseWithAsmTest, AFieldNamedLikeAConstantIsNoConstantInsideWith) {
  const std::string head = "PROGRAM P;\r\nCONST Magic = 5;\r\nTYPE T = RECORD Magic: BYTE END;\r\nVAR B: BYTE; R: T;\r\n"
                           "BEGIN\r\n";
  for (const std::string statement : {"  WITH R DO CASE B OF Magic: B := 1 END", "  WITH R DO IF B IN [Magic] THEN B := 1"}) {
    EXPECT_EQ(ErrorOf(head + statement + "\r\nEND."), Message(Err::IllegalConstantOrIdentifier)) << statement;
    const auto& messages = recorder.Recorder.Messages;
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[messages.size() - 3], statement);
    const size_t caret = messages[messages.size() - 2].find('^');
    const size_t name = statement.find("Magic");
    EXPECT_TRUE(caret >= name && caret <= name + 6) << statement << "\n" << messages[messages.size() - 2];
  }
  // Outside WITH the name is the constant's.
  EXPECT_EQ(ErrorOf(head + "  CASE B OF Magic: B := 1 END; IF B IN [Magic] THEN B := 1\r\nEND."), "");
}

} // namespace
