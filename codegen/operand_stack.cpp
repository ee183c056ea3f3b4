/*
 * Holds the compile-time operand stack as a fixed array with a count, the top at Entries[Count -
 * 1]. Pushing past MaxOperands, or asking for a depth that holds no entry, stops the compile,
 * while drops clamp at zero. Also maps type codes to classes and classes to stack widths, and
 * resets all code-generator state.
 */
#include "codegen/operand_stack.h"

#include "codegen/address_sharing.h"
#include "codegen/constant_operands.h"
#include "front/asm_output.h"
#include "front/compile_errors.h"

TOperandState OperandStack;

void ResetOperandStack() {
  OperandStack = TOperandState{};
}

void PushOperand(int32_t value, int32_t offset, TOperandClass cls, TOperandKind kind, uint8_t inFlash) {
  if (OperandStack.Count >= MaxOperands)
    Fatal(TFatalTable::Code);
  TOperandEntry& entry = OperandStack.Entries[OperandStack.Count];
  entry.Offset = offset;
  entry.Scale = 1;
  entry.Kind = kind;
  entry.Class = cls;
  entry.InFlash = inFlash;
  entry.Value = value;
  ++OperandStack.Count;
}

void DropOperandUnlessAddress() {
  if (OperandStack.Count == 0)
    return;
  if (OperandAt(1).Class != OperandClass::Address)
    --OperandStack.Count;
}

void DropOperands(int n) {
  if (n <= 0)
    return;
  // Count 3 with n 5 gives 0 instead of wrapping the unsigned count.
  OperandStack.Count = n >= OperandStack.Count ? 0 : static_cast<uint16_t>(OperandStack.Count - n);
}

TOperandEntry& OperandAt(int depth) {
  if (depth < 1 || depth > OperandStack.Count)
    Fatal(TFatalTable::Code);
  // Depth 1 is the top: with Count 4, depth 2 reads Entries[2].
  return OperandStack.Entries[static_cast<size_t>(OperandStack.Count - depth)];
}

bool IsLiteralOperand(uint8_t depth) {
  return OperandAt(depth).Kind == OperandKind::Literal;
}

bool IsAddressOperand(uint8_t depth) {
  return OperandAt(depth).Class == OperandClass::Address;
}

bool IsFrameVariable(uint16_t id) {
  // Ids past MaxIdentifier give false without indexing the table.
  return id <= MaxIdentifier && CompilerTables.IdentifierTable[id].IsDynamic;
}

TOperandClass TypeToOperandClass(TTypeCode typ) {
  switch (typ) {
  case tyWord:
    return OperandClass::Word;
  case tyInteger:
    return OperandClass::Integer;
  case tyTriplet:
  case tyLongInt:
  case tyReal:
    return OperandClass::Long;
  case tyStringConst:
    return OperandClass::String;
  case tyArray:
    return OperandClass::Array;
  case tyRecord:
    return OperandClass::Record;
  default:
    return OperandClass::Byte;
  }
}

int ClassWidth(TOperandClass cls) {
  switch (cls) {
  case OperandClass::Byte:
    return 1;
  case OperandClass::Triplet:
    return 3;
  case OperandClass::Long:
    return 4;
  // Word, Integer and every non-number class fall here.
  default:
    return 2;
  }
}

void ResetCodeGen() {
  CodeGen = TCodeGenState{};
  ResetOperandStack();
  ResetStringPush();
  ResetAddressMark();
}
