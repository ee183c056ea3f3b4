#include "compiler/standard_procedures.h"

#include "codegen/address_sharing.h"
#include "codegen/conditional_jumps.h"
#include "codegen/debug_markers.h"
#include "codegen/device_routines.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/ordinal_functions.h"
#include "codegen/routine_entry.h"
#include "codegen/standard_routines.h"
#include "codegen/variable_pushes.h"
#include "codegen/variable_stores.h"
#include "compiler/block_parser.h"
#include "compiler/case_with_asm_statements.h"
#include "compiler/expression_parser.h"
#include "compiler/standard_functions.h"
#include "compiler/variable_refs.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"

#include <string>

namespace {

namespace Proc = StandardProcedureNumber;

// The arguments of one call and what the statement around it allows to follow.
struct TProcedureCall {
  TSymbolSet Fsys;
  int Level = 1;
};

const TIdentifierEntry& Entry(uint16_t index) {
  return CompilerTables.IdentifierTable[index <= MaxIdentifier ? index : 0];
}

bool IsCountType(TTypeCode typ, bool allowChar) {
  return (typ >= tyByte && typ <= tyInteger) || (allowChar && typ == tyChar);
}

bool IsString(const TItem& x) {
  return IsStringType(x.Typ, x.Ref);
}

void CloseArguments() {
  GetSymbol();
}

// A procedure without arguments stands alone: ";" must follow its name at once, and is left for
// the statement sequence.
void ExpectBareName() {
  if (Scanner.CurrentSymbol != sySemicolon)
    ReportError(Err::ExpectedSemicolon);
}

// An expression argument; more: a further argument follows it.
void Argument(const TProcedureCall& call, bool more, TItem& x) {
  TSymbolSet followers = call.Fsys + TSymbolSet{syRParent};
  if (more)
    followers = followers + TSymbolSet{syComma};
  ParseExpression(followers, x);
}

// A count, size, position or value: never a LONGINT (LongintNotPermitted), else one of BYTE,
// SHORTINT, WORD, INTEGER (and CHAR where allowed), or the error given. Returns its type.
// count = expr
TTypeCode CountArgument(const TProcedureCall& call, bool more, bool allowChar, Err error) {
  TItem x;
  Argument(call, more, x);
  if (x.Typ == tyLongInt)
    ReportError(Err::LongintNotPermitted);
  if (!IsCountType(x.Typ, allowChar))
    ReportError(error);
  return x.Typ;
}

// A designator whose address goes on the operand stack.
TItem Designator(bool allowE2) {
  TItem x;
  uint16_t sizeIdent = 0;
  ParseVariableRef(true, false, false, allowE2, x, sizeIdent);
  return x;
}

// A designator the procedure writes to: it must not lie in program memory.
TItem WrittenDesignator() {
  const TItem x = Designator(false);
  CheckWritableVariableRef();
  return x;
}

// A designator the procedure reads from data memory only: it must not lie in program memory.
TItem DataMemoryDesignator() {
  const TItem x = Designator(false);
  CheckDataMemoryVariableRef();
  return x;
}

// The designator of a string the procedure changes, whose declared size (length byte included)
// is returned.
// string-designator = designator   (of a string variable)
int32_t StringDesignator() {
  const TItem x = WrittenDesignator();
  if (!IsString(x))
    ReportError(Err::ExpectedStringType);
  return CompilerTables.ArrayTable[x.Ref].Size;
}

// A string expression; a CHAR becomes a one-character string.
// string-arg = expr   (a string or a CHAR)
void StringArgument(const TProcedureCall& call, bool more) {
  TItem x;
  Argument(call, more, x);
  if (x.Typ == tyChar) {
    EmitCharToString();
    return;
  }
  if (!IsString(x) && x.Typ != tyStringConst)
    ReportError(Err::ExpectedStringType);
}

// The bytes of the object a designator picked out of the variable at index: the whole variable,
// or the field or element its selectors chose, so that a write through it stays inside that
// object.
int32_t SelectedSize(uint16_t index, const TItem& x, uint16_t sizeIdent) {
  const TIdentifierEntry& variable = Entry(index);
  if (x.Typ == variable.Typ && x.Ref == variable.Ref)
    return variable.Size;
  if (x.IsPointer)
    return 2;
  if (TypeSize(x.Typ) != 0)
    return TypeSize(x.Typ);
  switch (x.Typ) {
  case tyArray:
    return CompilerTables.ArrayTable[x.Ref <= MaxArray ? x.Ref : 0].Size;
  default:
    return sizeIdent != 0 ? Entry(sizeIdent).Size : variable.Size;
  }
}

// The designator of an EEPROM variable: the variable named first must lie in EEPROM, whatever
// the selectors pick out of it. Returns the size of the designated object, whose type goes to x.
// e2-designator = designator   (of an E2VAR variable)
int32_t EepromDesignator(TItem& x) {
  uint16_t sizeIdent = 0;
  ParseVariableRef(true, false, false, true, x, sizeIdent);
  const uint16_t index = VariableRefs.NamedEntry;
  if (!Entry(index).IsE2)
    ReportError(Err::ExpectedE2Variable);
  return SelectedSize(index, x, sizeIdent);
}

// The pointer of NEW, MARK, RELEASE and GETMEM: a pointer variable, or a pointer field of an
// open WITH record, whose address is then on the operand stack.
struct THeapPointer {
  uint16_t Index = 0;
  bool Field = false;
  bool InFlash = false; // the pointer itself lies in program memory
};

// pointer-var = ident   (a pointer variable, or a pointer field of an open WITH record)
THeapPointer PointerVariable(const TProcedureCall& call) {
  if (Scanner.CurrentSymbol != syIdent)
    ReportError(Err::ExpectedIdentifier);
  uint16_t field = 0;
  int withLevel = 0;
  if (CompilerTables.WithDepth > 0 && FindWithFieldEntry(Scanner.CurrentIdent, field, withLevel)) {
    if (!Entry(field).IsPointer)
      ReportError(Err::ExpectedPointerVariable);
    LoadWithField(withLevel, field);
    // The field's address is complete: a count that follows marks its own address code.
    AddressMark.AddressMarkLocked = false;
    GetSymbol();
    return THeapPointer{field, true, OperandStack.ExprInFlash};
  }
  const uint16_t index = LookupIdentifier(Scanner.CurrentIdent, true, true, call.Level);
  const TIdentifierEntry& entry = Entry(index);
  if (entry.Obj != ikVariable)
    ReportError(Err::ExpectedVariable);
  if (!entry.IsPointer)
    ReportError(Err::ExpectedPointerVariable);
  GetSymbol();
  return THeapPointer{index, false, DesignatesProgramMemory(index)};
}

// The word on top goes into the pointer.
void StorePointer(const THeapPointer& pointer) {
  if (pointer.Field)
    StoreIndirect(tyWord);
  else
    StoreWordThroughVar(pointer.Index);
}

// inc-dec = ("INC" | "DEC") "(" designator ")"
void IncDec(bool isDec) {
  OpenArguments();
  if (Scanner.CurrentSymbol != syIdent)
    ReportError(Err::UndefinedIdentifier);
  const TItem x = WrittenDesignator();
  const uint16_t index = VariableRefs.NamedEntry;
  if (!IsOrdinalOrChar(x.Typ))
    ReportError(Err::InvalidIncDecTarget);
  ExpectClosing();
  IncDecVariable(x, index, isDec, false);
  CloseArguments();
}

// move = "MOVE" "(" designator "," designator "," count ")"
void Move(const TProcedureCall& call) {
  OpenArguments();
  Designator(false);
  const bool sourceInFlash = VariableRefs.VarRefInFlash != 0;
  ExpectComma();
  WrittenDesignator();
  ExpectComma();
  const TTypeCode countTyp = CountArgument(call, false, true, Err::IllegalExpressionType);
  ExpectClosing();
  EmitMove(sourceInFlash, countTyp);
  CloseArguments();
}

// fillchar = "FILLCHAR" "(" designator "," count "," count ")"
void FillChar(const TProcedureCall& call) {
  OpenArguments();
  WrittenDesignator();
  ExpectComma();
  const TTypeCode countTyp = CountArgument(call, true, true, Err::IllegalExpressionType);
  ExpectComma();
  CountArgument(call, false, true, Err::IllegalExpressionType);
  ExpectClosing();
  EmitFillChar(countTyp);
  CloseArguments();
}

// e2write = "E2WRITE" "(" e2-designator "," designator ")"
void E2Write() {
  OpenArguments();
  TItem target;
  const int32_t size = EepromDesignator(target);
  ExpectComma();
  TItem source;
  uint16_t sizeIdent = 0;
  ParseVariableRef(true, false, false, false, source, sizeIdent);
  CheckDataMemoryVariableRef();
  // The bytes of the EEPROM object are copied from the source: a smaller source would give
  // them whatever lies after it. A string may be shorter: its length byte says what counts.
  const int32_t sourceSize = DesignatedSize(source, sizeIdent);
  if (sourceSize != 0 && sourceSize < size && !(IsString(source) && IsString(target)))
    ReportError(Err::ParameterTypesDiffer);
  ExpectClosing();
  EmitE2Write(size);
  CloseArguments();
}

// e2block = ("E2BLOCKREAD" | "E2BLOCKWRITE") "(" e2-designator "," designator "," count ")"
void E2Block(const TProcedureCall& call, bool isWrite) {
  OpenArguments();
  TItem target;
  EepromDesignator(target);
  ExpectComma();
  if (isWrite)
    DataMemoryDesignator();
  else
    WrittenDesignator();
  ExpectComma();
  const TTypeCode countTyp = CountArgument(call, false, false, Err::ExpectedNumericOperand);
  ExpectClosing();
  if (isWrite)
    EmitE2BlockWrite(countTyp);
  else
    EmitE2BlockRead(countTyp);
  CloseArguments();
}

// insert = "INSERT" "(" string-arg "," string-designator "," count ")"
void Insert(const TProcedureCall& call) {
  OpenArguments();
  StringArgument(call, true);
  ExpectComma();
  const int32_t size = StringDesignator();
  ExpectComma();
  const TTypeCode positionTyp = CountArgument(call, false, false, Err::IllegalExpressionType);
  ExpectClosing();
  EmitInsert(size, positionTyp);
  CloseArguments();
}

// delete = "DELETE" "(" string-designator "," count "," count ")"
void Delete(const TProcedureCall& call) {
  OpenArguments();
  StringDesignator();
  ExpectComma();
  TItem index;
  Argument(call, true, index);
  if (!IsCountType(index.Typ, false))
    ReportError(Err::IllegalExpressionType);
  ExpectComma();
  const TTypeCode countTyp = CountArgument(call, false, false, Err::IllegalExpressionType);
  ExpectClosing();
  EmitDelete(index.Typ, countTyp);
  CloseArguments();
}

// stradd = "STRADD" "(" string-designator "," string-arg ")"
void StrAdd(const TProcedureCall& call) {
  OpenArguments();
  const int32_t size = StringDesignator();
  WidenShortAddress();
  ExpectComma();
  StringArgument(call, false);
  ExpectClosing();
  EmitStrAdd(size);
  CloseArguments();
}

// heap-proc = ("NEW" | "MARK" | "RELEASE") "(" pointer-var ")" | "GETMEM" "(" pointer-var "," count ")"
void HeapProcedure(const TProcedureCall& call, uint16_t number) {
  OpenArguments();
  const THeapPointer pointer = PointerVariable(call);
  // All but RELEASE store a new value into the pointer.
  if (pointer.InFlash && number != Proc::Release)
    ReportError(Err::DestinationInProgramMemory);
  if (number == Proc::GetMem) {
    ExpectComma();
    CountArgument(call, false, false, Err::ExpectedNumericOperand);
  }
  ExpectClosing();
  switch (number) {
  case Proc::New:
    PushLiteral(Entry(pointer.Index).PointeeSize);
    EmitMalloc();
    StorePointer(pointer);
    break;
  case Proc::GetMem:
    EmitMalloc();
    StorePointer(pointer);
    break;
  case Proc::Mark:
    EmitMark();
    StorePointer(pointer);
    break;
  default: // RELEASE
    if (pointer.Field) {
      PushDerefWord();
      EmitReleaseTop();
    } else {
      EmitRelease(pointer.Index);
    }
    break;
  }
  CloseArguments();
}

// out = "OUT" "(" io-register "," expr ")"
void Out(const TProcedureCall& call) {
  OpenArguments();
  const int32_t address = ParseIoRegister();
  ExpectComma();
  TItem x;
  Argument(call, false, x);
  if (!IsOrdinalOrChar(x.Typ))
    ReportError(Err::ExpectedNumericOperand);
  CheckByteConstant();
  ExpectClosing();
  // The port is kept only now: the value's expression may read another one (INP).
  SetIoPort(address);
  EmitOut();
  CloseArguments();
}

// io-bit-proc = ("SETIOBIT" | "CLRIOBIT") "(" io-register "," io-bit ")"
void IoBitProcedure(bool set) {
  OpenArguments();
  const int32_t address = ParseIoRegister();
  ExpectComma();
  const int32_t bit = ParseIoBitNumber();
  ExpectClosing();
  SetIoPort(address);
  SetIoBit(bit);
  if (set)
    EmitSetIoBit();
  else
    EmitClrIoBit();
  CloseArguments();
}

// togglebit = "TOGGLEBIT" "(" designator "," count ")"
void ToggleBit(const TProcedureCall& call) {
  OpenArguments();
  TItem object;
  uint16_t sizeIdent = 0;
  ParseVariableRef(true, false, false, false, object, sizeIdent);
  CheckWritableVariableRef();
  ExpectComma();
  const TTypeCode numberTyp = CountArgument(call, false, false, Err::ExpectedNumericOperand);
  CheckConstantBitNumber(object, sizeIdent);
  ExpectClosing();
  EmitToggleBit(numberTyp);
  CloseArguments();
}

// The register-usage block of the routine being compiled, whose registers an interrupt routine
// saves and restores.
std::string InterruptBlock(const TBlockContext& context) {
  return RoutineBlockName(context.RoutineIndex);
}

// The procedures that take no arguments.
// bare-proc = "WDR" | "SLEEP" | "INTERRUPT_ENTRY" | "INTERRUPT_EXIT" | "EI" | "DI"   (";" must follow)
void BareProcedure(const TBlockContext& context, uint16_t number) {
  ExpectBareName();
  switch (number) {
  case Proc::Wdr:
    EmitWdr();
    break;
  case Proc::Sleep:
    EmitSleep();
    break;
  case Proc::InterruptEntry:
    // In a frame the save must come before the frame entry, which changes registers.
    if (BlockState.FrameOpened && !BlockState.InterruptFrameWrapped) {
      EmitFramedInterruptEntry(InterruptBlock(context), BlockState.FrameEntryLine);
      BlockState.InterruptFrameWrapped = true;
    } else {
      EmitInterruptEntry(InterruptBlock(context));
    }
    break;
  case Proc::InterruptExit:
    if (BlockState.InterruptFrameWrapped && context.ExitLabel != 0)
      EmitJumpToLabel(context.ExitLabel);
    else
      EmitInterruptExit(InterruptBlock(context));
    break;
  case Proc::Ei:
    EmitEi();
    break;
  default: // DI
    EmitDi();
    break;
  }
}

} // namespace

