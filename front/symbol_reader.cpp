#include "front/symbol_reader.h"

#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/const_folding.h"
#include "front/directives.h"
#include "front/source_reader.h"
#include "platform/file_names.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

TScannerState Scanner;

// Sorted by word (the empty entry last), so that one binary search finds a word.
const std::array<TReservedWord, ReservedWordCount> ReservedWords = {{
    {"ABSOLUTE", syAbsolute},
    {"AND", syAnd},
    {"ARRAY", syArray},
    {"ASM", syAsm},
    {"AT", syAbsolute},
    {"BEGIN", syBegin},
    {"BREAK", syBreak},
    {"CASE", syCase},
    {"CONST", syConst},
    {"CONTINUE", syContinue},
    {"DIV", syDiv},
    {"DO", syDo},
    {"DOWNTO", syDownto},
    {"E2CONST", syE2Const},
    {"E2VAR", syE2Var},
    {"ELSE", syElse},
    {"END", syEnd},
    {"EXIT", syExit},
    {"EXTERNAL", syExternal},
    {"FOR", syFor},
    {"FORWARD", syForward},
    {"FUNCTION", syFunction},
    {"GLOBAL", syGlobal},
    {"GOTO", syGoto},
    {"IF", syIf},
    {"IMPLEMENTATION", syImplementation},
    {"IN", syIn},
    {"INTERFACE", syInterface},
    {"LABEL", syLabel},
    {"MOD", syMod},
    {"NOT", syNot},
    {"OF", syOf},
    {"OR", syOr},
    {"PROCEDURE", syProcedure},
    {"PROGRAM", syProgram},
    {"RECORD", syRecord},
    {"REPEAT", syRepeat},
    {"RL", syRl},
    {"RR", syRr},
    {"SHARE", syShare},
    {"SHL", syShl},
    {"SHR", syShr},
    {"STRING", syString},
    {"THEN", syThen},
    {"TO", syTo},
    {"TYPE", syType},
    {"UNIT", syUnit},
    {"UNTIL", syUntil},
    {"USES", syUses},
    {"VAR", syVar},
    {"VECTOR", syVector},
    {"WHILE", syWhile},
    {"WITH", syWith},
    {"XOR", syXor},
    {"", syUnused},
}};

const std::vector<std::string>& KeywordList() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> words;
    for (const TReservedWord& reserved : ReservedWords)
      words.push_back(reserved.Word);
    std::sort(words.begin(), words.end());
    return words;
  }();
  return list;
}

TSymbolCode KeywordSymbol(const std::string& word) {
  // Every identifier is looked up here. The words are measured once and found by their first
  // character: the few words that share it are compared as views, which check lengths first.
  struct TWordIndex {
    std::array<std::string_view, ReservedWordCount> Words{};
    std::array<uint16_t, 257> Starts{};  // the words beginning with c: Starts[c] up to Starts[c + 1]
  };
  static const TWordIndex index = [] {
    TWordIndex built;
    for (size_t i = 0; i + 1 < ReservedWordCount; ++i)
      built.Words[i] = ReservedWords[i].Word;
    // The words are stored in sorted order, so those of one first character stand together.
    size_t at = 0;
    for (size_t c = 0; c < 256; ++c) {
      built.Starts[c] = static_cast<uint16_t>(at);
      while (at + 1 < ReservedWordCount && static_cast<unsigned char>(built.Words[at][0]) == c)
        ++at;
    }
    built.Starts[256] = static_cast<uint16_t>(at);
    return built;
  }();
  if (word.empty())
    return syIdent;
  const unsigned char first = static_cast<unsigned char>(word[0]);
  for (size_t i = index.Starts[first]; i < index.Starts[first + 1]; ++i)
    if (index.Words[i] == word)
      return ReservedWords[i].Symbol;
  return syIdent;
}

void SingleToTargetFloat(int32_t& dest, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const uint32_t sign = bits >> 31;
  const uint32_t exponent = (bits >> 23) & 0xFF;
  const uint32_t fraction = bits & 0x7FFFFF;
  if (exponent == 0) {
    dest = 0;
    return;
  }
  // The target keeps a 7-bit exponent biased by 65 and stores the leading 1 of the mantissa;
  // exponents that do not fit wrap, as the target's own conversion does.
  const uint32_t result = (sign << 31) | (((exponent - 62) & 0x7F) << 24) | (0x800000 | fraction);
  dest = static_cast<int32_t>(result);
}

