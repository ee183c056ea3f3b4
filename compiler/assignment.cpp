#include "compiler/assignment.h"

#include "codegen/address_sharing.h"
#include "codegen/operand_stack.h"
#include "codegen/standard_routines.h"
#include "codegen/variable_pushes.h"
#include "codegen/variable_stores.h"
#include "compiler/expression_parser.h"
#include "compiler/variable_refs.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/directives.h"

namespace {

const TIdentifierEntry& Entry(uint16_t id) {
  return CompilerTables.IdentifierTable[id <= MaxIdentifier ? id : 0];
}

bool IsStandardType(TTypeCode typ) {
  switch (typ) {
  case tyNone:
  case tyByte:
  case tyWord:
  case tyInteger:
  case tyLongInt:
  case tyBoolean:
  case tyReal:
  case tyChar:
  case tyStringConst:
    return true;
  default:
    return false;
  }
}

// "^" after a pointer target dereferences it; without one the pointer itself is assigned.
void CheckCaretInAssignment(TItem& t, bool& caret) {
  OperandStack.CodePointerFlag = 0;
  if (Scanner.CurrentSymbol == syCaret) {
    caret = true;
    GetSymbol();
    if (!Directives.ConstInData)
      OperandStack.CodePointerFlag = 1;
    return;
  }
  t.Typ = tyWord;
  t.IsPointer = 0;
}

// A CHAR assigned to a string: the one-character string is made on the run-time stack and
// stored like any string. A VAR parameter, like a pointer, is stored through the address it
// holds.
void CharToStringHook(const TItem& t, const TItem& y, uint16_t index, bool indirect) {
  const TIdentifierEntry& e = Entry(index);
  EmitCharToString();
  if (indirect)
    StoreIndirectFromB(t.Typ, t.Ref, index);
  else if (e.IsPointer || !e.HoldsValue)
    StoreVarParam(t.Typ, index);
  else
    StoreVariable(t.Typ, y.Typ, index);
}

// A store between different type codes. A target reached through selectors is always stored
// through its computed address: the variable's own cell, or the one its pointer holds, would
// be the wrong place for a field or an element.
void StoreWithConversion(const TItem& t, const TItem& y, uint16_t index, bool indirect, bool deref) {
  const TIdentifierEntry& e = Entry(index);
  const auto store = [&] {
    if (indirect)
      StoreIndirect(t.Typ);
    else if (e.HoldsValue && !deref)
      StoreVariable(t.Typ, y.Typ, index);
    else
      StoreVarParam(t.Typ, index);
  };
  const bool convertible = (IsNumeric(t.Typ) && IsNumeric(y.Typ)) || (t.Typ == tyChar && y.Typ == tyByte) ||
                           (t.Typ == tyByte && y.Typ == tyChar) || (t.Typ == tyInteger && y.Typ == tyChar) ||
                           (t.Typ == tyChar && y.Typ == tyInteger);
  if (convertible) {
    WidenSignedValue(y.Typ, t.Typ);
    store();
    return;
  }
  if (IsStringType(t.Typ, t.Ref) && y.Typ == tyChar) {
    CharToStringHook(t, y, index, indirect);
    return;
  }
  if (t.Typ <= tyInteger && y.IsPointer) {
    store();
    return;
  }
  if (t.Typ != tyNone && y.Typ != tyNone)
    ReportError(Err::AssignmentTypesDiffer);
}

} // namespace

