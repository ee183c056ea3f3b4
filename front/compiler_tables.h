#pragma once
// The compiler's global tables: every identifier of the module, every block (program, routine,
// record), every array or string type, the block visible at each scope level and the open
// records of WITH statements; and the routines that enter and look up names. The parser fills
// them, the code generator reads them. All are reset at the start of every compile.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

enum TTypeCode : uint8_t {
  tyNone = 0,
  tyByte = 1,
  tyShortInt = 2,
  tyWord = 3,        // also pointers and NIL
  tyInteger = 4,
  tyTriplet = 5,     // 3 bytes
  tyLongInt = 6,
  tyBoolean = 7,
  tyReal = 8,        // REAL and SINGLE
  tyChar = 9,
  tyStringConst = 10,
  tyArray = 11,      // an array of CHAR is a string
  tyRecord = 12,
  tyLabel = 13,
  tyTShare = 14,
};

// The bytes a value of a simple type takes; 0 for the types whose size lies in their identifier
// or array entry (arrays, records, string constants, TSHARE) and for none and label.
constexpr uint16_t TypeSize(TTypeCode typ) {
  switch (typ) {
  case tyByte:
  case tyShortInt:
  case tyBoolean:
  case tyChar:
    return 1;
  case tyWord:
  case tyInteger:
    return 2;
  case tyTriplet:
    return 3;
  case tyLongInt:
  case tyReal:
    return 4;
  default:
    return 0;
  }
}

// The groups by which generated code holds a value: a byte in R16 or R20, a word in WA or WB,
// a long (LONGINT, SINGLE) in LA or LB. TRIPLET is loaded as a long but stored as three bytes,
// so it belongs to none of them.
constexpr bool IsByteGroup(TTypeCode typ) {
  return typ == tyByte || typ == tyShortInt || typ == tyBoolean || typ == tyChar;
}

constexpr bool IsWordGroup(TTypeCode typ) {
  return typ == tyWord || typ == tyInteger;
}

constexpr bool IsLongGroup(TTypeCode typ) {
  return typ == tyLongInt || typ == tyReal;
}

// The integer types and none (an operand not yet typed): what arithmetic accepts.
constexpr bool IsNumeric(TTypeCode typ) {
  return typ <= tyLongInt;
}

enum TIdentifierKind : uint8_t {
  ikConstant = 0,
  ikVariable = 1,
  ikType = 2,
  ikProcedure = 3,
  ikFunction = 4,
  ikLabel = 5,
};

// Where an ABSOLUTE entry lives: as any other (None), at the address AbsTarget (Address), or
// where the entry AbsTarget lives, being another name of it (Alias).
enum class TAbsKind : uint8_t { None = 0, Address = 1, Alias = 2 };

