#include "compiler/standard_functions.h"

#include "codegen/device_routines.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/ordinal_functions.h"
#include "codegen/standard_routines.h"
#include "codegen/variable_stores.h"
#include "compiler/expression_parser.h"
#include "compiler/variable_refs.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"

#include <algorithm>
#include <string>

namespace {

// The numbers of the predeclared functions, as the initialisation enters them.
namespace Fn {
constexpr uint16_t Abs = 0;
constexpr uint16_t Odd = 4;
constexpr uint16_t Chr = 5;
constexpr uint16_t Ord = 6;
constexpr uint16_t Succ = 7;
constexpr uint16_t Pred = 8;
constexpr uint16_t SizeOf = 20;
constexpr uint16_t Inp = 21;
constexpr uint16_t E2Read = 22;
constexpr uint16_t Addr = 23;
constexpr uint16_t At = 24;
constexpr uint16_t Length = 25;
constexpr uint16_t Copy = 26;
constexpr uint16_t IntToStr = 27;
constexpr uint16_t IntToHex = 28;
constexpr uint16_t StrToInt = 29;
constexpr uint16_t StrToIntDef = 30;
constexpr uint16_t Lo = 31;
constexpr uint16_t Hi = 32;
constexpr uint16_t LoWord = 33;
constexpr uint16_t HiWord = 34;
constexpr uint16_t UpCase = 35;
constexpr uint16_t Pos = 36;
constexpr uint16_t PosN = 37;
constexpr uint16_t AsInt = 39;
constexpr uint16_t AsWord = 40;
constexpr uint16_t AsByte = 41;
constexpr uint16_t AsLongint = 42;
constexpr uint16_t SwapWord = 43;
constexpr uint16_t SwapLongint = 44;
constexpr uint16_t Swap = 45;
constexpr uint16_t IoBitHigh = 46;
constexpr uint16_t IoBitLow = 47;
constexpr uint16_t ExtendToInteger = 52;
constexpr uint16_t ExtendToLongint = 53;
constexpr uint16_t BitLow = 54;
constexpr uint16_t BitHi = 55;
} // namespace Fn

const TIdentifierEntry& Entry(uint16_t index) { return CompilerTables.IdentifierTable[index <= MaxIdentifier ? index : 0]; }

bool IsIntegerCode(TTypeCode typ, TTypeCode first, TTypeCode last) { return typ >= first && typ <= last; }

// A string value: an array of CHAR, or a string constant named by a constant identifier (which
// is pushed like a literal).
bool IsStringValue(const TItem& x) { return x.Typ == tyStringConst || IsStringType(x.Typ, x.Ref); }

void CheckType(bool accepted, Err error) {
  if (!accepted)
    ReportError(error);
}

// An expression argument; more: a further argument may follow it.
void Argument(const TSymbolSet& fsys, bool more, TItem& x) {
  TSymbolSet followers = fsys + TSymbolSet{syRParent};
  if (more)
    followers = followers + TSymbolSet{syComma};
  ParseExpression(followers, x);
}

void LastArgument(const TSymbolSet& fsys, TItem& x) { Argument(fsys, false, x); }

// A designator whose address goes on the operand stack. Returns the identifier whose size is the
// designated object's.
uint16_t Designator(bool allowRoutine, bool allowE2, TItem& x) {
  if (Scanner.CurrentSymbol != syIdent)
    ReportError(Err::ExpectedIdentifier);
  uint16_t sizeIdent = 0;
  ParseVariableRef(true, false, allowRoutine, allowE2, x, sizeIdent);
  return sizeIdent;
}

// Removes an argument that nothing uses; a value already computed onto the run-time stack is
// popped so that the stack stays balanced.
void DiscardArgument() {
  const TOperandEntry& top = OperandAt(1);
  if (top.Kind == OperandKind::OnStack && top.Class <= OperandClass::Long)
    LoadOperandLong(1, TRegisterGroup::LB);
  DropOperands(1);
}

// The top operand is a number known at compile time.
bool TopIsConstant() {
  const TOperandEntry& top = OperandAt(1);
  return (top.Kind == OperandKind::Literal || top.Kind == OperandKind::Constant) &&
         top.Class != OperandClass::Address;
}

// The size of a value of an integer, boolean or character type (1 for any other).
int32_t ValueSize(TTypeCode typ) { return std::max<int32_t>(TypeSize(typ), 1); }

// ordinal-fn = ("ABS" | "ODD" | "CHR" | "ORD" | "SUCC" | "PRED") "(" expr ")"
void ParseOrdinalFunction(const TSymbolSet& fsys, uint16_t number, TItem& x) {
  OpenArguments();
  LastArgument(fsys, x);
  const TTypeCode typ = x.Typ;
  if (typ != tyNone) {
    switch (number) {
    case Fn::Abs:
      CheckType(typ == tyReal || IsIntegerCode(typ, tyByte, tyLongInt), Err::StdFunctionArgumentType);
      break;
    case Fn::Odd:
    case Fn::Chr:
      CheckType(IsOrdinalOrChar(typ), Err::StdFunctionArgumentType);
      break;
    default: // ORD, SUCC, PRED also take BOOLEAN
      CheckType(IsIntegerCode(typ, tyByte, tyBoolean) || typ == tyChar, Err::StdFunctionArgumentType);
      break;
    }
  }
  ExpectClosing();
  if (typ != tyNone)
    EmitOrdinalFunction(typ, number);
  GetSymbol();
  switch (number) {
  case Fn::Odd:
    x = TItem{tyBoolean, 0, 0};
    break;
  case Fn::Chr:
    x = TItem{tyChar, 0, 0};
    break;
  case Fn::Ord:
    if (x.Typ == tyChar)
      x = TItem{tyByte, 0, 0};
    break;
  case Fn::Abs:
    // ABS of a SHORTINT is computed in 16 bits (ABS(-128) is 128): it is the INTEGER that holds
    // it, which a WORD still meets as a SHORTINT.
    if (typ == tyShortInt) {
      x.Typ = tyInteger;
      x.FromShortint = 1;
    }
    break;
  default: // SUCC and PRED keep the argument's type
    break;
  }
}

// inp = "INP" "(" io-register ")"
void InpFunction(TItem& x) {
  OpenArguments();
  const int32_t address = ParseIoRegister();
  ExpectClosing();
  EmitInp(address);
  GetSymbol();
  x = TItem{tyByte, 0, 0};
}

// io-bit-fn = ("IOBITHIGH" | "IOBITLOW") "(" io-register "," io-bit ")"
void IoBitFunction(uint16_t number, TItem& x) {
  OpenArguments();
  const int32_t address = ParseIoRegister();
  ExpectComma();
  const int32_t bit = ParseIoBitNumber();
  ExpectClosing();
  SetIoPort(address);
  SetIoBitMask(bit);
  if (number == Fn::IoBitHigh)
    EmitIoBitHigh();
  else
    EmitIoBitLow();
  GetSymbol();
  x = TItem{tyBoolean, 0, 0};
}

// The most characters a string type holds: its size less the length byte.
uint8_t StringMaxLength(uint16_t ref) {
  const int size = CompilerTables.ArrayTable[ref].Size;
  return static_cast<uint8_t>(std::clamp(size - 1, 0, 255));
}

// E2READ: the EEPROM variable named first decides whether it may be read; what is read is the
// designated object, which is the whole variable unless a selector picked a character of a
// string.
// e2read = "E2READ" "(" designator ")"
void E2ReadFunction(TItem& x) {
  OpenArguments();
  Designator(false, true, x);
  const uint16_t index = VariableRefs.NamedEntry;
  const TIdentifierEntry& e = Entry(index);
  if (!e.IsE2)
    ReportError(Err::ExpectedE2Variable);
  const TTypeCode typ = e.Typ;
  const bool isString = IsStringType(typ, e.Ref);
  const bool readable = typ == tyByte || typ == tyWord || typ == tyInteger || typ == tyLongInt || typ == tyChar;
  if (!isString && !readable)
    ReportError(Err::IllegalE2TypeReference);
  ExpectClosing();
  if (IsStringType(x.Typ, x.Ref))
    EmitE2ReadString(StringMaxLength(x.Ref));
  else if (x.Typ == typ && x.Ref == e.Ref)
    EmitE2Read(e.Size, typ);
  else
    EmitE2Read(ValueSize(x.Typ), x.Typ);
  GetSymbol();
}

// address = "ADDR" "(" designator ")" | "@" designator
void AddressFunction(uint16_t number, TItem& x) {
  if (number == Fn::Addr)
    OpenArguments();
  Designator(true, true, x);
  if (number == Fn::Addr)
    ExpectClosing();
  EmitAsInt();
  if (number == Fn::Addr)
    GetSymbol();
  x = TItem{tyWord, 0, 0};
}

// The casts, swaps and sign extensions: one expression argument, one emitter, a fixed result.
// cast-fn = ("ASINT" | "ASWORD" | "ASBYTE" | "ASLONGINT" | "SWAP" | "SWAP_WORD" | "SWAP_LONGINT"
//           | "EXTENDTOINTEGER" | "EXTENDTOLONGINT") "(" expr ")"
void CastFunction(const TSymbolSet& fsys, uint16_t number, TItem& x) {
  OpenArguments();
  LastArgument(fsys, x);
  const TTypeCode typ = x.Typ;
  // A SHORTINT value held in 16 bits (ABS of a SHORTINT) is already the INTEGER it extends to.
  const bool heldShortint = typ == tyInteger && x.FromShortint != 0;
  if (number == Fn::ExtendToInteger)
    CheckType(typ == tyShortInt || heldShortint, Err::IllegalExpressionType);
  else if (number == Fn::ExtendToLongint)
    CheckType(typ == tyShortInt || typ == tyInteger, Err::IllegalExpressionType);
  else
    CheckType(IsOrdinalOrChar(typ), Err::ExpectedNumericOperand);
  if (number == Fn::Swap)
    CheckByteConstant();
  ExpectClosing();
  TTypeCode result = tyNone;
  switch (number) {
  case Fn::AsInt:
    EmitAsWord();
    result = tyInteger;
    break;
  case Fn::AsWord:
    EmitAsWord();
    result = tyWord;
    break;
  case Fn::AsByte:
    EmitAsByte();
    result = tyByte;
    break;
  case Fn::AsLongint:
    EmitAsLongint();
    result = tyLongInt;
    break;
  case Fn::SwapWord:
    EmitSwapWord();
    result = tyWord;
    break;
  case Fn::SwapLongint:
    EmitSwapLongint();
    result = tyLongInt;
    break;
  case Fn::Swap:
    EmitSwap();
    result = tyByte;
    break;
  case Fn::ExtendToInteger:
    if (!heldShortint)
      EmitExtendToInteger();
    result = tyInteger;
    break;
  default: // EXTENDTOLONGINT
    EmitExtendToLongint(typ == tyShortInt ? 1 : 0);
    result = tyLongInt;
    break;
  }
  GetSymbol();
  x = TItem{result, 0, 0};
}

// bit-fn = ("BITLOW" | "BITHI") "(" designator "," expr ")"
void BitFunction(const TSymbolSet& fsys, uint16_t number, TItem& x) {
  OpenArguments();
  TItem object;
  const uint16_t sizeIdent = Designator(false, false, object);
  CheckDataMemoryVariableRef();
  ExpectComma();
  LastArgument(fsys, x); // any type counts as a bit number
  CheckConstantBitNumber(object, sizeIdent);
  ExpectClosing();
  if (number == Fn::BitLow)
    EmitBitLow(x.Typ);
  else
    EmitBitHi(x.Typ);
  GetSymbol();
  x = TItem{tyBoolean, 0, 0};
}

// SIZEOF(v) where the symbol reader has not replaced it by the size already.
// sizeof = "SIZEOF" "(" ident ")"
void SizeOfFunction(TItem& x) {
  OpenArguments();
  if (Scanner.CurrentSymbol != syIdent)
    ReportError(Err::ExpectedIdentifier);
  const uint16_t index = LookupIdentifier(Scanner.CurrentIdent, true, true, CompilerTables.CurrentLevel);
  if (Entry(index).Obj != ikVariable)
    ReportError(Err::ExpectedVariable);
  GetSymbol();
  ExpectClosing();
  PushLiteral(Entry(index).Size);
  GetSymbol();
  x = TItem{tyLongInt, 0, 0};
}

// length = "LENGTH" "(" designator ")"
void LengthFunction(TItem& x) {
  OpenArguments();
  Designator(false, false, x);
  CheckType(x.Typ == tyArray, Err::ExpectedStringType);
  ExpectClosing();
  PushByteAt(); // the length byte
  GetSymbol();
  x = TItem{tyByte, 0, 0};
}

const TItem StringResult{tyArray, 0, 1};

// copy = "COPY" "(" designator "," expr "," expr ")"
void CopyFunction(const TSymbolSet& fsys, TItem& x) {
  OpenArguments();
  Designator(false, false, x);
  ExpectComma();
  Argument(fsys, true, x);
  CheckType(x.Typ <= tyTriplet, Err::ExpectedVariableOrConstant);
  const TTypeCode indexTyp = x.Typ;
  ExpectComma();
  LastArgument(fsys, x);
  CheckType(x.Typ <= tyTriplet, Err::ExpectedVariableOrConstant);
  ExpectClosing();
  EmitCopy(indexTyp, x.Typ);
  GetSymbol();
  x = StringResult;
}

// inttostr = "INTTOSTR" "(" expr ")"
void IntToStrFunction(const TSymbolSet& fsys, TItem& x) {
  OpenArguments();
  // A "," after the number is taken as a missing ")": the function has one argument.
  Argument(fsys, true, x);
  CheckType(x.Typ <= tyLongInt, Err::ExpectedVariableOrConstant);
  ExpectClosing();
  EmitIntToStr(x);
  GetSymbol();
  x = StringResult;
}

// INTTOHEX takes an optional second argument that changes nothing: it is compiled and dropped.
// inttohex = "INTTOHEX" "(" expr ("," expr)? ")"
void IntToHexFunction(const TSymbolSet& fsys, TItem& x) {
  OpenArguments();
  Argument(fsys, true, x);
  CheckType(x.Typ <= tyLongInt, Err::ExpectedVariableOrConstant);
  EmitIntToHex(x);
  if (Scanner.CurrentSymbol == syComma) {
    GetSymbol();
    LastArgument(fsys, x);
    CheckType(x.Typ <= tyLongInt, Err::ExpectedVariableOrConstant);
    DiscardArgument();
  }
  ExpectClosing();
  GetSymbol();
  x = StringResult;
}

// strtoint = "STRTOINT" "(" expr ")" | "STRTOINTDEF" "(" expr "," expr ")"
void StrToIntFunction(const TSymbolSet& fsys, uint16_t number, TItem& x) {
  OpenArguments();
  Argument(fsys, number == Fn::StrToIntDef, x);
  CheckType(IsStringValue(x), Err::ExpectedStringType);
  if (number == Fn::StrToIntDef) {
    ExpectComma();
    LastArgument(fsys, x);
    CheckType(x.Typ <= tyLongInt, Err::ExpectedVariableOrConstant);
  }
  ExpectClosing();
  if (number == Fn::StrToIntDef)
    EmitStrToIntDef(x.Typ);
  else
    EmitStrToInt();
  GetSymbol();
  x = TItem{tyLongInt, 0, 0};
}

// LO, HI, LOWORD, HIWORD and UPCASE: one expression, one emitter, a fixed result.
// byte-word-fn = ("LO" | "HI" | "LOWORD" | "HIWORD" | "UPCASE") "(" expr ")"
void ByteWordFunction(const TSymbolSet& fsys, uint16_t number, TItem& x) {
  OpenArguments();
  LastArgument(fsys, x);
  const TTypeCode typ = x.Typ;
  TTypeCode result = tyByte;
  switch (number) {
  case Fn::Lo:
  case Fn::Hi:
    CheckType(IsIntegerCode(typ, tyByte, tyInteger) || typ == tyChar, Err::ExpectedIntegerParameter);
    break;
  case Fn::LoWord:
  case Fn::HiWord:
    CheckType(typ == tyLongInt, Err::ExpectedLongint);
    result = tyInteger;
    break;
  default: // UPCASE
    CheckType(typ == tyChar, Err::ExpectedCharacter);
    result = tyChar;
    break;
  }
  ExpectClosing();
  switch (number) {
  case Fn::Lo:
    EmitLo();
    break;
  case Fn::Hi:
    // A SHORTINT's high byte is that of the word it widens to: 255 below 0.
    if (typ == tyShortInt)
      WidenSignedValue(tyShortInt, tyInteger);
    EmitHi();
    break;
  case Fn::LoWord:
    EmitLoWord();
    break;
  case Fn::HiWord:
    EmitHiWord();
    break;
  default:
    EmitUpCase();
    break;
  }
  GetSymbol();
  x = TItem{result, 0, 0};
}

// POS(pattern, s) and POSN(pattern, s, start): the pattern is a string or a CHAR made into one,
// s a string variable.
// pos = "POS" "(" expr "," designator ")" | "POSN" "(" expr "," designator "," expr ")"
void PosFunction(const TSymbolSet& fsys, uint16_t number, TItem& x) {
  OpenArguments();
  Argument(fsys, true, x);
  if (x.Typ == tyChar)
    EmitCharToString();
  else
    CheckType(IsStringValue(x), Err::ExpectedStringType);
  ExpectComma();
  Designator(false, false, x);
  CheckType(IsStringType(x.Typ, x.Ref), Err::ExpectedStringType);
  TTypeCode startTyp = tyByte;
  if (number == Fn::PosN) {
    ExpectComma();
    LastArgument(fsys, x);
    CheckType(x.Typ == tyByte || x.Typ == tyWord || x.Typ == tyInteger, Err::ExpectedIntegerParameter);
    startTyp = x.Typ;
  }
  ExpectClosing();
  if (number == Fn::Pos)
    PushLiteralOne(); // the search starts at the first character
  EmitPos(startTyp);
  GetSymbol();
  x = TItem{tyInteger, 0, 0};
}

} // namespace

