#include "codegen/routine_entry.h"

#include "base/string_conversion.h"
#include "codegen/address_sharing.h"
#include "codegen/asm_names.h"
#include "codegen/debug_markers.h"
#include "codegen/runtime_names.h"
#include "codegen/runtime_interface.h"
#include "front/asm_output.h"
#include "front/compiler_tables.h"
#include "front/directives.h"

#include <vector>

namespace {

// A function whose string result lives in its frame: its exit hands the result size to the
// runtime, which leaves the string on the run-time stack.
bool ReturnsStringInFrame(uint16_t id) {
  if (!Directives.DynamicVars)
    return false;
  const TIdentifierEntry& entry = CompilerTables.IdentifierTable[id];
  return entry.IsDynamic && !entry.IsPointer && IsStringType(entry.Typ, entry.Ref);
}

// Moves the lines from `from` to the end of the assembly text to line `at`, and keeps the line
// numbers the address sharing holds on the lines they named.
void MoveTrailingLines(size_t from, size_t at) {
  TAsmText& text = CodeGen.AsmOutput;
  std::vector<std::string> lines;
  for (size_t i = from; i < text.Count(); ++i)
    lines.push_back(text.Text(i));
  while (text.Count() > from)
    text.Delete(text.Count() - 1);
  for (size_t i = 0; i < lines.size(); ++i)
    text.Insert(at + i, lines[i]);
  if (AddressMark.Lines >= at)
    AddressMark.Lines += static_cast<uint32_t>(lines.size());
  if (AddressCache.Line >= at)
    AddressCache.Line += lines.size();
}

// The exit of a function that returns its record or array through its static cell: the result,
// which lies in the frame above the parameters and variables, is copied to the cell, WA gets
// the cell's address, and the result's space goes with the parameters.
void EmitStructureResultExit(uint16_t paramSize, uint16_t id) {
  const std::string cell = SymbolAsmName(id);
  const uint16_t size = CompilerTables.IdentifierTable[id].Size;
  EmitLine(".ldwi Z," + std::to_string(paramSize));
  EmitLine("add R30,R28");
  EmitLine("adc R31,R29");
  EmitLine(".ldwi X," + cell);
  EmitLine(".ldwi WA," + std::to_string(size));
  EmitLine(std::string(".callz ") + Runtime::Move);
  UseExternName(Runtime::Move);
  RegAddLastRoutine();
  EmitLine(".ldwi WA," + cell);
  EmitLine("pop R29");
  EmitLine("pop R28");
  EmitLine("pop R31");
  EmitLine("pop R30");
  EmitLine(".ldwi WB," + std::to_string(static_cast<uint16_t>(65536 - paramSize - size)));
  EmitRuntimeJump(Runtime::ProcExit, true);
}

} // namespace

bool ReturnsStructureThroughCell(uint16_t id) {
  const TIdentifierEntry& entry = CompilerTables.IdentifierTable[id];
  return entry.Obj == ikFunction && entry.IsDynamic && !entry.IsPointer &&
         (entry.Typ == tyRecord || (entry.Typ == tyArray && !IsStringType(entry.Typ, entry.Ref)));
}

void EmitAbsoluteRoutine(uint16_t id) {
  const TIdentifierEntry& routine = CompilerTables.IdentifierTable[id];
  std::string target;
  std::string registers;
  if (routine.AbsKind == TAbsKind::Address) {
    target = HexDigits(static_cast<uint32_t>(routine.AbsTarget), 4) + "H";
    registers = Runtime::ForeignCodeRegisters;
  } else {
    target = "@" + SymbolAsmName(routine.AbsTarget);
    registers = RoutineBlockName(routine.AbsTarget);
  }
  EmitRawLine("@" + SymbolAsmName(id) + "\tEQU " + target);
  const std::string block = RoutineBlockName(id);
  EmitLine("RegUse " + block);
  EmitLine("RegAdd " + block + "," + registers);
  EmitLine("RegEnd ;" + block);
}

void EmitProcEntry(uint16_t frameSize) {
  if (frameSize > 0) {
    EmitLine(".ldwi WB," + std::to_string(frameSize));
    EmitRuntimeDotCall(Runtime::ProcEntry);
  } else {
    EmitRuntimeDotCall(Runtime::SimpleProcEntry);
  }
}

