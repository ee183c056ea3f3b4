#include "codegen/variable_pushes.h"

#include "codegen/asm_names.h"
#include "codegen/constant_operands.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/runtime_names.h"
#include "codegen/variable_stores.h"
#include "front/asm_output.h"
#include "front/directives.h"
#include "platform/globals.h"

namespace {

const TIdentifierEntry& Entry(uint16_t id) {
  return CompilerTables.IdentifierTable[id <= MaxIdentifier ? id : 0];
}

// What the operand designates lies in program memory: a typed constant, a target reached by "^"
// under {#X CODE}, or what a VAR parameter declared under {#X CODE} refers to. A pointer held
// in a typed constant designates what {#X} says like any other: the loaders read the pointer
// itself from where its identifier lies.
uint8_t InFlashOf(uint16_t id) {
  if (Entry(id).IsPointer && Entry(id).InFlash)
    return OperandStack.CodePointerFlag ? 1 : 0;
  const TIdentifierEntry& entry = Entry(id);
  const bool varParamInFlash = !entry.HoldsValue && entry.VarParamInFlash;
  return entry.InFlash || varParamInFlash || OperandStack.CodePointerFlag ? 1 : 0;
}

void PushCleared(int count) {
  EmitLine("clr R0");
  for (int i = 0; i < count; ++i)
    EmitLine("push R0");
}

void PushByteTagged() {
  EmitTagged(LineTag::PushBA, ".PushBA");
}

void PushWordTagged() {
  EmitTagged(LineTag::PushWA, ".PushWA");
}

// The bytes a value formal occupies on the run-time stack: 1, 2, 3 or 4; 0 for the others.
int FormalWidth(TTypeCode formal) {
  if (IsByteGroup(formal))
    return 1;
  if (IsWordGroup(formal))
    return 2;
  if (formal == tyTriplet)
    return 3;
  if (IsLongGroup(formal))
    return 4;
  return 0;
}

// The value in LA, or in WA for a word, pushed as the formal's `width` bytes and entered as the
// parameter; a word pushed wider gets zeros beneath it.
void PushLoadedParameter(int width, bool wordValue, int32_t value, uint8_t inFlash) {
  if (width == 1) {
    PushOperand(value, 0, OperandClass::Byte, OperandKind::Parameter, inFlash);
    PushByteTagged();
  } else if (width == 2) {
    PushOperand(value, 0, OperandClass::Word, OperandKind::Parameter, inFlash);
    PushWordTagged();
  } else if (wordValue && width > 2) {
    PushCleared(width - 2);
    PushOperand(value, 0, OperandClass::Long, OperandKind::Parameter, inFlash);
    PushWordTagged();
  } else if (width == 3) {
    PushOperand(value, 0, OperandClass::Triplet, OperandKind::Parameter, inFlash);
    EmitLine("push R18");
    EmitLine("push R17");
    EmitLine("push R16");
  } else if (width == 4) {
    PushOperand(value, 0, OperandClass::Long, OperandKind::Parameter, inFlash);
    EmitTagged(LineTag::PushLA, ".PushLA");
  }
}

// The actual value pushed at the formal's width, low byte on top.
void PushValueParameter(TTypeCode formalTyp, TTypeCode actualTyp, int32_t value) {
  const int width = FormalWidth(formalTyp);
  const uint8_t inFlash = OperandStack.ExprInFlash ? 1 : 0;
  if (IsByteGroup(actualTyp)) {
    // A byte on the run-time stack comes off before the zeros go beneath it.
    const TOperandEntry& top = OperandAt(1);
    const bool onStack = top.Kind == OperandKind::OnStack && top.Class != OperandClass::Address;
    if (onStack) {
      LoadOperandByte(1, TByteRegister::R16);
      DropOperands(1);
    }
    if (width > 1)
      PushCleared(width - 1);
    if (!onStack) {
      LoadOperandByte(1, TByteRegister::R16);
      DropOperands(1);
    }
    PushOperand(value, 0, OperandClass::Byte, OperandKind::Parameter, inFlash);
    PushByteTagged();
    return;
  }
  if (IsWordGroup(actualTyp)) {
    LoadOperandWord(1, TRegisterPair::WA);
    DropOperands(1);
    PushLoadedParameter(width, true, value, inFlash);
    return;
  }
  // A TRIPLET actual is widened like a long.
  if (IsLongGroup(actualTyp) || actualTyp == tyTriplet) {
    LoadOperandLong(1, TRegisterGroup::LA);
    DropOperands(1);
    PushLoadedParameter(width, false, value, inFlash);
    return;
  }
}

// A string actual that is not yet on the run-time stack (an address) pushed there.
void PushStringParameter(int32_t value) {
  LoadOperandPair(1, TRegisterPair::Z, false);
  DropOperands(1);
  EmitLine(std::string(".callz ") + Runtime::PushString);
  UseExternName(Runtime::PushString);
  PushOperand(value, 0, OperandClass::Array, OperandKind::Parameter, OperandStack.ExprInFlash ? 1 : 0);
  RegAddLastRoutine();
}

// The formal's bytes reserved on the run-time stack and the source copied into them. The
// source address is taken first: once the reservation moved the stack pointer, an address
// still on the run-time stack could no longer be popped.
void CopyBlockParameter(uint16_t size, TOperandClass cls, int32_t value) {
  LoadOperandPair(1, TRegisterPair::Z, false);
  DropOperands(1);
  const bool fromFlash = OperandStack.ExprInFlash;
  EmitLine(".ldwi WB," + std::to_string(size));
  EmitRuntimeCall(Runtime::SubStack);
  EmitLine("in R26,spl");
  EmitLine(Globals.Options.SmallStack ? "clr R27" : "in R27,sph");
  EmitLine("adiw R26,1");
  EmitLine(".ldwi WA," + std::to_string(size));
  const char* routine = fromFlash ? Runtime::CMove : Runtime::Move;
  EmitRuntimeCall(routine);
  PushOperand(value, 0, cls, OperandKind::Parameter, fromFlash ? 1 : 0);
}

// The class a variable of a scalar type (a byte-sized one, a word, an integer, a triplet or a
// long) is entered with, a TRIPLET its own; false for the other types.
bool ScalarClass(TTypeCode typ, TOperandClass& cls) {
  if (IsByteGroup(typ))
    cls = OperandClass::Byte;
  else if (typ == tyWord)
    cls = OperandClass::Word;
  else if (typ == tyInteger)
    cls = OperandClass::Integer;
  else if (typ == tyTriplet)
    cls = OperandClass::Triplet;
  else if (IsLongGroup(typ))
    cls = OperandClass::Long;
  else
    return false;
  return true;
}

} // namespace

