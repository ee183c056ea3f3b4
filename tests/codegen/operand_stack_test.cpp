/*
 * Tests the compile-time operand stack: pushing entries, reading them by depth, dropping them,
 * mapping type codes to operand classes, telling frame variables apart, and the faults raised for
 * too many or missing operands. Depth 1 is always the entry pushed last, and depth n counts down
 * from it. The fault test resets the stack before each case, so one case's leftovers never count
 * against the next.
 */
#include "codegen/operand_stack.h"
#include "codegen_fixture.h"
#include "support/recording_window_services.h"

#include <functional>

namespace {

using OperandStackTest = CodeGenTest;

TEST_F(OperandStackTest, DepthOneIsTheLastEntryAndDropKeepsAddresses) {
  PushOperand(7, 0, OperandClass::Number, OperandKind::Literal, 0);
  PushOperand(3, 4, OperandClass::Address, OperandKind::OnStack, 1);
  EXPECT_EQ(OperandStack.Count, 2);
  EXPECT_EQ(OperandAt(1).Value, 3);
  EXPECT_EQ(OperandAt(1).Offset, 4);
  EXPECT_EQ(OperandAt(1).Scale, 1);
  EXPECT_EQ(OperandAt(1).InFlash, 1);
  EXPECT_EQ(OperandAt(2).Value, 7);
  EXPECT_TRUE(IsAddressOperand(1));
  EXPECT_FALSE(IsLiteralOperand(1));
  EXPECT_TRUE(IsLiteralOperand(2));

  // Depth 1 is an address, so this call leaves both entries. DropOperands(1) then removes it,
  // which exposes the literal, and the next DropOperandUnlessAddress does remove that.
  DropOperandUnlessAddress();
  EXPECT_EQ(OperandStack.Count, 2) << "an address entry stays for the selector that follows";
  DropOperands(1);
  DropOperandUnlessAddress();
  EXPECT_EQ(OperandStack.Count, 0);
  // These drops are made on an empty stack, by both kinds of drop call, and must leave the count
  // at zero.
  DropOperandUnlessAddress();
  DropOperands(3);
  EXPECT_EQ(OperandStack.Count, 0) << "the count never wraps below zero";
}

// The expected class codes rise with the type's size: 0 for the one-byte types, 1 for WORD, 2 for
// INTEGER and 4 for the four-byte types, followed by 5, 6 and 7 for strings, arrays and records.
TEST_F(OperandStackTest, TypeCodesMapToClassesBySize) {
  const struct {
    TTypeCode Typ;
    TOperandClass Class;
  } cases[] = {
      {tyByte, 0},  {tyShortInt, 0}, {tyBoolean, 0}, {tyChar, 0},        {tyWord, 1},
      {tyInteger, 2}, {tyTriplet, 4}, {tyLongInt, 4}, {tyReal, 4},        {tyStringConst, 5},
      {tyArray, 6}, {tyRecord, 7},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TypeToOperandClass(c.Typ), c.Class) << int(c.Typ);
}

TEST_F(OperandStackTest, FrameVariablesAreTheDynamicOnes) {
  // The only difference between the two entries is the IsDynamic mark, and that mark alone decides
  // IsFrameVariable.
  Add("V", ikVariable, tyByte).IsDynamic = true;
  const uint16_t dynamic = Last();
  Add("G", ikVariable, tyByte);
  EXPECT_TRUE(IsFrameVariable(dynamic));
  EXPECT_FALSE(IsFrameVariable(Last()));
}

TEST_F(OperandStackTest, TooManyPendingOperandsOrAMissingOneStopAsAFullCodeTable) {
  const std::function<void()> faults[] = {
      [] {
        // The loop runs MaxOperands + 1 times, one push more than the stack holds.
        for (int i = 0; i <= MaxOperands; ++i)
          PushOperand(i, 0, OperandClass::Byte, OperandKind::OnStack, 0);
      },
      [] {
        PushOperand(1, 0, OperandClass::Byte, OperandKind::OnStack, 0);
        // With only one entry pushed, depth 2 has nothing under it.
        OperandAt(2);
      },
      [] { OperandAt(0); },
  };
  for (const auto& fault : faults) {
    ResetOperandStack();
    TScopedRecorder recorder;
    EXPECT_THROW(fault(), ECompileError);
    const auto& messages = recorder.Recorder.Messages;
    // The check reads the next-to-last message, so at least two messages must have been recorded.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], "Compiler table for CODE overflowed");
    // Even after the overflow, the count stays within MaxOperands.
    EXPECT_LE(OperandStack.Count, MaxOperands);
  }
}

} // namespace