namespace {

constexpr size_t MaxIdentifierLength = 255;
constexpr size_t MaxStringLength = 255;
// ORD( and CHR( folded inside each other; deeper nesting is refused rather than recursed into.
constexpr int MaxFoldNesting = 32;

int foldNesting = 0;

char& Ch() { return Reader.CurrentChar; }
uint8_t Code(char c) { return static_cast<uint8_t>(c); }
uint8_t ClassOf(char c) { return Scanner.CharClass[Code(c)]; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsWordChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
int HexDigitValue(char c) {
  if (IsDigit(c))
    return c - '0';
  return (c & 0x5F) - 'A' + 10;
}
bool IsOneOf(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }
char UpCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

TSymbolCode IntegerSymbol(int32_t value) {
  if (value >= 0 && value <= 255)
    return syByteConst;
  if (value >= 256 && value <= 65535)
    return syWordConst;
  if (value >= -32768 && value <= -1)
    return syIntConst;
  return syLongConst;
}

const TIdentifierEntry* FindEntry(const std::string& name) {
  const uint16_t index = FindIdentifier(name);
  return index == 0 ? nullptr : &CompilerTables.IdentifierTable[index];
}

// Inside WITH a field of an open record hides every other identifier of its name: it is never
// read as a constant's value, and SIZEOF measures it.
bool IsOpenWithField(const std::string& name, uint16_t& index) {
  int withLevel = 0;
  return CompilerTables.WithDepth > 0 && FindWithFieldEntry(name, index, withLevel);
}

bool IsOpenWithField(const std::string& name) {
  uint16_t index = 0;
  return IsOpenWithField(name, index);
}

// "(" identifier ")" after SIZEOF in a folded text: the size of the variable or type named.
std::string ExtractSizeOfArgument(const std::string& text, size_t& pos) {
  if (pos >= text.size() || text[pos] != '(')
    ReportError(Err::ExpectedOpeningParenthesis);
  ++pos;
  std::string name;
  while (pos < text.size() && IsWordChar(text[pos]))
    name += text[pos++];
  if (name.empty())
    ReportError(Err::ExpectedIdentifier);
  if (pos >= text.size() || text[pos] != ')')
    ReportError(Err::ExpectedClosingParenthesis);
  ++pos;
  uint16_t field = 0;
  if (IsOpenWithField(name, field))
    return std::to_string(CompilerTables.IdentifierTable[field].Size);
  const TIdentifierEntry* entry = FindEntry(name);
  if (entry == nullptr)
    ReportError(Err::UndefinedIdentifier);
  if (entry->Obj != ikVariable && entry->Obj != ikType)
    ReportError(Err::CannotEvaluateDirective);
  return std::to_string(entry->Size);
}

// Word operators of the dialect and the tokens they fold to.
struct TWordOperator {
  const char* Word;
  char Op;
};
constexpr TWordOperator WordOperators[] = {{"DIV", 'D'}, {"MOD", 'M'}, {"AND", 'A'}, {"OR", 'O'},
                                           {"XOR", 'X'}, {"SHL", 'L'}, {"SHR", 'R'}};

// The largest value a literal may have: a LONGINT holds 32 bits, and 4294967295 and $FFFFFFFF
// are written for the pattern of all bits set (-1).
constexpr uint64_t MaxLiteral = 0xFFFFFFFFu;

int DigitBase(char prefix) { return prefix == '$' ? 16 : prefix == '%' ? 2 : 10; }
bool IsDigitOfBase(char c, int base) {
  return base == 16 ? IsHexDigit(c) : base == 2 ? (c == '0' || c == '1') : IsDigit(c);
}

// Reads the collected text (upper case) from `pos` up to `end` into tokens: numbers in decimal,
// "$" hexadecimal and "%" binary, integer constants and SIZEOF terms as their values, signs,
// operators and parentheses. Reading stops at the first piece that cannot be folded: a word that
// is no integer constant, or "/", which divides reals; false then, with `pos` at that piece.
bool ReadFoldPieces(const std::string& text, size_t& pos, size_t end, std::vector<TFoldToken>& tokens) {
  auto add = [&](TFoldToken::TKind kind, char op, int64_t value, size_t at) {
    tokens.push_back({kind, op, static_cast<int32_t>(static_cast<uint32_t>(value)), at});
  };
  while (pos < end) {
    const char c = text[pos];
    const size_t start = pos;
    if (c == ' ') {
      ++pos;
      continue;
    }
    if (c == '$' || c == '%' || IsDigit(c)) {
      const int base = DigitBase(c);
      if (!IsDigit(c))
        ++pos;
      uint64_t value = 0;
      bool beyond = false;
      for (; pos < text.size() && IsDigitOfBase(text[pos], base); ++pos) {
        if (!beyond)
          value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(HexDigitValue(text[pos]));
        beyond = value > MaxLiteral;
      }
      // Digits with more text after them are no whole part of a real: refused at once.
      if (beyond && pos < text.size())
        ReportError(Err::ConstantOutOfRange);
      add(TFoldToken::Number, 0, static_cast<int64_t>(value), start);
      tokens.back().Beyond32Bits = beyond;
      continue;
    }
    if (c == '(' || c == ')') {
      add(c == '(' ? TFoldToken::Open : TFoldToken::Close, 0, 0, start);
      ++pos;
      continue;
    }
    if (c == '+' || c == '-' || c == '*') {
      add(TFoldToken::Operator, c, 0, start);
      ++pos;
      continue;
    }
    if (!IsLetter(c) && c != '_')
      return false;
    while (pos < text.size() && IsWordChar(text[pos]))
      ++pos;
    const std::string word = text.substr(start, pos - start);
    if (IsOpenWithField(word)) {
      pos = start;
      return false;
    }
    const TIdentifierEntry* entry = FindEntry(word);
    if (word.compare(0, 6, "SIZEOF") == 0 && (entry == nullptr || entry->Obj == ikFunction)) {
      size_t argPos = start + 6;
      add(TFoldToken::Number, 0, std::stoll(ExtractSizeOfArgument(text, argPos)), start);
      pos = argPos;
      continue;
    }
    const auto op = std::find_if(std::begin(WordOperators), std::end(WordOperators),
                                 [&](const TWordOperator& w) { return word == w.Word; });
    if (op != std::end(WordOperators)) {
      add(TFoldToken::Operator, op->Op, 0, start);
      continue;
    }
    if (entry != nullptr && entry->Obj == ikConstant &&
        ((entry->Typ >= tyByte && entry->Typ <= tyLongInt) || entry->Typ == tyBoolean)) {
      add(TFoldToken::Number, 0, entry->Value, start);
      continue;
    }
    pos = start;
    return false;
  }
  return true;
}

// A number or constant expression being collected, and how much of it is read into tokens.
struct TFoldCollection {
  explicit TFoldCollection(int leftLevel) : Scan(leftLevel) {}
  std::vector<TFoldToken> Tokens;
  size_t ReadTo = 0;       // ConstExprText before this is read into Tokens
  bool Unfoldable = false; // reading stopped at ReadTo, at a piece that cannot be folded
  TFoldScan Scan;          // knows when no later token can join the folded part
};

// Reads the collected text up to `end` into the collection's tokens. False when collecting more
// cannot change the fold: a piece that cannot be folded was met, or the folded part has ended.
bool ReadCollected(TFoldCollection& collection, size_t end) {
  const size_t first = collection.Tokens.size();
  if (!ReadFoldPieces(Scanner.ConstExprText, collection.ReadTo, end, collection.Tokens))
    collection.Unfoldable = true;
  bool open = !collection.Unfoldable;
  for (size_t i = first; i < collection.Tokens.size(); ++i)
    open = collection.Scan.Add(collection.Tokens[i]) && open;
  return open;
}

// True for the symbols that end an operand, after which "+" and "-" add and subtract.
bool EndsOperand(TSymbolCode symbol) {
  return (symbol >= syByteConst && symbol <= syStringConst) || symbol == syIdent || symbol == syRParent ||
         symbol == syRBrack || symbol == syCaret;
}

// How tightly the symbol written before a folded text binds its first operand.
int LeftBindingLevel() {
  switch (Scanner.LeftSymbol) {
  case syTimes: case syDiv: case sySlash: case syMod: case syAnd: case syShl: case syShr:
  case syRr: case syRl:
    return MultiplyingLevel;
  case syOr: case syXor:
    return AddingLevel;
  case syPlus: case syMinus:
    return EndsOperand(Scanner.SymbolBeforeLeft) ? AddingLevel : FactorLevel;
  case syNot:
    return FactorLevel;
  default:
    return 0;
  }
}

// How tightly what follows the collected text binds its last operand, judged from the
// character that ended the collection and the rest of its line. When that is not known (the
// line ends, a comment follows) it is taken to be a multiplying operator, which folds less.
int RightBindingLevel(bool readWhole) {
  if (!readWhole)
    return MultiplyingLevel; // "/" or a word that cannot be folded
  // The character that ended the collection, then those the reader returns after it; only as
  // many are looked at as tell the level, since every number of the line comes here.
  const auto ahead = [](size_t i) { return i == 0 ? Scanner.ConstExprStopChar : PeekChar(i - 1); };
  size_t at = 0;
  while (ahead(at) == ' ')
    ++at;
  const char c = ahead(at);
  if (c == '\0')
    return MultiplyingLevel;
  const char next = ahead(at + 1);
  if (c == '.') {
    if (next == '.')
      return 0; // a range
    return at == 0 ? FactorLevel : 0; // the fraction of a real, or a "." after a blank
  }
  if (IsOneOf(c, ")];,=<>:"))
    return 0;
  if (c == '+' || c == '-')
    return AddingLevel;
  if (!IsLetter(c) && c != '_')
    return MultiplyingLevel; // "*", "/", a comment or anything not known
  std::string word;
  for (size_t i = at; IsWordChar(ahead(i)); ++i)
    word += UpCase(ahead(i));
  switch (KeywordSymbol(word)) {
  case syDiv: case syMod: case syAnd: case syShl: case syShr: case syRr: case syRl:
    return MultiplyingLevel;
  case syOr: case syXor:
    return AddingLevel;
  default:
    return 0; // a keyword that ends the expression (THEN, DO, TO, OF ...)
  }
}

// A sign that ParseConstant or a typed constant read before this number; folded into it when
// the number is an integer, so that it applies to the first factor as at run time.
int8_t pendingSign = 0;

// Folds the longest part of ConstExprText that the surrounding expression takes as one
// operand into CurrentNumber; what follows is given back to be read as ordinary symbols, so
// that 100-N-1 stays (100-N)-1 and V*N+1 stays (V*N)+1.
void FoldConstExpression(TFoldCollection& collection) {
  const std::string text = Scanner.ConstExprText;
  std::vector<TFoldToken>& tokens = collection.Tokens;
  if (!collection.Unfoldable && !ReadFoldPieces(text, collection.ReadTo, text.size(), tokens))
    collection.Unfoldable = true;
  const size_t readTo = collection.Unfoldable ? collection.ReadTo : text.size();
  const bool readWhole = readTo == text.size();
  const int rightLevel = RightBindingLevel(readWhole);
  // A sign stays with the parser when the number turns out to be the whole part of a real.
  const bool realFollows = readWhole && tokens.size() == 1 && rightLevel == FactorLevel;
  int leftLevel = LeftBindingLevel();
  if (pendingSign != 0 && !realFollows) {
    tokens.insert(tokens.begin(), {TFoldToken::Operator, pendingSign < 0 ? '-' : '+', 0, 0});
    leftLevel = 0;
  }
  const size_t count = FoldablePrefix(tokens, leftLevel, rightLevel);
  // The digits before the point of a real may go beyond 32 bits; a literal may not.
  if (!realFollows && std::any_of(tokens.begin(), tokens.begin() + static_cast<ptrdiff_t>(count),
                                  [](const TFoldToken& token) { return token.Beyond32Bits; }))
    ReportError(Err::ConstantOutOfRange);
  if (count == 0 || !EvaluateFoldTokens(tokens, count, Scanner.CurrentNumber))
    ReportError(Err::CannotEvaluateDirective);
  if (pendingSign != 0 && !realFollows)
    Scanner.SignFolded = true;
  pendingSign = 0;
  const size_t cut = count < tokens.size() ? tokens[count].SourcePos : readTo;
  std::string folded = text.substr(0, cut);
  folded.erase(std::remove(folded.begin(), folded.end(), ' '), folded.end());
  Scanner.ConstExprText = folded;
  if (cut < text.size()) {
    PushBack(text.substr(cut) + Scanner.ConstExprStopChar);
    Ch() = ' ';
  }
}

// Collects the text of a number or constant expression from the current character on, in upper
// case. In expression mode the pieces are read as they come, and collecting ends as soon as the
// fold is known to end: whatever were collected after that would be given back and read again,
// once for every number that follows on the line.
// const-text = (letter | digit | "_" | "$" | "%" | op)+   (op: "(" ")" "*" "+" "-" "/" in expression mode)
void CollectConstExpr(bool expressionMode, TFoldCollection& collection) {
  int depth = 0;
  for (;;) {
    const char c = Ch();
    bool take;
    if (expressionMode) {
      take = IsWordChar(c) || IsOneOf(c, "$%()*+-/") ||
             (c == ' ' && Scanner.ConstExprMode);
      if (c == ')') {
        if (depth == 0)
          take = false;
        else
          --depth;
      } else if (c == '(') {
        ++depth;
      }
    } else {
      take = IsWordChar(c) || c == '$' || c == '%';
    }
    if (!take)
      break;
    std::string& text = Scanner.ConstExprText;
    text += UpCase(c);
    // The pieces before a blank or an operator are complete. They are read before the reader
    // moves on, so that a literal refused among them is shown on its own line. The fold never
    // goes past a "/": it divides reals.
    const bool ended =
        c == '/' || (expressionMode && IsOneOf(c, "+-* ") && !ReadCollected(collection, text.size() - 1));
    NextCh();
    if (ended)
      break;
  }
  Scanner.ConstExprStopChar = Ch();
}

int DecimalDigitCount(int32_t value) {
  int64_t v = value < 0 ? -int64_t(value) : value;
  int count = 1;
  while (v >= 10) {
    v /= 10;
    ++count;
  }
  return count;
}

// exponent = ("E" | "e") ("+" | "-")? digit+
void ReadExponent(int& exponent) {
  NextCh(); // the "E"
  int sign = 1;
  if (Ch() == '+' || Ch() == '-') {
    sign = Ch() == '-' ? -1 : 1;
    NextCh();
  }
  if (!IsDigit(Ch()))
    ReportError(Err::IllegalReadParameters);
  int value = 0;
  while (IsDigit(Ch())) {
    if (value < 100000) // beyond any scale the reader accepts; keeps the count from overflowing
      value = value * 10 + (Ch() - '0');
    NextCh();
  }
  exponent += sign * value;
}

void ScaleReal(int integerDigits, int exponent) {
  if (integerDigits + exponent >= 64)
    ReportError(Err::NumberTooLarge);
  if (integerDigits + exponent < -64) {
    Scanner.CurrentReal = 0;
    return;
  }
  double power = 1.0;
  double base = 10.0;
  for (int n = exponent < 0 ? -exponent : exponent; n != 0; n >>= 1) {
    if (n & 1)
      power *= base;
    base *= base;
  }
  if (exponent < 0)
    Scanner.CurrentReal /= power;
  else
    Scanner.CurrentReal *= power;
}

// The whole-number part of a real written as plain digits, read as a real so that it may exceed
// the 32 bits of an integer constant. False for a folded expression.
bool WholeNumberDigits(double& value, int& digits) {
  const std::string& text = Scanner.ConstExprText;
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit))
    return false;
  value = 0;
  digits = 0;
  for (char c : text) {
    value = 10 * value + (c - '0');
    if (digits > 0 || c != '0')
      ++digits;
  }
  digits = std::max(digits, 1);
  return true;
}

