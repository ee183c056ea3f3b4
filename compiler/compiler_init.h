#pragma once
// The compiler's start of every compile: the scanner's fixed tables and the per-compile resets
// (InitCompiler), and the identifiers every program can use without declaring them
// (EnterStandardIdentifiers).

#include <cstdint>
#include <initializer_list>

#include "front/compiler_tables.h"
#include "front/symbol_reader.h"

// The symbol sets the parser passes around as follower sets; constant for the whole compile.
inline constexpr TSymbolSet ConstBegSys{syByteConst, syIntConst,  syWordConst,   syLongConst,
                                        syRealConst, syCharConst, syStringConst, syPlus,
                                        syMinus,     syIdent};
inline constexpr TSymbolSet TypeBegSys{syArray, syRecord, syString, syIdent, syCaret};
inline constexpr TSymbolSet BlockBegSys{syConst, syType,  syVar,   syFunction, syProcedure,
                                        syBegin, syLabel, syE2Var, syE2Const};
inline constexpr TSymbolSet FacBegSys{syByteConst, syIntConst,    syWordConst, syLongConst,
                                      syRealConst, syCharConst,   syStringConst, syPlus,
                                      syMinus,     syNot,         syLParent,     syIdent};
inline constexpr TSymbolSet StatBegSys{syBegin, syRepeat, syWhile,    syFor,   syWith, syIf,
                                       syCase,  syGoto,   syAsm, syContinue, syBreak, syExit};

// A set of type codes 0..31.
struct TTypeCodeSet {
  uint32_t Bits = 0;
  constexpr TTypeCodeSet(std::initializer_list<TTypeCode> codes) {
    for (TTypeCode code : codes)
      Bits |= uint32_t(1) << code;
  }
  constexpr bool Contains(TTypeCode code) const { return code < 32 && (Bits >> code & 1) != 0; }
};

// The type codes whose values are assigned without comparing Ref.
inline constexpr TTypeCodeSet StandardTypes{tyNone,    tyByte, tyWord, tyInteger,    tyLongInt,
                                            tyBoolean, tyReal, tyChar, tyStringConst};

// Fills the character classes and the one-character symbols, and resets the per-compile state.
void InitCompiler();

// Fills block 1 (level 0): the built-in string type, the predeclared constants, types,
// functions and procedures, HEAPPTR, the device definitions and the main program's entry.
void EnterStandardIdentifiers();

// Entry numbers the rest of the compiler looks up by value rather than by name.
constexpr int32_t StringTypeArray = 1; // ArrayTable entry of the built-in string type
