#include "codegen/standard_routines.h"

#include "codegen/asm_output.h"
#include "codegen/constant_operands.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/push_pop_elimination.h"
#include "codegen/routine_entry.h"
#include "codegen/runtime_interface.h"
#include "codegen/variable_stores.h"
#include "compiler/compile_errors.h"
#include "compiler/compiler_tables.h"
#include "compiler/device_state.h"

#include <string>

namespace {

const TIdentifierEntry& Entry(uint16_t id) {
  return CompilerTables.IdentifierTable[id <= MaxIdentifier ? id : 0];
}

void PushByteResult() {
  EmitTagged(LineTag::PushBA, ".PushBA");
  PushOperand(0, 0, OperandClass::Byte, OperandKind::OnStack, 0);
}

void PushWordResult() {
  EmitTagged(LineTag::PushWA, ".PushWA");
  PushOperand(0, 0, OperandClass::Word, OperandKind::OnStack, 0);
}

void PushLongResult() {
  EmitTagged(LineTag::PushLA, ".PushLA");
  PushOperand(0, 0, OperandClass::Long, OperandKind::OnStack, 0);
}

// A string the runtime routine left on the run-time stack: neither empty nor in program memory
// as far as the string stores' shortcuts are concerned.
void EnterStringResult() {
  StringPush.LastStringEmpty = false;
  StringPush.LastStringInFlash = false;
  PushOperand(0, 0, OperandClass::String, OperandKind::OnStack, 0);
}

// Whether the operand lies in program memory: an operand that names an identifier asks the
// identifier, any other its own flag.
bool OperandInFlash(const TOperandEntry& entry) {
  const bool namesIdentifier = entry.Class == OperandClass::Address || entry.Kind == OperandKind::Variable ||
                               entry.Kind == OperandKind::Indirect;
  if (namesIdentifier && entry.Value >= 0 && entry.Value <= MaxIdentifier && Entry(static_cast<uint16_t>(entry.Value)).InFlash)
    return true;
  return entry.InFlash != 0;
}

// The byte arguments of COPY and DELETE: depth 1 into R16, depth 2 into R20. A wider value on
// the run-time stack would reach R20 through R16 and overwrite the first; it is popped into WB
// instead, whose high byte the routines ignore.
void LoadTwoBytes() {
  LoadOperandByte(1, TByteRegister::R16);
  const TOperandEntry& second = OperandAt(2);
  if (second.Kind == OperandKind::OnStack && second.Class != OperandClass::Byte && second.Class != OperandClass::Address)
    LoadOperandWord(2, TRegisterPair::WB);
  else
    LoadOperandByte(2, TByteRegister::R20);
}

std::string LabelLine(const std::string& label) {
  return label + ":";
}

} // namespace

void EmitCharToString() {
  LoadOperandByte(1, TByteRegister::R16);
  DropOperands(1);
  EmitRuntimeDotCall(Runtime::CharToString);
  EnterStringResult();
}

void EmitPos() {
  LoadOperandByte(1, TByteRegister::R16);
  LoadOperandPair(2, TRegisterPair::Z, false);
  EmitLine(OperandStack.ExprInFlash ? "SET" : "CLT");
  EmitRuntimeCall(Runtime::POSN);
  DropOperands(2);
  DropOperands(1);
  PushByteResult();
}

void RepushStringResult() {
  EmitLine("pop 30");
  EmitLine("pop 31");
  EmitRuntimeCall(Runtime::PushString);
  StringPush.LastStringEmpty = false;
  StringPush.LastStringInFlash = false;
  DropOperands(1);
  PushOperand(0, 0, OperandClass::Array, OperandKind::OnStack, 0);
}

void EmitStrToInt() {
  EmitRuntimeDotCall(Runtime::StrToInt);
  uint16_t n = 0;
  std::string valid;
  NewLabel(n, valid);
  EmitLine("brtc " + valid);
  for (const char* reg : {"R16", "R17", "R18", "R19"})
    EmitLine(std::string("clr ") + reg);
  EmitRawLine(LabelLine(valid));
  DropOperands(1);
  PushLongResult();
}

void EmitStrToIntDef() {
  uint16_t n = 0;
  std::string valid;
  // A default computed onto the run-time stack lies above the string: it is taken off into LB
  // first, which the conversion keeps, and replaces an invalid result.
  if (OperandAt(1).Kind == OperandKind::OnStack) {
    LoadOperandLong(1, TRegisterGroup::LB);
    DropOperands(1);
    EmitRuntimeDotCall(Runtime::StrToInt);
    NewLabel(n, valid);
    EmitLine("brtc " + valid);
    for (int i = 0; i < 4; ++i)
      EmitLine("mov R" + std::to_string(16 + i) + ",R" + std::to_string(20 + i));
    EmitRawLine(LabelLine(valid));
    DropOperands(1);
    PushLongResult();
    return;
  }
  EmitRuntimeDotCall(Runtime::StrToInt);
  NewLabel(n, valid);
  EmitLine("brtc " + valid);
  LoadOperandLong(1, TRegisterGroup::LA);
  DropOperands(1);
  std::string done;
  NewLabel(n, done);
  EmitLine("rjmp " + done);
  EmitRawLine(LabelLine(valid));
  // The string operand needs no load: the conversion has taken it off the run-time stack.
  DropOperands(1);
  EmitRawLine(LabelLine(done));
  PushLongResult();
}

