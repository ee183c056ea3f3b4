// Typed constants: the data lines each value writes under its label (each module also assembles),
// the errors of values that do not fit their type, and a unit that exports typed constants to
// the program that uses it.

#include "assembler/assembler_state.h"
#include "assembler/line_assembler.h"
#include "compiler/compile_entry.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "support/compile_fixture.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Lines_t = std::vector<std::string>;

class TypedConstantsTest : public TCompileFixture {
protected:
  // The assembly text; no lines, with a test failure that shows the message, when the source
  // does not compile.
  Lines_t Compile(const std::string& name, const std::string& source) {
    const std::string error = ErrorOf(name, source);
    if (!error.empty()) {
      ADD_FAILURE() << source << ": " << error;
      return {};
    }
    return LoadTextFile(ChangeFileExt(project / name, ".ASM"));
  }
  Lines_t CompileDeclarations(const std::string& declarations) {
    return Compile("p.pas", "PROGRAM P;\r\n" + declarations + "\r\nBEGIN END.\r\n");
  }
  // A case's declarations: a CONST section unless they open their own sections.
  Lines_t CompileCase(const std::string& declarations) {
    const bool ownSections = declarations.rfind("TYPE", 0) == 0 || declarations.rfind("VAR", 0) == 0;
    return CompileDeclarations(ownSections ? declarations : "CONST " + declarations);
  }
  std::string DeclarationError(const std::string& declarations) {
    return ErrorOf("p.pas", "PROGRAM P;\r\n" + declarations + "\r\nBEGIN END.\r\n");
  }

  // The lines from the label to the CODE line after it, without either.
  static Lines_t DataLines(const Lines_t& lines, const std::string& label) {
    auto at = std::find(lines.begin(), lines.end(), label + ":");
    Lines_t data;
    if (at == lines.end())
      return {"no label " + label};
    for (++at; at != lines.end() && *at != "\tCODE"; ++at)
      data.push_back(*at);
    return data;
  }

};

struct TDataCase {
  const char* Declarations; // after CONST; the constant is X
  Lines_t Lines;
};

TEST_F(TypedConstantsTest, EachValueWritesTheDataLinesOfItsType) {
  const TDataCase cases[] = {
      {"X: BYTE = 200;", {"\tDB 200"}},
      {"X: CHAR = 'A';", {"\tDB 65"}},
      {"X: BYTE = 'A';", {"\tDB 65"}},
      {"X: BOOLEAN = TRUE;", {"\tDB 1"}},
      {"X: BOOLEAN = FALSE;", {"\tDB 0"}},
      {"X: SHORTINT = -128;", {"\tDB -128"}},
      {"X: WORD = 1000;", {"\tDW 1000"}},
      {"X: WORD = $FFFF;", {"\tDW 65535"}},
      {"X: INTEGER = -5;", {"\tDW -5"}},
      {"X: INTEGER = -32768;", {"\tDW -32768"}},
      {"X: LONGINT = -1;", {"\tDL FFFFFFFFH"}},
      {"X: LONGINT = 100000;", {"\tDL 000186A0H"}},
      {"X: TRIPLET = $123456;", {"\tDB 86,52,18"}},
      // The target's real: exponent + 65 in bits 30..24, the mantissa with its leading 1.
      {"X: REAL = 1.0;", {"\tDL 41800000H"}},
      {"X: SINGLE = -2.5;", {"\tDL C2A00000H"}},
      {"X: POINTER = NIL;", {"\tDW 0"}},
      {"X: ^BYTE = $0100;", {"\tDW 256"}},
      // Constants stand for their literals; expressions fold.
      {"N = 7; X: BYTE = N;", {"\tDB 7"}},
      {"N = -300; X: INTEGER = N;", {"\tDW -300"}},
      {"X: WORD = 2 * 300 + 1;", {"\tDW 601"}},
      {"C = 'z'; X: CHAR = C;", {"\tDB 122"}},
      {"T = TRUE; X: BOOLEAN = T;", {"\tDB 1"}},
      {"R = 0.5; X: REAL = -R;", {"\tDL C0800000H"}},
      {"TYPE COLOR = (RED, GREEN, BLUE); CONST X: COLOR = BLUE;", {"\tDB 2"}},
  };
  for (const TDataCase& c : cases) {
    const Lines_t lines = CompileCase(c.Declarations);
    EXPECT_EQ(DataLines(lines, "P|X"), c.Lines) << c.Declarations;
    ExpectAssembles("p.ASM");
  }
}

