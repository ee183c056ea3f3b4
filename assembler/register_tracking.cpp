/*
 * Keeps named register sets that grow as the encoders report each register an instruction writes,
 * and turns them into PUSH and POP runs for interrupt entry and exit. REGUSE creates or selects a
 * variable and makes it current, so every MarkRegisterUsed until REGEND or the next module adds
 * bits to it; REGNOT takes a register out and REGADD merges another set in. The list outlives each
 * pass, so a .PUSH before the routine's code reads the set that the previous pass collected, and
 * TrackingChangedInPass reports at each pass end whether such a read set moved. The final pass
 * also builds a text report of every save and restore.
 */
#include "assembler/register_tracking.h"

#include "assembler/asm_errors.h"
#include "assembler/assembler_state.h"
#include "assembler/avr_instruction_words.h"
#include "assembler/code_emission.h"
#include "assembler/labels.h"
#include "assembler/operands.h"
#include "platform/file_names.h"
#include "platform/window_services.h"

TRegisterTrackingState RegisterTracking;

// Indexed with r & 31 by callers, so any register number maps to one bit.
const uint32_t RegisterBitMasks[32] = {
    1u << 0,  1u << 1,  1u << 2,  1u << 3,  1u << 4,  1u << 5,  1u << 6,  1u << 7,
    1u << 8,  1u << 9,  1u << 10, 1u << 11, 1u << 12, 1u << 13, 1u << 14, 1u << 15,
    1u << 16, 1u << 17, 1u << 18, 1u << 19, 1u << 20, 1u << 21, 1u << 22, 1u << 23,
    1u << 24, 1u << 25, 1u << 26, 1u << 27, 1u << 28, 1u << 29, 1u << 30, 1u << 31};

void ClearRegisterTracking() {
  RegisterTracking.TrackingList.clear();
  RegisterTracking.InterruptReport.clear();
  RegisterTracking.CurrentTracking = -1;
  RegisterTracking.PassEndMasks.clear();
  RegisterTracking.SetsRead = false;
}

bool TrackingChangedInPass() {
  std::vector<uint32_t> masks;
  masks.reserve(RegisterTracking.TrackingList.size());
  for (const TTrackingVariable& variable : RegisterTracking.TrackingList)
    masks.push_back(variable.Mask);
  // A difference counts only when this pass read a set, since sets that no .PUSH or .POP read
  // changed no code; a list that gained a variable differs by size as well. The swap makes this
  // pass's sets the baseline for the next comparison.
  const bool changed = masks != RegisterTracking.PassEndMasks && RegisterTracking.SetsRead;
  RegisterTracking.PassEndMasks.swap(masks);
  RegisterTracking.SetsRead = false;
  return changed;
}

void ResetModuleTracking() { RegisterTracking.CurrentTracking = -1; }

std::string TrackingFullName(const std::string& name, int moduleNumber) {
  // Names starting with "#" are shared by every module and kept as written; others get "!!" and a
  // letter from the module number, e.g. module 1 and "ISR" give "!!AISR", so equal names in two
  // modules stay apart.
  if (!name.empty() && name[0] == '#') return name;
  return std::string("!!") + static_cast<char>(64 + moduleNumber) + name;
}

int32_t FindTrackingVariable(const std::string& fullName) {
  const auto& list = RegisterTracking.TrackingList;
  // Linear search; REGUSE only adds a name it did not find, so at most one entry matches.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Name == fullName) return static_cast<int32_t>(i);
  return -1;
}

void MarkRegisterUsed(uint8_t r) {
  auto& effects = AsmLine.Effects;
  // While the line is watched its marks are recorded so its effects can be replayed without
  // assembling it; once Marks is full the line can no longer be repeated. Marks are recorded even
  // in a false block, where MarkRegistersUsed adds nothing.
  if (effects.Watching) {
    if (effects.MarkCount < effects.Marks.size())
      effects.Marks[effects.MarkCount++] = static_cast<uint8_t>(r & 31);
    else
      effects.Repeatable = false;
  }
  MarkRegistersUsed(RegisterBitMasks[r & 31]);
}

