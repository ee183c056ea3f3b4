/*
 * Tests how identifier table entries become assembler names. With ScopedNames on, a name gets the
 * module prefix "M|" and its owner routine's name, each joined by '|'; with it off, only the owner
 * is kept, and externals never take the module prefix. Plain names the assembler could read as
 * numbers or registers get a leading '|'. Frame displacements of dynamic variables are computed
 * from FrameLevels and CurrentLevel and checked against FrameOffsetFits' reach. Each test enters
 * symbols through the fixture's Add and reads the emitted text through Lines().
 */
#include "codegen/asm_names.h"
#include "codegen_fixture.h"

namespace {

using AsmNamesTest = CodeGenTest;

TEST_F(AsmNamesTest, NamesCarryModuleAndOwnerAsScopedNamesSay) {
  Add("V", ikVariable, tyByte);
  const uint16_t v = Last();
  Add("P", ikProcedure, tyNone);
  const uint16_t p = Last();
  CompilerTables.IdentifierTable[p].Blk = p; // a routine's heading starts at itself
  Add("X", ikVariable, tyByte, p);
  const uint16_t x = Last();
  Add("EP", ikProcedure, tyNone).IsExternal = true;
  const uint16_t ep = Last();
  Add("EX", ikVariable, tyByte, p).IsExternal = true;
  const uint16_t ex = Last();

  // Prefix is the part before the plain name; externals give an empty prefix even when scoped,
  // though EX keeps its owner P in its name.
  struct TCase {
    uint16_t Id;
    bool Scoped;
    const char* Name;
    const char* Prefix;
  } cases[] = {
      {v, true, "M|V", "M|"},   {x, true, "M|P|X", "M|P|"}, {p, true, "M|P", "M|"},
      {v, false, "V", ""},      {x, false, "P|X", "P|"},     {p, false, "P", ""},
      {ep, true, "EP", ""},     {ex, true, "P|EX", ""},      {ex, false, "P|EX", ""},
  };
  for (const TCase& c : cases) {
    Directives.ScopedNames = c.Scoped;
    EXPECT_EQ(SymbolAsmName(c.Id), c.Name) << c.Name;
    EXPECT_EQ(SymbolScopePrefix(c.Id), c.Prefix) << c.Name;
  }
  EXPECT_EQ(OwnerScopedName(x), "P|X");
  Directives.ScopedNames = false;
  EXPECT_EQ(GetUnitPrefix(), "");
  Directives.ScopedNames = true;
  EXPECT_EQ(GetUnitPrefix(), "M|");
  // Both lines name the routine as '@' plus its scoped name; the label is flush left and the jump
  // is tabbed.
  EmitProcLabel(p);
  EmitJumpToProc(p);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"@M|P:", "\t.jmp @M|P"}));
}

// Plain names the assembler would read as numbers or registers get "|" in front; near misses,
// scoped names and routines keep their spelling.
TEST_F(AsmNamesTest, PlainNamesThatReadAsNumbersOrRegistersAreMarked) {
  // Marked: trailing-H hex up to eight digits (ABH, FFFFFFFFH), X plus hex (X1, XFF), R5 to R31,
  // and B or H alone. Kept as written: a nine-digit hex, R32, bare R or X, and CX, XG, GH, BB and
  // R5A.
  Directives.ScopedNames = false;
  const struct {
    const char* Name;
    const char* AsmName;
  } cases[] = {
      {"CH", "|CH"},         {"ABH", "|ABH"},     {"B", "|B"},         {"H", "|H"},
      {"X1", "|X1"},         {"XFF", "|XFF"},     {"R5", "|R5"},       {"R31", "|R31"},
      {"FFFFFFFFH", "|FFFFFFFFH"},                {"FFFFFFFFFH", "FFFFFFFFFH"},
      {"CX", "CX"},          {"X", "X"},          {"XG", "XG"},        {"R32", "R32"},
      {"R", "R"},            {"GH", "GH"},        {"BB", "BB"},        {"R5A", "R5A"},
  };
  for (const auto& c : cases) {
    Add(c.Name, ikVariable, tyByte);
    EXPECT_EQ(SymbolAsmName(Last()), c.AsmName) << c.Name;
  }
  // A routine named ABH is not marked, unlike the variable of the same name.
  Add("ABH", ikProcedure, tyNone);
  EXPECT_EQ(SymbolAsmName(Last()), "ABH");
  // With scoping, the prefixed name "M|CH" needs no mark.
  Add("CH", ikVariable, tyByte);
  Directives.ScopedNames = true;
  EXPECT_EQ(SymbolAsmName(Last()), "M|CH");
}