// std-proc = inc-dec | move | fillchar | e2write | e2block | insert | delete | stradd | heap-proc
//            | out | io-bit-proc | togglebit | bare-proc | "BREAKER"   (from the symbol after the name)
void StandardProcedure(TBlockContext& context, uint16_t number, const TSymbolSet& fsys) {
  const TProcedureCall call{fsys, context.Level};
  switch (number) {
  case Proc::Inc:
  case Proc::Dec:
    IncDec(number == Proc::Dec);
    return;
  case Proc::Move:
    Move(call);
    return;
  case Proc::FillChar:
    FillChar(call);
    return;
  case Proc::E2Write:
    E2Write();
    return;
  case Proc::E2BlockRead:
  case Proc::E2BlockWrite:
    E2Block(call, number == Proc::E2BlockWrite);
    return;
  case Proc::Insert:
    Insert(call);
    return;
  case Proc::Delete:
    Delete(call);
    return;
  case Proc::New:
  case Proc::Mark:
  case Proc::Release:
  case Proc::GetMem:
    HeapProcedure(call, number);
    return;
  case Proc::Wdr:
  case Proc::Sleep:
  case Proc::InterruptEntry:
  case Proc::InterruptExit:
  case Proc::Ei:
  case Proc::Di:
    BareProcedure(context, number);
    return;
  case Proc::Out:
    Out(call);
    return;
  case Proc::SetIoBit:
  case Proc::ClrIoBit:
    IoBitProcedure(number == Proc::SetIoBit);
    return;
  case Proc::ToggleBit:
    ToggleBit(call);
    return;
  case Proc::StrAdd:
    StrAdd(call);
    return;
  case Proc::Breaker:
    // Nothing is read after the name: BREAKER may stand last before END without ";".
    EmitBreaker();
    return;
  default:
    return;
  }
}

void IncDecVariable(const TItem& item, uint16_t index, bool isDec, bool pushFirst) {
  if (pushFirst) {
    const TIdentifierEntry& entry = Entry(index);
    if (entry.HoldsValue && !entry.IsPointer)
      PushAddress(index);
    else
      PushVariable(entry.Typ, index);
  }
  PushAddressInZ();
  EmitIncDec(item.Typ, isDec, index);
}
