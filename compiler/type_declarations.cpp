#include "compiler/declarations.h"

#include "compiler/compiler_init.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/unit_interface.h"

#include <algorithm>

namespace {

constexpr uint16_t MaxStringLength = 255; // the length byte counts the characters
constexpr int32_t MaxObjectSize = 0xFFFF;

void Render(bool render, const std::string& text) {
  if (render)
    WriteInterface(text);
}

TIdentifierEntry& Entry(int32_t id) {
  return CompilerTables.IdentifierTable[static_cast<size_t>(id)];
}

void Expect(TSymbolCode symbol, Err error) {
  if (Scanner.CurrentSymbol != symbol)
    ReportError(error);
}

TTypeInfo ParseTypeText(const TSymbolSet& fsys, bool resolve, TBlockContext& context, bool render);

// Notes that the place being declared waits for the type `name`: the element of the array whose
// element type is being read, else the entry entered last.
void AddPendingPointer(const std::string& name) {
  if (Declarations.PendingArray != 0)
    Declarations.PendingPointerTypes.push_back({name, Declarations.PendingArray, true});
  else
    Declarations.PendingPointerTypes.push_back({name, static_cast<uint16_t>(CompilerTables.LastIdentifier), false});
}

// A type identifier, "^" already read when `pointer` is set.
TTypeInfo NamedType(bool pointer, bool resolve, TBlockContext& context, bool render) {
  TTypeInfo type;
  const std::string name = Scanner.CurrentIdent;
  Render(render, name);
  const uint16_t id = LookupIdentifier(name, false, true, context.Level);
  if (id == 0) {
    // Only a TYPE section may name a type it declares further down, and only behind "^".
    if (!pointer || resolve || !Declarations.InTypeSection)
      ReportError(Err::UndefinedIdentifier);
    AddPendingPointer(name);
    type = {tyWord, PendingPointerRef, 2, 0, 0, true};
  } else {
    const TIdentifierEntry& named = Entry(id);
    if (named.Obj != ikType)
      ReportError(Err::ExpectedTypeIdentifier);
    if (named.Typ == tyNone)
      ReportError(Err::UndefinedType);
    type.Typ = named.Typ;
    type.Ref = named.Ref;
    type.Size = named.Size;
    type.Ptr = id;
    type.IsPointer = pointer || named.IsPointer;
    type.PointeeSize = pointer && !named.IsPointer ? named.Size : named.PointeeSize;
    if (type.IsPointer)
      type.Size = 2;
    if (named.Ref == PendingPointerRef && named.IsPointer && !resolve) {
      AddPendingPointer(name);
      type.Size = 2;
    }
  }
  if (!resolve)
    GetSymbol();
  return type;
}

// One index range "low..high" and what follows it: a further range or "] OF" the element type.
// array-bounds = const ".." const ("," array-bounds | "]" "OF" type)
// The bounds are read as constant declarations read their values: N + 1 with blanks is one bound.
TTypeInfo ParseArrayType(const TSymbolSet& fsys, TBlockContext& context, bool render) {
  TConstRec low;
  TConstRec high;
  {
    const TConstExprScope constants;
    low = ParseConstant(fsys + TSymbolSet{syRParent, syRBrack, syColon, syOf}, context, render);
    Expect(syColon, Err::ExpectedDotDot);
    GetSymbol();
    Render(render, "..");
    high = ParseConstant(fsys + TSymbolSet{syRParent, syRBrack, syComma, syOf}, context, render);
  }
  const int32_t ref = EnterArray(tyWord, low.Value, high.Value);

  TTypeInfo element;
  if (Scanner.CurrentSymbol == syComma) {
    Render(render, ",");
    GetConstSymbol();
    element = ParseArrayType(fsys, context, render);
    element.Typ = tyArray;
  } else {
    Expect(syRBrack, Err::ExpectedClosingBracket);
    GetSymbol();
    Render(render, "]");
    Expect(syOf, Err::ExpectedOf);
    GetSymbol();
    Render(render, " of ");
    const uint16_t outerArray = Declarations.PendingArray;
    Declarations.PendingArray = static_cast<uint16_t>(ref);
    element = ParseTypeText(fsys, false, context, render);
    Declarations.PendingArray = outerArray;
  }

  TArrayEntry& array = CompilerTables.ArrayTable[static_cast<size_t>(ref)];
  array.ElTyp = element.Typ;
  array.ElRef = element.Ref;
  array.ElPtr = element.Ptr;
  array.ElPointeeSize = element.PointeeSize;
  array.ElIsPointer = element.IsPointer;
  array.ElSize = element.IsPointer ? 2 : element.Size;
  const int64_t size = (int64_t(array.High) - array.Low + 1) * array.ElSize;
  if (size > MaxObjectSize)
    ReportError(Err::IllegalArrayBounds); // more bytes than an address reaches
  array.Size = static_cast<uint16_t>(size);
  return {tyArray, static_cast<uint16_t>(ref), array.Size, 0, 0, false};
}

// "STRING[" n "]": a length byte and n characters.
// string-length = const "]"
TTypeInfo ParseStringType(const TSymbolSet& fsys, TBlockContext& context, bool render) {
  TConstRec length;
  {
    const TConstExprScope constants;
    length = ParseConstant(fsys + TSymbolSet{syRParent, syRBrack}, context, render);
  }
  Render(render, "]");
  Expect(syRBrack, Err::ExpectedClosingBracket);
  GetSymbol();
  if (length.Value > MaxStringLength)
    ReportError(Err::IllegalArrayBounds);
  const TTypeCode indexType = length.Typ == tyByte ? tyInteger : length.Typ;
  const int32_t ref = EnterArray(indexType, 0, length.Value);
  TArrayEntry& array = CompilerTables.ArrayTable[static_cast<size_t>(ref)];
  array.Size = static_cast<uint16_t>(length.Value + 1);
  array.ElTyp = tyChar;
  array.ElRef = 0;
  array.ElSize = 1;
  array.ElPtr = 0;
  array.ElIsPointer = false;
  return {tyArray, static_cast<uint16_t>(ref), array.Size, 0, 0, false};
}

// A field name of a record; its interface text when the record is written.
int32_t EnterField(TBlockContext& context, bool render) {
  Expect(syIdent, Err::ExpectedIdentifier);
  Render(render, Scanner.CurrentIdent);
  const int32_t id = EnterIdentifier(Scanner.CurrentIdent, ikVariable, context.Level);
  GetSymbol();
  return id;
}

// field-group = ident ("," ident)* ":" type
void ParseFieldGroup(const TSymbolSet& fsys, TBlockContext& context, bool render, int32_t& offset) {
  std::vector<int32_t> fields{EnterField(context, render)};
  while (Scanner.CurrentSymbol == syComma) {
    Render(render, ",");
    Render(render, "");
    GetNameSymbol();
    fields.push_back(EnterField(context, render));
  }
  Expect(syColon, Err::ExpectedColon);
  GetSymbol();
  Render(render, ":");
  const size_t pendingBefore = Declarations.PendingPointerTypes.size();
  const uint16_t outerArray = Declarations.PendingArray;
  Declarations.PendingArray = 0;
  const TTypeInfo type = ParseTypeText(fsys + TSymbolSet{syComma, sySemicolon, syIdent, syEnd}, false, context, render);
  Declarations.PendingArray = outerArray;
  // A pending pointer waits for the last name of the group; every name of it waits the same.
  for (size_t i = pendingBefore, count = Declarations.PendingPointerTypes.size(); i < count; ++i) {
    const TPendingPointer pending = Declarations.PendingPointerTypes[i];
    if (pending.ArrayElement || pending.Target != fields.back())
      continue;
    for (size_t f = 0; f + 1 < fields.size(); ++f)
      Declarations.PendingPointerTypes.push_back({pending.Name, static_cast<uint16_t>(fields[f]), false});
  }
  for (int32_t id : fields) {
    TIdentifierEntry& field = Entry(id);
    field.Typ = type.Typ;
    field.Ref = type.Ref;
    field.Size = type.Size;
    field.Ptr = type.Ptr;
    field.PointeeSize = type.PointeeSize;
    field.IsPointer = type.IsPointer;
    field.HoldsValue = true;
    field.Fld = true;
    field.IsDynamic = false; // a field lives in its record, never in a frame of its own
    field.Adr = static_cast<uint16_t>(offset);
    offset += type.Size;
    if (offset > MaxObjectSize)
      ReportError(Err::NumberTooLarge);
  }
}

// record = "RECORD" (field-group (";" field-group)*)? ";"? "END"
TTypeInfo ParseRecordType(const TSymbolSet& fsys, TBlockContext& context, bool render) {
  Render(render, "Record");
  Render(render, "");
  GetNameSymbol();
  const int32_t block = EnterBlock();
  if (context.Level >= MaxLevel)
    Fatal(TFatalTable::Levels);
  ++context.Level;
  SetDisplay(context.Level, block);
  int32_t offset = 0;
  const TSymbolSet stops = fsys - TSymbolSet{syComma, sySemicolon, syIdent};
  while (Scanner.CurrentSymbol != syEnd && !stops.Contains(Scanner.CurrentSymbol)) {
    if (Scanner.CurrentSymbol == syIdent)
      ParseFieldGroup(fsys, context, render, offset);
    if (Scanner.CurrentSymbol == syEnd)
      break;
    Expect(sySemicolon, Err::ExpectedSemicolon);
    GetNameSymbol();
    Render(render, ";");
    Render(render, "");
    TestSymbol(TSymbolSet{sySemicolon, syIdent, syEnd}, fsys, Err::IncorrectlyUsedSymbol);
  }
  // A record whose last field has no ";" still ends its interface text on a line of its own.
  if (render && UnitInterface.InterfaceColumn != 0) {
    Render(render, ";");
    Render(render, "");
  }
  Expect(syEnd, Err::ExpectedEnd);
  Render(render, "end");
  TBlockEntry& entry = CompilerTables.BlockTable[static_cast<size_t>(block)];
  entry.VSize = static_cast<uint16_t>(offset);
  entry.PSize = 0;
  GetSymbol();
  --context.Level;
  return {tyRecord, static_cast<uint16_t>(block), static_cast<uint16_t>(offset), 0, 0, false};
}

// type = "^"? (type-ident | "ARRAY" "[" array-bounds | "STRING" "[" string-length | record)
TTypeInfo ParseTypeText(const TSymbolSet& fsys, bool resolve, TBlockContext& context, bool render) {
  const TNestingGuard level;
  TTypeInfo type;
  TestSymbol(TypeBegSys, fsys, Err::ExpectedIdentifierArrayOrRecord);
  if (!TypeBegSys.Contains(Scanner.CurrentSymbol))
    return type;
  bool pointer = false;
  if (Scanner.CurrentSymbol == syCaret) {
    Render(render, "^");
    pointer = true;
    GetSymbol();
    // Only a type name or a string may follow "^".
    if (Scanner.CurrentSymbol == syArray || Scanner.CurrentSymbol == syRecord)
      ReportError(Err::ExpectedTypeIdentifier);
  }
  switch (Scanner.CurrentSymbol) {
  case syIdent:
    type = NamedType(pointer, resolve, context, render);
    break;
  case syArray:
    GetSymbol();
    Expect(syLBrack, Err::ExpectedOpeningBracket);
    GetConstSymbol();
    Render(render, "Array[");
    type = ParseArrayType(fsys, context, render);
    break;
  case syString:
    GetSymbol();
    Expect(syLBrack, Err::ExpectedOpeningBracket);
    GetConstSymbol();
    Render(render, "String[");
    type = ParseStringType(fsys, context, render);
    if (pointer) {
      type.IsPointer = true;
      type.PointeeSize = type.Size;
      type.Size = 2;
    }
    CodeGen.MaxStringSize = std::max<uint16_t>(CodeGen.MaxStringSize, type.IsPointer ? type.PointeeSize : type.Size);
    break;
  case syRecord:
    type = ParseRecordType(fsys, context, render);
    break;
  default:
    ReportError(Err::ExpectedIdentifierArrayOrRecord);
  }
  if (!resolve)
    TestSymbol(fsys, TSymbolSet{}, Err::IncorrectlyUsedSymbol);
  return type;
}

void CopyType(TIdentifierEntry& entry, const TTypeInfo& type) {
  entry.Typ = type.Typ;
  entry.Ref = type.Ref;
  entry.Size = type.Size;
  entry.Ptr = type.Ptr;
  entry.IsPointer = type.IsPointer;
  entry.PointeeSize = type.PointeeSize;
}

// "(" names ")": BYTE constants 0, 1, 2, ... and a BYTE type.
// enumeration = "(" ident ("," ident)* ")"
void ParseEnumeration(TBlockContext& context, bool render) {
  Render(render, "(");
  GetNameSymbol();
  int32_t ordinal = 0;
  for (;;) {
    Expect(syIdent, Err::ExpectedIdentifier);
    Render(render, Scanner.CurrentIdent);
    if (ordinal > 255)
      ReportError(Err::NumberTooLarge); // the values are bytes
    TIdentifierEntry& entry = Entry(EnterIdentifier(Scanner.CurrentIdent, ikConstant, context.Level));
    entry.Typ = tyByte;
    entry.Ref = 0;
    entry.Value = ordinal;
    entry.Adr = static_cast<uint16_t>(ordinal);
    ++ordinal;
    GetSymbol();
    if (Scanner.CurrentSymbol == syRParent)
      break;
    Expect(syComma, Err::ExpectedClosingParenthesis);
    Render(render, ",");
    GetNameSymbol();
  }
  Render(render, ")");
  GetSymbol();
  Expect(sySemicolon, Err::ExpectedSemicolon);
  Render(render, ";");
}

// Completes the pointers that named a type before its declaration. A pointer to a pointer type
// that is itself still waiting is done once that one is; what is left has no type to point to.
void ResolvePendingPointers(TBlockContext& context) {
  auto& pending = Declarations.PendingPointerTypes;
  if (pending.empty())
    return;
  const TSymbolCode savedSymbol = Scanner.CurrentSymbol;
  const std::string savedIdent = Scanner.CurrentIdent;
  std::vector<TPendingPointer> open = pending;
  pending.clear();
  while (!open.empty()) {
    std::vector<TPendingPointer> waiting;
    for (const TPendingPointer& item : open) {
      const uint16_t named = LookupIdentifier(item.Name, false, true, context.Level);
      if (named != 0 && Entry(named).Ref == PendingPointerRef && Entry(named).IsPointer) {
        waiting.push_back(item);
        continue;
      }
      Scanner.CurrentSymbol = syIdent;
      Scanner.CurrentIdent = item.Name;
      const TTypeInfo type = ParseTypeText(TSymbolSet{}, true, context, false);
      const uint16_t pointee = type.IsPointer ? type.PointeeSize : type.Size;
      if (item.ArrayElement) {
        TArrayEntry& array = CompilerTables.ArrayTable[item.Target];
        array.ElTyp = type.Typ;
        array.ElRef = type.Ref;
        array.ElPtr = type.Ptr;
        array.ElIsPointer = true;
        array.ElPointeeSize = pointee;
        continue;
      }
      TIdentifierEntry& entry = Entry(item.Target);
      entry.Typ = type.Typ;
      entry.Ref = type.Ref;
      entry.Size = 2;
      entry.Ptr = type.Ptr;
      entry.IsPointer = true;
      entry.PointeeSize = pointee;
    }
    if (waiting.size() == open.size())
      ReportError(Err::UndefinedType); // pointer types that only point to each other
    open = std::move(waiting);
  }
  Scanner.CurrentSymbol = savedSymbol;
  Scanner.CurrentIdent = savedIdent;
}

} // namespace

