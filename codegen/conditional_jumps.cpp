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

// The comparison whose result the condition is: the last lines of code are the tagged call,
// with register tracking its RegAdd line, and the push of its result, and that push is the
// operand being tested. Anything else (the push already merged with a later pop, a result
// changed by an operator) is tested as a plain byte. Returns the index of the call line, npos
// when there is none.
size_t TrailingBooleanCall() {
  const TAsmText& text = CodeGen.AsmOutput;
  const size_t push = text.LastCodeLine();
  if (push == std::string::npos || text.Tag(push) != LineTag::PushBA)
    return std::string::npos;
  size_t call = text.CodeLineBefore(push);
  if (call != std::string::npos && text.Text(call).find("RegAdd") != std::string::npos)
    call = text.CodeLineBefore(call);
  if (call == std::string::npos || text.Tag(call) != LineTag::BooleanCall)
    return std::string::npos;
  if (OperandStack.Count == 0 || OperandAt(1).Kind != OperandKind::OnStack)
    return std::string::npos;
  return call;
}

// Deletes the lines of code from line `first` on; the lines without code stay.
void DropCodeFrom(size_t first) {
  TAsmText& text = CodeGen.AsmOutput;
  for (size_t i = text.Count(); i-- > first;)
    if (!IsSideLine(text.Text(i)))
      text.Delete(i);
}

} // namespace

void DropTrailingLines(int n) {
  TAsmText& text = CodeGen.AsmOutput;
  for (int i = 0; i < n; ++i) {
    const size_t last = text.LastCodeLine();
    if (last == std::string::npos)
      return;
    text.Delete(last);
  }
}

bool FuseCompareImmediate() {
  TAsmText& text = CodeGen.AsmOutput;
  const size_t last = text.LastCodeLine();
  if (last != std::string::npos && IsRightByteLiteralLoad(text.Text(last))) {
    text.SetText(last, AsCompareImmediate(text.Text(last)));
    return false;
  }
  // The literal was loaded before the left operand: the compare must follow that load.
  const size_t before = last == std::string::npos ? last : text.CodeLineBefore(last);
  if (before != std::string::npos && IsRightByteLiteralLoad(text.Text(before))) {
    const std::string moved = AsCompareImmediate(text.Text(before));
    const TLineTag tag = text.Tag(before);
    text.Delete(before);
    text.Add(moved, tag);
    return false;
  }
  return true;
}

void EmitJumpIfFalse(const std::string& label) {
  const size_t call = TrailingBooleanCall();
  if (call == std::string::npos) {
    LoadOperandByte(1, TByteRegister::R16);
    EmitLine("tst R16");
    EmitLine(".jmpeq " + label);
    return;
  }
  const std::string& callLine = CodeGen.AsmOutput.Text(call);
  const std::string name = callLine.size() > 7 ? callLine.substr(7, 255) : std::string();
  const TFusedRoutine* routine = FindFusedRoutine(name);
  if (routine == nullptr) {
    // The routine returns with Z set exactly when its result is false.
    DropTrailingLines(1);
    EmitLine(".jmpeq " + label);
    return;
  }
  DropCodeFrom(call);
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
