/*
 * Tests the compiler's symbol tables: name keys, identifier lookup across nested scopes, entry of
 * identifiers, arrays and WITH records, overflow of each table, and string-type checks. Most tests
 * start from FreshTables and fill slot 0 with a first standard entry, so real entries start at
 * index 1 and a lookup result of 0 means not found. OpenLevel links a new block into the display
 * and sets CurrentLevel, which FindIdentifier and the lookups depend on. Compile errors are thrown
 * as ECompileError; CompileErrorLines catches them under a recorder and returns the message lines
 * shown. Tables, directives and unit state are globals, so tests that change directives or unit
 * mode reset them before they end.
 */
#include "front/compiler_tables.h"

#include <gtest/gtest.h>

#include "compiler/compile_entry.h"
#include "compiler/compiler_init.h"
#include "front/compile_errors.h"
#include "front/directives.h"
#include "front/source_reader.h"
#include "front/symbol_reader.h"
#include "front/unit_interface.h"
#include "platform/file_names.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

namespace {

// Fresh tables: block 1 at level 0 holding nothing yet, no source file (no .TBL written).
void FreshTables() {
  InitCompiler();
  ClearBlockTable();
  Reader.SourceFileName.clear();
}

// Opens a new block at level and makes it the one being compiled.
int32_t OpenLevel(int level) {
  const int32_t block = EnterBlock();
  // SetDisplay records the block for that level; CurrentLevel is set separately because
  // FindIdentifier searches according to it, not according to the display.
  SetDisplay(level, block);
  CompilerTables.CurrentLevel = static_cast<uint16_t>(level);
  return block;
}

const TIdentifierEntry& Entry(int32_t index) {
  return CompilerTables.IdentifierTable[static_cast<size_t>(index)];
}

// Runs body, expecting ECompileError, and returns the message lines shown.
template <typename TBody> std::vector<std::string> CompileErrorLines(TBody body, int* statusShown = nullptr) {
  TScopedRecorder scope;
  EXPECT_THROW(body(), ECompileError);
  // The recorder ends with this function, so the status count is copied out here, and only when
  // the caller asks for it.
  if (statusShown != nullptr)
    *statusShown = scope.Recorder.AssemblerStatusShown;
  return scope.Recorder.Messages;
}

} // namespace

// Per the cases, the first character goes in the high byte and the length is ORed with the second
// character in the low byte; for "AB" the length 2 is already a bit of 'B' (0x42), so the key is
// just 'A'<<8|'B'. AB1 and AB2 share a key, which the lookup tests then tell apart by name. Bytes
// with the high bit set enter as unsigned values.
TEST(NameKey, LengthAndFirstTwoCharacters) {
  struct TCase {
    const char* name;
    uint16_t key;
  } cases[] = {{"", 0},
               {"X", uint16_t(1 | 'X' << 8)},
               {"AB1", uint16_t(3 | 'A' << 8 | 'B')},
               {"AB2", uint16_t(3 | 'A' << 8 | 'B')},
               // Length and second character share the low byte; a name of 256 characters wraps.
               {"AB", uint16_t(2 | 'A' << 8 | 'B')},
               {"\xC4\xD6", uint16_t(0xC4 << 8 | 0xD6 | 2)}};
  for (const TCase& c : cases)
    EXPECT_EQ(NameKey(c.name), c.key) << c.name;
  // A length of 256 sets only bit 8, which 'A' (0x41) in the high byte already sets, so only the
  // two characters show.
  EXPECT_EQ(NameKey(std::string(256, 'A')), uint16_t('A' << 8 | 'A'));
}

TEST(IdentifierLookup, InnerNameHidesOuterUntilItsBlockIsLeft) {
  FreshTables();
  // Slot 0 is taken first, so the predeclared X becomes entry 1, the value the level-0 lookup
  // below expects.
  EnterStandard("", ikVariable, tyNone, 0, 0);
  EnterStandard("X", ikConstant, tyByte, 0, 0);
  // Setting block 1's Last to the newest entry makes the standard names block 1's chain, the list
  // that level-0 lookups walk.
  CompilerTables.BlockTable[1].Last = static_cast<uint16_t>(CompilerTables.LastIdentifier);
  OpenLevel(1);
  const int32_t outer = EnterIdentifier("X", ikVariable, 1);
  OpenLevel(2);
  const int32_t inner = EnterIdentifier("X", ikVariable, 2);
  // The search starts at level 2 and works outward, so the level-2 X shadows the level-1 X.
  EXPECT_EQ(LookupIdentifier("X", true, false, 2), inner);
  EXPECT_EQ(FindIdentifier("X"), inner);
  CompilerTables.CurrentLevel = 1; // the inner routine is done
  // Lowering CurrentLevel is enough to leave the inner scope: both lookups now start at the
  // level-1 block.
  EXPECT_EQ(LookupIdentifier("X", true, false, 1), outer);
  EXPECT_EQ(FindIdentifier("X"), outer);
  EXPECT_EQ(LookupIdentifier("X", true, false, 0), 1); // the predeclared one
  // Link 0 ends the chain because the inner X is the first entry of its block; Lev keeps the level
  // passed to EnterIdentifier.
  EXPECT_EQ(Entry(inner).Link, 0);
  EXPECT_EQ(Entry(inner).Lev, 2);
}