// type = "^"? (type-ident | "ARRAY" "[" array-bounds | "STRING" "[" string-length | record)
TTypeInfo ParseType(const TSymbolSet& fsys, bool resolve, TBlockContext& context) {
  return ParseTypeText(fsys, resolve, context, context.Level == 1 && !resolve);
}

// type-section = "TYPE" (ident "=" (enumeration | type) ";")+
void TypeDeclaration(TBlockContext& context) {
  GetNameSymbol();
  TestSymbol(TSymbolSet{syIdent}, BlockBegSys, Err::ExpectedIdentifier);
  Declarations.PendingPointerTypes.clear();
  Declarations.PendingArray = 0;
  Declarations.InTypeSection = true;
  while (Scanner.CurrentSymbol == syIdent) {
    const bool render = context.Level == 1 && WritingInterface();
    Render(render, Scanner.CurrentIdent);
    Render(render, "=");
    const int32_t id = EnterIdentifier(Scanner.CurrentIdent, ikType, context.Level);
    GetSymbol();
    Expect(syEql, Err::ExpectedEqualSign);
    GetSymbol();
    TTypeInfo type;
    if (Scanner.CurrentSymbol == syLParent) {
      ParseEnumeration(context, render);
      type = {tyByte, 0, 1, 0, 0, false};
    } else {
      type = ParseType(context.Fsys + TSymbolSet{syComma, sySemicolon, syIdent}, false, context);
      Render(render, ";");
    }
    TIdentifierEntry& entry = Entry(id);
    // A pointer to a type declared further down is completed at the end of the section.
    CopyType(entry, type);
    entry.Adr = entry.Size;
    TestSemicolon(context);
    Render(render, "");
  }
  Declarations.InTypeSection = false;
  ResolvePendingPointers(context);
}
