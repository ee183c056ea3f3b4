#include "compiler/variable_refs.h"

#include "codegen/address_sharing.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/variable_pushes.h"
#include "compiler/case_with_asm_statements.h"
#include "compiler/expression_parser.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/directives.h"

TVariableRefState VariableRefs;

namespace {

const TIdentifierEntry& Entry(uint16_t id) {
  return CompilerTables.IdentifierTable[id <= MaxIdentifier ? id : 0];
}

bool SelectorFollows() {
  const TSymbolCode s = Scanner.CurrentSymbol;
  return s == syLParent || s == syLBrack || s == syPeriod;
}

// The field of the record named by the current identifier; the chain is followed at most as
// far as the table reaches, so a damaged chain cannot loop.
uint16_t FindField(uint16_t recordRef) {
  if (recordRef == 0 || recordRef > MaxBlock)
    ReportError(Err::UndefinedIdentifier);
  uint16_t field = CompilerTables.BlockTable[recordRef].Last;
  for (int steps = 0; field != 0 && steps <= MaxIdentifier; ++steps) {
    if (IdentifierName(field) == Scanner.CurrentIdent)
      return field;
    field = Entry(field).Link;
  }
  ReportError(Err::UndefinedIdentifier);
}

// "^" after a pointer field or element: the pointer becomes the address of what follows, which
// lies where {#X} puts pointer targets, whatever memory held the pointer.
void DereferenceIfCaret(TItem& x) {
  if (!x.IsPointer || Scanner.CurrentSymbol != syCaret)
    return;
  GetSymbol();
  PushDerefWord();
  VariableRefs.VarRefInFlash = Directives.ConstInData ? 0 : 1;
  x.IsPointer = 0;
}

// field-selector = "." ident "^"?
void SelectField(TItem& x, uint16_t& sizeIdent) {
  GetSymbol();
  if (Scanner.CurrentSymbol != syIdent)
    ReportError(Err::ExpectedIdentifier);
  if (x.Typ != tyRecord)
    ReportError(Err::FieldSelectorNeedsRecord);
  const uint16_t field = FindField(x.Ref);
  const TIdentifierEntry& f = Entry(field);
  x.Typ = f.Typ;
  x.Ref = f.Ref;
  x.IsPointer = f.IsPointer || !f.HoldsValue ? 1 : 0;
  sizeIdent = field;
  AddFieldOffset(f.Adr);
  GetSymbol();
  DereferenceIfCaret(x);
}

// index-selector = "[" expr ("," expr)* "]" "^"?
void SelectElements(const TSymbolSet& fsys, TItem& x, uint16_t& sizeIdent) {
  if (Scanner.CurrentSymbol != syLBrack)
    ReportError(Err::ExpectedOpeningBracket);
  do {
    GetSymbol();
    // A designator inside the index marks and shares its own address code; the outer one's
    // mark, and a WITH field's lock on it, must come back for the whole selector afterwards.
    const TAddressMark outerMark = AddressMark;
    AddressMark.AddressMarkLocked = false;
    TItem indexItem;
    ParseExpression(fsys + TSymbolSet{syComma, syRBrack}, indexItem);
    const TTypeCode indexTyp = indexItem.Typ;
    AddressMark = outerMark;
    if (x.Typ != tyArray || x.Ref == 0 || x.Ref > MaxArray)
      ReportError(Err::TooManyDimensions);
    if (indexTyp > tyLongInt)
      ReportError(Err::IllegalArraySubscript);
    IndexArray(x.Ref, indexTyp);
    const TArrayEntry& array = CompilerTables.ArrayTable[x.Ref];
    x = TItem{array.ElTyp, static_cast<uint8_t>(array.ElIsPointer ? 1 : 0), array.ElRef};
    sizeIdent = array.ElPtr;
  } while (Scanner.CurrentSymbol == syComma);
  if (Scanner.CurrentSymbol != syRBrack)
    ReportError(Err::ExpectedClosingBracket);
  GetSymbol();
  DereferenceIfCaret(x);
}

// A field of an open WITH record, from the symbol after its name: its address comes from the
// record's cell, as for an assignment to the field. A pointer field without "^" designates the
// pointer itself.
void WithFieldRef(bool allowSelectors, bool forceShare, uint16_t field, int withLevel, TItem& x,
                  uint16_t& sizeIdent) {
  const TIdentifierEntry& f = Entry(field);
  const bool outerLocked = AddressMark.AddressMarkLocked;
  VariableRefs.VarRefInFlash = CompilerTables.WithStack[static_cast<size_t>(withLevel)].InFlash ? 1 : 0;
  sizeIdent = field;
  x = TItem{f.Typ, 0, f.Ref};
  LoadWithField(withLevel, field);
  bool caret = false;
  if (f.IsPointer) {
    if (Scanner.CurrentSymbol == syCaret) {
      GetSymbol();
      PushDerefWord();
      caret = true;
      VariableRefs.VarRefInFlash = Directives.ConstInData ? 0 : 1;
    } else {
      x.Typ = tyWord;
    }
  }
  if (allowSelectors && SelectorFollows()) {
    if (f.IsPointer && !caret)
      ReportError(Err::ExpectedCaretOnRight);
    ParseSelector(TSymbolSet{syRParent, syComma}, x, sizeIdent);
    if (!forceShare)
      ShareAddressCode(false);
  }
  if (forceShare)
    ShareAddressCode(true);
  AddressMark.AddressMarkLocked = outerLocked;
}

} // namespace

