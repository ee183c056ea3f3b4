/*
 * Builds the scanner's fixed lookup tables and the identifiers every module starts with.
 * InitCompiler fills the character classes and the one-character symbol table, then calls each
 * part's per-compile reset. EnterStandardIdentifiers then enters, in a fixed order, the built-in
 * string array, every row of StandardEntries, HEAPPTR, the device definitions and a closing
 * unnamed procedure. Each EnterStandard call takes the next entry number, so reordering or
 * inserting rows shifts the numbers of everything after them.
 */
#include "compiler/compiler_init.h"

#include "codegen/operand_stack.h"
#include "compiler/block_parser.h"
#include "compiler/declarations.h"
#include "compiler/device_definition.h"
#include "compiler/expression_parser.h"
#include "compiler/routine_calls.h"
#include "compiler/routine_declarations.h"
#include "front/compile_errors.h"
#include "front/directives.h"
#include "front/source_reader.h"
#include "front/unit_interface.h"

namespace {

// One predeclared identifier, passed field for field to EnterStandard. Ref is nonzero only for the
// string-valued functions (COPY, INTTOSTR, INTTOHEX), where it names the built-in string array.
struct TStandardEntry {
  const char* Name;
  TIdentifierKind Kind;
  TTypeCode Typ;
  uint16_t Number; // size of a type (TypeSize), number of a predeclared routine, value of a constant
  uint16_t Ref;
};

// The predeclared identifiers in the order (and so the entry numbers) programs rely on; the
// parser dispatches on the numbers of the routines.
constexpr TStandardEntry StandardEntries[] = {
    {"", ikVariable, tyNone, 0, 0}, // entry 0, the sentinel
    {"FALSE", ikConstant, tyBoolean, 0, 0},
    {"TRUE", ikConstant, tyBoolean, 1, 0},
    {"NIL", ikConstant, tyWord, 0, 0},
    {"REAL", ikType, tyReal, TypeSize(tyReal), 0},
    {"SINGLE", ikType, tyReal, TypeSize(tyReal), 0},
    {"CHAR", ikType, tyChar, TypeSize(tyChar), 0},
    {"BOOLEAN", ikType, tyBoolean, TypeSize(tyBoolean), 0},
    {"INTEGER", ikType, tyInteger, TypeSize(tyInteger), 0},
    {"BYTE", ikType, tyByte, TypeSize(tyByte), 0},
    {"LONGINT", ikType, tyLongInt, TypeSize(tyLongInt), 0},
    {"WORD", ikType, tyWord, TypeSize(tyWord), 0},
    {"SHORTINT", ikType, tyShortInt, TypeSize(tyShortInt), 0},
    {"TRIPLET", ikType, tyTriplet, TypeSize(tyTriplet), 0},
    {"POINTER", ikType, tyWord, TypeSize(tyWord), 0},
    {"TSHARE", ikType, tyTShare, TypeSize(tyTShare), 0},
    {"ABS", ikFunction, tyReal, 0, 0},
    {"ODD", ikFunction, tyBoolean, 4, 0},
    {"CHR", ikFunction, tyChar, 5, 0},
    {"ORD", ikFunction, tyLongInt, 6, 0},
    {"SUCC", ikFunction, tyChar, 7, 0},
    {"PRED", ikFunction, tyChar, 8, 0},
    {"SIZEOF", ikFunction, tyLongInt, 20, 0},
    {"INP", ikFunction, tyByte, 21, 0},
    {"NEW", ikProcedure, tyNone, 13, 0},
    {"E2READ", ikFunction, tyInteger, 22, 0},
    {"ADDR", ikFunction, tyWord, 23, 0},
    {"@", ikFunction, tyWord, 24, 0},
    {"INC", ikProcedure, tyNone, 5, 0},
    {"DEC", ikProcedure, tyNone, 6, 0},
    {"MOVE", ikProcedure, tyNone, 7, 0},
    {"FILLCHAR", ikProcedure, tyNone, 8, 0},
    {"E2WRITE", ikProcedure, tyNone, 9, 0},
    {"E2BLOCKREAD", ikProcedure, tyNone, 10, 0},
    {"E2BLOCKWRITE", ikProcedure, tyNone, 17, 0},
    {"LENGTH", ikFunction, tyByte, 25, 0},
    {"COPY", ikFunction, tyArray, 26, StringTypeArray},
    {"INTTOSTR", ikFunction, tyArray, 27, StringTypeArray},
    {"INTTOHEX", ikFunction, tyArray, 28, StringTypeArray},
    {"INSERT", ikProcedure, tyNone, 11, 0},
    {"DELETE", ikProcedure, tyNone, 12, 0},
    {"STRTOINT", ikFunction, tyLongInt, 29, 0},
    {"STRTOINTDEF", ikFunction, tyLongInt, 30, 0},
    {"LO", ikFunction, tyByte, 31, 0},
    {"HI", ikFunction, tyByte, 32, 0},
    {"LOWORD", ikFunction, tyInteger, 33, 0},
    {"HIWORD", ikFunction, tyInteger, 34, 0},
    {"UPCASE", ikFunction, tyChar, 35, 0},
    {"POS", ikFunction, tyInteger, 36, 0},
    {"POSN", ikFunction, tyInteger, 37, 0},
    {"MARK", ikProcedure, tyNone, 14, 0},
    {"RELEASE", ikProcedure, tyNone, 15, 0},
    {"GETMEM", ikProcedure, tyNone, 16, 0},
    {"WDR", ikProcedure, tyNone, 18, 0},
    {"SLEEP", ikProcedure, tyNone, 19, 0},
    {"OUT", ikProcedure, tyNone, 20, 0},
    {"ASINT", ikFunction, tyInteger, 39, 0},
    {"ASWORD", ikFunction, tyWord, 40, 0},
    {"ASBYTE", ikFunction, tyByte, 41, 0},
    {"ASLONGINT", ikFunction, tyLongInt, 42, 0},
    {"SWAP", ikFunction, tyByte, 45, 0},
    {"IOBITHIGH", ikFunction, tyBoolean, 46, 0},
    {"IOBITLOW", ikFunction, tyBoolean, 47, 0},
    {"SWAP_WORD", ikFunction, tyWord, 43, 0},
    {"SWAP_LONGINT", ikFunction, tyLongInt, 44, 0},
    {"INTERRUPT_ENTRY", ikProcedure, tyNone, 21, 0},
    {"INTERRUPT_EXIT", ikProcedure, tyNone, 22, 0},
    {"EI", ikProcedure, tyNone, 23, 0},
    {"DI", ikProcedure, tyNone, 24, 0},
    {"SETIOBIT", ikProcedure, tyNone, 25, 0},
    {"CLRIOBIT", ikProcedure, tyNone, 26, 0},
    {"EXTENDTOINTEGER", ikFunction, tyInteger, 52, 0},
    {"EXTENDTOLONGINT", ikFunction, tyLongInt, 53, 0},
    {"BITLOW", ikFunction, tyBoolean, 54, 0},
    {"BITHI", ikFunction, tyBoolean, 55, 0},
    {"TOGGLEBIT", ikProcedure, tyNone, 27, 0},
    {"STRADD", ikProcedure, tyNone, 46, 0},
    {"BREAKER", ikProcedure, tyNone, 47, 0},
};

// Characters of the language other than letters and digits.
constexpr const char* LanguageCharacters = " !#$%'()*+,-./:;<=>[]^_{}";

// Class codes: 0 for 'A'..'Z' and '@', 1 for 'a'..'z', 2 for digits, 3 for the characters in
// LanguageCharacters, 4 for everything else.
void FillCharClasses() {
  auto& charClass = Scanner.CharClass;
  // Filling with 4 first leaves every character not set below, bytes 128..255 included, in class
  // 4.
  charClass.fill(4);
  // '@' gets the class of an uppercase letter, and StandardEntries has a function named "@".
  charClass['@'] = 0;
  for (int c = 'A'; c <= 'Z'; ++c)
    charClass[static_cast<size_t>(c)] = 0;
  for (int c = 'a'; c <= 'z'; ++c)
    charClass[static_cast<size_t>(c)] = 1;
  for (int c = '0'; c <= '9'; ++c)
    charClass[static_cast<size_t>(c)] = 2;
  // The cast keeps the index non-negative where plain char is signed.
  for (const char* p = LanguageCharacters; *p != 0; ++p)
    charClass[static_cast<unsigned char>(*p)] = 3;
}

// Slot c - 32 holds the symbol of character c, e.g. '+' (43) at slot 11; characters never set stay
// syNone.
void FillSpecialSymbols() {
  Scanner.SpecialSymbols.fill(syNone);
  const auto set = [](char c, TSymbolCode code) {
    // Every character passed here is printable, so c - 32 never goes below 0.
    Scanner.SpecialSymbols[static_cast<size_t>(c - 32)] = code;
  };
  set('+', syPlus);
  set('-', syMinus);
  set('*', syTimes);
  set('/', sySlash);
  set('(', syLParent);
  set(')', syRParent);
  set('=', syEql);
  set(',', syComma);
  set('[', syLBrack);
  set(']', syRBrack);
  set(';', sySemicolon);
  // Class 4 characters, so the reader never looks these up.
  set('"', syNeq);
  set('&', syAnd);
}

} // namespace