void PushAddress(uint16_t id) {
  PushOperand(id, 0, OperandClass::Address, OperandKind::OnStack, Entry(id).InFlash ? 1 : 0);
  OperandStack.CodePointerFlag = 0;
}

void PushCodeAddress(uint16_t id) {
  PushOperand(id, 0, OperandClass::Word, OperandKind::OnStack, 1);
  EmitTagged(LineTag::RoutineAddress, ".ldwi WA,@" + SymbolAsmName(id) + ".shr.1");
  PushWordTagged();
  OperandStack.CodePointerFlag = 0;
}

void PushVariable(TTypeCode typ, uint16_t id) {
  const TIdentifierEntry& entry = Entry(id);
  if (entry.IsPointer || !entry.HoldsValue)
    typ = tyWord;
  const uint8_t inFlash = InFlashOf(id);
  OperandStack.CodePointerFlag = 0;
  TOperandClass cls = OperandClass::Byte;
  const bool scalar = ScalarClass(typ, cls);
  if (!scalar && (typ == tyRecord || (typ == tyArray && !IsStringType(typ, entry.Ref) && entry.Obj != ikFunction)))
    cls = OperandClass::Address;
  else if (!scalar && typ == tyArray) {
    // A string, or an array that is the function's own result: copied onto the stack now.
    PushOperand(id, 0, OperandClass::String, OperandKind::OnStack, inFlash);
    if (IsOuterFrameVariable(id)) {
      EmitOuterFrameAddress(id, TRegisterPair::Z);
    } else if (IsFrameVariable(id)) {
      EmitLine(".ldwi Z," + FrameDisplacementText(id));
      EmitLine("add R30,R28");
      EmitLine("adc R31,R29");
    } else {
      EmitLine(".ldwi Z," + SymbolAsmName(id));
    }
    StringPush.LastStringEmpty = false;
    if (inFlash) {
      StringPush.LastStringInFlash = true;
      StringPush.LastStringLabel = SymbolAsmName(id);
      EmitRuntimeCall(Runtime::PushCStringUpper);
    } else {
      StringPush.LastStringInFlash = false;
      EmitRuntimeCall(Runtime::PushStringUpper);
    }
    return;
  } else if (!scalar) {
    PushOperand(id, 0, OperandClass::Word, OperandKind::OnStack, inFlash);
    EmitLine(".ldw WA," + SymbolAsmName(id));
    PushWordTagged();
    return;
  }
  PushOperand(id, 0, cls, OperandKind::Variable, inFlash);
}