TEST_F(TypedConstantsTest, StringsGetALengthByteAndTheirFullRoom) {
  const TDataCase cases[] = {
      {"X: STRING[5] = 'AB';", {"\tDB 2", "\tDB 'AB'", "\tDS 3"}},
      {"X: STRING[5] = 'ABCDEFG';", {"\tDB 5", "\tDB 'ABCDE'"}},
      {"X: STRING[5] = 'ABCDE';", {"\tDB 5", "\tDB 'ABCDE'"}},
      {"X: STRING[3] = '';", {"\tDB 0", "\tDS 3"}},
      {"X: STRING[3] = 'Q';", {"\tDB 1", "\tDB 'Q'", "\tDS 2"}},
      {"X: STRING[6] = 'it''s';", {"\tDB 4", "\tDB 'it'", "\tDB 27H", "\tDB 's'", "\tDS 2"}},
      {"X: STRING[8] = 'AB' + #13 + 'C';", {"\tDB 4", "\tDB 'AB'", "\tDB 0DH", "\tDB 'C'", "\tDS 4"}},
      {"S = 'xy'; X: STRING[4] = S + 'z';", {"\tDB 3", "\tDB 'xyz'", "\tDS 1"}},
      // A string of no characters holds its length byte only.
      {"X: STRING[0] = 'AB';", {"\tDB 0"}},
      // An array of CHAR is a string too: its first element is the length.
      {"X: ARRAY[0..3] OF CHAR = 'HI';", {"\tDB 2", "\tDB 'HI'", "\tDS 1"}},
  };
  for (const TDataCase& c : cases) {
    const Lines_t lines = CompileCase(c.Declarations);
    EXPECT_EQ(DataLines(lines, "P|X"), c.Lines) << c.Declarations;
    ExpectAssembles("p.ASM");
  }
  // A full string: 255 characters after the length byte.
  const std::string full(255, 'a');
  const Lines_t lines = CompileDeclarations("CONST X: STRING[255] = '" + full + "';");
  EXPECT_EQ(DataLines(lines, "P|X"), (Lines_t{"\tDB 255", "\tDB '" + full + "'"}));
  ExpectAssembles("p.ASM");
}

TEST_F(TypedConstantsTest, ArraysAndRecordsWriteEveryElementInOrder) {
  const TDataCase cases[] = {
      {"X: ARRAY[1..3] OF BYTE = (1, 2, 3);", {"\tDB 1", "\tDB 2", "\tDB 3"}},
      {"X: ARRAY[0..1, 1..2] OF WORD = ((1, 2), (3, 4));", {"\tDW 1", "\tDW 2", "\tDW 3", "\tDW 4"}},
      {"TYPE ROW = ARRAY[1..2] OF INTEGER; CONST X: ARRAY[1..2] OF ROW = ((-1, 2), (3, -4));",
       {"\tDW -1", "\tDW 2", "\tDW 3", "\tDW -4"}},
      // Every element keeps its room, an empty one too.
      {"X: ARRAY[1..3] OF STRING[2] = ('A', '', 'BCD');",
       {"\tDB 1", "\tDB 'A'", "\tDS 1", "\tDB 0", "\tDS 2", "\tDB 2", "\tDB 'BC'"}},
      {"X: ARRAY[1..2, 1..2] OF STRING[1] = (('a', 'b'), ('c', 'd'));",
       {"\tDB 1", "\tDB 'a'", "\tDB 1", "\tDB 'b'", "\tDB 1", "\tDB 'c'", "\tDB 1", "\tDB 'd'"}},
      {"X: RECORD A: WORD; B: BYTE; S: STRING[3] END = (A: 1000; B: 7; S: 'ok');",
       {"\tDW 1000", "\tDB 7", "\tDB 2", "\tDB 'ok'", "\tDS 1"}},
      // An inner record finds its own fields, whether it is the last field or not.
      {"TYPE IN2 = RECORD U, V: BYTE END; OUTER = RECORD I: IN2; J: RECORD K: LONGINT END; Z: CHAR END;\r\n"
       "CONST X: OUTER = (I: (U: 1; V: 2); J: (K: 3); Z: 'z');",
       {"\tDB 1", "\tDB 2", "\tDL 00000003H", "\tDB 122"}},
      {"TYPE PT = RECORD X, Y: SHORTINT END; CONST X: ARRAY[0..1] OF PT = ((X: -1; Y: 1), (X: 2; Y: -2));",
       {"\tDB -1", "\tDB 1", "\tDB 2", "\tDB -2"}},
      {"TYPE PR = ^BYTE; CONST X: ARRAY[1..2] OF PR = (0, $200);", {"\tDW 0", "\tDW 512"}},
  };
  for (const TDataCase& c : cases) {
    const Lines_t lines = CompileCase(c.Declarations);
    EXPECT_EQ(DataLines(lines, "P|X"), c.Lines) << c.Declarations;
    ExpectAssembles("p.ASM");
  }
}