// The two fixed tables are filled first, then each part of the compiler resets its own per-compile
// state.
void InitCompiler() {
  FillSpecialSymbols();
  FillCharClasses();
  ResetSourceReader();
  ResetSymbolReader();
  ResetDirectives();
  ResetIdentifierTables();
  ResetCodeGen();
  ResetBlockParser();
  ResetRoutineDeclarations();
  ResetRoutineCalls();
  ResetUnitInterface();
  ResetDeclarations();
  ResetExpressionParser();
}

void EnterStandardIdentifiers() {
  // Entered before any standard row so that it takes ArrayTable entry StringTypeArray, the Ref the
  // string functions' rows point to. EnterArray records INTEGER as the element type, so the
  // element type is overwritten with CHAR just after.
  const int32_t stringType = EnterArray(tyInteger, 0, 255);
  CompilerTables.ArrayTable[static_cast<size_t>(stringType)].ElTyp = tyChar;

  for (const TStandardEntry& entry : StandardEntries)
    EnterStandard(entry.Name, entry.Kind, entry.Typ, entry.Number, entry.Ref);

  // Entered after the table rows, so its number follows theirs; it is external, not in flash, and
  // given block 0.
  const int32_t heapPtr = EnterStandard("HEAPPTR", ikVariable, tyWord, 2, 0);
  TIdentifierEntry& heap = CompilerTables.IdentifierTable[static_cast<size_t>(heapPtr)];
  heap.IsExternal = true;
  heap.InFlash = false;
  heap.Blk = 0;

  // The device definitions are read after every fixed predeclared name has been entered.
  ReadDeviceDefinition();

  // Entered last, after the device definitions, so its number follows all of block 1's predeclared
  // identifiers.
  EnterStandard("", ikProcedure, tyNone, 0, 0);
}