void PushVarParam(TTypeCode typ, uint16_t id) {
  const TIdentifierEntry& entry = Entry(id);
  const uint8_t inFlash = InFlashOf(id);
  OperandStack.CodePointerFlag = 0;
  if (IsStringType(typ, entry.Ref)) {
    PushOperand(0, 0, OperandClass::String, OperandKind::OnStack, inFlash);
    if (IsOuterFrameVariable(id)) {
      EmitOuterFrameAddress(id, TRegisterPair::Z);
      EmitLine("ld R0,Z+");
      EmitLine("ld R31,Z");
      EmitLine("mov R30,R0");
    } else if (IsFrameVariable(id)) {
      EmitLine(".ldwi Z," + FrameDisplacementText(id));
      EmitLine(std::string(".callz ") + Runtime::FrameRelPtr);
      UseExternName(Runtime::FrameRelPtr);
    } else if (entry.InFlash) {
      EmitLine(".ldwi Z," + SymbolAsmName(id));
      ReadProgramWordThroughZ(TRegisterPair::Z);
    } else {
      EmitLine(".ldw Z," + SymbolAsmName(id));
    }
    // The memory the parameter was declared for, which its arguments were checked against,
    // whatever {#X} says where it is read.
    if (inFlash)
      EmitRuntimeCall(Runtime::PushCStringUpper);
    else
      EmitRuntimeCall(Runtime::PushStringUpper);
    StringPush.LastStringEmpty = false;
    StringPush.LastStringInFlash = false;
    return;
  }
  TOperandClass cls = OperandClass::Word;
  if (typ != tyRecord && typ != tyArray && !ScalarClass(typ, cls))
    return;
  PushOperand(id, 0, cls, OperandKind::Indirect, inFlash);
}

void PushReturnedValue(uint16_t id) {
  TOperandEntry& top = OperandAt(1);
  const TIdentifierEntry& entry = Entry(id);
  switch (top.Class) {
  case OperandClass::Byte:
    PushByteTagged();
    return;
  case OperandClass::Word:
  case OperandClass::Integer:
    PushWordTagged();
    return;
  case OperandClass::Long:
    EmitTagged(LineTag::PushLA, ".PushLA");
    return;
  case OperandClass::Array:
  case OperandClass::Record:
    if (top.Class == OperandClass::Array && IsStringType(entry.Typ, entry.Ref))
      return;
    // The result's address, now on the run-time stack as a word.
    PushWordTagged();
    top.Class = OperandClass::Word;
    top.Kind = OperandKind::OnStack;
    return;
  default:
    return;
  }
}

void LeaveStringResultOnStack() {}