void MarkRegistersUsed(uint32_t registers) {
  // An instruction of a false block saves no register in an interrupt routine.
  if (AsmModule.SkippingLines) return;
  const int32_t current = RegisterTracking.CurrentTracking;
  // CurrentTracking of -1 (no REGUSE open) marks nothing.
  if (current < 0 || current >= static_cast<int32_t>(RegisterTracking.TrackingList.size())) return;
  RegisterTracking.TrackingList[current].Mask |= registers;
}

bool CheckRegisterOperand() {
  if (AsmOperands.OperandKind == okRegister) return true;
  if (AsmOperands.OperandKind != okValue) return false;
  // Only the final pass checks the value: a line with one is assembled in every pass.
  AsmLine.Effects.Repeatable = false;
  const auto value = static_cast<uint32_t>(AsmOperands.OperandValue);
  // A value of 33 selects R1 in every pass but is reported only in the final pass, when the value
  // is settled.
  AsmOperands.OperandRegister = static_cast<uint8_t>(value & 31);
  if (AssemblerPass.IsFinalPass && value >= 32)
    AsmError(AsmErr::RegisterOutOfRange);
  return true;
}

namespace {

// Undefined variables are tolerated while their definitions may still lie ahead (pass 1) and
// when one file is assembled alone.
bool UndefinedTolerated() { return AssemblerPass.PassNumber == 1 || AssemblerPass.SingleFileMode; }

// Reads a variable name; "##" (when allowed) stands for the current variable. False when there
// is no name, or after NoTrackingVariable.
bool ReadTrackingName(bool currentAllowed, std::string& fullName) {
  if (!NextOperandToken(false)) return false;
  const std::string& token = AsmLine.CurrentToken;
  if (currentAllowed && token == "##") {
    // A false block opens no variable: its "##" names none, and the line acts on nothing.
    if (RegisterTracking.CurrentTracking < 0 && AsmModule.SkippingLines) {
      fullName.clear();
      return true;
    }
    // Outside a false block, "##" with no current variable is an error and yields no name.
    if (RegisterTracking.CurrentTracking < 0) {
      AsmError(AsmErr::NoTrackingVariable);
      return false;
    }
    fullName = RegisterTracking.TrackingList[static_cast<size_t>(RegisterTracking.CurrentTracking)].Name;
    return true;
  }
  fullName = TrackingFullName(token, AssemblerPass.ModuleNumber);
  return true;
}

std::string CurrentSourceFileName() {
  const size_t number = AssemblerPass.SourceFileNumber;
  const TTextLines& files = AssemblerPass.SourceFileList;
  // SourceFileNumber counts from 1; 0 or a number past the list gives an empty name.
  return number >= 1 && number <= files.size() ? ExtractFileName(files[number - 1]) : std::string();
}

// .PUSH and .POP: one name; the report lines of the final pass; the pushes or pops.
void SaveOrRestore(bool entry) {
  std::string fullName;
  if (!ReadTrackingName(false, fullName) || AsmLine.CommaFollows || AcceptedInFalseBlock()) return;
  AsmLine.SyntaxPending = false;
  const bool report = AssemblerPass.IsFinalPass;
  // The report shows the zero-based SourceLineNumber plus one.
  if (report)
    RegisterTracking.InterruptReport.push_back((entry ? "Interrupt_Entry at line " : "Interrupt_Exit at line ") +
                                               std::to_string(AssemblerPass.SourceLineNumber + 1) + ", File " +
                                               CurrentSourceFileName());
  const int32_t index = FindTrackingVariable(fullName);
  // An unknown name emits no code; the final pass still keeps the report's heading line.
  if (index < 0) return;
  // Marks that emitted code depended on a set, so TrackingChangedInPass counts its changes.
  RegisterTracking.SetsRead = true;
  const uint32_t mask = RegisterTracking.TrackingList[static_cast<size_t>(index)].Mask;
  // Registers only add up during a build, unless a REGNOT takes some away.
  if (AsmLabels.TrackingMayShrink && mask != 0) NoteUnsteadyItem(AsmSegments.CurrentSegment);
  std::string line = entry ? "Saved " : "Restored ";
  // Pushes go from R0 upward and pops from R31 downward, so each POP takes back the value its PUSH
  // saved; the register sits in bits 4..8 of the opcode, e.g. R17 adds 0x110.
  for (int step = 0; step < 32; ++step) {
    const int r = entry ? step : 31 - step;
    if ((mask & RegisterBitMasks[r]) == 0) continue;
    EmitWord(static_cast<uint16_t>((entry ? AvrOp::PUSH : AvrOp::POP) | r << 4));
    line += "R" + std::to_string(r) + " ";
  }
  if (report) RegisterTracking.InterruptReport.push_back(line);
}

} // namespace

