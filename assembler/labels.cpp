#include "assembler/labels.h"

#include "assembler/asm_errors.h"
#include "assembler/assembler_state.h"
#include "assembler/operands.h"
#include "base/line_text.h"
#include "platform/globals.h"
#include "platform/text_file.h"

#include <algorithm>
#include <cstdio>

namespace {

bool LaterPass() { return AssemblerPass.PassNumber >= 2; }

// Slot 0 is the device's equates (DefineLabel enters them there while ModuleNumber is 0).
TLabelList* ModuleList(int moduleNumber) {
  if (moduleNumber < 0 || moduleNumber > MaxModules)
    return nullptr;
  return &AsmLabels.ModuleLabelLists[moduleNumber];
}

// Refusals shared by DefineLabel and DefineGlobalLabel; True when the name may be defined.
bool LabelNameAccepted(const std::string& name) {
  if (name.empty()) {
    AsmError(AsmErr::SyntaxError);
    return false;
  }
  if (AsmModule.InMacro) {
    AsmError(AsmErr::LabelInsideMacro);
    return false;
  }
  if (name == "$") {
    LineText.AsmErrorText = "Label may not be $ (reserved)";
    AsmError(AsmErr::Detail);
    return false;
  }
  return true;
}

void DropFinalColon(std::string& name) {
  if (!name.empty() && name.back() == ':')
    name.pop_back();
}

// Records a definition of entry `index` with `value` in this pass: the value is compared with
// what the same definition (the label's first, second, ... in the pass) gave in the previous
// pass, so a name that DEF gives several values in turn settles like any other.
void RecordDefinition(int32_t index, int32_t value, bool newEntry) {
  TAsmLabel& entry = AsmLabels.LabelTable[static_cast<size_t>(index)];
  const uint16_t pass = AssemblerPass.PassNumber;
  const uint16_t point = entry.DefinedInPass == pass ? entry.PassDefinitions : 0;
  entry.DefinedInPass = pass;
  if (entry.PassDefinitions < UINT16_MAX || point == 0)
    entry.PassDefinitions = static_cast<uint16_t>(point + 1);
  TDefinitionPoint d;
  d.Index = index;
  d.Point = point;
  d.ValueBefore = newEntry ? value : entry.Value;
  auto values = AsmLabels.DefinitionValues.find(index);
  if (values == AsmLabels.DefinitionValues.end() && point > 0)
    // Defined a second time in this pass: its first definition gave the value it holds.
    values = AsmLabels.DefinitionValues.emplace(index, std::vector<int32_t>{entry.Value}).first;
  if (values != AsmLabels.DefinitionValues.end()) {
    std::vector<int32_t>& list = values->second;
    d.HasPrevious = point < list.size();
    if (d.HasPrevious) {
      d.Previous = list[point];
      list[point] = value;
    } else {
      list.push_back(value);
    }
  } else {
    d.HasPrevious = !newEntry;
    d.Previous = entry.Value;
  }
  entry.Value = value;
  d.Counted = !d.HasPrevious || d.Previous != value;
  if (d.Counted) {
    ++AsmLabels.LabelChangeCount;
    AsmLabels.LabelsChanged = true;
  }
  AsmLabels.LastDefinition = d;
  AsmLabels.LabelPreviousValue = d.ValueBefore;
}

std::string SymbolLine(const std::string& name, int32_t value) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<uint32_t>(value));
  const char* kind = AsmSegments.CurrentSegment == segCODE ? "C" : "D";
  return std::string(kind) + ":" + hex + " " + name;
}

// At a line label's definition in a later pass, the code before it has moved by exactly the
// label's change since the previous pass.
void NoteLineLabelShift(TAsmLabel& entry, const TDefinitionPoint& d, int32_t value) {
  const uint8_t segment = AsmSegments.CurrentSegment;
  if (segment >= AsmLabels.PassShift.size())
    return;
  AsmLabels.PreviousPassShift = AsmLabels.PassShift[segment];
  entry.UnsteadyMark = AsmLabels.UnsteadyCount[segment];
  if (d.HasPrevious)
    AsmLabels.PassShift[segment] =
        static_cast<int32_t>(static_cast<uint32_t>(value) - static_cast<uint32_t>(d.Previous));
  entry.AddressSegment = segment;
}