// One identifier. Field widths are those the code generator and the table dump rely on;
// arithmetic on them wraps as the widths say.
struct TIdentifierEntry {
  uint16_t NameIndex = 0;   // index of the name in IdentifierNames
  uint16_t Key = 0;         // NameKey of the name, compared before the name
  uint16_t Link = 0;        // previous entry of the same block (0 ends the chain)
  TIdentifierKind Obj = ikConstant;
  TTypeCode Typ = tyNone;   // for a pointer: the type pointed to
  uint16_t Ref = 0;         // ArrayTable index (array), BlockTable index (record, label),
                            // result Ref (function); $FFFF: pointer to a type not yet declared
  uint8_t Lev = 0;          // scope level
  int32_t Value = 0;        // constant value, string pool index, label or routine number, bit
  TAbsKind AbsKind = TAbsKind::None;
  uint8_t ParamCount = 0;
  uint16_t BlockIndex = 0;  // BlockTable index of a routine's block
  uint16_t Adr = 0;         // offset in its block; code location of a routine
  uint16_t Size = 0;        // size in bytes (2 for a pointer)
  uint16_t Blk = 0;         // CurrentProcedure when the entry was made
  uint16_t AbsTarget = 0;   // absolute address, aliased entry, bit mask, vector byte address,
                            // low word of a device constant
  uint16_t Ptr = 0;         // identifier index of the named type (pointer: of the pointee)
  uint16_t PointeeSize = 0;
  uint16_t ShareVar = 0;    // TSHARE variable this variable overlays (0 none)
  uint16_t FrameOffset = 0; // displacement of a parameter or dynamic variable in its frame
  uint16_t StackNeed = 0;   // run-time stack bytes a routine needs
  uint16_t ParamBytes = 0;  // bytes of a routine's parameters on the run-time stack
  bool InFlash = false;     // lives in program memory (typed constants)
  bool Fld = false;         // a record field
  bool IsExternal = false;  // defined by another module
  bool IsGlobal = false;    // exported
  bool IsPointer = false;   // a pointer to Typ/Ref
  bool HoldsValue = false;  // a value, not a VAR parameter (which holds an address)
  bool ShareFirst = false;  // first variable of a sharing region
  bool IsE2 = false;        // EEPROM variable or constant
  bool IsDynamic = false;   // lives in its routine's frame on the run-time stack
  bool HasFrameLink = false;// a nested routine with a frame: its callers push the top of the
                            // enclosing routine's frame above its parameters
  bool VarParamInFlash = false; // a VAR parameter declared under {#X CODE}: read from program memory
  bool BodyCompiled = false;    // a routine whose body has been compiled to its end
  bool FollowsFrameLink = false;// a routine whose link is read, by its body or a routine nested in it
};

struct TBlockEntry {
  uint16_t Last = 0;    // last identifier entered in the block: head of its chain
  uint16_t LastPar = 0; // last parameter of the block's routine
  uint16_t PSize = 0;   // offset counter after the parameters
  uint16_t VSize = 0;   // offset counter after the variables
};

struct TArrayEntry {
  TTypeCode InxTyp = tyNone;
  TTypeCode ElTyp = tyNone;
  uint16_t ElRef = 0;
  int32_t Low = 0;             // signed: a low bound may be negative
  int32_t High = 0;
  uint16_t ElSize = 0;        // 2 for pointer elements
  uint16_t Size = 0;
  uint16_t ElPtr = 0;         // identifier index of the element type, 0 for a string
  uint16_t ElPointeeSize = 0;
  bool ElIsPointer = false;
};

struct TWithEntry {
  uint16_t RecordType = 0;      // identifier index of the record type; its fields follow it
  uint16_t AddressSequence = 0; // AddressSequenceCount - 1 when the record was opened
  uint16_t Cell = 0;            // number of the WITH cell holding the record's address
  bool InFlash = false;         // the record lies in program memory
};

constexpr int MaxIdentifier = 20000; // entries 1..20000 after the sentinel
constexpr int MaxBlock = 500;
constexpr int MaxArray = 500;
constexpr int MaxLevel = 7;          // Display holds levels 0..7
constexpr int MaxWithDepth = 10;     // records open at once in WITH statements

using TIdentifierTable = std::array<TIdentifierEntry, MaxIdentifier + 1>;
// The identifier table's room: zero bytes, which a program gets without touching them. Most of
// its megabyte is never used, and writing it would cost a build a page fault per 4 KB.
extern TIdentifierTable IdentifierTableRoom;

struct TCompilerTables {
  TIdentifierTable& IdentifierTable = IdentifierTableRoom;
  std::vector<std::string> IdentifierNames;
  int32_t LastIdentifier = -1;
  int32_t UsedIdentifiers = 0;    // entries 0..UsedIdentifiers-1 may differ from a new entry

  std::array<TBlockEntry, MaxBlock + 1> BlockTable{}; // entry 0 unused
  int32_t LastBlock = 1;