void AsmDirectiveREGUSE() {
  std::string fullName;
  if (!ReadTrackingName(false, fullName) || AcceptedInFalseBlock()) return;
  int32_t index = FindTrackingVariable(fullName);
  if (index < 0) {
    // A new variable starts with an empty set; its index stays valid for the rest of the build,
    // since the list only grows.
    RegisterTracking.TrackingList.push_back({fullName, 0});
    index = static_cast<int32_t>(RegisterTracking.TrackingList.size()) - 1;
  }
  RegisterTracking.CurrentTracking = index;
  AsmLine.SyntaxPending = false;
}

void AsmDirectiveREGEND() {
  if (AcceptedInFalseBlock()) return;
  RegisterTracking.CurrentTracking = -1;
  AsmLine.SyntaxPending = false;
}

void AsmDirectiveREGNOT() {
  std::string fullName;
  // The operands are a name ("##" allowed), a comma, then a register.
  if (!ReadTrackingName(true, fullName) || !AsmLine.CommaFollows) return;
  if (!GetLastOperand() || !CheckRegisterOperand() || AcceptedInFalseBlock()) return;
  // From here on, a .PUSH or .POP that reads a non-empty set marks its segment unsteady, as sets
  // may now shrink between passes.
  NoteTrackingMayShrink();
  const int32_t index = FindTrackingVariable(fullName);
  if (index >= 0)
    RegisterTracking.TrackingList[static_cast<size_t>(index)].Mask &= ~RegisterBitMasks[AsmOperands.OperandRegister & 31];
  else if (!UndefinedTolerated())
    AsmError(AsmErr::UndefinedTrackingVariable);
  AsmLine.SyntaxPending = false;
}

void AsmDirectiveREGADD() {
  std::string target;
  if (!ReadTrackingName(true, target) || !AsmLine.CommaFollows) return;
  std::string source;
  if (!ReadTrackingName(false, source) || AcceptedInFalseBlock()) return;
  AsmLine.SyntaxPending = false;
  const int32_t to = FindTrackingVariable(target);
  const int32_t from = FindTrackingVariable(source);
  if (to >= 0 && from >= 0) {
    // Merges the source's set as it stands at this line; registers the source gains later in the
    // pass reach the target in the next pass, as the sets carry over.
    RegisterTracking.TrackingList[static_cast<size_t>(to)].Mask |= RegisterTracking.TrackingList[static_cast<size_t>(from)].Mask;
    return;
  }
  // With either name unknown nothing merges; an error is raised only outside pass 1 and
  // single-file mode.
  if (UndefinedTolerated()) return;
  if (to < 0) WindowServices().ShowMessageBox(TMessageBoxKind::Information, target + " -1");
  AsmError(AsmErr::UndefinedTrackingVariable);
}

void AsmPseudoPUSH() { SaveOrRestore(true); }
void AsmPseudoPOP() { SaveOrRestore(false); }
