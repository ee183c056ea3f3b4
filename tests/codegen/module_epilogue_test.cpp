/*
 * Drives the routines that write a module's end: data constants by size, string and address data,
 * and FinishModule. FinishModule writes the constant section, the data section with its DS, DEF
 * and EQU lines, the E2 data, the WITH cells and END. It also fills the section sizes and the
 * global and extern name lists. Each test compares the emitted lines with the expected text as a
 * whole.
 */
#include "codegen/module_epilogue.h"
#include "codegen_fixture.h"
#include "compiler/device_definition.h"

namespace {

using Lines_t = std::vector<std::string>;
using ModuleEpilogueTest = CodeGenTest;

// Sizes 1 and 2 are written in decimal and size 4 in hex. A size of 3 splits 0x123456 into 56H,
// 34H and 12H, so 86,52,18 on one DB line, and size 5 adds no line.
TEST_F(ModuleEpilogueTest, DataConstantsBySize) {
  EmitDataConst(1, 200);
  EmitDataConst(2, -2);
  EmitDataConst(3, 0x123456); // three bytes, low first, on one line
  EmitDataConst(4, -1);
  EmitDataConst(5, 1);
  EXPECT_EQ(Lines(), (Lines_t{"\tDB 200", "\tDW -2", "\tDB 86,52,18", "\tDL FFFFFFFFH"}));
}

// A printable run is quoted, while the apostrophe and bytes such as 07H and E9H get hex lines of
// their own. An empty text writes nothing, and a text is cut at its limit, so "abcdef" at 4 gives
// 'abcd'. The two "abc" texts with a limit of 10 come out as 'abc' followed by DS 7.
TEST_F(ModuleEpilogueTest, StringDataRunsQuotesAndPadding) {
  EmitStringData("it's", 256);
  EmitStringData("", 10);
  EmitStringData(std::string("a\x07\xE9", 3), 256);
  EmitStringData("abc", 10);
  EmitStringDataPadded("abc", 10);
  EmitStringDataPadded("abcdef", 2);
  EmitStringDataPadded("abc", 0);
  EmitStringData("abcdef", 4);
  EXPECT_EQ(Lines(), (Lines_t{"\tDB 'it'", "\tDB 27H", "\tDB 's'", "\tDB 'a'", "\tDB 07H", "\tDB E9H",
                              "\tDB 'abc'", "\tDS 7", "\tDB 'abc'", "\tDS 7", "\tDB 'ab'", "\tDB 'abcd'"}));
  // Six is the length of "abcdef", the longest text passed, though its written copies are cut to 2
  // and 4 bytes.
  EXPECT_EQ(CodeGen.MaxStringSize, 6);
}

// A procedure gives a code address line (DCA with the @ form of its name), and a variable gives a
// DW of its name.
TEST_F(ModuleEpilogueTest, AddressData) {
  Add("P", ikProcedure, tyNone);
  EmitAddressData(Last());
  Add("V", ikVariable, tyWord);
  EmitAddressData(Last());
  EXPECT_EQ(Lines(), (Lines_t{"\tDCA @M|P", "\tDW M|V"}));
}

// One module with a symbol of each kind that the module end reserves, names or imports.
TEST_F(ModuleEpilogueTest, FinishModuleWritesEverySection) {
  DeviceDefinition.DeviceDefBase = 2;
  TIdentifierEntry& port = Add("_PORTB", ikVariable, tyByte);
  port.AbsKind = TAbsKind::Address;
  port.AbsTarget = 0x38;
  Add("_PINB", ikVariable, tyByte); // a device register without an address: no line
  Add("", ikProcedure, tyNone);     // the main program's entry ends the predeclared range
  // Only entries after block 1's Last get data lines; before it, only _PORTB with its address
  // appears, as a DEF line.
  CompilerTables.BlockTable[1].Last = Last();

  Add("B", ikVariable, tyByte);
  const uint16_t b = Last();
  Add("W", ikVariable, tyWord).IsGlobal = true;
  Add("T", ikVariable, tyTriplet);
  Add("S", ikVariable, tyArray).Size = 21;
  TIdentifierEntry& ptr = Add("PTR", ikVariable, tyRecord);
  ptr.IsPointer = true;
  ptr.Size = 2;
  TIdentifierEntry& abs = Add("A", ikVariable, tyWord);
  abs.AbsKind = TAbsKind::Address;
  abs.AbsTarget = 0x100;
  TIdentifierEntry& alias = Add("AL", ikVariable, tyByte);
  alias.AbsKind = TAbsKind::Alias;
  alias.AbsTarget = b;
  Add("R", ikVariable, tyTShare).Size = 4;
  const uint16_t region = Last();
  // Share members get no cells: R1, marked first, sits at offset 0 of R, and R2 after R1's two
  // bytes at offset 2.
  TIdentifierEntry& r1 = Add("R1", ikVariable, tyWord);
  r1.ShareVar = region;
  r1.ShareFirst = true;
  Add("R2", ikVariable, tyByte).ShareVar = region;
  // A procedure declared ABSOLUTE got its label where it was declared: nothing here.
  TIdentifierEntry& pa = Add("PA", ikProcedure, tyNone);
  pa.AbsKind = TAbsKind::Address;
  pa.AbsTarget = 0x200;
  Add("P", ikProcedure, tyNone);
  const uint16_t p = Last();
  CompilerTables.IdentifierTable[p].Blk = p;
  // DV lives in P's frame and gets no line, while EX, owned by P, is imported as P|EX.
  Add("DV", ikVariable, tyWord, p).IsDynamic = true;
  Add("EX", ikVariable, tyByte, p).IsExternal = true;
  // Over an imported variable: the name its module gives it.
  TIdentifierEntry& overImport = Add("OX", ikVariable, tyByte, p);
  overImport.AbsKind = TAbsKind::Alias;
  overImport.AbsTarget = static_cast<uint16_t>(Last() - 1);
  TIdentifierEntry& xp = Add("XP", ikProcedure, tyNone);
  const uint16_t xpId = Last();
  xp.IsExternal = true;
  xp.ParamCount = 2;
  xp.Blk = xpId;
  Add("A1", ikVariable, tyByte, xpId).IsExternal = true;
  Add("A2", ikVariable, tyWord, xpId).IsExternal = true;
  Add("E", ikVariable, tyByte).IsE2 = true;
  // Each WITH cell becomes a two-byte WITHPTRn line in a DATA section of its own.
  CodeGen.WithCellCount = 2;
  // Each constant gets the label @@n from its number, then a length byte: "it's" gives DB 4, and
  // "" only DB 0.
  CodeGen.ConstList.push_back({"it's", 3});
  CodeGen.ConstList.push_back({"", 4});

  FinishModule();
  EXPECT_EQ(Lines(), (Lines_t{
                         "\tCONST",
                         "@@3:",
                         "\tDB 4",
                         "\tDB 'it'",
                         "\tDB 27H",
                         "\tDB 's'",
                         "@@4:",
                         "\tDB 0",
                         "",
                         "",
                         "\tDATA",
                         "",
                         "M|_PORTB\tDEF 0038H",
                         "M|B:\tDS 1",
                         "M|W:\tDS 2",
                         "M|T:\tDS 3",
                         "M|S:\tDS 21",
                         "M|PTR:\tDS 2",
                         "M|A\tEQU 0100H",
                         "M|AL\tEQU M|B",
                         "M|R:\tDS 4",
                         "M|R1\tEQU M|R+0",
                         "M|R2\tEQU M|R+2",
                         "M|P|OX\tEQU P|EX",
                         "\tE2DATA",
                         "M|E:\tDS 1",
                         "",
                         "\tDATA",
                         "M|WITHPTR0: DS 2",
                         "M|WITHPTR1: DS 2",
                         "",
                         "\tEND",
                         "",
                     }));
  // Only variables with cells of their own count here, so the total is 1+2+3+21+2+4 = 33; EQU, DEF
  // and imported names add nothing.
  EXPECT_EQ(CodeGen.DataSectionSize, 1 + 2 + 3 + 21 + 2 + 4);
  EXPECT_EQ(CodeGen.E2DataSectionSize, 1);
  EXPECT_EQ(CodeGen.GlobalList.Names(), Lines_t{"M|W"});
  // Imports under the names the code uses for them; the external routine's parameters are not
  // also imported by their plain names.
  EXPECT_EQ(CodeGen.ExternList.Names(), (Lines_t{"P|EX", "XP|A1", "XP|A2"}));
}

// With NoConst no CONST line comes first and the constants stand before the DATA line. Without
// scoped names the cell loses its M| prefix.
TEST_F(ModuleEpilogueTest, ConstantsWithoutConstSectionAndUnscopedWithCells) {
  Globals.Options.NoConst = true;
  Directives.ScopedNames = false;
  CodeGen.ConstList.push_back({"x", 1});
  CodeGen.WithCellCount = 1;
  FinishModule();
  EXPECT_EQ(Lines(), (Lines_t{"@@1:", "\tDB 1", "\tDB 'x'", "", "", "\tDATA", "", "", "WITHPTR0: DS 2",
                              "", "\tEND", ""}));
}

} // namespace