void EmitProcExit(uint16_t paramSize, uint16_t id) {
  if (ReturnsStructureThroughCell(id)) {
    EmitStructureResultExit(paramSize, id);
    return;
  }
  EmitLine("pop R29");
  EmitLine("pop R28");
  const bool stringResult = ReturnsStringInFrame(id);
  if (paramSize == 0 && !stringResult) {
    EmitLine("ret");
    return;
  }
  // The runtime takes the return address in Z and the negated parameter size in WB; a string
  // function gets the same hand-over with WB 0 when it has no parameters, so the fix-up
  // routine always finds the same registers.
  EmitLine("pop R31");
  EmitLine("pop R30");
  EmitLine(".ldwi WB," + std::to_string(paramSize == 0 ? 0 : 65536 - paramSize));
  if (stringResult) {
    EmitLine(".ldwi WA," + std::to_string(CompilerTables.IdentifierTable[id].Size));
    EmitRuntimeJump(Runtime::StrFixup, false);
  } else {
    EmitRuntimeJump(Runtime::ProcExit, true);
  }
}

void EmitSubStack(uint16_t size, const std::string& comment) {
  if (size == 0)
    return;
  EmitLine(".ldwi WB," + std::to_string(size));
  EmitLine(std::string(".call ") + Runtime::SubStack + " ;" + comment);
  UseExternName(Runtime::SubStack);
  RegAddLastRoutine();
}

void EmitPushFrameLink(int levelsOut) {
  EmitFrameTop(levelsOut, TRegisterPair::Z);
  // Counted and untagged, so that no pop takes it back.
  EmitLine(".PushZ");
}

void EmitPushNoFrameLink() {
  EmitLine(".ldwi Z,0");
  EmitLine(".PushZ");
}

void NewLabel(uint16_t& n, std::string& text) {
  PeekLabel(n, text);
  CodeGen.LabelCounter = static_cast<uint16_t>(CodeGen.LabelCounter + 1);
}

void PeekLabel(uint16_t& n, std::string& text) {
  n = CodeGen.LabelCounter;
  text = "@@" + std::to_string(n);
}

void EmitVectorByName(const std::string& vector, const std::string& target, uint8_t kind) {
  EmitLine("ABS " + vector + "*2");
  switch (kind) {
  case vkLongJmp:
    EmitLine("jmp @" + target);
    break;
  case vkShortJmp:
    EmitLine("rjmp @" + target);
    break;
  default:
    EmitLine("DW @" + target);
    break;
  }
  EmitLine("CODE");
}

void EmitVector(const std::string& vector, uint16_t id, uint8_t kind) {
  EmitVectorByName(vector, SymbolAsmName(id), kind);
}

// A handler that computes a shared address overwrites the address cache cell, which the code
// it interrupted may be about to reload: the cell is saved and restored with the status.
void EmitInterruptEntry(const std::string& block) {
  EmitLine(".PUSH " + block);
  EmitLine("in R16,SREG");
  EmitLine("push R16");
  EmitLine(std::string("lds R16,") + Runtime::AdrCache);
  EmitLine("push R16");
  EmitLine(std::string("lds R16,") + Runtime::AdrCache + "+1");
  EmitLine("push R16");
  UseExternName(Runtime::AdrCache);
}

void EmitInterruptExit(const std::string& block) {
  EmitLine("pop R16");
  EmitLine(std::string("sts ") + Runtime::AdrCache + "+1,R16");
  EmitLine("pop R16");
  EmitLine(std::string("sts ") + Runtime::AdrCache + ",R16");
  EmitLine("pop R16");
  EmitLine("out SREG,R16");
  EmitLine(".POP " + block);
  EmitLine("reti");
}

// The frame entry changes registers and the status before the body's first statement, so the
// handler's registers are saved ahead of it: the save moves to where the frame entry begins,
// followed by a call of the framed body as of a routine, whose exit removes the frame and
// returns here to the restore and the "reti".
void EmitFramedInterruptEntry(const std::string& block, size_t at) {
  const size_t from = CodeGen.AsmOutput.Count();
  uint16_t n = 0;
  std::string body;
  NewLabel(n, body);
  EmitInterruptEntry(block);
  EmitLine(".call " + body);
  EmitInterruptExit(block);
  EmitRawLine(body + ":");
  MoveTrailingLines(from, at);
}

void EmitEi() {
  EmitLine("sei");
}

void EmitDi() {
  EmitLine("cli");
}