bool ResolveAbsolute(uint16_t index, uint16_t& address) {
  address = 0;
  // An alias chain visits each entry at most once unless it comes back on itself.
  for (int steps = 0; steps <= MaxIdentifier; ++steps) {
    const TIdentifierEntry& e = Entry(index);
    if (e.AbsKind == TAbsKind::Address) {
      address = e.AbsTarget;
      return true;
    }
    if (e.AbsKind != TAbsKind::Alias)
      return false;
    index = e.AbsTarget;
  }
  return false;
}

// io-register = ident | integer   (a variable at a fixed address, or a number, in $20..$5F)
int32_t ParseIoRegister() {
  int32_t address = 0;
  if (Scanner.CurrentSymbol == syIdent) {
    const uint16_t index = LookupIdentifier(Scanner.CurrentIdent, true, true, CompilerTables.CurrentLevel);
    uint16_t resolved = 0;
    // Only a variable at a fixed address names a register; anything else is no register.
    if (Entry(index).Obj != ikVariable || !ResolveAbsolute(index, resolved))
      ReportError(Err::AddressUncertain);
    address = resolved;
  } else if (Scanner.CurrentSymbol == syByteConst) {
    address = Scanner.CurrentNumber;
  } else {
    ReportError(Err::InvalidIoAddress);
  }
  if (address < 0x20 || address > 0x5F)
    ReportError(Err::InvalidIoAddress);
  GetSymbol();
  return address;
}

