#include "codegen/address_arithmetic.h"

#include "codegen/constant_operands.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/push_pop_elimination.h"
#include "codegen/runtime_names.h"
#include "front/asm_output.h"
#include "front/device_state.h"
#include "front/directives.h"
#include "platform/globals.h"

namespace {

uint8_t InFlashFlag() {
  return OperandStack.ExprInFlash ? 1 : 0;
}

// Offsets of folded addresses wrap like the 16-bit address they end up in; the product is formed
// wide so that no index can overflow it.
void AddScaled(TOperandEntry& entry, int64_t count, uint16_t size) {
  const int64_t sum = static_cast<int64_t>(entry.Offset) + count * static_cast<int64_t>(size);
  entry.Offset = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(sum)));
}

// A multiplication by the runtime whose RegAdd line is written whatever the tracking state.
void ScaleByRuntime(const std::string& routine) {
  EmitLine(".call " + routine);
  CodeGen.ExternList.Add(routine);
  EmitLine("RegAdd ##,#" + routine);
}

void ScaleIndex(uint16_t elSize, bool shortMode) {
  if (elSize <= 1)
    return;
  if (!Globals.Options.Tiny && !shortMode) {
    if (elSize == 2) {
      EmitLine("lsl R16 ;element size 2");
      EmitLine("rol R17");
    } else if (elSize == 4) {
      EmitLine("lsl R16 ;element size 4");
      EmitLine("rol R17");
      EmitLine("lsl R16");
      EmitLine("rol R17");
    } else {
      EmitLine(".ldwi WB," + std::to_string(elSize));
      ScaleByRuntime(Runtime::Mult16);
    }
    return;
  }
  EmitLine("ldi R20," + std::to_string(elSize));
  if (Globals.Options.HasMult) {
    EmitLine("mul R16,R20");
    EmitLine("mov R16,R0");
    EmitLine("mov R17,R1");
  } else {
    ScaleByRuntime(Runtime::Mult8);
  }
}

void SignExtendIndexByte() {
  EmitLine("ldi R17,0 ;sign extend");
  EmitLine("sbrc R16,7");
  EmitLine("ldi R17,0FFH");
}

// The index into R16 (R17:R16 outside the 8-bit mode). A negative SHORTINT reaches an element
// below zero only when the array starts there; elsewhere it is outside the array whatever its
// high byte, so its loads stay as they were.
void LoadIndex(const TOperandEntry& index, TTypeCode indexTyp, bool shortMode, bool negativeLow) {
  if (index.Class != OperandClass::Address) {
    if (!shortMode && negativeLow && indexTyp == tyShortInt && index.Class == OperandClass::Byte &&
        index.Kind != OperandKind::Literal && index.Kind != OperandKind::Constant) {
      LoadOperandByte(1, TByteRegister::R16);
      SignExtendIndexByte();
      return;
    }
    if (shortMode)
      LoadOperandByte(1, TByteRegister::R16);
    else
      LoadOperandWord(1, TRegisterPair::WA);
    return;
  }
  // An element or field whose address is known, such as B[3] in A[B[3]].
  OperandStack.ExprInFlash = index.InFlash != 0;
  if (indexTyp == tyByte) {
    LoadOperandByte(1, TByteRegister::R16);
    if (!shortMode)
      EmitLine("clr R17");
  } else if (shortMode) {
    LoadOperandByte(1, TByteRegister::R16);
  } else if (indexTyp == tyWord || indexTyp == tyInteger) {
    LoadOperandWord(1, TRegisterPair::WA);
  } else {
    LoadOperandLong(1, TRegisterGroup::LA);
  }
}

// The address operand on top into Z. An address byte (the 8-bit mode) takes one byte off the
// run-time stack, not two.
void PopAddressIntoZ() {
  if (OperandAt(1).Class == OperandClass::Byte) {
    if (EmitPopR30())
      EmitLine("clr R31");
    return;
  }
  EmitPopZ();
}

