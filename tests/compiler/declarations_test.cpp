// Whole compiles of modules with CONST, TYPE, VAR, E2VAR and LABEL sections: the table entries
// they make, the data sections of the assembly text, the unit interface text and what a program
// that uses the unit sees of it, and the errors of bad declarations.

#include "assembler/assembler_state.h"
#include "assembler/line_assembler.h"
#include "codegen/asm_names.h"
#include "compiler/block_parser.h"
#include "compiler/compile_entry.h"
#include "compiler/compiler_init.h"
#include "compiler/declarations.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/directives.h"
#include "front/source_reader.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "support/compile_fixture.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Lines_t = std::vector<std::string>;

// Wraps the declarations in PROGRAM P with an empty body, so each case compiles as a whole module;
// the tables the compile leaves behind are then read through Entry and Index.
class DeclarationsTest : public TCompileFixture {
protected:
  // A program P with the declarations and an empty body.
  Lines_t CompileDeclarations(const std::string& declarations) {
    return Compile("p.pas", "PROGRAM P;\r\n" + declarations + "\r\nBEGIN END.\r\n");
  }
  std::string DeclarationError(const std::string& declarations) {
    // ErrorOf returns the message that ended the compile, and an empty string when the compile
    // succeeded.
    return ErrorOf("p.pas", "PROGRAM P;\r\n" + declarations + "\r\nBEGIN END.\r\n");
  }

  // The lines from the DATA head to the end, without the device's DEF lines.
  static Lines_t DataSection(const Lines_t& lines) {
    // If there is no DATA line, the result is empty. From that line on, every line is kept except
    // the device's DEF lines, so E2DATA, a second DATA and the closing END lines stay in.
    auto at = std::find(lines.begin(), lines.end(), "\tDATA");
    Lines_t data;
    for (; at != lines.end(); ++at)
      if (at->find("\tDEF ") == std::string::npos)
        data.push_back(*at);
    return data;
  }

};