// The target format holds magnitudes from 2^-64 to below 2^63: a larger one is refused, a
// smaller one becomes the nearest the format has, 2^-64 or 0.
void FitTargetRange() {
  const float value = Scanner.CurrentSingle;
  const float magnitude = std::fabs(value);
  if (magnitude >= 0x1p63f)
    ReportError(Err::NumberTooLarge);
  if (magnitude != 0 && magnitude < 0x1p-64f)
    Scanner.CurrentSingle = std::copysign(magnitude >= 0x1p-65f ? 0x1p-64f : 0.0f, value);
}

// A real constant: the fraction (when the point was read), the exponent and the conversion to
// the target's format. Digits are accumulated by hand so no locale can change the reading.
// real = number ("." digit+ exponent? | exponent)   (from after the point, or at the "E")
void ReadReal(bool afterPoint) {
  Scanner.CurrentReal = Scanner.CurrentNumber;
  int exponent = 0;
  int integerDigits = 0;
  double wholeNumber = 0;
  int wholeDigits = 0;
  const bool plainDigits = WholeNumberDigits(wholeNumber, wholeDigits);
  if (plainDigits)
    Scanner.CurrentReal = wholeNumber;
  if (afterPoint) {
    integerDigits = plainDigits ? wholeDigits : DecimalDigitCount(Scanner.CurrentNumber);
    if (!IsDigit(Ch()))
      ReportError(Err::IllegalReadParameters);
    while (IsDigit(Ch())) {
      Scanner.CurrentReal = 10 * Scanner.CurrentReal + (Ch() - '0');
      if (exponent > -100000)
        --exponent;
      NextCh();
    }
  }
  if (Ch() == 'E' || Ch() == 'e')
    ReadExponent(exponent);
  if (exponent != 0)
    ScaleReal(integerDigits, exponent);
  Scanner.CurrentSingle = static_cast<float>(Scanner.CurrentReal);
  FitTargetRange();
  SingleToTargetFloat(Scanner.CurrentNumber, Scanner.CurrentSingle);
  Scanner.CurrentSymbol = syRealConst;
}

