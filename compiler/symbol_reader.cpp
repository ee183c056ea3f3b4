/*
 * Holds the scanner state shared by the reader, the reserved words with their symbol codes, and
 * the conversion of a float to the target's format. KeywordSymbol binary-searches ReservedWords
 * and returns the entry at the same index of KeywordSymbols, so ReservedWords must stay sorted and
 * both tables must stay aligned entry for entry. ResetSymbolReader puts every scanner field back
 * to its starting value.
 */
#include "compiler/symbol_reader.h"

#include <algorithm>
#include <cstring>

TScannerState Scanner;

const std::array<const char*, ReservedWordCount> ReservedWords = {
    "ABSOLUTE", "AND",    "ARRAY",    "ASM",       "AT",      "BEGIN",   "BREAK",
    "CASE",     "CONST",  "CONTINUE", "DIV",       "DO",      "DOWNTO",  "E2CONST",
    "E2VAR",    "ELSE",   "END",      "EXIT",      "EXTERNAL", "FOR",    "FORWARD",
    "FUNCTION", "GLOBAL", "GOTO",     "IF",        "IMPLEMENTATION", "IN", "INTERFACE",
    "LABEL",    "MOD",    "NOT",      "OF",        "OR",      "PROCEDURE", "PROGRAM",
    "RECORD",   "REPEAT", "RL",       "RR",        "SHARE",   "SHL",     "SHR",
    "STRING",   "THEN",   "TO",       "TYPE",      "UNIT",    "UNTIL",   "USES",
    "VAR",      "VECTOR", "WHILE",    "WITH",      "XOR",     ""};

// Entry i is the symbol for ReservedWords[i]; the final syUnused pairs with the empty last word.
const std::array<TSymbolCode, ReservedWordCount> KeywordSymbols = {
    syAbsolute, syAnd,    syArray,    syAsm,       syAbsolute, syBegin,   syBreak,
    syCase,     syConst,  syContinue, syDiv,       syDo,       syDownto,  syE2Const,
    syE2Var,    syElse,   syEnd,      syExit,      syExternal, syFor,     syForward,
    syFunction, syGlobal, syGoto,     syIf,        syImplementation, syIn, syInterface,
    syLabel,    syMod,    syNot,      syOf,        syOr,       syProcedure, syProgram,
    syRecord,   syRepeat, syRl,       syRr,        syShare,    syShl,     syShr,
    syString,   syThen,   syTo,       syType,      syUnit,     syUntil,   syUses,
    syVar,      syVector, syWhile,    syWith,      syXor,      syUnused};

const std::vector<std::string>& KeywordList() {
  // Built once on the first call; the empty last word is copied too and sorts to the front.
  static const std::vector<std::string> list = [] {
    std::vector<std::string> words(ReservedWords.begin(), ReservedWords.end());
    std::sort(words.begin(), words.end());
    return words;
  }();
  return list;
}

TSymbolCode KeywordSymbol(const std::string& word) {
  if (word.empty())
    return syIdent;
  // The words are stored in sorted order, so one binary search finds the index.
  auto it = std::lower_bound(ReservedWords.begin(), ReservedWords.end() - 1, word,
                             [](const char* entry, const std::string& w) { return w.compare(entry) > 0; });
  // The empty last word is left out of the search, so landing on it means not found. Example:
  // "ATX" lands on "BEGIN", which differs, giving syIdent.
  if (it == ReservedWords.end() - 1 || word != *it)
    return syIdent;
  return KeywordSymbols[it - ReservedWords.begin()];
}

void ResetSymbolReader() {
  Scanner.CurrentSymbol = syNone;
  Scanner.CurrentIdent.clear();
  Scanner.CurrentNumber = 0;
  Scanner.CurrentReal = 0;
  Scanner.CurrentSingle = 0;
  Scanner.CurrentString.clear();
  Scanner.DotDotFlag = false;
  Scanner.ConstExprText.clear();
  Scanner.ConstExprStopChar = ' ';
  Scanner.ConstExprMode = false;
  Scanner.ExpandConstants = true;
  Scanner.CompilerOnlyRegion = false;
}

void SingleToTargetFloat(int32_t& dest, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const uint32_t sign = bits >> 31;
  // IEEE single has bias 127 and the target 65, hence the subtraction of 62. Example: 1.0f has
  // exponent 127 and fraction 0, giving 65 << 24 | 0x800000 = 0x41800000.
  const uint32_t exponent = (bits >> 23) & 0xFF;
  const uint32_t fraction = bits & 0x7FFFFF;
  // Zero and denormals both become 0, and the sign of -0 is dropped.
  if (exponent == 0) {
    dest = 0;
    return;
  }
  // The target keeps a 7-bit exponent biased by 65 and stores the leading 1 of the mantissa;
  // exponents that do not fit wrap, as the target's own conversion does.
  const uint32_t result = (sign << 31) | (((exponent - 62) & 0x7F) << 24) | (0x800000 | fraction);
  dest = static_cast<int32_t>(result);
}