// Gives the bit pattern of a single-precision float, which is what REAL constants hold in Value;
// 1.5f gives 0x3FC00000.
int32_t SingleBits(float value) {
  int32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// A literal's type follows its value: 5 and -5 are BYTE, 1000 and -300 are WORD, and 100000 is
// LONGINT. The computed 0 - 300 becomes INTEGER, and an E2CONST takes the same rule as 9 does.
TEST_F(DeclarationsTest, PlainConstantsTakeTheTypeOfTheirLiteral) {
  CompileDeclarations("CONST N = 5; M = -5; F = 3 * 4 + 1; WD = 1000; NW = -300; I = 0 - 300;\r\n"
                      "  L = 100000; C = 'A'; B = TRUE; R = 1.5; RN = -1.5; CC = C; S = 'AB' + #13;\r\n"
                      "  SC = S + 'x' + C; CS = C + 'yz'; EMPTY = '';\r\n"
                      "E2CONST EN = 9;");
  struct TCase {
    const char* Name;
    TTypeCode Typ;
    int32_t Value;
  } cases[] = {
      {"N", tyByte, 5},          {"M", tyByte, -5},          {"F", tyByte, 13},
      {"WD", tyWord, 1000},      {"NW", tyWord, -300},       {"I", tyInteger, -300},
      {"L", tyLongInt, 100000},  {"C", tyChar, 65},          {"B", tyBoolean, 1},
      {"R", tyReal, SingleBits(1.5f)}, {"RN", tyReal, SingleBits(-1.5f)},
      {"CC", tyChar, 65},        {"EN", tyByte, 9},
  };
  for (const TCase& c : cases) {
    const TIdentifierEntry& entry = Entry(c.Name);
    EXPECT_EQ(entry.Obj, ikConstant) << c.Name;
    EXPECT_EQ(entry.Typ, c.Typ) << c.Name;
    EXPECT_EQ(entry.Value, c.Value) << c.Name;
    // Adr holds the low 16 bits of Value; for -300 that is 0xFED4.
    EXPECT_EQ(entry.Adr, static_cast<uint16_t>(c.Value & 0xFFFF)) << c.Name;
    EXPECT_FALSE(entry.IsE2) << c.Name;
  }
  // A string constant keeps an index into StringPool in Value. Adding a CHAR constant appends its
  // character, so SC is "AB", #13, "x" and "A".
  const auto text = [](const char* name) {
    const TIdentifierEntry& entry = Entry(name);
    EXPECT_EQ(entry.Typ, tyStringConst) << name;
    return Declarations.StringPool.at(static_cast<size_t>(entry.Value));
  };
  EXPECT_EQ(text("S"), "AB\r");
  EXPECT_EQ(text("SC"), "AB\rxA");
  EXPECT_EQ(text("CS"), "Ayz");
  EXPECT_EQ(text("EMPTY"), "");
}

// Using a constant's own name inside its expression, as in X = X, fails as an illegal constant
// symbol, not as an undefined identifier.
TEST_F(DeclarationsTest, ConstantErrors) {
  struct TCase {
    const char* Declarations;
    Err Error;
  } cases[] = {
      {"CONST = 3;", Err::ExpectedIdentifier},
      {"CONST X 3;", Err::ExpectedEqualSign},
      {"CONST X = ;", Err::IllegalConstantSymbol},
      {"CONST X = Y;", Err::UndefinedIdentifier},
      {"VAR V: BYTE; CONST X = V;", Err::IllegalConstantOrIdentifier},
      {"CONST X = BYTE;", Err::IllegalConstantOrIdentifier},
      {"E2VAR EV: BYTE; CONST X = EV;", Err::DirectE2Access},
      {"CONST X = 5 Y = 3;", Err::ExpectedSemicolon},
      {"CONST X = 5; 7", Err::IncorrectlyUsedSymbol},
      {"CONST X = 'ab' + 5;", Err::IllegalConstantSymbol},
      {"CONST X = 'ab' + BYTE;", Err::IllegalConstantOrIdentifier},
      {"CONST X = X;", Err::IllegalConstantSymbol},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(DeclarationError(c.Declarations), Message(c.Error)) << c.Declarations;
}

// Where a name is being declared, a constant of that name is not replaced by its value: a
// record may have a field of that name, and the same block may not declare it twice.
TEST_F(DeclarationsTest, ConstantNamesStayNamesWhereNamesAreDeclared) {
  // N gives 5 as the array bound, but inside the record it is a field name. A is at 0, N at 1 and
  // M's five bytes from 2, so R is 7 bytes.
  CompileDeclarations("CONST N = 5; TYPE R = RECORD A: BYTE; N: BYTE; M: ARRAY[1..N] OF BYTE END;");
  EXPECT_TRUE(Entry("N").Fld);
  EXPECT_EQ(Entry("N").Adr, 1);
  EXPECT_EQ(Entry("R").Size, 7);
  // Each way of declaring N a second time in the same block is a multiple definition: as a
  // constant, a variable, a type, an enumeration value, a label, or a variable after GLOBAL.
  for (const char* again : {"CONST N = 5; N = 6;", "CONST N = 5; VAR N: BYTE;", "CONST N = 5; VAR A, N: BYTE;",
                            "CONST N = 5; TYPE N = BYTE;", "CONST N = 5; TYPE T = (A, N);",
                            "CONST N = 5; LABEL L, N;", "CONST N = 5; VAR A: BYTE; GLOBAL; N: BYTE;"})
    EXPECT_EQ(DeclarationError(again), Message(Err::MultipleDefinition)) << again;
}

// TM is 4 × 2 WORDs = 16 bytes, TS is 20 characters plus one byte = 21, and TC is three records of
// 3 bytes = 9. A pointer type has size 2 and keeps the size of what it points to in PointeeSize.
// An enumeration is a one-byte BYTE type.
TEST_F(DeclarationsTest, TypeEntriesAndTheirArrays) {
  CompileDeclarations("TYPE TA = ARRAY[1..10] OF BYTE; TM = ARRAY[0..3, 0..1] OF WORD;\r\n"
                      "  PW = ^WORD; TP = ARRAY[1..10] OF PW; TS = STRING[20]; PS = ^STRING[20];\r\n"
                      "  TR = RECORD A: WORD; B: BYTE END; COLOR = (RED, GREEN, BLUE); TC = ARRAY['A'..'C'] OF TR;\r\n"
                      "  ALIAS = TR; PR = ^TR;");
  struct TCase {
    const char* Name;
    TTypeCode Typ;
    uint16_t Size;
    bool IsPointer;
    uint16_t PointeeSize;
  } cases[] = {
      {"TA", tyArray, 10, false, 0},  {"TM", tyArray, 16, false, 0}, {"PW", tyWord, 2, true, 2},
      {"TP", tyArray, 20, false, 0},  {"TS", tyArray, 21, false, 0}, {"PS", tyArray, 2, true, 21},
      {"TR", tyRecord, 3, false, 0},  {"COLOR", tyByte, 1, false, 0}, {"TC", tyArray, 9, false, 0},
      {"ALIAS", tyRecord, 3, false, 0}, {"PR", tyRecord, 2, true, 3},
  };
  for (const TCase& c : cases) {
    const TIdentifierEntry& entry = Entry(c.Name);
    EXPECT_EQ(entry.Obj, ikType) << c.Name;
    EXPECT_EQ(entry.Typ, c.Typ) << c.Name;
    EXPECT_EQ(entry.Size, c.Size) << c.Name;
    EXPECT_EQ(entry.Adr, c.Size) << c.Name;
    EXPECT_EQ(entry.IsPointer, c.IsPointer) << c.Name;
    EXPECT_EQ(entry.PointeeSize, c.PointeeSize) << c.Name;
  }
  EXPECT_EQ(Entry("PR").Ptr, Index("TR"));
  EXPECT_EQ(Entry("ALIAS").Ref, Entry("TR").Ref);
  // Declaring a string type of 21 bytes raises CodeGen.MaxStringSize to at least 21.
  EXPECT_GE(CodeGen.MaxStringSize, 21);

  // Two dimensions are two arrays: the outer one of arrays.
  const TArrayEntry& outer = CompilerTables.ArrayTable[Entry("TM").Ref];
  EXPECT_EQ(outer.ElTyp, tyArray);
  EXPECT_EQ(outer.High, 3);
  // The inner array, 0..1 of WORD, is 4 bytes; the outer one holds it as its element.
  const TArrayEntry& inner = CompilerTables.ArrayTable[outer.ElRef];
  EXPECT_EQ(inner.ElTyp, tyWord);
  EXPECT_EQ(inner.Size, 4);
  const TArrayEntry& pointers = CompilerTables.ArrayTable[Entry("TP").Ref];
  EXPECT_EQ(pointers.ElSize, 2);
  EXPECT_TRUE(pointers.ElIsPointer);
  EXPECT_EQ(pointers.ElPtr, Index("PW"));
  const TArrayEntry& text = CompilerTables.ArrayTable[Entry("TS").Ref];
  EXPECT_EQ(text.ElTyp, tyChar);
  EXPECT_EQ(text.InxTyp, tyInteger);
  EXPECT_EQ(text.High, 20);
  EXPECT_EQ(CompilerTables.ArrayTable[Entry("TC").Ref].Low, 'A');
  EXPECT_EQ(CompilerTables.ArrayTable[Entry("TC").Ref].ElPtr, Index("TR"));

  // Record fields follow their type, one level deeper, at their offsets.
  const uint16_t tr = Index("TR");
  // Fields are entered right after their record type, one level deeper: A at tr + 1 with offset 0,
  // and B at tr + 2 with offset 2, after the WORD.
  const TIdentifierEntry& a = CompilerTables.IdentifierTable[tr + 1];
  const TIdentifierEntry& b = CompilerTables.IdentifierTable[tr + 2];
  EXPECT_EQ(IdentifierName(tr + 1), "A");
  EXPECT_TRUE(a.Fld && b.Fld);
  EXPECT_EQ(a.Adr, 0);
  EXPECT_EQ(b.Adr, 2);
  EXPECT_EQ(a.Lev, 2);
  // The record's Ref points to a block whose VSize is the record's size.
  EXPECT_EQ(CompilerTables.BlockTable[Entry("TR").Ref].VSize, 3);

  // Enumeration values become BYTE constants numbered from 0 in the order they are written.
  for (const auto& [name, value] : {std::pair{"RED", 0}, {"GREEN", 1}, {"BLUE", 2}}) {
    EXPECT_EQ(Entry(name).Obj, ikConstant);
    EXPECT_EQ(Entry(name).Typ, tyByte);
    EXPECT_EQ(Entry(name).Value, value);
  }
}

// The pointers to TNODE are filled in when TNODE is declared later in the same TYPE section. TNODE
// is 4 + 2 + 2 = 8 bytes, so PREV sits at offset 6, after VALUE and NEXT.
TEST_F(DeclarationsTest, PointersToTypesDeclaredFurtherDownAreCompletedAtTheSectionEnd) {
  CompileDeclarations("TYPE PNODE = ^TNODE; PLIST = ARRAY[1..2] OF ^TNODE;\r\n"
                      "  TNODE = RECORD VALUE: LONGINT; NEXT, PREV: PNODE END;");
  const TIdentifierEntry& node = Entry("TNODE");
  EXPECT_EQ(node.Size, 8);
  const TIdentifierEntry& pointer = Entry("PNODE");
  EXPECT_EQ(pointer.Typ, tyRecord);
  EXPECT_EQ(pointer.Ref, node.Ref);
  EXPECT_TRUE(pointer.IsPointer);
  EXPECT_EQ(pointer.Size, 2);
  EXPECT_EQ(pointer.PointeeSize, 8);
  EXPECT_EQ(pointer.Ptr, Index("TNODE"));
  // Every field of a group waits for the type, and so does an array element.
  for (const char* field : {"NEXT", "PREV"}) {
    EXPECT_EQ(Entry(field).Typ, tyRecord) << field;
    EXPECT_EQ(Entry(field).Ref, node.Ref) << field;
    EXPECT_EQ(Entry(field).PointeeSize, 8) << field;
    EXPECT_EQ(Entry(field).Size, 2) << field;
  }
  EXPECT_EQ(Entry("PREV").Adr, 6);
  const TArrayEntry& list = CompilerTables.ArrayTable[Entry("PLIST").Ref];
  EXPECT_EQ(list.ElTyp, tyRecord);
  EXPECT_EQ(list.ElRef, node.Ref);
  EXPECT_EQ(list.ElPointeeSize, 8);
  EXPECT_EQ(list.Size, 4);
}

// A forward pointer is completed only within its own TYPE section: naming U in a later section, or
// LATER from a VAR section, gives an undefined identifier. Pointers that refer to each other in a
// cycle, or a record that holds itself, stay undefined types. Bounds out of order or out of range
// are refused, as are the two WORD arrays of 60001 and 40001 elements. Two 40000-byte fields make
// the record's size too large.
TEST_F(DeclarationsTest, TypeErrors) {
  struct TCase {
    const char* Declarations;
    Err Error;
  } cases[] = {
      {"TYPE = BYTE;", Err::ExpectedIdentifier},
      {"TYPE T BYTE;", Err::ExpectedEqualSign},
      {"TYPE T = 5;", Err::ExpectedIdentifierArrayOrRecord},
      {"TYPE T = UNKNOWN;", Err::UndefinedIdentifier},
      {"VAR V: BYTE; TYPE T = V;", Err::ExpectedTypeIdentifier},
      {"TYPE T = BYTE 5;", Err::IncorrectlyUsedSymbol},
      {"TYPE T = BYTE BEGIN", Err::ExpectedSemicolon},
      {"TYPE T = ^U;", Err::UndefinedIdentifier},
      {"TYPE T = ^U; TYPE U = BYTE;", Err::UndefinedIdentifier},
      {"VAR P: ^LATER; TYPE LATER = BYTE;", Err::UndefinedIdentifier},
      {"TYPE T = RECORD N: T END;", Err::UndefinedType},
      {"TYPE A = ^B; B = ^A;", Err::UndefinedType},
      {"TYPE T = ARRAY 1..2] OF BYTE;", Err::ExpectedOpeningBracket},
      {"TYPE T = ARRAY[1;2] OF BYTE;", Err::ExpectedDotDot},
      {"TYPE T = ARRAY[1..2 OF BYTE;", Err::ExpectedClosingBracket},
      {"TYPE T = ARRAY[1..2] BYTE;", Err::ExpectedOf},
      {"TYPE T = ARRAY[5..3] OF BYTE;", Err::IllegalArrayBounds},
      {"TYPE T = ARRAY[0..65536] OF BYTE;", Err::IllegalArrayBounds},
      {"TYPE T = ARRAY[-1..-3] OF BYTE;", Err::IllegalArrayBounds},
      {"TYPE T = ARRAY[-40000..30000] OF BYTE;", Err::IllegalArrayBounds},
      {"TYPE T = ARRAY[-30000..30000] OF WORD;", Err::IllegalArrayBounds},
      {"TYPE T = ARRAY[0..40000] OF WORD;", Err::IllegalArrayBounds},
      {"TYPE T = STRING 5;", Err::ExpectedOpeningBracket},
      {"TYPE T = STRING[5;", Err::ExpectedClosingBracket},
      {"TYPE T = STRING[256];", Err::IllegalArrayBounds},
      {"TYPE T = ^ARRAY[1..2] OF BYTE;", Err::ExpectedTypeIdentifier},
      {"TYPE T = ^RECORD A: BYTE END;", Err::ExpectedTypeIdentifier},
      {"TYPE T = (A, B;", Err::ExpectedClosingParenthesis},
      {"TYPE T = (A, B) BEGIN", Err::ExpectedSemicolon},
      {"TYPE T = (A, 5);", Err::ExpectedIdentifier},
      {"TYPE T = RECORD A BYTE END;", Err::ExpectedColon},
      {"TYPE T = RECORD A: BYTE B: BYTE END;", Err::ExpectedSemicolon},
      {"TYPE T = RECORD A: BYTE; 5 END;", Err::IncorrectlyUsedSymbol},
      {"TYPE T = RECORD VAR", Err::ExpectedEnd},
      {"TYPE T = RECORD A: ARRAY[1..40000] OF BYTE; B: ARRAY[1..40000] OF BYTE END;", Err::NumberTooLarge},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(DeclarationError(c.Declarations), Message(c.Error)) << c.Declarations;
}

// Six nested RECORDs compile. A seventh overflows the LEVELS table; the overflow message comes
// just before the fatal one that ends the compile.
TEST_F(DeclarationsTest, RecordsNestedBeyondTheLevelsOverflow) {
  const std::string six = "TYPE T = RECORD A: RECORD B: RECORD C: RECORD D: RECORD E: RECORD F: BYTE END END END END END END;";
  EXPECT_EQ(DeclarationError(six), "");
  EXPECT_EQ(Entry("T").Size, 1);
  const std::string seven =
      "TYPE T = RECORD A: RECORD B: RECORD C: RECORD D: RECORD E: RECORD F: RECORD G: BYTE END END END END END END END;";
  EXPECT_EQ(DeclarationError(seven), " Fatal termination of Quillon");
  const Lines_t& messages = recorder.Recorder.Messages;
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[messages.size() - 2], "Compiler table for LEVELS overflowed");
}

// Each STRING[1] variable takes an array entry, so 500 of them overflow the ARRAYS table.
TEST_F(DeclarationsTest, ArrayTypesBeyondTheTableOverflow) {
  std::string declarations = "VAR";
  for (int n = 0; n < 500; ++n)
    declarations += " S" + std::to_string(n) + ": STRING[1];";
  EXPECT_EQ(DeclarationError(declarations), " Fatal termination of Quillon");
  const Lines_t& messages = recorder.Recorder.Messages;
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[messages.size() - 2], "Compiler table for ARRAYS overflowed");
}

// Absolute and alias variables become EQU lines rather than storage, and the external X gets no
// line at all. E2VAR opens an E2DATA part, and a later VAR switches back to DATA. The GLOBAL and
// EXTERN lists name G, EXPORTED and X.
TEST_F(DeclarationsTest, VariablesAndTheirDataSection) {
  const Lines_t lines = CompileDeclarations(
      "TYPE TR = RECORD A: WORD; B: BYTE END;\r\n"
      "VAR A, B: BYTE; W: WORD; L: LONGINT; T: TRIPLET; R: REAL; S: STRING[5]; REC: TR; PTR: ^TR;\r\n"
      "  G: WORD; GLOBAL; X: BYTE; EXTERNAL;\r\n"
      "  AT25: BYTE ABSOLUTE $25; ALIAS: WORD ABSOLUTE W; EXPORTED: BYTE AT $30; GLOBAL;\r\n"
      "E2VAR EA: BYTE; EB: ARRAY[1..4] OF WORD;\r\n"
      "VAR LAST: BOOLEAN;");
  EXPECT_EQ(DataSection(lines),
            (Lines_t{"\tDATA", "", "P|A:\tDS 1", "P|B:\tDS 1", "P|W:\tDS 2", "P|L:\tDS 4", "P|T:\tDS 3",
                     "P|R:\tDS 4", "P|S:\tDS 6", "P|REC:\tDS 3", "P|PTR:\tDS 2", "P|G:\tDS 2",
                     "P|AT25\tEQU 0025H", "P|ALIAS\tEQU P|W", "P|EXPORTED\tEQU 0030H", "\tE2DATA",
                     "P|EA:\tDS 1", "P|EB:\tDS 8", "\tDATA", "P|LAST:\tDS 1", "", "", "\tEND", ""}));
  EXPECT_EQ(lines[0], " EXTERN HeapPtr,_ADRCache_,X");
  EXPECT_EQ(lines[2], " GLOBAL @P,P|G,P|EXPORTED");
  // 1+1+2+4+3+4+6+3+2+2+1 = 29 counts only the DS lines in RAM: not the external X, not the EQU
  // variables, and not the 9 bytes of EB and EA in EEPROM.
  EXPECT_EQ(dataSize, 1 + 1 + 2 + 4 + 3 + 4 + 6 + 3 + 2 + 2 + 1);
  EXPECT_EQ(CodeGen.E2DataSectionSize, 9);

  // The offset counter starts at 5 and keeps the room of absolute and external variables.
  struct TCase {
    const char* Name;
    uint16_t Adr;
    uint16_t Size;
    TAbsKind AbsKind;
  } cases[] = {
      {"A", 5, 1, TAbsKind::None},          {"B", 6, 1, TAbsKind::None},
      {"W", 7, 2, TAbsKind::None},          {"S", 20, 6, TAbsKind::None},
      {"PTR", 29, 2, TAbsKind::None},       {"X", 33, 1, TAbsKind::None},
      {"AT25", 34, 1, TAbsKind::Address},   {"ALIAS", 35, 2, TAbsKind::Alias},
      {"EA", 38, 1, TAbsKind::None},        {"EB", 39, 8, TAbsKind::None},
      {"LAST", 47, 1, TAbsKind::None},
  };
  // The offsets run A 5, B 6, W 7, L 9, T 13, R 16, S 20, REC 26, PTR 29 and G 31. X still takes
  // 33, AT25 34 and ALIAS 35, and the EEPROM variables EA and EB continue the count at 38 and 39,
  // which puts LAST at 47.
  for (const TCase& c : cases) {
    const TIdentifierEntry& entry = Entry(c.Name);
    EXPECT_EQ(entry.Obj, ikVariable) << c.Name;
    EXPECT_EQ(entry.Adr, c.Adr) << c.Name;
    EXPECT_EQ(entry.Size, c.Size) << c.Name;
    EXPECT_EQ(entry.AbsKind, c.AbsKind) << c.Name;
    EXPECT_EQ(entry.Lev, 1) << c.Name;
    EXPECT_TRUE(entry.HoldsValue) << c.Name;
    EXPECT_FALSE(entry.IsDynamic) << c.Name;
  }
  // AbsTarget holds the address for ABSOLUTE $25, and the identifier index of W for an alias.
  EXPECT_EQ(Entry("AT25").AbsTarget, 0x25);
  EXPECT_EQ(Entry("ALIAS").AbsTarget, Index("W"));
  EXPECT_TRUE(Entry("G").IsGlobal);
  EXPECT_TRUE(Entry("EXPORTED").IsGlobal);
  EXPECT_TRUE(Entry("X").IsExternal);
  EXPECT_TRUE(Entry("EB").IsE2);
  EXPECT_FALSE(Entry("LAST").IsE2);
  EXPECT_EQ(Entry("PTR").PointeeSize, 3);
  EXPECT_EQ(Entry("REC").Ptr, Index("TR"));
  // The saved text must also go through the assembler.
  ExpectAssembles("p.ASM");
}

// Only simple RAM variables get a COFF_VR line: the string and the EEPROM byte get none.
TEST_F(DeclarationsTest, CoffLinesForSimpleRamVariablesOnly) {
  Globals.Options.COFFEnabled = true;
  const Lines_t lines = CompileDeclarations("VAR A: BYTE; S: STRING[3]; C: CHAR; E2VAR E: BYTE;");
  Lines_t coff;
  for (const std::string& line : lines)
    if (line.rfind("\tCOFF_VR", 0) == 0)
      coff.push_back(line);
  EXPECT_EQ(coff, (Lines_t{"\tCOFF_VR P|A,12", "\tCOFF_VR P|C,2"}));
}

// The missing comma in "L2 L3" is accepted, and all four names become labels of the main program's
// block.
TEST_F(DeclarationsTest, LabelsOfTheBlock) {
  CompileDeclarations("LABEL L1, L2 L3; LABEL L4;");
  for (const char* name : {"L1", "L2", "L3", "L4"}) {
    const TIdentifierEntry& label = Entry(name);
    EXPECT_EQ(label.Obj, ikLabel) << name;
    EXPECT_EQ(label.Typ, tyLabel) << name;
    EXPECT_EQ(label.Ref, 2) << name; // the main program's block
    EXPECT_EQ(label.Lev, 1) << name;
    EXPECT_TRUE(label.HoldsValue) << name;
  }
}

// An ABSOLUTE address must fit 16 bits, so 100000 is out of range. A named target must be a
// variable and must not be an EEPROM one. After ABSOLUTE, GLOBAL or EXTERNAL, a semicolon is
// required.
TEST_F(DeclarationsTest, VariableAndLabelErrors) {
  struct TCase {
    const char* Declarations;
    Err Error;
  } cases[] = {
      {"VAR A BYTE;", Err::ExpectedColon},
      {"VAR A, : BYTE;", Err::ExpectedIdentifier},
      {"VAR A: BYTE B: BYTE;", Err::ExpectedSemicolon},
      {"VAR A: BYTE; 5", Err::IncorrectlyUsedSymbol},
      {"VAR A: BYTE ABSOLUTE 100000;", Err::ConstantOutOfRange},
      {"VAR A: BYTE ABSOLUTE 'xy';", Err::ExpectedVariableOrConstant},
      {"VAR A: BYTE ABSOLUTE Q;", Err::UndefinedIdentifier},
      {"VAR A: BYTE ABSOLUTE BYTE;", Err::ExpectedVariable},
      {"E2VAR E: BYTE; VAR A: BYTE ABSOLUTE E;", Err::DirectE2Access},
      {"VAR A: BYTE ABSOLUTE $25 BEGIN", Err::ExpectedSemicolon},
      {"VAR A: BYTE ABSOLUTE $25; GLOBAL BEGIN", Err::ExpectedSemicolon},
      {"VAR A: BYTE; GLOBAL BEGIN", Err::ExpectedSemicolon},
      {"VAR A: BYTE; EXTERNAL BEGIN", Err::ExpectedSemicolon},
      {"VAR A: BYTE; A: WORD;", Err::MultipleDefinition},
      {"LABEL L1,;", Err::ExpectedIdentifier},
      {"LABEL L1 BEGIN", Err::ExpectedSemicolon},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(DeclarationError(c.Declarations), Message(c.Error)) << c.Declarations;
}

// A unit's interface declarations go to its interface file; a program that uses the unit reads
// them back: the constants and types as they were, the variables as imports.
TEST_F(DeclarationsTest, UnitInterfaceCarriesTheDeclarationsToItsUsers) {
  // In the interface text, a constant naming a plain constant is written as its value (CK=7), but
  // a string built from ST and a negated real keep their names (BS=ST+#33, RN=-R1). Characters are
  // written as #codes, and reals with eight decimals of their single-precision value, so -2.5E-3
  // shows its rounding. Interface variables are written as External, and HIDDEN from the
  // implementation is left out.
  const Lines_t unit = Compile(
      "u.pas",
      "UNIT U;\r\nINTERFACE\r\n"
      "CONST K = 7; NEG = -300; BIG = 70000; CH = 'x'; ST = 'it''s' + #13; T2 = TRUE; CK = K; BS = ST + '!';\r\n"
      "  R1 = 1.5; R2 = -2.5E-3; R3 = 9.0E18; R4 = 1.0E-19; RN = -R1;\r\n"
      "TYPE TB = ARRAY[1..4, 2..3] OF BYTE; TSTR = STRING[10]; PW = ^WORD;\r\n"
      "  TREC = RECORD A, B: BYTE; S: STRING[3]; IN2: RECORD X: WORD END END;\r\n"
      "  E = (E0, E1);\r\n"
      "VAR VA, VB: TB; VC: TREC;\r\nE2VAR EW: WORD;\r\nE2CONST EK = 3;\r\n"
      "IMPLEMENTATION\r\nVAR HIDDEN: BYTE;\r\nEND.\r\n");
  EXPECT_EQ(LoadTextFile(project / "U.QBI"),
            (Lines_t{"{#K-}", "{#X Data}", "Const", "K=7;", "NEG=-300;", "BIG=70000;", "CH=#120;",
                     "ST='it''s'+#13;", "T2=TRUE;", "CK=7;", "BS=ST+#33;", "R1=1.50000000E+00;",
                     "R2=-2.49999994E-03;", "R3=9.00000020E+18;", "R4=9.99999968E-20;", "RN=-R1;", "Type",
                     "TB=Array[1..4,2..3] of BYTE;", "TSTR=String[10];", "PW=^WORD;", "TREC=Record", "A,",
                     "B:BYTE;", "S:String[3];", "IN2:Record", "X:WORD;", "end;", "end;",
                     "E=(E0,E1);", "Var", "VA,", "VB:TB;External;", "VC:TREC;External;", "E2Var",
                     "EW:WORD;External;", "E2Const", "EK=3;"}));
  // A unit's symbols carry no module prefix, unlike P|G in a program.
  EXPECT_EQ(unit[2], " GLOBAL @U,VA,VB,VC,EW");
  // The unit text ends with a compile record after END; two of its lines are taken from the text
  // itself rather than fixed here.
  EXPECT_EQ(DataSection(unit), (Lines_t{"\tDATA", "", "VA:\tDS 8", "VB:\tDS 8", "VC:\tDS 8", "\tE2DATA",
                                        "EW:\tDS 2", "\tDATA", "HIDDEN:\tDS 1", "", "", "\tEND", "",
                                        "; Compile record: checked by a build before it links this module",
                                        "; Device TEST.INC", unit[unit.size() - 3], "; Options", unit.back()}));
  ExpectAssembles("u.ASM");
  // These are the values as the unit compile left them; the program compile must read back the
  // same ones from U.QBI.
  std::vector<std::pair<std::string, int32_t>> unitConstants;
  EXPECT_EQ(Entry("RN").Value, SingleBits(-1.5f));
  for (const char* name : {"K", "NEG", "BIG", "CH", "T2", "CK", "R1", "R2", "R3", "R4", "RN"})
    unitConstants.emplace_back(name, Entry(name).Value);
  const std::string unitString = Declarations.StringPool.at(static_cast<size_t>(Entry("BS").Value));
  const uint16_t unitRecordSize = Entry("TREC").Size;

  // Z is K + 1 = 8 strings of 10 + 1 bytes, 88 in all, so both the constant K and the type TSTR
  // arrive from the interface.
  const Lines_t program = Compile("p.pas", "PROGRAM P; USES U;\r\nVAR M: TREC; Z: ARRAY[0..K] OF TSTR; Q: E;\r\nBEGIN END.\r\n");
  for (const auto& [name, value] : unitConstants)
    EXPECT_EQ(Entry(name).Value, value) << name;
  EXPECT_EQ(Declarations.StringPool.at(static_cast<size_t>(Entry("BS").Value)), unitString);
  EXPECT_EQ(Entry("TREC").Size, unitRecordSize);
  EXPECT_EQ(Entry("M").Size, unitRecordSize);
  EXPECT_EQ(Entry("Z").Size, 8 * 11);
  EXPECT_TRUE(Entry("VA").IsExternal);
  EXPECT_FALSE(Entry("VA").IsGlobal);
  EXPECT_TRUE(Entry("EW").IsE2);
  // The unit's variables, the EEPROM one EW included, become externals of the program and take no
  // room in its data section.
  EXPECT_EQ(program[0], " EXTERN HeapPtr,_ADRCache_,VA,VB,VC,EW");
  EXPECT_EQ(DataSection(program), (Lines_t{"\tDATA", "", "P|M:\tDS 8", "P|Z:\tDS 88", "P|Q:\tDS 1", "", "",
                                           "\tEND", ""}));
  ExpectAssembles("p.ASM");
}

// Negative low bounds are kept signed: in the sizes, in the interface text and in what the
// unit's users read back from it.
TEST_F(DeclarationsTest, NegativeLowBoundsReachTheInterfaceAndItsUsers) {
  // TN is 4 × 3 WORDs = 24 bytes. The bound -K is written to the interface as -3, and the users
  // read the negative low bounds back unchanged.
  Compile("u.pas", "UNIT U;\r\nINTERFACE\r\nCONST K = 3;\r\n"
                   "TYPE TN = ARRAY[-2..1, -K..-1] OF WORD; TL = ARRAY[-32768..-32766] OF BYTE;\r\n"
                   "IMPLEMENTATION\r\nEND.\r\n");
  EXPECT_EQ(LoadTextFile(project / "U.QBI"),
            (Lines_t{"{#K-}", "{#X Data}", "Const", "K=3;", "Type", "TN=Array[-2..1,-3..-1] of WORD;",
                     "TL=Array[-32768..-32766] of BYTE;"}));
  Compile("p.pas", "PROGRAM P; USES U;\r\nVAR N: TN; L: TL;\r\nBEGIN END.\r\n");
  EXPECT_EQ(Entry("N").Size, 4 * 3 * 2);
  EXPECT_EQ(Entry("L").Size, 3);
  const TArrayEntry& outer = CompilerTables.ArrayTable[Entry("TN").Ref];
  const TArrayEntry& inner = CompilerTables.ArrayTable[outer.ElRef];
  EXPECT_EQ(outer.Low, -2);
  EXPECT_EQ(outer.High, 1);
  EXPECT_EQ(inner.Low, -3);
  EXPECT_EQ(inner.High, -1);
  EXPECT_EQ(CompilerTables.ArrayTable[Entry("TL").Ref].Low, -32768);
}

// A unit that uses another reads that one's interface while writing its own: nothing of it is
// written again, and its variables stay imports.
TEST_F(DeclarationsTest, AUnitUsingAnotherWritesOnlyItsOwnInterface) {
  Compile("u.pas", "UNIT U; INTERFACE CONST K = 2; VAR A: BYTE; IMPLEMENTATION END.");
  const Lines_t lines = Compile("v.pas", "UNIT V; INTERFACE USES U;\r\nVAR B: ARRAY[1..K] OF BYTE; IMPLEMENTATION END.");
  // V.QBI holds only V's own variable, with K written as 2; U's constant and variable are not
  // repeated.
  EXPECT_EQ(LoadTextFile(project / "V.QBI"), (Lines_t{"{#K-}", "{#X Data}", "Var", "B:Array[1..2] of BYTE;External;"}));
  EXPECT_TRUE(Entry("A").IsExternal);
  EXPECT_FALSE(Entry("A").IsGlobal);
  EXPECT_TRUE(Entry("B").IsGlobal);
  EXPECT_EQ(lines[0], " EXTERN HeapPtr,_ADRCache_,A");
  EXPECT_EQ(lines[2], " GLOBAL @V,|B");  // a plain "B" would read as the number 0
}

// GLOBAL in a unit's interface is refused, also after ABSOLUTE, while its variables still reach
// the GLOBAL list and the interface file.
TEST_F(DeclarationsTest, UnitInterfaceVariablesAreExportedWithoutGlobal) {
  EXPECT_EQ(ErrorOf("u.pas", "UNIT U; INTERFACE VAR A: BYTE; GLOBAL; IMPLEMENTATION END."),
            Message(Err::GlobalNotAllowed));
  EXPECT_EQ(ErrorOf("u.pas", "UNIT U; INTERFACE VAR A: BYTE ABSOLUTE $30; GLOBAL; IMPLEMENTATION END."),
            Message(Err::GlobalNotAllowed));
  // After IMPLEMENTATION GLOBAL exports as in a program; nothing goes to the interface.
  Compile("u.pas", "UNIT U; INTERFACE IMPLEMENTATION VAR A: BYTE; GLOBAL; CONST C = 1; TYPE T = BYTE; END.");
  EXPECT_TRUE(Entry("A").IsGlobal);
  EXPECT_EQ(LoadTextFile(project / "U.QBI"), (Lines_t{"{#K-}", "{#X Data}"}));
}

// An external typed constant arrives from a unit's interface as a variable in program memory.
TEST_F(DeclarationsTest, ExternalTypedConstantsFromAnInterface) {
  // A typed constant listed as External under Const becomes a variable in program memory; under
  // E2Const it becomes an EEPROM variable.
  project.Write("U.QBI", "{#K-}\r\n{#X Data}\r\nConst\r\nTC:WORD;External;\r\nE2Const\r\nTE:BYTE;External;\r\n");
  const Lines_t lines = Compile("p.pas", "PROGRAM P; USES U;\r\nBEGIN END.\r\n");
  const TIdentifierEntry& tc = Entry("TC");
  EXPECT_EQ(tc.Obj, ikVariable);
  EXPECT_TRUE(tc.InFlash);
  EXPECT_TRUE(tc.IsExternal);
  EXPECT_EQ(tc.Size, 2);
  EXPECT_TRUE(Entry("TE").IsE2);
  EXPECT_EQ(lines[0], " EXTERN HeapPtr,_ADRCache_,TC,TE");
  // With the default options, the text has one CONST and one E2DATA head and three CODE heads.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\tCONST"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\tE2DATA"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\tCODE"), 3);
  ExpectAssembles("p.ASM");

  // Without a CONST section the program-memory constant stays in the code; EEPROM data do not.
  Globals.Options.NoConst = true;
  const Lines_t noConst = Compile("p.pas", "PROGRAM P; USES U;\r\nBEGIN END.\r\n");
  EXPECT_EQ(std::count(noConst.begin(), noConst.end(), "\tCONST"), 0);
  EXPECT_EQ(std::count(noConst.begin(), noConst.end(), "\tE2DATA"), 1);
  // With NoConst, the CONST head is gone and one CODE head fewer is written, while E2DATA stays.
  EXPECT_EQ(std::count(noConst.begin(), noConst.end(), "\tCODE"), 2);
}

// Variables of a routine under {#K+}: their frame offsets, the frame handed to the entry code,
// and ABSOLUTE variables, which take no room in the frame.
class RoutineVariablesTest : public ::testing::Test {
protected:
  // Sets up only what the block parser needs, without a whole compile: the empty entry 0 and the
  // BYTE and WORD types closing block 1, then an open level-1 block for module M. DynamicVars is
  // switched on, as {#K+} would do.
  void SetUp() override {
    Globals.Options = TOptionFlags{};
    ResetReaderForSource();
    Reader.SourceFileName.clear();
    Reader.CurrentFileName = "m.pas";
    InitCompiler();
    Module = TModuleState{};
    Module.ProgramName = "M";
    EnterStandard("", ikVariable, tyNone, 0, 0);
    EnterStandard("BYTE", ikType, tyByte, 1, 0);
    EnterStandard("WORD", ikType, tyWord, 2, 0);
    CompilerTables.BlockTable[1].Last = static_cast<uint16_t>(CompilerTables.LastIdentifier);
    SetDisplay(1, EnterBlock());
    CompilerTables.CurrentLevel = 1;
    Directives.DynamicVars = true;
  }
  // Module and DynamicVars are shared state; they are reset so later tests do not start with them.
  void TearDown() override {
    Module = TModuleState{};
    Directives.DynamicVars = false;
  }
  // Enters procedure R at level 1, makes rest the only source line, reads its first symbol and
  // parses the block at level 2. noBody and exitFrameBytes receive what the parse reports.
  uint16_t Routine(const std::string& rest) {
    const uint16_t id = static_cast<uint16_t>(EnterIdentifier("R", ikProcedure, 1));
    CompilerTables.CurrentProcedure = id;
    ResetReaderForSource();
    ResetSourceReader();
    Reader.SourceLines = {rest};
    GetSymbol();
    Block(BlockBegSys + StatBegSys + TSymbolSet{sySemicolon}, false, 2, 7, noBody, exitFrameBytes);
    return id;
  }
  // A routine's locals are entered right after it, so its n-th local is at routine + n.
  static const TIdentifierEntry& Field(uint16_t routine, int n) {
    return CompilerTables.IdentifierTable[routine + n];
  }

  TScopedRecorder recorder;
  bool noBody = false;
  uint16_t exitFrameBytes = 0;
};

// The local N is entered as a new level-2 variable rather than being read as the module's constant
// 9.
TEST_F(RoutineVariablesTest, ALocalVariableHidesAConstantOfTheModule) {
  TIdentifierEntry& constant = CompilerTables.IdentifierTable[static_cast<size_t>(EnterIdentifier("N", ikConstant, 1))];
  constant.Typ = tyByte;
  constant.Value = 9;
  const uint16_t r = Routine("; VAR N: WORD; BEGIN END;");
  EXPECT_EQ(IdentifierName(r + 1), "N");
  EXPECT_EQ(Field(r, 1).Obj, ikVariable);
  EXPECT_EQ(Field(r, 1).Lev, 2);
}

TEST_F(RoutineVariablesTest, FrameOffsetsAndTheFrameSize) {
  CompilerTables.IdentifierTable[static_cast<size_t>(EnterIdentifier("G", ikVariable, 1))].Typ = tyByte;
  const uint16_t r = Routine("; VAR X: WORD; Y: BYTE; HW: BYTE ABSOLUTE $25; AX: WORD ABSOLUTE X; AG: BYTE ABSOLUTE G; BEGIN END;");
  const TIdentifierEntry& x = Field(r, 1);
  const TIdentifierEntry& y = Field(r, 2);
  EXPECT_TRUE(x.IsDynamic && y.IsDynamic);
  EXPECT_EQ(x.Adr, 5);
  EXPECT_EQ(y.Adr, 7);
  EXPECT_EQ(x.FrameOffset, 2);
  EXPECT_EQ(y.FrameOffset, 3);
  EXPECT_EQ(x.Lev, 2);
  const TIdentifierEntry& hw = Field(r, 3);
  EXPECT_FALSE(hw.IsDynamic);
  EXPECT_EQ(hw.AbsKind, TAbsKind::Address);
  EXPECT_EQ(hw.Adr, 8);
  // Over a frame variable: a frame variable at the same place.
  const TIdentifierEntry& ax = Field(r, 4);
  EXPECT_TRUE(ax.IsDynamic);
  EXPECT_EQ(ax.FrameOffset, 2);
  EXPECT_EQ(ax.AbsKind, TAbsKind::Alias);
  EXPECT_FALSE(Field(r, 5).IsDynamic);
  // ABSOLUTE variables leave the frame as it was: the frame the entry code opens is the one the
  // displacements count.
  EXPECT_EQ(exitFrameBytes, 3);
  // The level's parameter size and the frame size handed back both equal the 3 bytes of X and Y.
  EXPECT_EQ(FrameLevels.LevelParamSize[2], 3);
  const Lines_t lines = CodeGen.AsmOutput.Texts();
  // The entry code carries the frame size 3 in an .ldwi into WB.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\t.ldwi WB,3"), lines.end());
  // VSize still counts the absolute variables: X 5..6, Y 7, HW 8, AX 9..10 and AG 11 give 12,
  // while the frame holds only X and Y.
  EXPECT_EQ(CompilerTables.BlockTable[CompilerTables.IdentifierTable[r].BlockIndex].VSize, 12);
}

} // namespace