void LoadFunctionResult(uint16_t id) {
  const TIdentifierEntry& entry = Entry(id);
  if (entry.IsDynamic)
    return;
  const std::string name = SymbolAsmName(id);
  if (entry.IsPointer) {
    EmitLine(".ldw WA," + name);
    return;
  }
  if (IsByteGroup(entry.Typ)) {
    EmitLine(".ldb R16," + name);
    if (entry.Typ == tyBoolean)
      EmitLine("tst R16");
    return;
  }
  if (IsStringType(entry.Typ, entry.Ref)) {
    // The return address is lifted off, the string pushed beneath it, and put back on top.
    EmitLine("pop R25");
    EmitLine("pop R24");
    EmitLine(".ldwi Z," + name);
    EmitRuntimeCall(Runtime::PushStringUpper);
    StringPush.LastStringEmpty = false;
    StringPush.LastStringInFlash = false;
    EmitLine("push R24");
    EmitLine("push R25");
    return;
  }
  if (IsWordGroup(entry.Typ)) {
    EmitLine(".ldw WA," + name);
    return;
  }
  // A record or array is handed over by the address of the cell that holds it.
  if (entry.Typ == tyArray || entry.Typ == tyRecord) {
    EmitLine(".ldwi WA," + name);
    return;
  }
  if (entry.Typ == tyTriplet) {
    EmitLine(".ldl LA," + name);
    EmitLine("ldi R19,0");
    return;
  }
  if (IsLongGroup(entry.Typ))
    EmitLine(".ldl LA," + name);
}

void PushParameter(TTypeCode formalTyp, TTypeCode actualTyp, uint16_t formalId, int32_t value) {
  const TIdentifierEntry& formal = Entry(formalId);
  if (formal.IsPointer)
    formalTyp = tyWord;
  const bool formalIsString = IsStringType(formalTyp, formal.Ref);
  // A widened SHORTINT or INTEGER now holds the formal's width with its sign: it is pushed from
  // the widened registers, not zero-extended again from its own.
  if (WidenSignedValue(actualTyp, formalTyp))
    actualTyp = IsWordGroup(formalTyp) ? tyInteger : tyLongInt;
  const TOperandEntry& top = OperandAt(1);
  const bool onStack = top.Kind == OperandKind::OnStack && top.Class != OperandClass::Address;
  // A number computed onto the run-time stack lies there at its own size; one of another size
  // than the formal's is taken off and pushed again at the formal's, or the callee's frame
  // would be shifted.
  const int width = FormalWidth(formalTyp);
  const bool resized = onStack && width > 0 && top.Class <= OperandClass::Long && ClassWidth(top.Class) != width;
  if (!onStack || resized) {
    if (formalIsString) {
      if (actualTyp == tyArray)
        PushStringParameter(value);
    } else if (FormalWidth(formalTyp) > 0 || formalTyp == tyArray) {
      PushValueParameter(formalTyp, actualTyp, value);
    }
  }
  if (formalTyp == tyRecord) {
    CopyBlockParameter(formal.Size, OperandClass::Record, value);
    return;
  }
  if (formalTyp == tyArray && !formalIsString) {
    CopyBlockParameter(formal.Size, OperandClass::Array, value);
    return;
  }
  if (!formalIsString)
    return;
  // The string lies on top of the space reserved before the argument: Z := the first byte after
  // it, and the string is popped into that space.
  EmitLine("in R30,spl");
  EmitLine(Globals.Options.SmallStack ? "clr R31" : "in R31,sph");
  EmitLine("adiw R30,1");
  EmitLine("ld R16,Z+");
  EmitLine("clr R17");
  EmitLine("add R30,R16");
  EmitLine("adc R31,R17");
  EmitLine("ldi R16," + std::to_string(static_cast<int>(formal.PointeeSize) - 1));
  StoreString(formalId);
}

void PassAddressParam(uint16_t formalId) {
  LoadOperandPair(1, TRegisterPair::WA, false);
  if (IsFrameVariable(formalId)) {
    // Counted and untagged, so that no pop takes it back.
    EmitLine(".PushWA");
    return;
  }
  EmitLine(".stw " + SymbolAsmName(formalId) + ",WA");
}