void PushStringThroughZ(bool inFlash) {
  StringPush.LastStringEmpty = false;
  StringPush.LastStringInFlash = false;
  DropOperands(1);
  PushOperand(0, 0, OperandClass::String, OperandKind::OnStack, InFlashFlag());
  const char* routine = inFlash ? Runtime::PushCString : Runtime::PushString;
  EmitLine(std::string(".callz ") + routine);
  UseExternName(routine);
  RegAddLastRoutine();
}

// An array or record is used by its address: the address just popped goes back on the
// run-time stack. It is in Z, and in WA only when the pop happened to be a move from WA.
void RepushAddress() {
  EmitTagged(LineTag::PushZ, ".PushZ");
  DropOperands(1);
  PushOperand(0, 0, OperandClass::Word, OperandKind::OnStack, InFlashFlag());
}

} // namespace

bool IsShortAddress() {
  return Globals.Options.LowStructures && !OperandStack.ExprInFlash;
}

void DropLastLine() {
  const size_t last = CodeGen.AsmOutput.LastCodeLine();
  if (last != std::string::npos)
    CodeGen.AsmOutput.Delete(last);
}

void AddFieldOffset(uint16_t offset) {
  TOperandEntry& top = OperandAt(1);
  if (top.Class == OperandClass::Address) {
    AddScaled(top, 1, offset);
    return;
  }
  if (offset == 0)
    return;
  // The memory kind is the address's own, whatever an earlier load left in the flag.
  OperandStack.ExprInFlash = top.InFlash != 0;
  if (IsShortAddress()) {
    LoadOperandByte(1, TByteRegister::R16);
    DropOperands(1);
    EmitLine("ldi R20," + std::to_string(offset));
    EmitLine("add R16,R20");
    PushResult(OperandClass::Byte, InFlashFlag());
    return;
  }
  LoadOperandWord(1, TRegisterPair::WA);
  DropOperands(1);
  EmitLine(".ldwi WB," + std::to_string(offset));
  EmitLine("add R16,R20");
  EmitLine("adc R17,R21");
  PushResult(OperandClass::Word, InFlashFlag());
}

void IndexArray(uint16_t arrayRef, TTypeCode indexTyp) {
  const TArrayEntry& array = CompilerTables.ArrayTable[arrayRef <= MaxArray ? arrayRef : 0];
  TOperandEntry& base = OperandAt(2);
  const TOperandEntry index = OperandAt(1);
  if (base.Class == OperandClass::Address && index.Kind == OperandKind::Literal) {
    AddScaled(base, -static_cast<int64_t>(array.Low), array.ElSize);
    AddScaled(base, index.Value, array.ElSize);
    DropOperands(1);
    return;
  }
  // The width of the address follows the array, which the base load below reads; an index read
  // from program memory must not switch a RAM array to 16-bit code half way.
  const bool shortMode = Globals.Options.LowStructures && base.InFlash == 0;
  LoadIndex(index, indexTyp, shortMode, array.Low < 0);
  DropOperands(1);
  // A negative low bound is subtracted as its 16-bit two's complement: adding it back.
  if (array.Low != 0) {
    EmitLine("subi R16," + std::to_string(array.Low & 0xFF));
    if (!shortMode)
      EmitLine("sbci R17," + std::to_string((array.Low >> 8) & 0xFF));
  }
  ScaleIndex(array.ElSize, shortMode);
  LoadOperandPair(1, TRegisterPair::WB, false);
  DropOperands(1);
  EmitLine("add R16,R20");
  if (shortMode) {
    PushResult(OperandClass::Byte, InFlashFlag());
    return;
  }
  EmitLine("adc R17,R21");
  PushResult(OperandClass::Word, InFlashFlag());
}

// Whether the pointer at the address the operand gives lies in program memory: a field or
// element of a typed constant, of a record there, or what a VAR parameter declared under
// {#X CODE} refers to. A VAR parameter's own flag also carries the "^" that follows it, which
// speaks of the target, not of the pointer.
bool PointerLiesInFlash(const TOperandEntry& entry) {
  if (entry.Class == OperandClass::Address || entry.Kind != OperandKind::Variable)
    return entry.InFlash != 0;
  const bool named = entry.Value >= 0 && entry.Value <= MaxIdentifier;
  return CompilerTables.IdentifierTable[named ? static_cast<uint16_t>(entry.Value) : 0].VarParamInFlash;
}

