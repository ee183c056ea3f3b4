#pragma once
// The declaration sections of a block: CONST and E2CONST (plain constants; typed constants are
// handed to ParseTypedConstant), TYPE with the type parser every declaration uses, VAR and E2VAR
// with their GLOBAL, EXTERNAL and ABSOLUTE suffixes, and LABEL. Each routine also writes its
// part of a unit's interface text while the interface is being compiled.

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/block_parser.h"
#include "front/compiler_tables.h"
#include "front/symbol_reader.h"

// A constant as ParseConstant reads it. Value: the number for ordinal types, the code of a
// CHAR, 0 or 1 for a BOOLEAN, the IEEE single bits for a REAL, the StringPool index for a string.
struct TConstRec {
  TTypeCode Typ = tyNone;
  int32_t Value = 0;
};

// The type of anything declared, as ParseType returns it and the callers copy it.
struct TTypeInfo {
  TTypeCode Typ = tyNone;   // for a pointer: the type pointed to
  uint16_t Ref = 0;         // ArrayTable or BlockTable index; $FFFF for a pointer still pending
  uint16_t Size = 0;        // 2 for every pointer
  uint16_t Ptr = 0;         // identifier index of the named type (pointer: of the pointee)
  uint16_t PointeeSize = 0;
  bool IsPointer = false;
};

constexpr uint16_t PendingPointerRef = 0xFFFF;

// A pointer to a type named before its declaration: completed at the end of the TYPE section.
// The waiting place is an identifier entry or, for an array of such pointers, an ArrayTable
// entry's element.
struct TPendingPointer {
  std::string Name;
  uint16_t Target = 0;
  bool ArrayElement = false;
};

struct TDeclarationState {
  std::vector<std::string> StringPool; // texts of the string constants; a constant's Value indexes it
  std::vector<TPendingPointer> PendingPointerTypes;
  bool InTypeSection = false;   // only a TYPE section may point to types declared further down
  uint16_t PendingArray = 0;    // ArrayTable entry whose element type is being read (0: none)
};

extern TDeclarationState Declarations;

// Empties the string pool and the pending pointers (with the other tables at each compile).
void ResetDeclarations();

// Reads the next symbol where only a name to declare, a keyword or punctuation can stand: a
// constant's name is delivered as a name, not replaced by its value, so that an inner block or
// a record may declare the name again.
void GetNameSymbol();

// CONST (isE2 false) or E2CONST (true); CurrentSymbol is the section word.
void ConstDeclaration(TBlockContext& context, bool isE2);
// One constant: a literal, a signed number, a constant identifier, or string parts joined by
// "+". Leaves the symbol after it current. Writes its interface text at level 1; the second
// form says itself whether to write it (types inside records and arrays of the interface).
TConstRec ParseConstant(const TSymbolSet& fsys, TBlockContext& context);
TConstRec ParseConstant(const TSymbolSet& fsys, TBlockContext& context, bool render);
// The suffix of a typed constant: ";" then an optional GLOBAL ";". True with code 1 for GLOBAL.
bool ParseConstOptions(int& code);
// The text of a string constant as the scanner reads it back: quoted runs and "#" codes.
std::string QuotedConstantText(const std::string& text);

// TYPE; CurrentSymbol is the section word.
void TypeDeclaration(TBlockContext& context);
// A type wherever one is written. resolve: complete a pending pointer named by CurrentIdent
// (no symbol is read, no text written). Writes the type's interface text at level 1.
TTypeInfo ParseType(const TSymbolSet& fsys, bool resolve, TBlockContext& context);

// VAR (isE2 false) or E2VAR (true); CurrentSymbol is the section word.
void VarDeclaration(TBlockContext& context, bool isE2);
// The suffix after a variable's type. code: 0 none, 1 GLOBAL, 2 EXTERNAL, 4 ABSOLUTE address,
// 8 ABSOLUTE variable, +16 for GLOBAL after ABSOLUTE; target: the address or the aliased entry.
bool ParseVariableOptions(TBlockContext& context, int& code, uint16_t& target);
// The COFF line of a variable or value parameter of a simple type, in RAM outside any frame,
// once it is known whether another module holds its cell (with COFF on; else nothing).
void DescribeVariable(int32_t id);
// LABEL; CurrentSymbol is the section word.
void LabelDeclaration(TBlockContext& context);
