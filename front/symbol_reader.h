#pragma once
// The symbol reader: turns the characters of the source reader into the symbols of the one-pass
// parser (reserved words, identifiers, numbers, character and string constants, special
// symbols), skips comments, runs the compiler directives and folds constant expressions into a
// single number symbol.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Codes 0, 8 and 62 are never produced by the reader.
enum TSymbolCode : uint8_t {
  syNone = 0,
  syByteConst = 1,   // integer constant 0..255
  syIntConst = 2,    // integer constant -32768..-1
  syWordConst = 3,   // integer constant 256..65535
  syLongConst = 4,   // any other integer constant
  syRealConst = 5,
  syCharConst = 6,   // one character
  syStringConst = 7, // 0 or at least 2 characters
  syPlus = 9,
  syMinus = 10,
  syTimes = 11,
  syDiv = 12,
  sySlash = 13,
  syMod = 14,
  syNot = 15,
  syAnd = 16,
  syOr = 17,
  syShl = 18,
  syShr = 19,
  syRr = 20,
  syRl = 21,
  syEql = 22,
  syNeq = 23,
  syGtr = 24,
  syGeq = 25,
  syLss = 26,
  syLeq = 27,
  syLParent = 28,
  syRParent = 29,
  syLBrack = 30,
  syRBrack = 31,
  syComma = 32,
  sySemicolon = 33,
  syPeriod = 34,
  syColon = 35, // ":" and also ".." (then DotDotFlag is set)
  syBecomes = 36,
  syConst = 37,
  syType = 38,
  syVar = 39,
  syArray = 40,
  syRecord = 41,
  syString = 42,
  syFunction = 43,
  syProcedure = 44,
  syProgram = 45,
  syIdent = 46,
  syBegin = 47,
  syEnd = 48,
  syRepeat = 49,
  syUntil = 50,
  syWhile = 51,
  syDo = 52,
  syFor = 53,
  syWith = 54,
  syIf = 55,
  syThen = 56,
  syElse = 57,
  syCase = 58,
  syOf = 59,
  syTo = 60,
  syDownto = 61,
  syUnused = 62, // carried by the empty keyword entry, never read
  syExternal = 63,
  syGlobal = 64,
  syForward = 65,
  syLabel = 66,
  syGoto = 67,
  syAbsolute = 68, // ABSOLUTE and AT
  syXor = 69,
  syAsm = 70,
  syContinue = 71,
  syBreak = 72,
  syExit = 73,
  syIn = 74,
  syCaret = 75,
  syE2Var = 76,
  syE2Const = 77,
  syUses = 78,
  syUnit = 79,
  syInterface = 80,
  syImplementation = 81,
  syVector = 82,
  syShare = 83,
};

// A set of symbol codes 0 to 87; a code above 87 is in no set.
class TSymbolSet {
public:
  static constexpr int MaxCode = 87;

  constexpr TSymbolSet() = default;
  constexpr TSymbolSet(std::initializer_list<TSymbolCode> codes) {
    for (TSymbolCode code : codes)
      Include(code);
  }

  constexpr bool Contains(TSymbolCode code) const {
    return code <= MaxCode && (bits_[code / 64] >> (code % 64) & 1) != 0;
  }
  constexpr void Include(TSymbolCode code) {
    if (code <= MaxCode)
      bits_[code / 64] |= uint64_t(1) << (code % 64);
  }
  constexpr void Exclude(TSymbolCode code) {
    if (code <= MaxCode)
      bits_[code / 64] &= ~(uint64_t(1) << (code % 64));
  }
  constexpr bool Empty() const { return bits_[0] == 0 && bits_[1] == 0; }

  constexpr TSymbolSet operator+(const TSymbolSet& other) const {
    TSymbolSet result = *this;
    result.bits_[0] |= other.bits_[0];
    result.bits_[1] |= other.bits_[1];
    return result;
  }
  constexpr TSymbolSet operator-(const TSymbolSet& other) const {
    TSymbolSet result = *this;
    result.bits_[0] &= ~other.bits_[0];
    result.bits_[1] &= ~other.bits_[1];
    return result;
  }
  constexpr TSymbolSet& operator+=(const TSymbolSet& other) { return *this = *this + other; }
  constexpr bool operator==(const TSymbolSet& other) const = default;

private:
  uint64_t bits_[2] = {0, 0};
};

