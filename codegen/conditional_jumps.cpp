#include "codegen/conditional_jumps.h"

#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/routine_entry.h"
#include "codegen/runtime_names.h"
#include "front/asm_output.h"

namespace {

// How the flags after an inline byte compare (R16 - R20, unsigned) or after a boolean routine
// say "false".
enum class TFalseJump { IfNotEqual, IfEqual, IfCarryClear, IfCarrySet, IfCarrySetOrEqual, IfAbove };

struct TFusedRoutine {
  const char* Name;
  bool ByteCompare; // the call is replaced by "cp"/"cpi"
  TFalseJump Jump;
};

constexpr TFusedRoutine FusedRoutines[] = {
    {Runtime::Bequ, true, TFalseJump::IfNotEqual},
    {Runtime::Bnotequ, true, TFalseJump::IfEqual},
    {Runtime::Bless, true, TFalseJump::IfCarryClear},
    {Runtime::Bgreaterorequ, true, TFalseJump::IfCarrySet},
    {Runtime::Bgreater, true, TFalseJump::IfCarrySetOrEqual},
    {Runtime::Blessorequ, true, TFalseJump::IfAbove},
    // The flags come from the "andi R16,<mask>" before the call.
    {Runtime::MakeBool, false, TFalseJump::IfEqual},
    {Runtime::NotBoolUpper, false, TFalseJump::IfNotEqual},
};

const TFusedRoutine* FindFusedRoutine(const std::string& name) {
  for (const TFusedRoutine& routine : FusedRoutines)
    if (name == routine.Name)
      return &routine;
  return nullptr;
}

void EmitFalseJump(TFalseJump jump, const std::string& label) {
  switch (jump) {
  case TFalseJump::IfNotEqual:
    EmitLine(".jmpne " + label);
    return;
  case TFalseJump::IfEqual:
    EmitLine(".jmpeq " + label);
    return;
  case TFalseJump::IfCarryClear:
    EmitLine(".jmpcc " + label);
    return;
  case TFalseJump::IfCarrySet:
    EmitLine(".jmpcs " + label);
    return;
  case TFalseJump::IfCarrySetOrEqual:
    EmitLine(".jmpcs " + label);
    EmitLine(".jmpeq " + label);
    return;
  case TFalseJump::IfAbove: {
    // Equal is true; otherwise a clear carry means the left byte was above the right one.
    uint16_t skip = 0;
    std::string skipText;
    NewLabel(skip, skipText);
    EmitLine(".jmpeq " + skipText);
    EmitLine(".jmpcc " + label);
    EmitRawLine(skipText + ":");
    return;
  }
  }
}

bool IsRightByteLiteralLoad(const std::string& line) {
  return line.compare(0, 8, "\tldi R20") == 0;
}

std::string AsCompareImmediate(std::string line) {
  line.replace(1, 7, "cpi R16");
  return line;
}

// The comparison whose result the condition is: the last lines are the tagged call, with
// register tracking its RegAdd line, and the push of its result, and that push is the operand
// being tested. Anything else (the push already merged with a later pop, a result changed by
// an operator) is tested as a plain byte. Returns the number of lines from the call on.
int TrailingBooleanCall() {
  const TAsmText& text = CodeGen.AsmOutput;
  const size_t count = text.Count();
  if (count < 2)
    return 0;
  const size_t n = text.Text(count - 2).find("RegAdd") != std::string::npos ? 3 : 2;
  if (count < n || text.Tag(count - n) != LineTag::BooleanCall || text.Tag(count - 1) != LineTag::PushBA)
    return 0;
  if (OperandStack.Count == 0 || OperandAt(1).Kind != OperandKind::OnStack)
    return 0;
  return static_cast<int>(n);
}

} // namespace

void DropTrailingLines(int n) {
  TAsmText& text = CodeGen.AsmOutput;
  for (int i = 0; i < n && !text.Empty(); ++i)
    text.Delete(text.Count() - 1);
}

bool FuseCompareImmediate() {
  TAsmText& text = CodeGen.AsmOutput;
  const size_t count = text.Count();
  if (count >= 1 && IsRightByteLiteralLoad(text.Text(count - 1))) {
    text.SetText(count - 1, AsCompareImmediate(text.Text(count - 1)));
    return false;
  }
  // The literal was loaded before the left operand: the compare must follow that load.
  if (count >= 2 && IsRightByteLiteralLoad(text.Text(count - 2))) {
    const std::string moved = AsCompareImmediate(text.Text(count - 2));
    const TLineTag tag = text.Tag(count - 2);
    text.Delete(count - 2);
    text.Add(moved, tag);
    return false;
  }
  return true;
}

void EmitJumpIfFalse(const std::string& label) {
  const int n = TrailingBooleanCall();
  if (n == 0) {
    LoadOperandByte(1, TByteRegister::R16);
    EmitLine("tst R16");
    EmitLine(".jmpeq " + label);
    return;
  }
  const TAsmText& text = CodeGen.AsmOutput;
  const std::string& call = text.Text(text.Count() - static_cast<size_t>(n));
  const std::string name = call.size() > 7 ? call.substr(7, 255) : std::string();
  const TFusedRoutine* routine = FindFusedRoutine(name);
  if (routine == nullptr) {
    // The routine returns with Z set exactly when its result is false.
    DropTrailingLines(1);
    EmitLine(".jmpeq " + label);
    return;
  }
  DropTrailingLines(n);
  if (routine->ByteCompare && FuseCompareImmediate())
    EmitLine("cp R16,R20");
  EmitFalseJump(routine->Jump, label);
}

void EmitJumpToLabel(uint16_t n) {
  EmitLine(".jmp @@" + std::to_string(n));
}

void EmitReturn() {
  EmitLine("ret");
  EmitRawLine("");
}