void PushDerefWord() {
  const bool inFlash = PointerLiesInFlash(OperandAt(1));
  // A known address (class 9) is where the pointer lies; the word loader would read the pointer
  // itself through it and the dereference below would then go one step too far.
  if (OperandAt(1).Class == OperandClass::Address)
    LoadOperandPair(1, TRegisterPair::Z, false);
  else
    LoadOperandWord(1, TRegisterPair::Z);
  DropOperands(1);
  if (inFlash) {
    ReadProgramWordThroughZ(TRegisterPair::WA);
  } else {
    EmitLine("ld R16,Z+");
    EmitLine("ld R17,Z");
  }
  // What the pointer designates lies where {#X} puts pointer targets, as for a pointer variable.
  PushResult(OperandClass::Word, Directives.ConstInData ? 0 : 1);
}

void PushIndirectValue(const TItem& x, const TItem& y) {
  if (OperandAt(1).Class == OperandClass::Address)
    return;
  // The memory kind is the address's own, whatever an earlier load left in the flag.
  OperandStack.ExprInFlash = OperandAt(1).InFlash != 0;
  PopAddressIntoZ();
  if (y.IsPointer)
    OperandStack.ExprInFlash = !Directives.ConstInData;
  const bool fromFlash = OperandStack.ExprInFlash;
  const bool advancedLpm = DeviceDefinition.AdvancedLpm;
  switch (x.Typ) {
  case tyByte:
  case tyShortInt:
  case tyBoolean:
  case tyChar: {
    const std::string directLoad = "\t.ldwi Z";
    if (fromFlash) {
      if (advancedLpm) {
        EmitLine(".lpm R16,Z");
      } else {
        EmitLine(".lpm");
        EmitLine("mov R16,R0");
      }
    } else if (const size_t last = CodeGen.AsmOutput.LastCodeLine();
               last != std::string::npos &&
               CodeGen.AsmOutput.Text(last).compare(0, directLoad.size(), directLoad) == 0) {
      // The address is a constant: read the byte straight from it.
      const std::string rest = CodeGen.AsmOutput.Text(last).substr(directLoad.size());
      DropLastLine();
      EmitRawLine("\t.ldb R16" + rest);
    } else {
      EmitLine("ld R16,Z");
    }
    DropOperands(1);
    PushResult(OperandClass::Byte, InFlashFlag());
    return;
  }
  case tyWord:
  case tyInteger:
    if (fromFlash) {
      if (advancedLpm) {
        EmitLine(".lpm R16,Z+");
        EmitLine(".lpm R17,Z");
      } else {
        EmitLine(".lpm");
        EmitLine("mov R16,R0");
        EmitLine("adiw R30,1");
        EmitLine(".lpm");
        EmitLine("mov R17,R0");
      }
    } else {
      EmitLine("ld R16,Z+");
      EmitLine("ld R17,Z");
    }
    DropOperands(1);
    PushResult(x.Typ == tyWord ? OperandClass::Word : OperandClass::Integer, InFlashFlag());
    return;
  case tyTriplet:
  case tyLongInt:
  case tyReal: {
    const bool triplet = x.Typ == tyTriplet;
    EmitRuntimeCall(Runtime::LongRead(triplet, fromFlash, false));
    EmitTagged(LineTag::PushLA, ".PushLA");
    DropOperands(1);
    PushOperand(0, 0, OperandClass::Long, OperandKind::OnStack, InFlashFlag());
    return;
  }
  case tyArray:
    if (x.Ref <= MaxArray && CompilerTables.ArrayTable[x.Ref].ElTyp == tyChar) {
      PushStringThroughZ(fromFlash);
      return;
    }
    RepushAddress();
    return;
  case tyRecord:
  case tyStringConst:
    RepushAddress();
    return;
  default:
    return;
  }
}