TEST(IdentifierLookup, EqualKeysAreToldApartByTheName) {
  FreshTables();
  EnterStandard("", ikVariable, tyNone, 0, 0);
  OpenLevel(1);
  const int32_t ab1 = EnterIdentifier("AB1", ikVariable, 1);
  const int32_t ab2 = EnterIdentifier("AB2", ikVariable, 1);
  // The length and first two characters are the same, so the keys match and only the name
  // comparison separates the two entries.
  ASSERT_EQ(Entry(ab1).Key, Entry(ab2).Key);
  EXPECT_EQ(LookupIdentifier("AB1", false, false, 1), ab1);
  EXPECT_EQ(LookupIdentifier("AB2", false, false, 1), ab2);
  // AB3 has the same key but no entry, so the walk reaches the end of the chain and returns 0.
  EXPECT_EQ(LookupIdentifier("AB3", false, false, 1), 0);
  // Entries of a block are chained newest first, so AB2 points back to AB1.
  EXPECT_EQ(Entry(ab2).Link, ab1);
  EXPECT_EQ(IdentifierName(ab2), "AB2");
}

TEST(IdentifierLookup, NamesEnteredAfterALookupAndAfterAResetAreSeen) {
  FreshTables();
  EnterStandard("", ikVariable, tyNone, 0, 0);
  const int32_t standard = EnterStandard("Y", ikConstant, tyByte, 0, 0);
  CompilerTables.BlockTable[1].Last = static_cast<uint16_t>(standard);
  OpenLevel(1);
  EnterIdentifier("A", ikVariable, 1);
  // Level 1 has no Y yet, so the lookup falls through to the predeclared Y in block 1's chain.
  EXPECT_EQ(LookupIdentifier("Y", false, false, 1), standard);
  // A name declared later at level 1 hides the predeclared one from then on.
  const int32_t global = EnterIdentifier("Y", ikVariable, 1);
  EXPECT_EQ(LookupIdentifier("Y", false, false, 1), global);
  // Redeclaring Y at the same level is an error, even though the new entry would be of a different
  // kind.
  EXPECT_EQ(CompileErrorLines([] { EnterIdentifier("Y", ikConstant, 1); }).back(),
            "Multiple definition of this identifier");
  // The next compile reuses the same entry and block numbers for other names.
  FreshTables();
  EnterStandard("", ikVariable, tyNone, 0, 0);
  const int32_t other = EnterStandard("Z", ikConstant, tyByte, 0, 0);
  CompilerTables.BlockTable[1].Last = static_cast<uint16_t>(other);
  OpenLevel(1);
  const int32_t reused = EnterIdentifier("B", ikVariable, 1);
  // B takes index 2, the index A had before (slot 0, then Z at 1). Neither Y nor A is found, so no
  // earlier chain survives FreshTables.
  EXPECT_EQ(LookupIdentifier("Y", false, false, 1), 0);
  EXPECT_EQ(LookupIdentifier("A", false, false, 1), 0);
  EXPECT_EQ(LookupIdentifier("B", false, false, 1), reused);
  EXPECT_EQ(LookupIdentifier("Z", false, false, 1), other);
}

TEST(IdentifierLookup, FindIdentifierSearchesNothingAtLevelZero) {
  FreshTables();
  EnterStandard("", ikVariable, tyNone, 0, 0);
  const int32_t word = EnterStandard("WORD", ikType, tyWord, 2, 0);
  CompilerTables.BlockTable[1].Last = static_cast<uint16_t>(word);
  // CurrentLevel is still 0 after FreshTables, and at that level FindIdentifier returns 0 even for
  // a predeclared name.
  EXPECT_EQ(FindIdentifier("WORD"), 0);
  CompilerTables.CurrentLevel = 1;
  EXPECT_EQ(FindIdentifier("WORD"), word);
  EXPECT_EQ(FindIdentifier("NOTHERE"), 0);
}