TEST_F(TypedConstantsTest, AddressesOfVariablesAndConstants) {
  const Lines_t lines = CompileDeclarations("VAR V: BYTE;\r\nCONST K: BYTE = 1;\r\n"
                                            "  A: WORD = @V; B: INTEGER = ADDR(K); C: ^BYTE = @V;\r\n"
                                            "  D: ARRAY[1..2] OF POINTER = (@K, ADDR(A));");
  EXPECT_EQ(DataLines(lines, "P|A"), (Lines_t{"\tDW P|V"}));
  EXPECT_EQ(DataLines(lines, "P|B"), (Lines_t{"\tDW P|K"}));
  EXPECT_EQ(DataLines(lines, "P|C"), (Lines_t{"\tDW P|V"}));
  EXPECT_EQ(DataLines(lines, "P|D"), (Lines_t{"\tDW P|K", "\tDW P|A"}));
  ExpectAssembles("p.ASM");
}

// The entry, the segment lines around the data, and the EEPROM and NoConst forms.
TEST_F(TypedConstantsTest, SegmentsAndTheTableEntry) {
  Lines_t lines = CompileDeclarations("CONST X: WORD = 5; GLOBAL;\r\nE2CONST E: STRING[2] = 'e';\r\nVAR V: BYTE;");
  auto at = std::find(lines.begin(), lines.end(), "P|X:");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(Lines_t(at - 1, at + 3), (Lines_t{"\tCONST", "P|X:", "\tDW 5", "\tCODE"}));
  at = std::find(lines.begin(), lines.end(), "P|E:");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(Lines_t(at - 1, at + 5), (Lines_t{"\tE2DATA", "P|E:", "\tDB 1", "\tDB 'e'", "\tDS 1", "\tCODE"}));
  const TIdentifierEntry& x = Entry("X");
  EXPECT_EQ(x.Obj, ikVariable);
  EXPECT_TRUE(x.InFlash);
  EXPECT_TRUE(x.IsGlobal);
  EXPECT_FALSE(x.IsExternal);
  EXPECT_EQ(x.Size, 2);
  EXPECT_TRUE(Entry("E").IsE2);
  EXPECT_TRUE(Entry("E").InFlash);
  EXPECT_EQ(Entry("V").Adr, x.Adr + 2 + 3);
  // Only the variable gets storage; the constant is exported by its label.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "P|V:\tDS 1"), 1);
  EXPECT_EQ(lines[2], " GLOBAL @P,P|X");
  ExpectAssembles("p.ASM");

  Globals.Options.NoConst = true;
  lines = CompileDeclarations("CONST X: WORD = 5;");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\tCONST"), 0);
  at = std::find(lines.begin(), lines.end(), "P|X:");
  ASSERT_LT(at + 2, lines.end());
  EXPECT_EQ(at[1], "\tDW 5");
  EXPECT_NE(at[2], "\tCODE");
  ExpectAssembles("p.ASM");
}

struct TErrorCase {
  const char* Declarations;
  Err Error;
};