// A line label not yet reached in this pass moves with the code before it: its old value plus
// what the labels of its segment met so far moved. Since jumps only grow within a build, this
// never overestimates how far ahead it lies.
int32_t EstimatedValue(const TAsmLabel& label) {
  // The final pass repeats a pass in which nothing moved: every label holds its address.
  if (label.AddressSegment == NoAddressSegment || label.DefinedInPass == AssemblerPass.PassNumber ||
      AssemblerPass.IsFinalPass)
    return label.Value;
  return static_cast<int32_t>(static_cast<uint32_t>(label.Value) +
                              static_cast<uint32_t>(AsmLabels.PassShift[label.AddressSegment]));
}

// A line of a module in the later passes: module number and intermediate-module line.
uint64_t ModuleLineKey() {
  return (uint64_t{AssemblerPass.ModuleNumber} << 32) | static_cast<uint32_t>(AsmModule.LineIndex);
}

bool IsOperatorChar(char c) {
  return c == '(' || c == ')' || c == '*' || c == '+' || c == '-' || c == '.' || c == '/';
}

// The entry of the label that the operand just read names alone, or -1 (a number, "$", an
// expression).
int32_t SoleOperandLabel() {
  if (AsmLabels.OperandLabelReads != 1 || AsmLabels.OperandLabel < 0)
    return -1;
  for (const char c : AsmLine.CurrentToken)
    if (IsOperatorChar(c))
      return -1;
  return AsmLabels.OperandLabel;
}

}  // namespace

int32_t FindModuleLabel(int moduleNumber, const std::string& name) {
  const auto* list = ModuleList(moduleNumber);
  if (list == nullptr)
    return -1;
  const auto found = list->find(name);
  if (found != list->end())
    return found->second;
  if (moduleNumber == 0)
    return -1;
  const auto& device = AsmLabels.ModuleLabelLists[0];
  const auto equate = device.find(name);
  return equate == device.end() ? -1 : equate->second;
}

bool CreateModuleLabelList(int moduleNumber) {
  auto* list = ModuleList(moduleNumber);
  if (list == nullptr)
    return false;
  list->clear();
  return true;
}

void FreeModuleLabelLists() {
  for (int m = 0; m <= MaxModules && m <= AssemblerPass.MaxModuleNumber; ++m)
    AsmLabels.ModuleLabelLists[m].clear();
  AsmLabels.DeviceEquatesRead = false;
  AsmLabels.DefinitionValues.clear();
  AsmLabels.PendingByteLabels.clear();
}

std::string QualifyLocalLabel(const std::string& name) {
  const char local = AsmModule.LocalLabelChar;
  if (local != ' ' && !name.empty() && name[0] == local)
    return AsmModule.LastGlobalLabel + name;
  return name;
}