// A number or a folded constant expression; ConstExprText already holds a constant's name when
// folding started from an identifier.
// number = const-text ("." digit+ exponent? | exponent)?   (".." after it stays the range symbol)
void ReadNumber(bool expressionMode) {
  Scanner.ConstExprStopChar = ' ';
  TFoldCollection collection(pendingSign != 0 ? 0 : LeftBindingLevel());
  CollectConstExpr(expressionMode, collection);
  FoldConstExpression(collection);
  // A folded sign leaves the symbol that the unsigned number has, as a sign that the parser
  // applies does: a constant's type follows its number.
  const int32_t unsignedNumber = Scanner.SignFolded
      ? static_cast<int32_t>(0u - static_cast<uint32_t>(Scanner.CurrentNumber)) : Scanner.CurrentNumber;
  Scanner.CurrentSymbol = IntegerSymbol(unsignedNumber);
  if (Ch() == '.') {
    NextCh();
    if (Ch() == '.') {
      Ch() = ':';
      Scanner.DotDotFlag = true;
      return;
    }
    ReadReal(true);
    return;
  }
  if (Ch() == 'E' || Ch() == 'e')
    ReadReal(false);
}

void ExpectSymbol(TSymbolCode symbol, Err error) {
  if (Scanner.CurrentSymbol != symbol)
    ReportError(error);
}