TEST(IdentifierLookup, ErrorsForDuplicatesMissingNamesAndEepromAccess) {
  FreshTables();
  EnterStandard("", ikVariable, tyNone, 0, 0);
  OpenLevel(1);
  const int32_t e2 = EnterIdentifier("E2V", ikVariable, 1);
  // IsE2 is the flag that the third lookup argument tests.
  CompilerTables.IdentifierTable[static_cast<size_t>(e2)].IsE2 = true;

  EXPECT_EQ(CompileErrorLines([] { EnterIdentifier("E2V", ikConstant, 1); }).back(),
            "Multiple definition of this identifier");
  EXPECT_EQ(CompileErrorLines([] { LookupIdentifier("NONE", true, false, 1); }).back(),
            "Undefined identifier");
  // A lookup with the third argument true fails on an IsE2 entry; the same lookup with it false
  // succeeds.
  EXPECT_EQ(CompileErrorLines([] { LookupIdentifier("E2V", true, true, 1); }).back(),
            "Direct access of E2 variable");
  EXPECT_EQ(LookupIdentifier("E2V", true, false, 1), e2);
}

TEST(EnterIdentifier, TakesDirectiveStateAndTheOwningRoutine) {
  FreshTables();
  EnterStandard("", ikVariable, tyNone, 0, 0);
  OpenLevel(1);
  // DynamicVars is on before the level-1 variable is entered, yet only the level-2 variable ends
  // up dynamic.
  Directives.DynamicVars = true;
  const int32_t shareVar = EnterIdentifier("SH", ikVariable, 1);
  OpenLevel(2);
  // Blk is taken from CurrentProcedure when the entry is made, whatever block OpenLevel created;
  // Blk is checked against 7 below.
  CompilerTables.CurrentProcedure = 7;
  Directives.SharingActive = true;
  Directives.ShareVariable = static_cast<uint16_t>(shareVar);
  // The pending mark goes to the first variable entered after it and is then cleared, so B does
  // not get it. The constant before A passes the mark on untouched.
  Directives.ShareFirstPending = true;
  const int32_t constant = EnterIdentifier("C", ikConstant, 2);
  const int32_t first = EnterIdentifier("A", ikVariable, 2);
  const int32_t second = EnterIdentifier("B", ikVariable, 2);

  EXPECT_FALSE(Entry(shareVar).IsDynamic); // level 1 variables never live in a frame
  EXPECT_TRUE(Entry(first).IsDynamic);
  EXPECT_FALSE(Entry(constant).ShareFirst); // a constant leaves the pending mark alone
  EXPECT_TRUE(Entry(first).ShareFirst);
  EXPECT_FALSE(Entry(second).ShareFirst);
  EXPECT_EQ(Entry(second).ShareVar, shareVar);
  EXPECT_EQ(Entry(constant).ShareVar, shareVar);
  EXPECT_EQ(Entry(second).Blk, 7);
  // Directives is global, so this reset keeps the settings above out of later tests.
  ResetDirectives();
}

