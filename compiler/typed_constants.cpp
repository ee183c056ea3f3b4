#include "compiler/typed_constants.h"

#include "codegen/module_epilogue.h"
#include "compiler/compile_entry.h"
#include "compiler/compiler_init.h"
#include "compiler/declarations.h"
#include "front/compile_errors.h"
#include "front/source_reader.h"
#include "front/unit_interface.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t MaxLengthByte = 255;

// What a value is written as: the typed constant itself, a record field or an array element.
struct TComponent {
  TTypeCode Typ = tyNone;
  uint16_t Ref = 0;
  uint16_t Size = 0;
  bool IsPointer = false;
};

// One value as the source gives it: a literal, or a constant standing for the literal of its
// kind.
struct TValue {
  TSymbolCode Kind = syNone; // literal symbol; syIdent for a BOOLEAN constant
  int32_t Number = 0;        // number or character code; 0 or 1 for a BOOLEAN
  float Real = 0;
  std::string Text;          // a string's characters; a character's one
  int32_t Sign = 1;
};

TIdentifierEntry& Entry(uint16_t id) {
  return CompilerTables.IdentifierTable[id];
}

void Expect(TSymbolCode symbol, Err error) {
  if (Scanner.CurrentSymbol != symbol)
    ReportError(error);
}

bool IsString(const TComponent& component) {
  return !component.IsPointer && IsStringType(component.Typ, component.Ref);
}

const std::string& PoolText(int32_t index) {
  static const std::string empty;
  const auto& pool = Declarations.StringPool;
  return index >= 0 && static_cast<size_t>(index) < pool.size() ? pool[static_cast<size_t>(index)] : empty;
}