// The 54 reserved words, each with its symbol code, and one empty entry.
struct TReservedWord {
  const char* Word;
  TSymbolCode Symbol;
};
constexpr int ReservedWordCount = 55;
extern const std::array<TReservedWord, ReservedWordCount> ReservedWords;
// The reserved words sorted, the empty entry first: the position of a word minus 1 is its index
// in ReservedWords.
const std::vector<std::string>& KeywordList();
// The code of an upper-case reserved word, or syIdent for any other text.
TSymbolCode KeywordSymbol(const std::string& word);

// The reader's state. CharClass and SpecialSymbols are filled by InitCompiler; the rest is reset
// by ResetSymbolReader, which InitCompiler calls.
struct TScannerState {
  TSymbolCode CurrentSymbol = syNone;
  std::string CurrentIdent;   // last identifier or reserved word, upper case, at most 255 chars
  int32_t CurrentNumber = 0;  // integer or character code; target-format bits for a real
  double CurrentReal = 0;
  float CurrentSingle = 0;
  std::string CurrentString;  // text of the last character or string constant
  bool DotDotFlag = false;    // ".." was met by this call
  std::string ConstExprText;  // text of a number or constant expression being folded
  char ConstExprStopChar = ' ';
  bool ConstExprMode = false;  // set by the parser in constant declarations and case labels
  bool ExpandConstants = true; // cleared while a routine name is read
  bool CompilerOnlyRegion = false;
  // The symbol the parser held when it asked for the current one, and the one before that:
  // they tell how much of a constant expression may be folded into one number.
  TSymbolCode LeftSymbol = syNone;
  TSymbolCode SymbolBeforeLeft = syNone;
  int8_t FoldSign = 0;     // set by GetSymbolAfterSign for the next symbol only
  bool SignFolded = false; // the last GetSymbol took that sign into its number

  // Character classes of codes 0..255: 0 "@" and "A".."Z", 1 "a".."z", 2 digits, 3 the other
  // characters of the language, 4 characters outside it.
  std::array<uint8_t, 256> CharClass{};
  // Symbol of each one-character symbol, indexed by character code - 32 (codes 32..127).
  std::array<TSymbolCode, 96> SpecialSymbols{};
};

extern TScannerState Scanner;

// Clears the per-compile part of the reader's state (not CharClass or SpecialSymbols).
void ResetSymbolReader();

// Reads the next symbol into Scanner.CurrentSymbol and its value into CurrentIdent,
// CurrentNumber, CurrentReal or CurrentString. Errors end the compile through ReportError.
void GetSymbol();

// While one lives, the reader folds constant expressions with blanks and word operators into
// one number, as in constant declarations; the mode it found is restored at its end.
class TConstExprScope {
public:
  TConstExprScope() : saved_(Scanner.ConstExprMode) { Scanner.ConstExprMode = true; }
  ~TConstExprScope() { Scanner.ConstExprMode = saved_; }
  TConstExprScope(const TConstExprScope&) = delete;
  TConstExprScope& operator=(const TConstExprScope&) = delete;

private:
  bool saved_;
};

// Reads the first symbol of a constant (a bound, a set element, a case label) inside a
// TConstExprScope.
void GetConstSymbol();

// Reads the symbol after a sign that a constant starts with. When it is an integer constant
// expression, the sign is folded into it (applying to its first factor, as at run time) and
// `sign` becomes 1; otherwise the caller applies `sign` itself.
void GetSymbolAfterSign(int32_t& sign);

// An IEEE single in the target's real format: bit 31 sign, bits 30..24 the exponent + 65,
// bits 23..0 the mantissa with its leading 1 stored. Zero and denormals give 0.
void SingleToTargetFloat(int32_t& dest, float value);