// CHR(c) and ORD(x) inside constant declarations and case labels.
void FoldChrOrd(bool isChr) {
  if (++foldNesting > MaxFoldNesting) {
    foldNesting = 0;
    ReportError(Err::CannotEvaluateDirective);
  }
  GetSymbol();
  ExpectSymbol(syLParent, Err::ExpectedOpeningParenthesis);
  GetSymbol();
  const TScannerState saved = Scanner;
  if (isChr && Scanner.CurrentSymbol != syByteConst && Scanner.CurrentSymbol != syCharConst)
    ReportError(Err::IllegalConstantOrIdentifier);
  GetSymbol();
  ExpectSymbol(syRParent, Err::ExpectedClosingParenthesis);
  --foldNesting;
  if (isChr) {
    Scanner.CurrentSymbol = syCharConst;
    Scanner.CurrentNumber = saved.CurrentNumber & 0xFF;
    Scanner.CurrentString = std::string(1, static_cast<char>(saved.CurrentNumber & 0xFF));
    return;
  }
  Scanner.CurrentSymbol = saved.CurrentSymbol == syCharConst ? syByteConst : saved.CurrentSymbol;
  Scanner.CurrentIdent = saved.CurrentIdent;
  Scanner.CurrentNumber = saved.CurrentNumber;
  Scanner.CurrentReal = saved.CurrentReal;
  Scanner.CurrentSingle = saved.CurrentSingle;
  Scanner.CurrentString = saved.CurrentString;
}