// io-bit = ident | integer   (a device bit constant, or a number, in 0..7)
int32_t ParseIoBitNumber() {
  int32_t bit = 0;
  if (Scanner.CurrentSymbol == syIdent) {
    const uint16_t index = LookupIdentifier(Scanner.CurrentIdent, true, true, CompilerTables.CurrentLevel);
    const TIdentifierEntry& e = Entry(index);
    // Only a device bit names a bit; anything else is no bit.
    if (e.Obj != ikConstant || e.AbsKind != TAbsKind::Address)
      ReportError(Err::AddressUncertain);
    bit = e.Value;
  } else if (Scanner.CurrentSymbol == syByteConst) {
    bit = Scanner.CurrentNumber;
  } else {
    ReportError(Err::ExpectedBitAddress);
  }
  if (bit < 0 || bit > 7)
    ReportError(Err::ExpectedBitAddress);
  GetSymbol();
  return bit;
}

// std-fn = ordinal-fn | inp | e2read | address | cast-fn | io-bit-fn | bit-fn | sizeof | length | copy
//          | inttostr | inttohex | strtoint | byte-word-fn | pos   (from the symbol after the name)
void StandardFunction(const TSymbolSet& fsys, uint16_t number, TItem& x) {
  switch (number) {
  case Fn::Abs:
  case Fn::Odd:
  case Fn::Chr:
  case Fn::Ord:
  case Fn::Succ:
  case Fn::Pred:
    ParseOrdinalFunction(fsys, number, x);
    return;
  case Fn::Inp:
    InpFunction(x);
    return;
  case Fn::E2Read:
    E2ReadFunction(x);
    return;
  case Fn::Addr:
  case Fn::At:
    AddressFunction(number, x);
    return;
  case Fn::AsInt:
  case Fn::AsWord:
  case Fn::AsByte:
  case Fn::AsLongint:
  case Fn::SwapWord:
  case Fn::SwapLongint:
  case Fn::Swap:
  case Fn::ExtendToInteger:
  case Fn::ExtendToLongint:
    CastFunction(fsys, number, x);
    return;
  case Fn::IoBitHigh:
  case Fn::IoBitLow:
    IoBitFunction(number, x);
    return;
  case Fn::BitLow:
  case Fn::BitHi:
    BitFunction(fsys, number, x);
    return;
  case Fn::SizeOf:
    SizeOfFunction(x);
    return;
  case Fn::Length:
    LengthFunction(x);
    return;
  case Fn::Copy:
    CopyFunction(fsys, x);
    return;
  case Fn::IntToStr:
    IntToStrFunction(fsys, x);
    return;
  case Fn::IntToHex:
    IntToHexFunction(fsys, x);
    return;
  case Fn::StrToInt:
  case Fn::StrToIntDef:
    StrToIntFunction(fsys, number, x);
    return;
  case Fn::Lo:
  case Fn::Hi:
  case Fn::LoWord:
  case Fn::HiWord:
  case Fn::UpCase:
    ByteWordFunction(fsys, number, x);
    return;
  case Fn::Pos:
  case Fn::PosN:
    PosFunction(fsys, number, x);
    return;
  default:
    // Every predeclared function number is served above; another cannot come from the table.
    ReportError(Err::UndefinedIdentifier);
  }
}

void CheckConstantBitNumber(const TItem& object, uint16_t sizeIdent) {
  const int64_t bits = 8 * static_cast<int64_t>(DesignatedSize(object, sizeIdent));
  if (TopIsConstant() && bits != 0 && (OperandAt(1).Value < 0 || OperandAt(1).Value >= bits))
    ReportError(Err::ConstantOutOfRange);
}

void CheckByteConstant() {
  if (TopIsConstant() && (OperandAt(1).Value < -128 || OperandAt(1).Value > 255))
    ReportError(Err::ConstantOutOfRange);
}

bool IsOrdinalOrChar(TTypeCode typ) {
  return (typ >= tyByte && typ <= tyLongInt) || typ == tyChar;
}

void OpenArguments() {
  if (Scanner.CurrentSymbol != syLParent)
    ReportError(Err::ExpectedOpeningParenthesis);
  GetSymbol();
}

void ExpectComma() {
  if (Scanner.CurrentSymbol != syComma)
    ReportError(Err::ExpectedComma);
  GetSymbol();
}

void ExpectClosing() {
  if (Scanner.CurrentSymbol != syRParent)
    ReportError(Err::ExpectedClosingParenthesis);
}