float BitsToSingle(int32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A constant identifier stands for a literal of its kind.
TValue ConstantValue(const TIdentifierEntry& constant) {
  TValue value;
  value.Number = constant.Value;
  switch (constant.Typ) {
  case tyByte:
    value.Kind = syByteConst;
    break;
  case tyShortInt:
  case tyInteger:
    value.Kind = syIntConst;
    break;
  case tyWord:
    value.Kind = syWordConst;
    break;
  case tyTriplet:
  case tyLongInt:
    value.Kind = syLongConst;
    break;
  case tyBoolean:
    value.Kind = syIdent;
    value.Number = constant.Value != 0 ? 1 : 0;
    break;
  case tyReal:
    value.Kind = syRealConst;
    value.Real = BitsToSingle(constant.Value);
    break;
  case tyChar:
    value.Kind = syCharConst;
    value.Number = constant.Value & 0xFF;
    value.Text = std::string(1, static_cast<char>(value.Number));
    break;
  case tyStringConst:
    value.Kind = syStringConst;
    value.Text = PoolText(constant.Value);
    break;
  default:
    ReportError(Err::IllegalConstant);
  }
  return value;
}

bool IsAddressFunction(const TIdentifierEntry& entry, const std::string& name) {
  return entry.Obj == ikFunction && entry.Lev == 0 && (name == "@" || name == "ADDR");
}

// "@name" or "ADDR(name)": the address of a variable, a typed constant or a routine, as a word.
// address-value = "@" ident | "ADDR" "(" ident ")"
void ParseAddressValue(const TComponent& component, bool parenthesised, TBlockContext& context) {
  if (!component.IsPointer && component.Typ != tyWord && component.Typ != tyInteger)
    ReportError(Err::PointerNeedsWord);
  if (parenthesised) {
    GetSymbol();
    Expect(syLParent, Err::ExpectedOpeningParenthesis);
  }
  GetNameSymbol();
  if (Scanner.CurrentSymbol != syIdent)
    ReportError(Err::IllegalConstantOrIdentifier);
  const uint16_t target = LookupIdentifier(Scanner.CurrentIdent, true, false, context.Level);
  const TIdentifierEntry& entry = Entry(target);
  // Only what has a label of its own has an address the linker can fill in.
  const bool variable = entry.Obj == ikVariable && !entry.Fld && !entry.IsDynamic;
  const bool routine = (entry.Obj == ikProcedure || entry.Obj == ikFunction) && entry.Lev != 0;
  if (!variable && !routine)
    ReportError(Err::IllegalConstantOrIdentifier);
  EmitAddressData(target);
  if (parenthesised) {
    GetSymbol();
    Expect(syRParent, Err::ExpectedClosingParenthesis);
  }
  GetSymbol();
}

// Reads the symbol after the current one and the value it starts. An address is written at
// once (and false returned); otherwise the value is returned for the caller to check.
// plain-value = "-"? (const-ident | number | char | string) | address-value
bool ReadValue(const TComponent& component, TValue& value, TBlockContext& context) {
  GetSymbol();
  value = TValue{};
  if (Scanner.CurrentSymbol == syMinus) {
    value.Sign = -1;
    GetSymbolAfterSign(value.Sign);
  }
  if (Scanner.CurrentSymbol == syIdent) {
    const std::string name = Scanner.CurrentIdent;
    const uint16_t id = LookupIdentifier(name, true, true, context.Level);
    const TIdentifierEntry& entry = Entry(id);
    if (IsAddressFunction(entry, name)) {
      ParseAddressValue(component, name == "ADDR", context);
      return false;
    }
    if (entry.Obj != ikConstant)
      ReportError(Err::IllegalConstantOrIdentifier);
    const int32_t sign = value.Sign;
    value = ConstantValue(entry);
    value.Sign = sign;
  } else {
    value.Kind = Scanner.CurrentSymbol;
    value.Number = Scanner.CurrentNumber;
    value.Real = Scanner.CurrentSingle;
    value.Text = Scanner.CurrentString;
    if (value.Kind == syCharConst)
      value.Text = std::string(1, static_cast<char>(value.Number & 0xFF));
  }
  GetSymbol();
  return true;
}

// sign × number in 32 bits, wrapping as the target's longs do.
int64_t SignedNumber(const TValue& value) {
  return value.Sign < 0 ? -int64_t(value.Number) : int64_t(value.Number);
}

// A value that does not fit its bytes would be cut by the data line: refused instead.
void CheckRange(int64_t number, int64_t low, int64_t high) {
  if (number < low || number > high)
    ReportError(Err::ConstantOutOfRange);
}

// An ordinal component of 1 to 4 bytes (pointers as words).
void WriteOrdinal(const TComponent& component, const TValue& value) {
  const TTypeCode typ = component.IsPointer ? tyWord : component.Typ;
  const bool boolean = value.Kind == syIdent;
  const bool character = value.Kind == syCharConst;
  bool accepted = boolean || character || value.Kind == syByteConst;
  if (typ != tyByte)
    accepted = accepted || value.Kind == syIntConst || value.Kind == syWordConst;
  if (typ == tyTriplet || typ == tyLongInt)
    accepted = accepted || value.Kind == syLongConst;
  if (!accepted)
    ReportError(Err::IllegalConstant);
  const int64_t number = boolean || character ? value.Number : SignedNumber(value);
  switch (typ) {
  case tyByte:
    CheckRange(number, 0, 0xFF);
    break;
  case tyWord:
    CheckRange(number, 0, 0xFFFF);
    break;
  case tyShortInt:
    CheckRange(number, -0x80, 0xFF);
    break;
  case tyInteger:
    CheckRange(number, -0x8000, 0xFFFF);
    break;
  case tyTriplet:
    CheckRange(number, -0x800000, 0xFFFFFF);
    break;
  default:
    break;
  }
  EmitDataConst(component.IsPointer ? 2 : component.Size, static_cast<int32_t>(static_cast<uint32_t>(number)));
}

// The characters of a string component, with any "+" parts; leaves the symbol after them.
// string-value = plain-value ("+" plain-value)*
std::string ReadStringValue(const TComponent& component, Err error, TBlockContext& context) {
  std::string text;
  do {
    TValue value;
    if (!ReadValue(component, value, context) || (value.Kind != syStringConst && value.Kind != syCharConst))
      ReportError(error);
    text += value.Text;
  } while (Scanner.CurrentSymbol == syPlus);
  return text;
}

// A length byte and the characters, cut or padded to the room the type has. The length byte
// counts at most 255 characters, so a longer array of CHAR keeps no more than that.
void WriteStringLines(const std::string& text, uint16_t size) {
  const uint16_t room = size > 0 ? static_cast<uint16_t>(size - 1) : 0;
  const std::string kept = text.substr(0, std::min<size_t>(room, MaxLengthByte));
  EmitDataConst(1, static_cast<int32_t>(kept.size()));
  EmitStringDataPadded(kept, room);
}

void ParseValue(const TComponent& component, Err stringError, TBlockContext& context);

TComponent ElementOf(const TArrayEntry& array) {
  return {array.ElTyp, array.ElRef, array.ElIsPointer ? uint16_t(2) : array.ElSize, array.ElIsPointer};
}

// "(" and one value per element, separated by ",", then ")".
// array-value = "(" value ("," value)* ")"
void ParseArrayValue(const TComponent& component, TBlockContext& context) {
  GetSymbol();
  Expect(syLParent, Err::ExpectedOpeningParenthesis);
  if (component.Ref == 0 || component.Ref > MaxArray)
    ReportError(Err::IllegalConstant);
  const TArrayEntry& array = CompilerTables.ArrayTable[component.Ref];
  const TComponent element = ElementOf(array);
  const Err errorOfStrings = IsString(element) ? Err::ExpectedStringType : Err::IllegalConstant;
  for (int32_t index = array.Low; index <= array.High; ++index) {
    ParseValue(element, errorOfStrings, context);
    if (index < array.High)
      Expect(syComma, Err::ExpectedComma);
  }
  Expect(syRParent, Err::ExpectedClosingParenthesis);
  GetSymbol();
}

// The fields of a record in declaration order: the chain of its block runs from the last.
std::vector<uint16_t> RecordFields(uint16_t block) {
  std::vector<uint16_t> fields;
  if (block == 0 || block > MaxBlock)
    return fields;
  for (uint16_t id = CompilerTables.BlockTable[block].Last; id != 0 && fields.size() <= MaxIdentifier;
       id = Entry(id).Link)
    fields.push_back(id);
  std::reverse(fields.begin(), fields.end());
  return fields;
}

// "(" and "name: value" for every field in declaration order, separated by ";", then ")".
// record-value = "(" field ":" value (";" field ":" value)* ")"   (every field, in order)
void ParseRecordValue(const TComponent& component, TBlockContext& context) {
  GetSymbol();
  Expect(syLParent, Err::ExpectedOpeningParenthesis);
  const std::vector<uint16_t> fields = RecordFields(component.Ref);
  for (size_t i = 0; i < fields.size(); ++i) {
    const TIdentifierEntry& field = Entry(fields[i]);
    GetNameSymbol();
    Expect(syIdent, Err::ExpectedIdentifier);
    if (Scanner.CurrentIdent != IdentifierName(fields[i]))
      ReportError(Err::ExpectedFieldName);
    GetSymbol();
    Expect(syColon, Err::ExpectedColon);
    ParseValue({field.Typ, field.Ref, field.Size, field.IsPointer}, Err::IllegalConstant, context);
    if (i + 1 < fields.size())
      Expect(sySemicolon, Err::ExpectedSemicolon);
  }
  Expect(syRParent, Err::ExpectedClosingParenthesis);
  GetSymbol();
}

// Reads the value of one component from the symbol after the current one and writes its data
// lines; leaves the symbol after the value current.
// value = string-value | array-value | record-value | const
void ParseValue(const TComponent& component, Err stringError, TBlockContext& context) {
  const TNestingGuard level;
  if (IsString(component)) {
    WriteStringLines(ReadStringValue(component, stringError, context), component.Size);
    return;
  }
  if (!component.IsPointer && component.Typ == tyArray) {
    ParseArrayValue(component, context);
    return;
  }
  if (!component.IsPointer && component.Typ == tyRecord) {
    ParseRecordValue(component, context);
    return;
  }
  TValue value;
  if (!ReadValue(component, value, context))
    return;
  if (component.IsPointer) {
    WriteOrdinal(component, value);
    return;
  }
  switch (component.Typ) {
  case tyBoolean:
    if (value.Kind != syIdent)
      ReportError(Err::ExpectedTrueOrFalse);
    EmitDataConst(component.Size, value.Number);
    break;
  case tyReal: {
    if (value.Kind != syRealConst)
      ReportError(Err::IllegalConstant);
    int32_t bits = 0;
    SingleToTargetFloat(bits, static_cast<float>(value.Sign) * value.Real);
    EmitDataConst(component.Size, bits);
    break;
  }
  case tyChar:
    if (value.Kind != syCharConst)
      ReportError(Err::IllegalConstant);
    EmitDataConst(component.Size, value.Number & 0xFF);
    break;
  case tyByte:
  case tyShortInt:
  case tyWord:
  case tyInteger:
  case tyTriplet:
  case tyLongInt:
    WriteOrdinal(component, value);
    break;
  default:
    ReportError(Err::IllegalConstant); // a type that holds no value
  }
}

} // namespace