// ident = (letter | "_") (letter | digit | "_" | "@")* | "@"   (an integer constant's name reads as its value)
void ReadIdentifier() {
  std::string ident;
  if (Ch() == '@') {
    ident = "@";
    NextCh();
  } else {
    while (ClassOf(Ch()) <= 2 || Ch() == '_') {
      if (ident.size() < MaxIdentifierLength)
        ident += UpCase(Ch());
      NextCh();
    }
  }
  Scanner.CurrentIdent = ident;
  Scanner.CurrentSymbol = KeywordSymbol(ident);
  // A name after "." is a field name, whatever constants of that name there are.
  if (!Scanner.ExpandConstants || Scanner.CurrentSymbol != syIdent || Scanner.LeftSymbol == syPeriod ||
      IsOpenWithField(ident))
    return;
  const TIdentifierEntry* entry = FindEntry(ident);
  if (entry == nullptr)
    return;
  if ((entry->Obj == ikConstant && entry->Typ <= tyLongInt) ||
      (entry->Obj != ikConstant && ident == "SIZEOF")) {
    Scanner.ConstExprText = ident;
    ReadNumber(true);
    return;
  }
  if (!Scanner.ConstExprMode)
    return;
  if (ident == "CHR")
    FoldChrOrd(true);
  else if (ident == "ORD")
    FoldChrOrd(false);
}

