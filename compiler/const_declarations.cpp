#include "compiler/declarations.h"

#include "codegen/asm_names.h"
#include "compiler/compile_entry.h"
#include "compiler/compiler_init.h"
#include "compiler/typed_constants.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/source_reader.h"
#include "front/unit_interface.h"
#include "platform/globals.h"

#include <algorithm>
#include <charconv>
#include <cstring>

TDeclarationState Declarations;

void ResetDeclarations() {
  Declarations = TDeclarationState{};
}

namespace {

void Render(bool render, const std::string& text) {
  if (render)
    WriteInterface(text);
}

std::string CharCodeText(int32_t code) {
  return "#" + std::to_string(code & 0xFF);
}

float BitsToSingle(int32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

int32_t SingleToBits(float value) {
  int32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Nine significant digits in exponent notation: enough for the scanner to read back the same
// single, and written without the locale so a decimal comma never appears.
std::string RealText(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 8);
  std::string s(text, result.ptr);
  std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c == 'e' ? 'E' : c; });
  return s;
}

int32_t NewPoolItem(const std::string& text) {
  Declarations.StringPool.push_back(text);
  return static_cast<int32_t>(Declarations.StringPool.size() - 1);
}

const std::string& PoolText(int32_t index) {
  static const std::string empty;
  const auto& pool = Declarations.StringPool;
  return index >= 0 && static_cast<size_t>(index) < pool.size() ? pool[static_cast<size_t>(index)] : empty;
}

// A constant identifier stands for a literal of its kind: the symbol code that literal has.
TSymbolCode LiteralKindOf(const TIdentifierEntry& entry) {
  switch (entry.Typ) {
  case tyByte:
    return syByteConst;
  case tyShortInt:
  case tyInteger:
    return syIntConst;
  case tyWord:
    return syWordConst;
  case tyTriplet:
  case tyLongInt:
    return syLongConst;
  case tyReal:
    return syRealConst;
  case tyChar:
    return syCharConst;
  case tyStringConst:
    return syStringConst;
  case tyBoolean:
    return syNone; // handled by the caller
  default:
    ReportError(Err::IllegalConstantSymbol);
  }
}

// "+" parts after a string: characters, string literals and string or CHAR constants.
// concatenation = ("+" (char | string | const-ident))*
void ParseConcatenation(TConstRec& result, TBlockContext& context, bool render) {
  std::string& text = Declarations.StringPool[static_cast<size_t>(result.Value)];
  while (Scanner.CurrentSymbol == syPlus) {
    Render(render, "+");
    GetSymbol();
    switch (Scanner.CurrentSymbol) {
    case syCharConst:
      text += static_cast<char>(Scanner.CurrentNumber & 0xFF);
      Render(render, CharCodeText(Scanner.CurrentNumber));
      break;
    case syStringConst:
      text += Scanner.CurrentString;
      Render(render, QuotedConstantText(Scanner.CurrentString));
      break;
    case syIdent: {
      const uint16_t id = LookupIdentifier(Scanner.CurrentIdent, true, true, context.Level);
      const TIdentifierEntry& entry = CompilerTables.IdentifierTable[id];
      if (entry.Obj != ikConstant)
        ReportError(Err::IllegalConstantOrIdentifier);
      if (entry.Typ == tyStringConst)
        text += PoolText(entry.Value);
      else if (entry.Typ == tyChar)
        text += static_cast<char>(entry.Value & 0xFF);
      Render(render, Scanner.CurrentIdent);
      break;
    }
    default:
      ReportError(Err::IllegalConstantSymbol); // a number cannot be part of a string
    }
    if (text.size() > 255) // a string keeps its length in one byte
      ReportError(Err::ConstantOutOfRange);
    GetSymbol();
  }
}

} // namespace

std::string QuotedConstantText(const std::string& text) {
  if (text.empty())
    return "''";
  std::string result;
  bool quoted = false;
  for (char c : text) {
    const unsigned char code = static_cast<unsigned char>(c);
    if (code >= 32 && code != 127) {
      if (!quoted) {
        if (!result.empty())
          result += "+";
        result += "'";
        quoted = true;
      }
      result += c;
      if (c == '\'')
        result += '\'';
      continue;
    }
    // A control character would break the interface line: it is written as its code.
    if (quoted)
      result += "'";
    quoted = false;
    if (!result.empty())
      result += "+";
    result += CharCodeText(code);
  }
  if (quoted)
    result += "'";
  return result;
}