void DefineLabel(std::string name, int32_t value, bool isExternal, bool isLineLabel) {
  DropFinalColon(name);
  name = QualifyLocalLabel(name);
  AsmLabels.LastDefinition.Index = -1;
  if (!LabelNameAccepted(name) || AsmModule.SkippingLines)
    return;
  // The pending byte of an odd-length DB run takes the line's address; the label names the
  // byte after it, or the word after the pad byte once code follows (see below).
  const bool behindPendingByte =
      AsmSegments.DataBytePending && value == AsmLine.LineStartAddress;
  if (behindPendingByte)
    ++value;
  AsmLabels.LabelRedefined = false;
  const int moduleNumber = AssemblerPass.ModuleNumber;
  auto* list = ModuleList(moduleNumber);
  if (list == nullptr)
    return;
  const auto found = list->find(name);
  if (!LaterPass()) {
    if (found != list->end()) {
      AsmLabels.LabelRedefined = true;
      RecordDefinition(found->second, value, false);
    } else {
      // A module's own definition of a device name is a redefinition too (DEF allows it); the
      // module then has its own entry, and the other modules keep the device's value.
      if (moduleNumber != 0 && AsmLabels.ModuleLabelLists[0].count(name) != 0)
        AsmLabels.LabelRedefined = true;
      if (AsmLabels.LabelCount > MaxLabels) {
        AsmLimitError(AsmErr::TooManyLabels, true);
        return;
      }
      const int32_t index = AsmLabels.LabelCount;
      if (static_cast<size_t>(index) >= AsmLabels.LabelTable.size())
        AsmLabels.LabelTable.resize(static_cast<size_t>(index) + 1);
      AsmLabels.LabelTable[index] = TAsmLabel{value, isExternal, false, false};
      if (isLineLabel)
        AsmLabels.LabelTable[index].AddressSegment = AsmSegments.CurrentSegment;
      (*list)[name] = index;
      ++AsmLabels.LabelCount;
      RecordDefinition(index, value, true);
      if (AsmLabels.LabelCount > MaxLabels)
        AsmLimitError(AsmErr::TooManyLabels, true);
    }
  } else {
    if (found == list->end()) {
      AsmError(AsmErr::LabelNotFound);
      return;
    }
    RecordDefinition(found->second, value, false);
    TAsmLabel& entry = AsmLabels.LabelTable[found->second];
    if (isLineLabel)
      NoteLineLabelShift(entry, AsmLabels.LastDefinition, value);
    if (AssemblerPass.IsFinalPass && Globals.Options.WriteSym && entry.Referenced && !behindPendingByte)
      AsmLine.SymLabelLine = SymbolLine(name, entry.Value);
  }
  if (behindPendingByte && AsmLabels.LastDefinition.Index >= 0)
    AsmLabels.PendingByteLabels.push_back({AsmLabels.LastDefinition, name});
}

void RevalueDefinition(TDefinitionPoint& d, int32_t value) {
  if (d.Index < 0)
    return;
  TAsmLabel& entry = AsmLabels.LabelTable[static_cast<size_t>(d.Index)];
  if (d.Counted)
    --AsmLabels.LabelChangeCount;
  entry.Value = value;
  // A line label moved behind a pad byte: the code after it moved by as much.
  if (entry.AddressSegment != NoAddressSegment && LaterPass() && d.HasPrevious)
    AsmLabels.PassShift[entry.AddressSegment] =
        static_cast<int32_t>(static_cast<uint32_t>(value) - static_cast<uint32_t>(d.Previous));
  const auto values = AsmLabels.DefinitionValues.find(d.Index);
  if (values != AsmLabels.DefinitionValues.end() && d.Point < values->second.size())
    values->second[d.Point] = value;
  d.Counted = !d.HasPrevious || d.Previous != value;
  if (d.Counted)
    ++AsmLabels.LabelChangeCount;
  // Pass 1 enters every label and is followed by pass 2 whatever it changed.
  if (LaterPass())
    AsmLabels.LabelsChanged = AsmLabels.LabelChangeCount > 0 || AsmLabels.RecheckNeeded;
}

void DropPendingByteLabel(int32_t index) {
  auto& labels = AsmLabels.PendingByteLabels;
  labels.erase(std::remove_if(labels.begin(), labels.end(),
                              [index](const auto& label) { return label.Definition.Index == index; }),
               labels.end());
}

void SettlePendingByteLabels(bool padded) {
  if (AsmLabels.PendingByteLabels.empty())
    return;
  std::vector<TAsmLabelState::TPendingByteLabel> labels;
  labels.swap(AsmLabels.PendingByteLabels);
  for (auto& [d, name] : labels) {
    TAsmLabel& entry = AsmLabels.LabelTable[static_cast<size_t>(d.Index)];
    // Code never starts on the pad byte: the label names the word after it.
    if (padded)
      RevalueDefinition(d, entry.Value + 1);
    if (AssemblerPass.IsFinalPass && Globals.Options.WriteSym && entry.Referenced &&
        AssemblerPass.SymFileOpen)
      AssemblerPass.SymFileLines.push_back(SymbolLine(name, entry.Value));
  }
}

void DefineGlobalLabel(std::string name) {
  DropFinalColon(name);
  if (!LabelNameAccepted(name) || AsmModule.SkippingLines || LaterPass())
    return;
  LineText.AsmErrorText = "Global label multiple definition - " + Cp1252ToUtf8(name);
  if (AsmLabels.GlobalLabelList.count(name) != 0) {
    AsmError(AsmErr::Detail);
    return;
  }
  AsmLabels.GlobalLabelList[name] = AssemblerPass.ModuleNumber;
}