void EmitLo() {
  LoadOperandByte(1, TByteRegister::R16);
  DropOperands(1);
  PushByteResult();
}

void EmitHi() {
  LoadOperandWord(1, TRegisterPair::WA);
  EmitLine("mov R16,R17");
  DropOperands(1);
  PushByteResult();
}

void EmitLoWord() {
  LoadOperandWord(1, TRegisterPair::WA);
  DropOperands(1);
  PushWordResult();
}

void EmitHiWord() {
  LoadOperandLong(1, TRegisterGroup::LA);
  EmitLine("mov R16,R18");
  EmitLine("mov R17,R19");
  DropOperands(1);
  PushWordResult();
}

void EmitUpCase() {
  LoadOperandByte(1, TByteRegister::R16);
  DropOperands(1);
  EmitRuntimeDotCall(Runtime::UpCase);
  PushByteResult();
}

void EmitCopy() {
  const bool fromFlash = OperandInFlash(OperandAt(3));
  LoadTwoBytes();
  LoadOperandPair(3, TRegisterPair::Z, false);
  EmitRuntimeCall(fromFlash ? Runtime::CopyCString : Runtime::CopyString);
  DropOperands(3);
  EnterStringResult();
}

void EmitIntToStr(const TItem& x) {
  switch (x.Typ) {
  case tyByte:
  case tyChar:
    LoadOperandByte(1, TByteRegister::R16);
    DropOperands(1);
    EmitRuntimeDotCall(Runtime::ByteToStr);
    break;
  case tyWord:
    LoadOperandWord(1, TRegisterPair::WA);
    DropOperands(1);
    EmitRuntimeDotCall(Runtime::WordToStr);
    break;
  case tyShortInt:
    LoadOperandWord(1, TRegisterPair::WA);
    DropOperands(1);
    EmitLine("ldi R17,0 ;sign extend");
    EmitLine("sbrc R16,7");
    EmitLine("ldi R17,0FFH");
    EmitRuntimeDotCall(Runtime::IntToStr);
    break;
  case tyInteger:
    LoadOperandWord(1, TRegisterPair::WA);
    DropOperands(1);
    EmitRuntimeDotCall(Runtime::IntToStr);
    break;
  case tyTriplet:
  case tyLongInt:
    LoadOperandLong(1, TRegisterGroup::LA);
    DropOperands(1);
    EmitRuntimeDotCall(Runtime::LIntToStr);
    break;
  default:
    break;
  }
  EnterStringResult();
}

void EmitIntToHex(const TItem& x) {
  switch (x.Typ) {
  case tyByte:
  case tyShortInt:
  case tyChar:
    LoadOperandByte(1, TByteRegister::R16);
    EmitRuntimeDotCall(Runtime::ByteToHexStr);
    break;
  case tyWord:
  case tyInteger:
    LoadOperandWord(1, TRegisterPair::WA);
    EmitRuntimeDotCall(Runtime::WordToHexStr);
    break;
  case tyTriplet:
  case tyLongInt:
    LoadOperandLong(1, TRegisterGroup::LA);
    // The library's name differs in case only; the assembler upper-cases both.
    EmitLine(std::string(".call ") + Runtime::LIntToHexStr);
    UseExternName(Runtime::LIntToHexStrLower);
    RegAddLastRoutine();
    break;
  default:
    break;
  }
  DropOperands(1);
  EnterStringResult();
}

void EmitInsert(int32_t maxLen) {
  LoadOperandByte(1, TByteRegister::R16);
  LoadOperandPair(2, TRegisterPair::Z, false);
  EmitLine("ldi R20," + std::to_string((maxLen - 1) & 0xFF));
  EmitRuntimeCall(Runtime::Insert);
  // The inserted string (depth 3) is taken off the run-time stack by the routine.
  DropOperands(3);
}

void EmitDelete() {
  LoadTwoBytes();
  LoadOperandPair(3, TRegisterPair::Z, false);
  EmitRuntimeCall(Runtime::Delete);
  DropOperands(3);
}