// const = char | ("+" | "-")? (number | char | string | const-ident) concatenation?
TConstRec ParseConstant(const TSymbolSet& fsys, TBlockContext& context) {
  return ParseConstant(fsys, context, context.Level == 1);
}

TConstRec ParseConstant(const TSymbolSet& fsys, TBlockContext& context, bool render) {
  const TNestingGuard level;
  TConstRec result;
  TestSymbol(ConstBegSys, fsys, Err::IllegalConstantSymbol);
  if (Scanner.CurrentSymbol == syCharConst) {
    result = {tyChar, Scanner.CurrentNumber & 0xFF};
    Render(render, CharCodeText(Scanner.CurrentNumber));
    GetSymbol();
    TestSymbol(fsys, TSymbolSet{}, Err::IncorrectlyUsedSymbol);
    return result;
  }
  int32_t sign = 1;
  if (Scanner.CurrentSymbol == syPlus || Scanner.CurrentSymbol == syMinus) {
    sign = Scanner.CurrentSymbol == syMinus ? -1 : 1;
    GetSymbolAfterSign(sign);
  }

  TSymbolCode kind = Scanner.CurrentSymbol;
  int32_t number = Scanner.CurrentNumber;
  float real = Scanner.CurrentSingle;
  std::string text = Scanner.CurrentString;
  // A constant named by its identifier is written by that name: the module that reads the
  // interface knows it too.
  const bool named = kind == syIdent;
  if (named) {
    // The sign belongs to the text too: without it the interface's readers take the opposite value.
    Render(render, (sign < 0 ? "-" : "") + Scanner.CurrentIdent);
    // Inside WITH a field of an open record hides a constant of its name (a CASE label or a
    // set element naming it is no constant).
    uint16_t field = 0;
    int withLevel = 0;
    if (CompilerTables.WithDepth > 0 && FindWithFieldEntry(Scanner.CurrentIdent, field, withLevel))
      ReportError(Err::IllegalConstantOrIdentifier);
    const uint16_t id = LookupIdentifier(Scanner.CurrentIdent, true, true, context.Level);
    const TIdentifierEntry& entry = CompilerTables.IdentifierTable[id];
    if (entry.Obj != ikConstant)
      ReportError(Err::IllegalConstantOrIdentifier);
    number = entry.Value;
    if (entry.Typ == tyBoolean) {
      result = {tyBoolean, entry.Value};
      GetSymbol();
      TestSymbol(fsys, TSymbolSet{}, Err::IncorrectlyUsedSymbol);
      return result;
    }
    kind = LiteralKindOf(entry);
    if (kind == syRealConst)
      real = BitsToSingle(entry.Value);
    else if (kind == syStringConst)
      text = PoolText(entry.Value);
  }

  const auto signedNumber = static_cast<int32_t>(static_cast<uint32_t>(sign) * static_cast<uint32_t>(number));
  switch (kind) {
  case syByteConst:
  case syIntConst:
  case syWordConst:
  case syLongConst:
    result.Typ = kind == syByteConst ? tyByte : kind == syIntConst ? tyInteger : kind == syWordConst ? tyWord : tyLongInt;
    result.Value = signedNumber;
    if (!named)
      Render(render, std::to_string(signedNumber));
    break;
  case syRealConst:
    result = {tyReal, SingleToBits(static_cast<float>(sign) * real)};
    if (!named)
      Render(render, RealText(static_cast<float>(sign) * real));
    break;
  case syCharConst:
    result = {tyChar, number & 0xFF};
    if (!named)
      Render(render, CharCodeText(number));
    break;
  case syStringConst:
    result = {tyStringConst, NewPoolItem(text)};
    if (!named)
      Render(render, QuotedConstantText(text));
    break;
  default:
    ReportError(Err::IllegalConstantSymbol);
  }
  GetSymbol();

  if (result.Typ == tyChar && Scanner.CurrentSymbol == syPlus)
    result = {tyStringConst, NewPoolItem(std::string(1, static_cast<char>(result.Value)))};
  if (result.Typ == tyStringConst)
    ParseConcatenation(result, context, render);
  TestSymbol(fsys, TSymbolSet{}, Err::IncorrectlyUsedSymbol);
  return result;
}