TEST(TableOverflow, EveryFullTableEndsInFatalWithItsName) {
  TTempDir dir;
  struct TCase {
    const char* table;
    void (*fill)();
  } cases[] = {
      {"IDENTIFIER",
       [] {
         // Slots 0 through MaxIdentifier fill the table, so ONEMORE is the first entry with no
         // slot.
         for (int i = 0; i <= MaxIdentifier; ++i)
           EnterStandard("N" + std::to_string(i), ikConstant, tyByte, 0, 0);
         EnterStandard("ONEMORE", ikConstant, tyByte, 0, 0);
       }},
      {"PROCEDURES",
       [] {
         // FreshTables already holds block 1, so these calls fill the blocks up to MaxBlock and
         // the next call overflows.
         for (int i = 1; i < MaxBlock; ++i)
           EnterBlock();
         EnterBlock();
       }},
      {"ARRAYS",
       [] {
         for (int i = 0; i < MaxArray; ++i)
           EnterArray(tyByte, 0, 1);
         EnterArray(tyByte, 0, 1);
       }},
      {"LEVELS", [] { SetDisplay(MaxLevel + 1, 1); }},
      {"LEVELS",
       [] {
         // The WITH stack reports its overflow under the LEVELS name as well.
         for (int i = 0; i < MaxWithDepth; ++i)
           PushWithRecord(1, 0);
         PushWithRecord(1, 0);
       }},
  };
  for (const TCase& c : cases) {
    FreshTables();
    // Setting a source name makes the fatal message show the file and its lines, and lets the test
    // check that no .TBL file appears next to it.
    Reader.SourceFileName = dir / "prog.pas";
    int statusShown = 0;
    const auto lines = CompileErrorLines(c.fill, &statusShown);
    ASSERT_EQ(lines.size(), 7u) << c.table; // after the file, the source lines and the caret
    EXPECT_EQ(lines[0], dir / "prog.pas");
    EXPECT_EQ(lines[5], std::string("Compiler table for ") + c.table + " overflowed");
    EXPECT_EQ(lines[6], " Fatal termination of Quillon");
    // The assembler status is shown exactly once before the fatal end.
    EXPECT_EQ(statusShown, 1);
    EXPECT_FALSE(FileExists(dir / "prog.TBL")) << c.table;
  }
  // The refused push leaves WithDepth at its maximum rather than one past it.
  EXPECT_EQ(CompilerTables.WithDepth, MaxWithDepth);
}

TEST(IdentifierOverflow, TheLastSlotIsStillUsable) {
  FreshTables();
  // EnterStandard accepts repeated names, so a single name can fill every slot.
  for (int i = 0; i <= MaxIdentifier; ++i)
    EnterStandard("N", ikConstant, tyByte, 0, 0);
  EXPECT_EQ(CompilerTables.LastIdentifier, MaxIdentifier);
  // The last slot is linked to the one before it, so it was entered like the others and not
  // refused.
  EXPECT_EQ(Entry(MaxIdentifier).Link, MaxIdentifier - 1);
}

TEST(EnterArray, BoundsAreCheckedBeforeTheTable) {
  FreshTables();
  struct TCase {
    int32_t low, high;
    bool accepted;
  } cases[] = {{0, 65535, true},  {5, 5, true},         {-3, 4, true},          {-32768, -32768, true},
               {-32769, 0, true}, {-40000, -39996, true}, {-2147483647 - 1, -2147483647 - 1, true},
               {5, 3, false},     {0, 65536, false},     {65536, 70000, false},  {-1, -3, false}};
  // Ranges are accepted when low <= high and high <= 65535, with any low down to the smallest
  // int32. 5..3 and -1..-3 fail on order, and 0..65536 and 65536..70000 fail on the upper limit.
  for (const TCase& c : cases) {
    if (c.accepted) {
      const int32_t index = EnterArray(tyInteger, c.low, c.high);
      const TArrayEntry& entry = CompilerTables.ArrayTable[static_cast<size_t>(index)];
      EXPECT_EQ(entry.InxTyp, tyInteger);
      EXPECT_EQ(entry.Low, c.low);
      EXPECT_EQ(entry.High, c.high);
    } else {
      const int32_t before = CompilerTables.LastArray;
      EXPECT_EQ(CompileErrorLines([&c] { EnterArray(tyInteger, c.low, c.high); }).back(),
                "Illegal bounds for an array index")
          << c.low << ".." << c.high;
      // A rejected range takes no slot, because the bounds are checked before the table is
      // touched.
      EXPECT_EQ(CompilerTables.LastArray, before);
    }
  }
}

TEST(FindWithField, InnermostRecordWinsAndOnlyOpenRecordsCount) {
  FreshTables();
  EnterStandard("", ikVariable, tyNone, 0, 0);
  OpenLevel(1);
  // A record type is its type entry followed by entries flagged Fld; its field list runs until the
  // first entry without the flag.
  const auto record = [](const char* name, std::initializer_list<const char*> fields) {
    const int32_t type = EnterIdentifier(name, ikType, 1);
    for (const char* field : fields)
      CompilerTables.IdentifierTable[static_cast<size_t>(EnterIdentifier(field, ikVariable, 1))]
          .Fld = true;
    return static_cast<uint16_t>(type);
  };
  const uint16_t r1 = record("R1", {"A", "B"});
  const uint16_t r2 = record("R2", {"BB", "C"});
  EnterIdentifier("AFTER", ikVariable, 1); // ends R2's fields

  // These start values are ones no match would produce, so a found result has to overwrite them.
  uint16_t index = 99;
  int level = -1;
  EXPECT_FALSE(FindWithFieldEntry("A", index, level));
  // With R1 open at WITH depth 0, its fields are found and the depth is returned in level.
  PushWithRecord(r1, 0);
  EXPECT_TRUE(FindWithFieldEntry("B", index, level));
  EXPECT_EQ(IdentifierName(index), "B");
  EXPECT_EQ(level, 0);
  // C belongs to R2, which is not open yet.
  EXPECT_FALSE(FindWithFieldEntry("C", index, level));
  PushWithRecord(r2, 0);
  EXPECT_TRUE(FindWithFieldEntry("C", index, level));
  EXPECT_EQ(level, 1);
  // A is not a field of R2, so the search moves on to the outer R1 at depth 0.
  EXPECT_TRUE(FindWithFieldEntry("A", index, level)); // outer WITH still open
  EXPECT_EQ(level, 0);
  // AFTER has no Fld flag, so it lies outside both records.
  EXPECT_FALSE(FindWithFieldEntry("AFTER", index, level));
}