void EmitStrAdd(int32_t maxLen) {
  if (maxLen <= 1) {
    // Nothing fits; the appended string, and a computed destination address below it, still
    // have to leave the run-time stack.
    if (OperandAt(1).Kind == OperandKind::OnStack && OperandAt(1).Class == OperandClass::String)
      EmitRuntimeDotCall(Runtime::Dumpstring);
    if (OperandAt(2).Kind == OperandKind::OnStack && OperandAt(2).Class != OperandClass::Address) {
      EmitLine("pop R30");
      EmitLine("pop R31");
    }
    DropOperands(2);
    return;
  }
  if (OperandAt(2).InFlash)
    ReportError(Err::DestinationInProgramMemory);
  const std::string maxLine = "ldi R16," + std::to_string((maxLen - 1) & 0xFF);
  const TOperandEntry& dest = OperandAt(2);
  if (dest.Kind == OperandKind::OnStack && dest.Class != OperandClass::Address) {
    // A computed destination address was pushed before the string and lies below it.
    EmitLine(maxLine);
    EmitRuntimeCall(Runtime::AddStringToStringWA);
    DropOperands(2);
    return;
  }
  LoadOperandPair(2, TRegisterPair::Z, false);
  EmitLine(maxLine);
  EmitRuntimeCall(Runtime::AddStringToString);
  DropOperands(2);
}

void EmitMove(bool inFlash) {
  LoadOperandWord(1, TRegisterPair::WA);
  LoadOperandPair(2, TRegisterPair::X, false);
  LoadOperandPair(3, TRegisterPair::Z, false);
  EmitRuntimeCall(inFlash ? Runtime::CMove : Runtime::Move);
  DropOperands(3);
}

void EmitFillChar() {
  LoadOperandByte(1, TByteRegister::R16);
  LoadOperandWord(2, TRegisterPair::WB);
  LoadOperandPair(3, TRegisterPair::Z, false);
  EmitRuntimeCall(Runtime::FillChar);
  DropOperands(3);
}

void PushByteAt() {
  const bool fromFlash = OperandInFlash(OperandAt(1));
  LoadOperandPair(1, TRegisterPair::Z, false);
  if (fromFlash) {
    if (DeviceDefinition.AdvancedLpm) {
      EmitLine(".lpm R16,Z");
    } else {
      EmitLine(".lpm");
      EmitLine("mov R16,R0");
    }
  } else {
    EmitLine("ld R16,Z");
  }
  DropOperands(1);
  PushByteResult();
}

void EmitMark() {
  EmitRuntimeDotCall(Runtime::GetHeapPtr);
  PushWordResult();
}

void EmitRelease(uint16_t id) {
  // The pointer's value, wherever the variable lives: a global, a frame slot or the variable a
  // VAR parameter designates.
  const TOperandKind kind = Entry(id).Normal == 1 ? OperandKind::Variable : OperandKind::Indirect;
  PushOperand(id, 0, OperandClass::Word, kind, 0);
  EmitReleaseTop();
}

void EmitReleaseTop() {
  LoadOperandWord(1, TRegisterPair::WA);
  DropOperands(1);
  EmitRuntimeDotCall(Runtime::SetHeapPtr);
}

void EmitMalloc() {
  LoadOperandWord(1, TRegisterPair::WB);
  DropOperands(1);
  EmitRuntimeDotCall(Runtime::Malloc);
  PushWordResult();
}

void StoreWordThroughVar(uint16_t id) {
  // The pointer variable itself receives the word (NEW, GETMEM, MARK), not what it points to.
  if (Entry(id).Normal == 1)
    StoreVariable(tyWord, tyWord, id);
  else
    StoreVarParam(tyWord, id);
}

void PushLiteral(int32_t value) {
  PushOperand(value & 0xFFFF, 0, OperandClass::Number, OperandKind::Literal, 0);
}

void PushLiteralOne() {
  PushOperand(1, 0, OperandClass::Number, OperandKind::Literal, 0);
}

void EmitBreaker() {
  EmitLine("; Break");
}

void DiscardResult(uint16_t id) {
  const TIdentifierEntry& entry = Entry(id);
  if (entry.IsPointer) {
    EmitPopWA();
    return;
  }
  switch (entry.Typ) {
  case tyByte:
  case tyShortInt:
  case tyBoolean:
  case tyChar:
    EmitPopBA();
    return;
  case tyNone:
  case tyWord:
  case tyInteger:
    EmitPopWA();
    return;
  case tyTriplet:
  case tyLongInt:
  case tyReal:
    EmitPopLA();
    return;
  case tyArray:
    if (IsStringType(entry.Typ, entry.Ref))
      EmitRuntimeDotCall(Runtime::Dumpstring);
    else
      EmitPopWA();
    return;
  case tyRecord:
    EmitPopWA();
    return;
  default:
    return;
  }
}