int32_t ResolveLabelValue(const std::string& name) {
  if (AsmModule.SkippingLines)
    return 0;
  AsmLabels.OperandLabel = -1;
  ++AsmLabels.OperandLabelReads;
  if (name == "$") {
    AsmLabels.VaryingValueRead = true;
    return AsmSegments.LocationCounter;
  }
  const std::string fullName = QualifyLocalLabel(name);
  const int32_t index = FindModuleLabel(AssemblerPass.ModuleNumber, fullName);
  if (index < 0 || index >= AsmLabels.FixedLabelCount)
    AsmLabels.VaryingValueRead = true;
  if (index < 0) {
    // Pass 1 reads a forward reference as 0; from pass 2 on every label is known.
    if (LaterPass()) {
      LineText.AsmErrorText = "Identifier not defined: " + Cp1252ToUtf8(fullName);
      AsmLine.UndefinedPending = true;
    }
    return 0;
  }
  int32_t entry = index;
  if (AsmLabels.LabelTable[index].IsExternal) {
    if (!LaterPass()) {
      if (!AsmModule.IfRefActive)
        AsmLabels.LabelTable[index].Referenced = true;
      return 0;
    }
    const auto exported = AsmLabels.GlobalLabelList.find(fullName);
    if (exported == AsmLabels.GlobalLabelList.end()) {
      if (!AssemblerPass.SingleFileMode) {
        AsmError(AsmErr::ExternalNotGlobal);
        return 0;
      }
      entry = 0;
    } else {
      entry = FindModuleLabel(exported->second, fullName);
      if (entry < 0) {
        AsmError(AsmErr::GlobalNeverDefined);
        return 0;
      }
    }
  }
  TAsmLabel& label = AsmLabels.LabelTable[entry];
  AsmLabels.OperandLabel = entry;
  // A use inside an IFREF block does not count in pass 1.
  if (LaterPass() || !AsmModule.IfRefActive) {
    // A block of this pass was left out for want of this use: the next pass keeps it.
    if (!label.Referenced && LaterPass() && AsmLabels.SkippedIfrefLabels.count(entry) != 0)
      AsmLabels.RecheckNeeded = true;
    label.Referenced = true;
  }
  if (!LaterPass())
    return label.Value;
  if (label.AddressSegment != NoAddressSegment && label.DefinedInPass != AssemblerPass.PassNumber) {
    AsmLabels.ForwardEstimate = true;
    // The code creation phase reads the label's value itself: a pass that read another value
    // cannot be the one it repeats.
    if (!AssemblerPass.IsFinalPass && AsmLabels.PassShift[label.AddressSegment] != 0)
      AsmLabels.RecheckNeeded = true;
  }
  return EstimatedValue(label);
}

void BeginJumpLine() {
  AsmLabels.ForwardEstimate = false;
  AsmLabels.CurrentJump = nullptr;
  // Pass 1 reads source lines, whose numbering differs from the intermediate module's.
  if (!LaterPass())
    return;
  TJumpRecord& record = AsmLabels.Jumps[ModuleLineKey()];
  const uint8_t segment = AsmSegments.CurrentSegment;
  const int32_t start = AsmLine.LineStartAddress;
  if (record.Seen && record.Segment == segment)
    AsmLabels.PassShift[segment] = static_cast<int32_t>(static_cast<uint32_t>(start) - static_cast<uint32_t>(record.LineStart));
  record.LineStart = start;
  record.Segment = segment;
  record.Seen = true;
  AsmLabels.CurrentJump = &record;
}

uint8_t GrowOnlyJumpForm(uint8_t needed) {
  // Pass 1 keeps every IFREF block that later passes may drop, so the values it left are no
  // lower bound: in pass 2 a jump ahead takes its shortest form, to grow from there. Another
  // pass then has to check the jump with the values of this one.
  if (AssemblerPass.PassNumber == 2 && AsmLabels.ForwardEstimate && needed != 0) {
    needed = 0;
    AsmLabels.RecheckNeeded = true;
    AsmLabels.LabelsChanged = true;
  }
  if (AsmLabels.CurrentJump == nullptr)
    return needed;
  uint8_t& form = AsmLabels.CurrentJump->Form;
  form = std::max(form, needed);
  return form;
}