// typed-const = ":" type ("=" value const-options | ";" "EXTERNAL" ";")   (EXTERNAL in interface text only)
void ParseTypedConstant(uint16_t id, TBlockContext& context) {
  GetSymbol();
  const TTypeInfo type = ParseType(context.Fsys + TSymbolSet{syEql, sySemicolon, syIdent}, false, context);
  TIdentifierEntry& entry = CompilerTables.IdentifierTable[id];
  entry.Typ = type.Typ;
  entry.Ref = type.Ref;
  entry.Size = type.Size;
  entry.Ptr = type.Ptr;
  entry.IsPointer = type.IsPointer;
  entry.PointeeSize = type.PointeeSize;
  entry.Lev = static_cast<uint8_t>(context.Level);
  entry.Adr = static_cast<uint16_t>(context.OffsetCounter);
  context.OffsetCounter += type.Size;
  entry.HoldsValue = true;
  entry.InFlash = true;

  // A typed constant of an interface file lies in the unit's module.
  if (InInterfaceFile() && Scanner.CurrentSymbol != sySemicolon)
    ReportInvalidInterfaceFile();
  if (Scanner.CurrentSymbol == sySemicolon) {
    // Without a value the constant is defined by another module: the form unit interfaces carry.
    const bool interfaceText = (Module.CompilingUnit && UnitInterface.InterfaceOpen) ||
                               (!Module.CompilingUnit && Reader.ReadingInterfaces);
    if (!interfaceText)
      ReportError(Err::IncorrectlyUsedSymbol);
    GetSymbol();
    if (Scanner.CurrentSymbol != syExternal)
      ReportError(Err::IncorrectlyUsedSymbol);
    entry.IsExternal = true;
    GetSymbol();
    if (Scanner.CurrentSymbol != sySemicolon)
      ReportError(Err::ExpectedSemicolon);
    const TDeclarationEnd declarationEnd;
    GetNameSymbol();
    return;
  }

  Expect(syEql, Err::ExpectedEqualSign);
  ParseValue({type.Typ, type.Ref, type.Size, type.IsPointer}, Err::IllegalConstant, context);
  TIdentifierEntry& constant = CompilerTables.IdentifierTable[id];
  if (Module.CompilingUnit && UnitInterface.InterfaceOpen && context.Level == 1 && !Reader.ReadingInterfaces)
    constant.IsGlobal = true;
  int option = 0;
  if (ParseConstOptions(option) && option == 1)
    constant.IsGlobal = true;
}