TEST_F(TypedConstantsTest, ValuesThatDoNotFitTheirTypeAreRefused) {
  const TErrorCase cases[] = {
      // element counts and punctuation
      {"CONST X: ARRAY[1..3] OF BYTE = (1, 2);", Err::ExpectedComma},
      {"CONST X: ARRAY[1..2] OF BYTE = (1, 2, 3);", Err::ExpectedClosingParenthesis},
      {"CONST X: ARRAY[1..2] OF BYTE = 1;", Err::ExpectedOpeningParenthesis},
      {"CONST X: RECORD A, B: BYTE END = (A: 1);", Err::ExpectedSemicolon},
      {"CONST X: RECORD A, B: BYTE END = (A: 1; C: 2);", Err::ExpectedFieldName},
      {"CONST X: RECORD A, B: BYTE END = (B: 1; A: 2);", Err::ExpectedFieldName},
      {"CONST X: RECORD A: BYTE END = (A 1);", Err::ExpectedColon},
      {"CONST X: RECORD A: BYTE END = (1);", Err::ExpectedIdentifier},
      {"CONST X: RECORD A: BYTE END = A: 1;", Err::ExpectedOpeningParenthesis},
      {"CONST X: BYTE = 1", Err::ExpectedSemicolon},
      {"CONST X: BYTE 1;", Err::IncorrectlyUsedSymbol},
      {"CONST X: BYTE X;", Err::ExpectedEqualSign},
      {"CONST X: BYTE; EXTERNAL;", Err::IncorrectlyUsedSymbol},
      // the name after a typed constant is a name, not the value of a constant of that name
      {"CONST N = 3; X: BYTE = 1; N: BYTE = 2;", Err::MultipleDefinition},
      {"CONST N = 3; X: BYTE = 1; GLOBAL; N: BYTE = 2;", Err::MultipleDefinition},
      // kinds that the type does not take
      {"CONST X: BYTE = 300;", Err::IllegalConstant},
      {"CONST X: BYTE = 'AB';", Err::IllegalConstant},
      {"CONST X: WORD = 70000;", Err::IllegalConstant},
      {"CONST X: INTEGER = 1.5;", Err::IllegalConstant},
      {"CONST X: REAL = 1;", Err::IllegalConstant},
      {"CONST X: CHAR = 65;", Err::IllegalConstant},
      {"CONST X: STRING[3] = 5;", Err::IllegalConstant},
      {"CONST S = 'AB'; X: BYTE = S;", Err::IllegalConstant},
      {"CONST R = 1.5; X: LONGINT = R;", Err::IllegalConstant},
      {"CONST X: ARRAY[1..2] OF STRING[3] = ('A', 5);", Err::ExpectedStringType},
      {"CONST X: BOOLEAN = 1;", Err::ExpectedTrueOrFalse},
      {"VAR V: BYTE; CONST X: BYTE = V;", Err::IllegalConstantOrIdentifier},
      {"CONST X: BYTE = UNKNOWN;", Err::UndefinedIdentifier},
      // values beyond the type's range
      {"CONST X: BYTE = -1;", Err::ConstantOutOfRange},
      {"CONST X: WORD = -1;", Err::ConstantOutOfRange},
      {"CONST X: SHORTINT = 1000;", Err::ConstantOutOfRange},
      {"CONST X: SHORTINT = -129;", Err::ConstantOutOfRange},
      {"CONST X: INTEGER = -40000;", Err::ConstantOutOfRange},
      {"CONST X: TRIPLET = $1000000;", Err::ConstantOutOfRange},
      // addresses
      {"VAR V: BYTE; CONST X: BYTE = @V;", Err::PointerNeedsWord},
      {"VAR V: BYTE; CONST X: LONGINT = ADDR(V);", Err::PointerNeedsWord},
      {"VAR V: BYTE; CONST X: WORD = ADDR V;", Err::ExpectedOpeningParenthesis},
      {"VAR V: BYTE; CONST X: WORD = ADDR(V;", Err::ExpectedClosingParenthesis},
      {"CONST N = 1; X: WORD = @N;", Err::IllegalConstantOrIdentifier},
      {"CONST X: WORD = @WRITELN;", Err::UndefinedIdentifier},
      {"CONST X: WORD = @INC;", Err::IllegalConstantOrIdentifier},
  };
  for (const TErrorCase& c : cases)
    EXPECT_EQ(DeclarationError(c.Declarations), Message(c.Error)) << c.Declarations;
}

// A unit's typed constants are data of the unit's module, exported; the program that uses the
// unit imports them through the interface file.
TEST_F(TypedConstantsTest, AUnitExportsItsTypedConstants) {
  const Lines_t unit = Compile("u.pas",
                               "UNIT U;\r\nINTERFACE\r\nCONST TW: WORD = 513; TS: STRING[3] = 'ab';\r\n"
                               "  TA: ARRAY[1..2] OF BYTE = (4, 5);\r\nE2CONST TE: BYTE = 9;\r\n"
                               "IMPLEMENTATION\r\nCONST OWN: BYTE = 1;\r\nEND.\r\n");
  EXPECT_EQ(LoadTextFile(project / "U.QBI"),
            (Lines_t{"{#K-}", "{#X Data}", "Const", "TW:WORD;External;", "TS:String[3];External;",
                     "TA:Array[1..2] of BYTE;External;", "E2Const", "TE:BYTE;External;"}));
  EXPECT_EQ(DataLines(unit, "TW"), (Lines_t{"\tDW 513"}));
  EXPECT_EQ(DataLines(unit, "TS"), (Lines_t{"\tDB 2", "\tDB 'ab'", "\tDS 1"}));
  EXPECT_EQ(DataLines(unit, "TE"), (Lines_t{"\tDB 9"}));
  EXPECT_EQ(unit[2], " GLOBAL @U,TW,TS,TA,TE");
  EXPECT_FALSE(Entry("OWN").IsGlobal);
  ExpectAssembles("u.ASM");

  const Lines_t program = Compile("p.pas", "PROGRAM P; USES U;\r\nCONST MINE: WORD = @TW;\r\nBEGIN END.\r\n");
  EXPECT_TRUE(Entry("TW").IsExternal);
  EXPECT_TRUE(Entry("TW").InFlash);
  EXPECT_EQ(Entry("TS").Size, 4);
  EXPECT_TRUE(Entry("TE").IsE2);
  EXPECT_EQ(program[0], " EXTERN HeapPtr,_ADRCache_,TW,TS,TA,TE");
  EXPECT_EQ(DataLines(program, "P|MINE"), (Lines_t{"\tDW TW"}));
  ExpectAssembles("p.ASM");
}

} // namespace