void NoteUnsteadyItem(uint8_t segment) {
  if (segment < AsmLabels.UnsteadyCount.size())
    ++AsmLabels.UnsteadyCount[segment];
}

void WatchVaryingValue() { AsmLabels.VaryingValueRead = false; }

bool VaryingValueWasRead() { return AsmLabels.VaryingValueRead; }

// A kept block that a later pass may skip: a label inside it may vanish, a branch inside it
// may never be assembled, and the code around it may shrink by the whole block.
void NoteVaryingBlockKept() {
  for (uint32_t& count : AsmLabels.UnsteadyCount)
    ++count;
  if (AsmModule.VaryingIfDepth == 0)
    AsmModule.VaryingIfDepth = AsmModule.IfDepth;
}

void NoteBlockClosed() {
  if (AsmModule.VaryingIfDepth == 0 || AsmModule.IfDepth != AsmModule.VaryingIfDepth)
    return;
  for (uint32_t& count : AsmLabels.UnsteadyCount)
    ++count;
  AsmModule.VaryingIfDepth = 0;
}

void NoteTrackingMayShrink() { AsmLabels.TrackingMayShrink = true; }

void BeginBranchOperand() {
  AsmLabels.OperandLabel = -1;
  AsmLabels.OperandLabelReads = 0;
}

// The target is a line label of the branch's segment, and every item between the two in this
// pass takes at least as much room in any later pass in which the build succeeds: a distance
// out of reach now stays out of reach. A target behind the branch is placed already and
// decides at once; one ahead waits for the end of the pass (SettleBranchCandidates).
bool BranchNeverReaches(int32_t reach) {
  if (!LaterPass() || AssemblerPass.IsFinalPass || AssemblerPass.SingleFileMode ||
      AsmModule.SkippingLines)
    return false;
  const uint64_t key = ModuleLineKey();
  if (AsmLabels.UnreachableBranches.count(key) != 0)
    return true;
  const int32_t target = SoleOperandLabel();
  const uint8_t segment = AsmSegments.CurrentSegment;
  if (AsmModule.VaryingIfDepth != 0 || target < 0 || segment >= AsmLabels.UnsteadyCount.size())
    return false;
  const TAsmLabel& label = AsmLabels.LabelTable[static_cast<size_t>(target)];
  const uint32_t mark = AsmLabels.UnsteadyCount[segment];
  if (label.AddressSegment != segment)
    return false;
  if (label.DefinedInPass == AssemblerPass.PassNumber)
    return label.UnsteadyMark == mark;
  AsmLabels.BranchCandidates.push_back({key, target, AsmSegments.LocationCounter, reach, mark, segment});
  return false;
}

void SettleBranchCandidates() {
  for (const TBranchCandidate& c : AsmLabels.BranchCandidates) {
    const TAsmLabel& label = AsmLabels.LabelTable[static_cast<size_t>(c.Target)];
    if (label.DefinedInPass != AssemblerPass.PassNumber || label.AddressSegment != c.Segment ||
        label.UnsteadyMark != c.Mark)
      continue;
    if (int64_t{label.Value} - c.Base > c.Reach)
      AsmLabels.UnreachableBranches.insert(c.Key);
  }
  AsmLabels.BranchCandidates.clear();
}

void AsmDirectiveEXT() {
  while (!AssemblerPass.AsmErrorRaised && NextOperandToken(false)) {
    if (!LaterPass())
      DefineLabel(AsmLine.CurrentToken, 0, true);
  }
  AsmLine.SyntaxPending = false;
}

void AsmDirectiveGLOBAL() {
  while (!AssemblerPass.AsmErrorRaised && NextOperandToken(false)) {
    if (!LaterPass())
      DefineGlobalLabel(AsmLine.CurrentToken);
  }
  AsmLine.SyntaxPending = false;
}