// assignment = designator ":=" expr   (from after the identifier)
void ParseAssignment(uint16_t index, const TSymbolSet& fsys, bool indirect, uint16_t typecastType) {
  const TIdentifierEntry& e = Entry(index);
  TItem t{e.Typ, static_cast<uint8_t>(e.IsPointer ? 1 : 0), e.Ref};
  uint16_t sizeIdent = index;
  bool caret = false;
  if (t.IsPointer)
    CheckCaretInAssignment(t, caret);
  // What lies in program memory cannot be assigned: a typed constant, what a VAR parameter
  // declared under {#X CODE} refers to, a pointer's target under {#X CODE}. An element or field
  // of a typed constant is refused once its selectors are read: a pointer held there may lead
  // back into RAM.
  const bool selectors =
      Scanner.CurrentSymbol == syLParent || Scanner.CurrentSymbol == syLBrack || Scanner.CurrentSymbol == syPeriod;
  const bool typedConstantSelected = !caret && e.InFlash && selectors;
  if (!indirect && !typedConstantSelected &&
      (caret ? OperandStack.CodePointerFlag != 0 : DesignatesProgramMemory(index)))
    ReportError(Err::DestinationInProgramMemory);
  // A pointer field of a WITH record followed by "^": its target's address replaces the field's.
  const bool fieldDereferenced = indirect && caret;
  if (fieldDereferenced) {
    PushDerefWord();
    caret = false;
  }
  // A VAR parameter of a pointer type refers to the pointer: the target's address is the word
  // that pointer holds, and what follows is stored through it. The mark stays for selectors.
  const bool paramDereferenced = caret && !indirect && !e.HoldsValue;
  if (paramDereferenced) {
    MarkAddressCode();
    PushVariable(t.Typ, index);
    PushDerefWord();
    AddressMark.AddressMarkLocked = true;
    indirect = true;
    sizeIdent = e.Ptr;
  }
  if (Scanner.CurrentSymbol == syLParent || Scanner.CurrentSymbol == syLBrack || Scanner.CurrentSymbol == syPeriod) {
    MarkAddressCode();
    if (e.IsPointer && !caret && !fieldDereferenced)
      ReportError(Err::ExpectedCaretOnRight);
    if (!indirect) {
      if (e.HoldsValue && !caret)
        PushAddress(index);
      else
        PushVariable(t.Typ, index);
    }
    ParseSelector(fsys + TSymbolSet{syEql, syBecomes}, t, sizeIdent);
    // A pointer field or element without "^" is the pointer itself, a word, as a pointer
    // variable is.
    if (t.IsPointer)
      t = TItem{tyWord, 0, 0};
    indirect = true;
    AddressMark.AddressMarkLocked = false;
    ShareAddressCode(false);
  }
  // A WITH field target without selectors is complete: designators in the expression mark
  // their own address code.
  AddressMark.AddressMarkLocked = false;
  if (typecastType != 0) {
    const TIdentifierEntry& cast = Entry(typecastType);
    t = TItem{cast.Typ, static_cast<uint8_t>(cast.IsPointer ? 1 : 0), cast.Ref};
    if (!Directives.LooseTypecasts && Entry(sizeIdent).Size != cast.Size)
      ReportError(Err::TypecastSizeMismatch);
    if (Scanner.CurrentSymbol != syRParent)
      ReportError(Err::ExpectedClosingParenthesis);
    GetSymbol();
  }
  // A target reached through its address (a WITH field, selectors) is refused at its
  // designator, not only once the value is stored, which may be on a later line.
  if (indirect && OperandAt(1).InFlash != 0)
    ReportError(Err::DestinationInProgramMemory);
  if (Scanner.CurrentSymbol != syBecomes)
    ReportError(Err::ExpectedBecomes);
  GetSymbol();
  if (indirect && IsStringType(t.Typ, t.Ref))
    WidenShortAddress();
  // The whole item: two strings or two records are told apart by their Ref.
  TItem y;
  ParseExpression(fsys, y);
  if (y.Typ == tyStringConst)
    y = TItem{tyArray, 0, 1};

  if (t.Typ == y.Typ) {
    const bool bothStrings = IsStringType(t.Typ, t.Ref) && IsStringType(y.Typ, y.Ref);
    if (!IsStandardType(t.Typ) && !bothStrings && t.Ref != y.Ref)
      ReportError(Err::AssignmentTypesDiffer);
    if (indirect)
      StoreIndirectFromB(t.Typ, t.Ref, sizeIdent);
    else if (e.HoldsValue && !caret)
      StoreVariable(t.Typ, y.Typ, index);
    else
      StoreVarParam(t.Typ, index);
    return;
  }
  if (e.IsPointer && !caret && !indirect) {
    t.Typ = tyInteger;
    StoreVariable(tyInteger, y.Typ, index);
    return;
  }
  StoreWithConversion(t, y, index, indirect, caret && t.IsPointer);
}