// Reads the digits of a "#" character code: "$" and hexadecimal digits, or decimal digits.
// char-code = "$" hex-digit+ | digit+
int CharCodeValue() {
  if (!(Ch() == '$' || IsHexDigit(Ch())))
    ReportError(Err::IncorrectlyUsedSymbol);
  const bool hex = Ch() == '$';
  if (hex)
    NextCh();
  bool bad = false;
  uint32_t value = 0;
  while (Ch() == '$' || IsHexDigit(Ch())) {
    if (Ch() == '$' || (!hex && !IsDigit(Ch())))
      bad = true;
    else if (value <= 0xFFFF) // stays above 255 once it is there
      value = value * (hex ? 16 : 10) + HexDigitValue(Ch());
    NextCh();
  }
  if (bad)
    ReportError(Err::IncorrectlyUsedSymbol);
  if (value > 255)
    ReportError(Err::NumberTooLarge);
  return static_cast<int>(value);
}

// True when the blank just read is the one that ends a source line.
bool AtLineEnd() { return !Reader.EolBlankPending && Reader.CharIndex == Reader.LineLength; }

// quoted = "'" (char | "''")* "'"   (on one line)
void ReadQuotedPart(std::string& text) {
  NextCh(); // the opening quote
  bool lineEnded = false;
  for (;;) {
    if (lineEnded && Ch() != '\'')
      ReportError(Err::StringExceedsLine);
    if (Ch() == '\'') {
      NextCh();
      if (Ch() != '\'')
        return;
      if (lineEnded)
        ReportError(Err::StringExceedsLine);
      text += '\'';
      NextCh();
      lineEnded = false;
      continue;
    }
    text += Ch();
    lineEnded = Ch() == ' ' && AtLineEnd();
    NextCh();
  }
}

void SkipBlanks() {
  while (Ch() == ' ')
    NextCh();
}

// string = (quoted | "#" char-code) ("+" (quoted | "#" char-code))*
void ReadStringConstant() {
  std::string text;
  for (;;) {
    if (Ch() == '\'') {
      ReadQuotedPart(text);
    } else {
      NextCh(); // the "#"
      text += static_cast<char>(CharCodeValue());
    }
    SkipBlanks();
    if (Ch() != '+')
      break;
    NextCh();
    SkipBlanks();
    if (Ch() == '\'' || Ch() == '#')
      continue;
    PushBack(std::string("+") + Ch());
    Ch() = ' ';
    break;
  }
  // A string keeps its length in one byte.
  if (text.size() > MaxStringLength)
    ReportError(Err::ConstantOutOfRange);
  Scanner.CurrentString = text;
  if (text.size() == 1) {
    Scanner.CurrentSymbol = syCharConst;
    Scanner.CurrentNumber = Code(text[0]);
  } else {
    Scanner.CurrentSymbol = syStringConst;
    Scanner.CurrentNumber = 0;
  }
}

// "{*}" ... "{*}": everything between, "}" included, is skipped.
void SkipRegion() {
  {
    const TCommentScope comment;
    NextCh();
    for (;;) {
      if (Ch() != '{') {
        NextCh();
        continue;
      }
      NextCh();
      if (Ch() != '*')
        continue;
      NextCh();
      if (Ch() == '}')
        break;
    }
  }
  NextCh();
}

// After "{": a directive, a region marker or a comment. True when the directive has already
// read the next symbol.
// brace = directive | "{*}" char* "{*}" | "{*!" | "{*" char | "{" char* "}"
bool ReadBrace() {
  // What a comment holds is never read as program text: it starts after the "{".
  if (PeekChar(0) != '#' && PeekChar(0) != '*') {
    {
      const TCommentScope comment;
      do
        NextCh();
      while (Ch() != '}');
    }
    NextCh();
    return false;
  }
  NextCh();
  if (Ch() == '#') {
    NextCh();
    if (CompilerDirective())
      return true;
    if (Ch() == '}')
      NextCh();
    return false;
  }
  if (Ch() == '*') {
    NextCh();
    if (Ch() == '}') {
      SkipRegion();
    } else if (Ch() == '!') {
      Scanner.CompilerOnlyRegion = true;
      NextCh();
    } else {
      NextCh();
    }
    return false;
  }
  return false;
}