TEST(StringTypes, ArraysOfArraysLeadToTheirCharArray) {
  FreshTables();
  EnterStandard("", ikVariable, tyNone, 0, 0);
  // Builds a char array of ten elements, an array of four such rows, and an array of bytes.
  const int32_t chars = EnterArray(tyByte, 0, 9);
  CompilerTables.ArrayTable[static_cast<size_t>(chars)].ElTyp = tyChar;
  const int32_t rows = EnterArray(tyByte, 0, 3);
  CompilerTables.ArrayTable[static_cast<size_t>(rows)].ElTyp = tyArray;
  CompilerTables.ArrayTable[static_cast<size_t>(rows)].ElRef = static_cast<uint16_t>(chars);
  const int32_t bytes = EnterArray(tyByte, 0, 3);
  CompilerTables.ArrayTable[static_cast<size_t>(bytes)].ElTyp = tyByte;

  const auto variable = [](const char* name, TTypeCode typ, int32_t ref) {
    const int32_t index = EnterStandard(name, ikVariable, typ, 0, static_cast<uint16_t>(ref));
    return index;
  };
  const int32_t s = variable("S", tyArray, chars);
  const int32_t table = variable("T", tyArray, rows);
  const int32_t b = variable("B", tyArray, bytes);
  const int32_t w = variable("W", tyWord, 0);

  EXPECT_TRUE(IsStringIdentifier(s));
  // An array of char arrays is not a string itself, but StringElementRef follows ElRef down to the
  // char array.
  EXPECT_FALSE(IsStringIdentifier(table));
  uint16_t ref = 0;
  EXPECT_TRUE(StringElementRef(table, ref));
  EXPECT_EQ(ref, chars);
  // The walk ends with false on a byte element type and on a type that is not an array.
  EXPECT_FALSE(StringElementRef(b, ref));
  EXPECT_FALSE(StringElementRef(w, ref));
  // A damaged self-referencing array ends the walk instead of looping.
  CompilerTables.ArrayTable[static_cast<size_t>(rows)].ElRef = static_cast<uint16_t>(rows);
  EXPECT_FALSE(StringElementRef(table, ref));
}

TEST(EnterVariable, EntersTheIdentifierReadAndMovesOn) {
  TScopedRecorder scope;
  // The reader and recorder are set up before the tables, so COUNT is read from this single line.
  ResetReaderForSource();
  Reader.SourceLines = {"COUNT, 5"};
  FreshTables();
  EnterStandard("", ikVariable, tyNone, 0, 0);
  OpenLevel(1);
  Module.CompilingUnit = true;
  // While a unit is being compiled and an interface file is open, each entered name is also
  // written to the interface line.
  OpenInterfaceFile("unit.qbi");
  // Reads COUNT as the current symbol; EnterVariable uses it and then reads the comma after it.
  GetSymbol();
  const int32_t count = EnterVariable(1);
  EXPECT_EQ(IdentifierName(count), "COUNT");
  EXPECT_EQ(Entry(count).Obj, ikVariable);
  EXPECT_EQ(Scanner.CurrentSymbol, syComma);
  EXPECT_EQ(UnitInterface.CurrentLine, "COUNT");
  GetSymbol();
  EXPECT_THROW(EnterVariable(1), ECompileError); // a number is no identifier
  EXPECT_EQ(scope.Recorder.Messages.back(), "Expected an identifier");
  // Unit mode and the interface file are global, so both are undone here for later tests.
  Module.CompilingUnit = false;
  ResetUnitInterface();
}