// const-options = ";" ("GLOBAL" ";")?
bool ParseConstOptions(int& code) {
  code = 0;
  if (Scanner.CurrentSymbol != sySemicolon)
    ReportError(Err::ExpectedSemicolon);
  // The next declaration's name may be a constant of an outer block: it stays a name.
  GetNameSymbol();
  if (Scanner.CurrentSymbol != syGlobal)
    return false;
  if (Module.CompilingUnit && UnitInterface.InterfaceOpen)
    ReportError(Err::GlobalNotAllowed);
  GetSymbol();
  code = 1;
  if (Scanner.CurrentSymbol != sySemicolon)
    ReportError(Err::ExpectedSemicolon);
  GetNameSymbol();
  return true;
}

namespace {

// const-decl = "=" const ";"
void PlainConstant(const std::string& name, TBlockContext& context) {
  const bool render = context.Level == 1 && WritingInterface();
  Render(render, name);
  Render(render, "=");
  GetSymbol();
  // Entered after the value's first symbol was read, so that symbol cannot name the constant.
  const int32_t id = EnterIdentifier(name, ikConstant, context.Level);
  const TConstRec value = ParseConstant(context.Fsys + TSymbolSet{syComma, sySemicolon, syIdent}, context);
  TIdentifierEntry& entry = CompilerTables.IdentifierTable[static_cast<size_t>(id)];
  entry.Typ = value.Typ;
  entry.Value = value.Value;
  entry.Adr = static_cast<uint16_t>(value.Value & 0xFFFF);
  entry.Ref = 0;
  TestSemicolon(context);
  Render(render, ";");
  Render(render, "");
}

// Initialised data at the point of declaration, in the program-memory or EEPROM segment.
void TypedConstant(const std::string& name, TBlockContext& context, bool isE2) {
  const bool render = context.Level == 1 && WritingInterface();
  Render(render, name);
  Render(render, ":");
  const int32_t id = EnterIdentifier(name, ikVariable, context.Level);
  const bool constSegment = !isE2 && !Globals.Options.NoConst;
  if (isE2)
    EmitLine("E2DATA");
  else if (constSegment)
    EmitLine("CONST");
  TIdentifierEntry& entry = CompilerTables.IdentifierTable[static_cast<size_t>(id)];
  entry.IsE2 = isE2;
  entry.IsDynamic = false;
  if (!Reader.ReadingInterfaces) {
    EmitRawLine(SymbolAsmName(static_cast<uint16_t>(id)) + ":");
    ParseTypedConstant(static_cast<uint16_t>(id), context);
    Render(render, ";External;");
    Render(render, "");
  } else {
    ParseTypedConstant(static_cast<uint16_t>(id), context);
  }
  if (isE2 || constSegment)
    EmitLine("CODE");
}

} // namespace

void GetNameSymbol() {
  const bool expand = Scanner.ExpandConstants;
  Scanner.ExpandConstants = false;
  GetSymbol();
  Scanner.ExpandConstants = expand;
}

// const-section = ("CONST" | "E2CONST") (ident ("=" const-decl | ":" typed-const))+
void ConstDeclaration(TBlockContext& context, bool isE2) {
  Scanner.ConstExprMode = true;
  GetNameSymbol();
  TestSymbol(TSymbolSet{syIdent}, BlockBegSys, Err::ExpectedIdentifier);
  while (Scanner.CurrentSymbol == syIdent) {
    const std::string name = Scanner.CurrentIdent;
    GetSymbol();
    if (Scanner.CurrentSymbol == syEql)
      PlainConstant(name, context);
    else if (Scanner.CurrentSymbol == syColon)
      TypedConstant(name, context, isE2);
    else
      ReportError(Err::ExpectedEqualSign);
  }
  Scanner.ConstExprMode = false;
}