// paren-comment = "(*" char* "*)"
void SkipParenComment() {
  {
    const TCommentScope comment;
    NextCh(); // the "*"
    for (;;) {
      if (Ch() != '*') {
        NextCh();
        continue;
      }
      NextCh();
      if (Ch() == ')')
        break;
    }
  }
  NextCh();
}

// One pass of the reader: true when a symbol was read (or a directive ended the call).
// symbol = ident | number | string | special-symbol   (after blanks, comments and directives)
void ScanSymbol() {
  Scanner.DotDotFlag = false;
  if (Reader.CancelRequested)
    ReportError(Err::CompileCanceled);
  for (;;) {
    Reader.BetweenSymbols = true;
    SkipBlanks();
    Reader.BetweenSymbols = false;
    if (Ch() == '}')
      NextCh();
    if (ClassOf(Ch()) == 4) {
      NextCh();
      ReportError(Err::IllegalCharacter);
    }
    if (Ch() == ' ' || Ch() == '}')
      return;

    const char c = Ch();
    if (ClassOf(c) <= 1 || c == '_') {
      ReadIdentifier();
      return;
    }
    if (IsDigit(c) || c == '$' || c == '%') {
      Scanner.ConstExprText.clear();
      ReadNumber(Scanner.ConstExprMode);
      return;
    }
    switch (c) {
    case '#':
    case '\'':
      ReadStringConstant();
      return;
    case '^':
      Scanner.CurrentSymbol = syCaret;
      NextCh();
      return;
    case ':':
      NextCh();
      if (Ch() == '=') {
        Scanner.CurrentSymbol = syBecomes;
        NextCh();
      } else {
        Scanner.CurrentSymbol = syColon;
      }
      return;
    case '<':
      NextCh();
      if (Ch() == '=') {
        Scanner.CurrentSymbol = syLeq;
        NextCh();
      } else if (Ch() == '>') {
        Scanner.CurrentSymbol = syNeq;
        NextCh();
      } else {
        Scanner.CurrentSymbol = syLss;
      }
      return;
    case '>':
      NextCh();
      if (Ch() == '=') {
        Scanner.CurrentSymbol = syGeq;
        NextCh();
      } else {
        Scanner.CurrentSymbol = syGtr;
      }
      return;
    case '.':
      NextCh();
      if (Ch() == '.') {
        Scanner.CurrentSymbol = syColon;
        Scanner.DotDotFlag = true;
        NextCh();
      } else {
        Scanner.CurrentSymbol = syPeriod;
      }
      return;
    case '(':
      NextCh();
      if (Ch() == '*') {
        SkipParenComment();
        continue;
      }
      Scanner.CurrentSymbol = syLParent;
      return;
    case '{':
      if (ReadBrace())
        return;
      continue;
    case '/':
      NextCh();
      if (Ch() == '/') {
        SkipRestOfLine();
        NextCh();
        continue;
      }
      Scanner.CurrentSymbol = sySlash;
      return;
    case ')': case '*': case '+': case ',': case '-': case ';': case '=': case '[': case ']':
      Scanner.CurrentSymbol = Scanner.SpecialSymbols[Code(c) - 32];
      NextCh();
      return;
    case '!':
      if (Scanner.CompilerOnlyRegion) {
        NextCh();
        if (Ch() == '*') {
          NextCh();
          if (Ch() == '}') {
            NextCh();
            continue;
          }
        }
      }
      ReportError(Err::IllegalCharacter);
    default:
      ReportError(Err::IllegalCharacter);
    }
  }
}

} // namespace

void GetSymbol() {
  Scanner.SymbolBeforeLeft = Scanner.LeftSymbol;
  Scanner.LeftSymbol = Scanner.CurrentSymbol;
  Scanner.SignFolded = false;
  pendingSign = Scanner.FoldSign;
  Scanner.FoldSign = 0;
  // A false conditional branch is read symbol by symbol until the directive that ends it; the
  // symbol after that directive is the one the parser gets.
  do
    ScanSymbol();
  while (Directives.CondSkipping);
  pendingSign = 0;
}

void GetConstSymbol() {
  const TConstExprScope scope;
  GetSymbol();
}

void GetSymbolAfterSign(int32_t& sign) {
  Scanner.FoldSign = sign < 0 ? -1 : 1;
  GetSymbol();
  if (Scanner.SignFolded)
    sign = 1;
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
  Scanner.LeftSymbol = syNone;
  Scanner.SymbolBeforeLeft = syNone;
  Scanner.FoldSign = 0;
  Scanner.SignFolded = false;
  foldNesting = 0;
  pendingSign = 0;
}