TEST_F(AsmNamesTest, FrameDisplacementsCountFromTheLastVariableAndReachSixtyThree) {
  Add("P", ikProcedure, tyNone);
  const uint16_t p = Last();
  auto frameVar = [&](const char* name, uint16_t offset, uint8_t level) {
    TIdentifierEntry& entry = Add(name, ikVariable, tyWord, p);
    entry.IsDynamic = true;
    entry.FrameOffset = offset;
    entry.Lev = level;
    return Last();
  };
  // A routine at level 2 with 4 bytes of parameters, a WORD and a BYTE: 7 frame bytes.
  CompilerTables.CurrentLevel = 2;
  FrameLevels.LevelParamSize[2] = 7;
  const uint16_t w = frameVar("W", 6, 2);
  const uint16_t b = frameVar("B", 7, 2);
  EXPECT_EQ(FrameDisplacementText(w), "1");
  EXPECT_EQ(FrameDisplacementText(b), "0");
  EXPECT_TRUE(FrameOffsetFits(w, 2));
  // Each access names its variable on a comment line of its own.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\t;M|P|W", "\t;M|P|B"}));
  // The two name comment lines leave InstrCount at 2.
  EXPECT_EQ(CodeGen.InstrCount, 2);

  // Displacements 62, 63 and 64 against ldd/std reach.
  FrameLevels.LevelParamSize[2] = 70;
  const uint16_t d62 = frameVar("D62", 8, 2);
  const uint16_t d63 = frameVar("D63", 7, 2);
  const uint16_t d64 = frameVar("D64", 6, 2);
  EXPECT_EQ(FrameDisplacement(d62), 62);
  EXPECT_EQ(FrameDisplacement(d64), 64);
  struct TFit {
    uint16_t Id;
    uint16_t Size;
    bool Fits;
  } fits[] = {{d62, 1, true}, {d62, 2, true}, {d62, 4, false},
              {d63, 1, true}, {d63, 2, false}, {d64, 1, false}};
  for (const TFit& f : fits)
    EXPECT_EQ(FrameOffsetFits(f.Id, f.Size), f.Fits) << FrameDisplacement(f.Id) << "+" << f.Size;

  // An outer routine's variable adds the inner frame, the linkage and the inner result.
  CompilerTables.CurrentLevel = 3;
  FrameLevels.LevelParamSize[2] = 7;
  FrameLevels.LevelParamSize[3] = 2;
  FrameLevels.LevelLocalSize[3] = 2;
  // Seen from level 3, W works out to (2 + 4) + (7 + 4 + 2) - 6 - 4 = 9.
  EXPECT_EQ(FrameDisplacement(w), (2 + 4) + (7 + 4 + 2) - 6 - 4);
}

// A static variable gives its scoped name instead of a number, never fits a frame access, and
// writes no comment line.
TEST_F(AsmNamesTest, StaticSymbolsGiveTheirNameAndNeverFit) {
  Add("G", ikVariable, tyWord);
  EXPECT_EQ(FrameDisplacementText(Last()), "M|G");
  EXPECT_FALSE(FrameOffsetFits(Last(), 1));
  EXPECT_TRUE(Lines().empty());
}

} // namespace