bool DesignatesProgramMemory(uint16_t variable) {
  const TIdentifierEntry& entry = Entry(variable);
  return entry.InFlash || (!entry.HoldsValue && entry.VarParamInFlash);
}

void CheckWritableVariableRef() {
  if (VariableRefs.VarRefInFlash != 0)
    ReportError(Err::DestinationInProgramMemory);
}

void CheckDataMemoryVariableRef() {
  if (VariableRefs.VarRefInFlash != 0)
    ReportError(Err::ExpectedVariable);
}

int32_t DesignatedSize(const TItem& x, uint16_t sizeIdent) {
  if (x.IsPointer)
    return 2;
  if (TypeSize(x.Typ) != 0)
    return TypeSize(x.Typ);
  if (x.Typ == tyArray)
    return x.Ref <= MaxArray ? CompilerTables.ArrayTable[x.Ref].Size : 0;
  if (x.Typ == tyRecord) {
    // The last field lies at the highest offset; a record of a type without a name has no
    // identifier that holds its size.
    const uint16_t last = x.Ref <= MaxBlock ? CompilerTables.BlockTable[x.Ref].Last : 0;
    return last != 0 ? Entry(last).Adr + Entry(last).Size : 0;
  }
  return sizeIdent != 0 ? Entry(sizeIdent).Size : 0;
}

// selector = (field-selector | index-selector)*
void ParseSelector(const TSymbolSet& fsys, TItem& x, uint16_t& sizeIdent) {
  while (SelectorFollows()) {
    if (Scanner.CurrentSymbol == syPeriod)
      SelectField(x, sizeIdent);
    else
      SelectElements(fsys, x, sizeIdent);
  }
}

// designator = ident "^"? selector   (a variable, a field of an open WITH record, or a routine where
//              allowed)
void ParseVariableRef(bool allowSelectors, bool forceShare, bool allowRoutine, bool allowE2, TItem& x,
                      uint16_t& sizeIdent) {
  if (Scanner.CurrentSymbol != syIdent)
    ReportError(Err::UndefinedIdentifier);
  uint16_t field = 0;
  int withLevel = 0;
  if (CompilerTables.WithDepth > 0 && FindWithFieldEntry(Scanner.CurrentIdent, field, withLevel)) {
    VariableRefs.NamedEntry = field;
    GetSymbol();
    WithFieldRef(allowSelectors, forceShare, field, withLevel, x, sizeIdent);
    return;
  }
  const uint16_t index = LookupIdentifier(Scanner.CurrentIdent, true, !allowE2, CompilerTables.CurrentLevel);
  const TIdentifierEntry& entry = Entry(index);
  VariableRefs.NamedEntry = index;
  VariableRefs.VarRefInFlash = DesignatesProgramMemory(index) ? 1 : 0;
  sizeIdent = entry.Ptr;
  GetSymbol();
  const bool routine = entry.Obj == ikProcedure || entry.Obj == ikFunction;
  if (entry.Obj != ikVariable && !(allowRoutine && routine))
    ReportError(Err::ExpectedVariable);
  x = TItem{entry.Typ, 0, entry.Ref};
  bool caret = false;
  if (Scanner.CurrentSymbol == syCaret) {
    GetSymbol();
    caret = true;
  }
  if (routine) {
    PushCodeAddress(index);
    VariableRefs.VarRefInFlash = 1;
    return;
  }
  MarkAddressCode();
  if (entry.HoldsValue && !entry.IsPointer && !caret) {
    PushAddress(index);
  } else if (entry.IsPointer && !caret) {
    // The pointer variable itself is designated.
    PushAddress(index);
    x.Typ = tyWord;
  } else {
    // What a pointer designates lies where {#X} puts pointer targets.
    if (caret && entry.IsPointer)
      OperandStack.CodePointerFlag = Directives.ConstInData ? 0 : 1;
    PushVariable(entry.Typ, index);
    // A VAR parameter of a pointer type holds the address of the pointer variable, whose value
    // is the address designated.
    if (caret && entry.IsPointer && !entry.HoldsValue)
      PushDerefWord();
    if (entry.IsPointer)
      VariableRefs.VarRefInFlash = Directives.ConstInData ? 0 : 1;
  }
  if (allowSelectors && SelectorFollows()) {
    if (entry.IsPointer && !caret)
      ReportError(Err::ExpectedCaretOnRight);
    ParseSelector(TSymbolSet{syRParent, syComma}, x, sizeIdent);
    if (forceShare) {
      if (CodeGen.InstrCount == AddressMark.InstrCount)
        PushPointerInZ();
    } else {
      ShareAddressCode(false);
    }
  }
  if (forceShare)
    ShareAddressCode(true);
}