  std::array<TArrayEntry, MaxArray + 1> ArrayTable{}; // entry 0 unused; 1 the string type
  int32_t LastArray = 0;

  std::array<int32_t, MaxLevel + 1> Display{};
  uint16_t CurrentLevel = 0;      // level of the block being compiled
  uint16_t CurrentProcedure = 0;  // entry of the routine being compiled (0: main program);
                                  // set by the routine declarations, copied into Blk

  std::array<TWithEntry, MaxWithDepth> WithStack{};
  uint16_t WithDepth = 0;
};

extern TCompilerTables CompilerTables;

// Empties the identifier and array tables and the WITH stack, and sets LastIdentifier -1,
// LastArray 0, LastBlock 1, Display[0] 1, CurrentLevel 0 and CurrentProcedure 0 (InitCompiler's
// part).
void ResetIdentifierTables();
// Clears all BlockTable entries (ResetCompiler's part).
void ClearBlockTable();

// 16-bit key of a name from its length and first two characters: 0 for an empty name.
uint16_t NameKey(const std::string& name);
// Removes the last character (an empty string stays empty).
void DeleteLastChar(std::string& text);

// Enters name into the block Display[level]; MultipleDefinition when the block already holds
// it, Fatal(Identifiers) when the table is full. The caller counts the entries its block made.
// Returns the new index.
int32_t EnterIdentifier(const std::string& name, TIdentifierKind kind, int level);
// Enters the current symbol, which must be an identifier (ExpectedIdentifier), as a variable at
// level and reads the next symbol; below level 3 the name also goes to the unit's interface text.
int32_t EnterVariable(int level);
// Appends a predeclared entry at level 0 without a duplicate check: Adr, Value and Size take
// number, HoldsValue is set, every other field 0. Fatal(Identifiers) when the table is full.
int32_t EnterStandard(const std::string& name, TIdentifierKind kind, TTypeCode typ,
                      uint16_t number, uint16_t ref);
// A new BlockTable entry with Last and LastPar 0; Fatal(Procedures) when the table is full.
int32_t EnterBlock();
// A new ArrayTable entry with InxTyp, Low and High; IllegalArrayBounds for bounds reversed,
// below -32768 or beyond 65535, Fatal(Arrays) when the table is full.
int32_t EnterArray(TTypeCode indexType, int32_t low, int32_t high);
// Makes block the one visible at level; Fatal(Levels) beyond level 7.
void SetDisplay(int level, int32_t block);
// Opens a record for a WITH statement; Fatal(Levels) when 10 records are open already.
void PushWithRecord(uint16_t recordType, uint16_t addressSequence);

// The visible entry of name as seen from level (searched from level down to 0), or 0.
// MustExist: UndefinedIdentifier when not found; NoE2: DirectE2Access for an EEPROM entry.
uint16_t LookupIdentifier(const std::string& name, bool mustExist, bool noE2, int level);
// The visible entry of name as seen from CurrentLevel, or 0; 0 at once while CurrentLevel is 0.
// Never reports an error.
uint16_t FindIdentifier(const std::string& name);
// The entry's name ("" for an index outside the table).
std::string IdentifierName(int32_t index);
// A routine's parameters are the entries after its heading entry (Blk) up to this one.
int32_t LastParameterId(const TIdentifierEntry& routine);

// Looks name up among the fields of the open WITH records, innermost first. On a match: index
// := the field's entry, withLevel := the WITH level (from 0) whose record holds it, True. The
// statement parser then marks the start of an address computation and loads that level's WITH
// cell plus the field's Adr (the code generator's part of a WITH field reference).
bool FindWithFieldEntry(const std::string& name, uint16_t& index, int& withLevel);

bool IsStringType(TTypeCode typ, uint16_t ref);
bool IsStringIdentifier(int32_t index);
// Follows arrays of arrays from the entry's type to an array of CHAR: True with ref that array.
bool StringElementRef(int32_t index, uint16_t& ref);
