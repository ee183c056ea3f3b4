#include "assembler/line_assembler.h"

#include "assembler/asm_errors.h"
#include "assembler/avr_encoders.h"
#include "assembler/build_driver.h"
#include "assembler/code_emission.h"
#include "assembler/control_directives.h"
#include "assembler/data_directives.h"
#include "assembler/debug_directives.h"
#include "assembler/device_equates.h"
#include "assembler/labels.h"
#include "assembler/operands.h"
#include "assembler/pseudo_instructions.h"
#include "assembler/register_tracking.h"
#include "assembler/rsl_format.h"
#include "base/error_position.h"
#include "base/line_text.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/window_services.h"
#include "platform/text_file.h"

#include <algorithm>

const std::array<const char*, MnemonicCount> AsmMnemonicTable = {
#define X(id, text, kind, handler) text,
    MNEMONIC_LIST(X)
#undef X
};

namespace {

constexpr std::array<TAsmHandler, MnemonicCount> ListedAsmHandlers = {
#define X(id, text, kind, handler) handler,
    MNEMONIC_LIST(X)
#undef X
};

} // namespace

TTextLines MnemonicList;
constinit std::array<TAsmHandler, MnemonicCount> AsmHandlerTable = ListedAsmHandlers;

namespace {

constexpr TMnemonicKind MnemonicKinds[] = {
#define X(id, text, kind, handler) TMnemonicKind::kind,
    MNEMONIC_LIST(X)
#undef X
};

// MnemonicList by name: open addressing over a table at most half full, each slot holding a
// name's index + 1 (0 for a free slot); only a name's first entry is placed. Data and Size tell
// which list the table was made from.
struct TMnemonicIndex {
  std::vector<int32_t> Slots;
  const std::string* Data = nullptr;
  size_t Size = 0;
};
TMnemonicIndex MnemonicIndex;

char UpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The first slot to try for a name. Letters count alike in either case (setting bit 5 makes
// them lower case; it may join other characters too, which only costs a comparison).
size_t FirstMnemonicSlot(std::string_view name) {
  uint32_t hash = 0;
  for (const char c : name)
    hash = hash * 31 + (static_cast<unsigned char>(c) | 0x20u);
  return (hash * 2654435761u) & (MnemonicIndex.Slots.size() - 1);
}

// True when the name in upper case is the entry.
bool NamesEntry(std::string_view name, const std::string& entry) {
  if (name.size() != entry.size())
    return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (name[i] != entry[i] && UpperChar(name[i]) != entry[i])
      return false;
  return true;
}

void BuildMnemonicIndex() {
  size_t slotCount = 16;
  while (slotCount < 2 * MnemonicList.size())
    slotCount *= 2;
  MnemonicIndex.Slots.assign(slotCount, 0);
  for (size_t i = 0; i < MnemonicList.size(); ++i) {
    size_t slot = FirstMnemonicSlot(MnemonicList[i]);
    while (MnemonicIndex.Slots[slot] != 0 &&
           MnemonicList[static_cast<size_t>(MnemonicIndex.Slots[slot] - 1)] != MnemonicList[i])
      slot = (slot + 1) & (slotCount - 1);
    if (MnemonicIndex.Slots[slot] == 0)
      MnemonicIndex.Slots[slot] = static_cast<int32_t>(i + 1);
  }
  MnemonicIndex.Data = MnemonicList.data();
  MnemonicIndex.Size = MnemonicList.size();
}

} // namespace

bool RepeatableMnemonic(int32_t id) {
  // Branches, jumps and calls depend on where they stand, the pseudo-instructions on the
  // fitting, and the program-memory loads and stores on EXLPM.
  static const std::array<bool, MnemonicCount> repeatable = [] {
    std::array<bool, MnemonicCount> table{};
    for (int32_t n = 0; n < MnemonicCount; ++n) {
      const std::string_view text = AsmMnemonicTable[static_cast<size_t>(n)];
      table[static_cast<size_t>(n)] =
          EmitsInstruction(n) && text[0] != '.' && text.substr(0, 2) != "BR" && text != "CALL" &&
          text != "JMP" && text != "RCALL" && text != "RJMP" && text != "LPM" && text != "ELPM" &&
          text != "SPM";
    }
    return table;
  }();
  return id >= 0 && id < MnemonicCount && repeatable[static_cast<size_t>(id)];
}

bool EmitsInstruction(int32_t id) {
  return id >= 0 && id < MnemonicCount &&
         MnemonicKinds[static_cast<size_t>(id)] == TMnemonicKind::Instruction;
}

void ResetAsmHandlers() { AsmHandlerTable = ListedAsmHandlers; }

void InitAsmTables() {
  if (AssemblerPass.MnemonicListReady)
    return;
  AssemblerPass.MnemonicListReady = true;
  MnemonicList.assign(AsmMnemonicTable.begin(), AsmMnemonicTable.end());
  BuildMnemonicIndex();
}

int32_t FindMnemonic(const std::string& name) {
  InitAsmTables();
  if (MnemonicIndex.Data != MnemonicList.data() || MnemonicIndex.Size != MnemonicList.size())
    BuildMnemonicIndex();
  const size_t mask = MnemonicIndex.Slots.size() - 1;
  for (size_t slot = FirstMnemonicSlot(name); MnemonicIndex.Slots[slot] != 0; slot = (slot + 1) & mask) {
    const int32_t index = MnemonicIndex.Slots[slot] - 1;
    if (NamesEntry(name, MnemonicList[static_cast<size_t>(index)]))
      return index;
  }
  return -1;
}

void CallMnemonicHandler() {
  const int32_t id = AsmLine.CurrentMnemonicId;
  if (id < 0 || id >= MnemonicCount)
    return;
  const TAsmHandler handler = AsmHandlerTable[static_cast<size_t>(id)];
  if (handler)
    handler();
}

namespace {

constexpr char MacroLineMark = '\xFF';
constexpr uint16_t MaxMacroChain = 255;
// Bounds of one expansion (a call and the calls its bodies make): a body line after its
// arguments are put in, and all its body lines together. A macro that passes its argument on
// doubled would otherwise grow until memory runs out.
constexpr size_t MaxMacroLineLength = 4096;
constexpr size_t MaxMacroExpansionBytes = 256 * 1024;

bool ContainsEndMacro(const std::string& line) { return line.find("ENDMACRO") != std::string::npos; }

// Index of a macro's name line in MacroStore, or -1. Body lines begin with char 255 and never
// match a name.
int32_t FindMacro(const std::string& name) {
  for (size_t i = 0; i < MacroStore.size(); ++i)
    if (MacroStore[i] == name)
      return static_cast<int32_t>(i);
  return -1;
}

// The index, in its own source, of the line being assembled: the include file's or the module's.
int32_t CurrentSourceIndex() {
  return AsmModule.IncludeActive ? AsmModule.IncludeLineIndex : AsmModule.LineIndex;
}

void EndInclude() {
  AsmModule.IncludeActive = false;
  AsmModule.EndOfModule = false;
  ++AsmModule.LineIndex;
  AssemblerPass.SourceFileNumber = AsmModule.IncludeSavedFileNumber;
}

// Replaces @1..@9 by the macro's arguments. False after MacroExpansionSyntax or
// UndefinedMacroArgument.
bool SubstituteMacroArguments(std::string& line) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] != '@' || i + 1 >= line.size()) {
      ++i;
      continue;
    }
    const char d = line[i + 1];
    if (d < '1' || d > '9') {
      AsmError(AsmErr::MacroExpansionSyntax);
      return false;
    }
    const int n = d - '0';
    if (n > AsmModule.MacroArgCount) {
      AsmError(AsmErr::UndefinedMacroArgument);
      return false;
    }
    const std::string& arg = AsmModule.MacroArgs[static_cast<size_t>(n - 1)];
    if (line.size() - 2 + arg.size() > MaxMacroLineLength) {
      LineText.AsmErrorText = "Macro expansion too long: " + Cp1252ToUtf8(AsmModule.MacroName);
      AsmError(AsmErr::Detail);
      return false;
    }
    line.replace(i, 2, arg);
    i += arg.size();
  }
  AsmModule.MacroExpansionBytes += line.size();
  if (AsmModule.MacroExpansionBytes > MaxMacroExpansionBytes) {
    LineText.AsmErrorText = "Macro expansion too long: " + Cp1252ToUtf8(AsmModule.MacroName);
    AsmError(AsmErr::Detail);
    return false;
  }
  return true;
}

void EndMacroExpansion() {
  AsmModule.ExpandingMacro = false;
  AsmModule.InMacro = false;
  if (!AssemblerPass.AsmErrorRaised)
    WriteRslLine("<\\D8>");
}

// Assembles the next body line of the macro being expanded.
void AssembleMacroBodyLine() {
  const int32_t size = static_cast<int32_t>(MacroStore.size());
  if (AsmModule.MacroLineIndex < 0 || AsmModule.MacroLineIndex >= size) {
    EndMacroExpansion();
    return;
  }
  std::string line = MacroStore[static_cast<size_t>(AsmModule.MacroLineIndex)];
  // A macro stored by its name alone (MACRO on the last line of its source) has no body: the
  // line after its name belongs to the next definition, or to the compiler's address code.
  if (line.empty() || line[0] != MacroLineMark) {
    EndMacroExpansion();
    return;
  }
  line.erase(0, 1);
  // An empty body (MACRO right before ENDMACRO) expands to nothing.
  if (ContainsEndMacro(line)) {
    EndMacroExpansion();
    return;
  }
  if (line.size() > 255)
    line.resize(255);
  const int32_t next = AsmModule.MacroLineIndex + 1;
  const bool isLast = next >= size || ContainsEndMacro(MacroStore[static_cast<size_t>(next)]);
  ++AsmModule.MacroLineIndex;
  LineText.CurrentLine = UpperCase(line);
  if (!SubstituteMacroArguments(line))
    return;
  AsmModule.InMacro = true;
  AsmLine.RawLine = line;
  LineText.CurrentLine = UpperCase(line);
  const uint16_t counterBefore = AsmModule.MacroCounter;
  AssembleSourceLine();
  // A macro called from the body replaces the rest of this body.
  if (isLast && AsmModule.MacroCounter == counterBefore)
    EndMacroExpansion();
}

void StartMacroExpansion(int32_t nameIndex, const std::string& labelSuffix) {
  // A call from a body replaces the rest of that body, so a macro that calls itself (directly
  // or through others) would expand for ever.
  if (AsmModule.InMacro) {
    if (++AsmModule.MacroChainLength > MaxMacroChain) {
      LineText.AsmErrorText = "Macro expansion does not end: " + Cp1252ToUtf8(AsmLine.CurrentToken);
      AsmError(AsmErr::Detail);
      return;
    }
  } else {
    AsmModule.MacroChainLength = 0;
    AsmModule.MacroExpansionBytes = 0;
  }
  AsmModule.MacroName = AsmLine.CurrentToken;
  AsmModule.MacroArgCount = 0;
  for (std::string& arg : AsmModule.MacroArgs)
    arg.clear();
  while (AsmModule.MacroArgCount < MacroArgMax && NextOperandToken(true))
    AsmModule.MacroArgs[AsmModule.MacroArgCount++] = AsmLine.CurrentToken;
  AsmModule.ExpandingMacro = true;
  AsmModule.MacroLineIndex = nameIndex + 1;
  ++AsmModule.MacroCounter;
  AsmLine.SyntaxPending = false;
  // A label on the call line gets its own record, so later passes keep its value up to date.
  if (AsmLine.LineHasLabel)
    WriteRslLine("<\\D1><\\T" + AsmLine.LineLabel + labelSuffix + "><\\D5>");
  WriteRslLine("<\\D7><\\T" + std::to_string(AsmModule.MacroCounter) + ">");
}

// A line of a false block whose name is neither a mnemonic nor a macro: the call of a macro
// that the block's own definition would have made, say. It is read and passed over, and its
// record carries the MACRO id, which no other record does, so that a later pass in which the
// block is kept reports the unknown name (AsmDirectiveMACRO).
void PassOverUnknownName(const std::string& labelSuffix) {
  AsmLine.CurrentMnemonicId = mnMACRO;
  StartRslRecord(mnMACRO, AsmLine.LineHasLabel, AsmLine.LineLabel + labelSuffix);
  AsmLine.RslLinePending = true;
  while (NextOperandToken(false)) {
  }
  AsmLine.SyntaxPending = false;
}

// Source line `index` of the include file while one is active, else of the module.
// True, with the error reported, when the line holds outside a comment a character that its
// file's code page could not hold and that was read as "?": the line would place another byte.
bool HoldsUnheldCharacter() {
  if (AssemblerPass.PassNumber != 1 || !AssemblerPass.SourceMode)
    return false;
  const std::vector<TUnheldCharacter>& unheld =
      AsmModule.IncludeActive ? AsmModule.IncludeUnheld : AssemblerPass.ModuleLines.Unheld;
  const auto index = static_cast<size_t>(AsmLine.LineSourceIndex);
  const std::string& line = AsmLine.RawLine;
  for (const TUnheldCharacter& character : unheld) {
    if (character.Line != index)
      continue;
    bool quoted = false;
    bool comment = false;
    for (size_t i = 0; i < character.Column && i < line.size() && !comment; ++i) {
      if (line[i] == '\'')
        quoted = !quoted;
      else if (line[i] == ';' && !quoted)
        comment = true;
    }
    if (comment)
      continue;
    LineText.AsmErrorText = "This line holds " + UnheldText(character) + ". Remove or replace it, then build again.";
    AsmError(AsmErr::Detail);
    return true;
  }
  return false;
}

std::string_view SourceLine(size_t index) {
  if (AsmModule.IncludeActive)
    return AsmModule.IncludeLines[index];
  return AssemblerPass.ModuleLines[index];
}

// UpperCase into a string that keeps its buffer from line to line.
void AssignUpperCase(std::string& target, const std::string& text) {
  target = text;
  for (char& c : target)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
}

// The device's equates and the option labels, entered once per build as the labels that every
// module sees (the list of module number 0) and not counted as changes.
void EnterDeviceEquates() {
  AsmLabels.DeviceEquatesRead = true;
  const uint8_t moduleNumber = AssemblerPass.ModuleNumber;
  const int32_t changesBefore = AsmLabels.LabelChangeCount;
  AssemblerPass.ModuleNumber = 0;
  ReadDeviceEquates();
  DefineLabel("LARGESTACK", Globals.Options.SmallStack ? 0 : 1, false);
  DefineLabel("CPUHASMULTIPLY", Globals.Options.HasMult ? 1 : 0, false);
  AsmLabels.FixedLabelCount = AsmLabels.LabelCount;
  AssemblerPass.ModuleNumber = moduleNumber;
  AsmLabels.LabelChangeCount = changesBefore;
}

void ShowPendingEventsEvery16(int32_t index) {
  if (index % 16 == 0)
    WindowServices().ProcessPendingEvents();
}

} // namespace

void AssembleSourceLine() {
  AsmLine.ScanPosition = 1;
  if (LineText.CurrentLine.empty())
    return;
  AsmLine.LineStartAddress = AsmSegments.LocationCounter;
  AsmLine.LineHasLabel = false;
  AsmLine.SavedLabelsChanged = AsmLabels.LabelsChanged;
  AsmLabels.LabelRedefined = false;
  AsmLine.RslLinePending = false;
  AsmLine.RslFieldText.clear();
  if (LineText.CurrentLine[0] == ';')
    return;
  std::string suffix;
  if (static_cast<unsigned char>(LineText.CurrentLine[0]) > ' ') {
    NextOperandToken(false);
    std::string label = AsmLine.CurrentToken;
    const char llChar = AsmModule.LocalLabelChar;
    if (llChar != ' ') {
      if (!label.empty() && label[0] == llChar) {
        if (label.back() == ':')
          label.pop_back();
        label = AsmModule.LastGlobalLabel + label;
      } else if (!label.empty() && label.back() == ':') {
        label.pop_back();
        AsmModule.LastGlobalLabel = label;
        suffix = ":";
      }
    }
    if (!label.empty() && label.back() == ':')
      label.pop_back();
    DefineLabel(label, AsmLine.LineStartAddress, false, true);
    AsmLine.LineLabel = label;
    AsmLine.LineHasLabel = true;
    if (AssemblerPass.AsmErrorRaised)
      return;
  }
  AsmLine.SyntaxPending = true;
  AsmLine.UndefinedPending = false;
  if (!NextOperandToken(false)) {
    // A label alone on its line counts as a definition like any other: defined twice, it would
    // take both values in every later pass and never settle.
    if (AsmLine.LineHasLabel && AsmLabels.LabelRedefined)
      AsmError(AsmErr::MultipleLabel);
    else if (AsmLine.LineHasLabel)
      WriteRslLine("<\\D1><\\T" + AsmLine.LineLabel + suffix + "><\\D5>");
    return;
  }
  // The token stays as read until the handler reads operands, and is not needed after that.
  const std::string& token = AsmLine.CurrentToken;
  const int32_t id = FindMnemonic(token);
  // A plain instruction line is watched so that its record keeps what it did (RepeatLine).
  const bool watched = !AsmLine.LineHasLabel && RepeatableMnemonic(id);
  const size_t recordsBefore = AssemblerPass.RslLines.size();
  if (id >= 0) {
    AsmLine.CurrentMnemonicId = id;
    if (suffix.empty())
      StartRslRecord(id, AsmLine.LineHasLabel, AsmLine.LineLabel);
    else
      StartRslRecord(id, AsmLine.LineHasLabel, AsmLine.LineLabel + suffix);
    AsmLine.RslLinePending = true;
    if (EmitsInstruction(id))
      StartInstructionLine();
    if (watched)
      AsmLine.Effects = TAsmLineState::TLineEffects{true, true};
    CallMnemonicHandler();
    if (AsmLine.SyntaxPending)
      AsmError(AsmErr::SyntaxError);
    else if (AsmLabels.LabelRedefined)
      AsmError(AsmErr::MultipleLabel);
    else if (GetOperand())
      AsmError(AsmErr::SyntaxError);
    if (AsmLine.UndefinedPending)
      AsmError(AsmErr::Detail);
    AsmLine.Effects.Watching = false;
  } else {
    const int32_t macroIndex = FindMacro(token);
    if (macroIndex >= 0)
      StartMacroExpansion(macroIndex, suffix);
    else if (AsmModule.SkippingLines)
      PassOverUnknownName(suffix);
    else {
      AsmError(AsmErr::UnknownMnemonic);
      return;
    }
  }
  if (!AssemblerPass.AsmErrorRaised && AsmLine.RslLinePending) {
    WritePendingRslRecord(AsmLine.LineFileNumber, static_cast<uint32_t>(AsmLine.LineSourceIndex));
    if (watched && AssemblerPass.RslLines.size() == recordsBefore + 1)
      AssemblerPass.RslLines.KeepLineEffects();
  }
  AsmLine.RslLinePending = false;
}

void AssembleModuleLines() {
  AsmLine.Effects.Watching = false;
  // A build that stopped inside a macro, an IF block or an include file leaves this state set;
  // the device equates below are labels too, and would be refused or skipped because of it.
  AsmModule.IfDepth = 0;
  AsmModule.SkipDepth = 0;
  AsmModule.SkippingLines = false;
  AsmModule.IfRefActive = false;
  AsmModule.VaryingIfDepth = 0;
  AsmModule.IncludeActive = false;
  AsmModule.InMacro = false;
  AsmModule.ExpandingMacro = false;
  AsmModule.LocalLabelChar = ' ';
  AsmModule.LastGlobalLabel.clear();
  if (AssemblerPass.PassNumber == 1) {
    if (AssemblerPass.ModuleNumber < 1 || AssemblerPass.ModuleNumber > MaxModules ||
        !CreateModuleLabelList(AssemblerPass.ModuleNumber)) {
      LineText.AsmErrorText = "Too many modules in project (at most " +
                             std::to_string(MaxModules) + ")";
      AsmLimitError(AsmErr::Detail, false);
      return;
    }
    AssemblerPass.MaxModuleNumber =
        std::max<uint16_t>(AssemblerPass.MaxModuleNumber, AssemblerPass.ModuleNumber);
    AssemblerPass.AsmErrorRaised = false;
    if (!AsmLabels.DeviceEquatesRead)
      EnterDeviceEquates();
    // A table that overflowed stops the build like any other error.
    if (AssemblerPass.AsmErrorRaised)
      return;
  }
  AsmLine.RslLinePending = false;
  AsmModule.EndOfModule = false;
  AsmModule.LineIndex = 0;
  AsmModule.MacroCounter = 0;
  AsmModule.MacroChainLength = 0;
  ResetModuleTracking();
  for (std::string& alias : AsmModule.RegisterAliases)
    alias.clear();
  AsmModule.HasRegisterAliases = false;
  AsmModule.ModuleCodeBase = AsmSegments.CodeCounter;
  AsmModule.ModuleDataBase = AsmSegments.DataCounter;
  AsmModule.ModuleConstBase = AsmSegments.ConstCounter;
  AsmModule.ModuleEepromBase = AsmSegments.EepromCounter;
  LeaveSegment();
  EnterSegment(segCODE, AsmSegments.CodeCounter);
  if (AssemblerPass.PassNumber != 1)
    AssemblerPass.AsmErrorRaised = false;

  const int32_t lineCount = static_cast<int32_t>(AssemblerPass.ModuleRecordsKept ? AssemblerPass.ModuleRecords.size()
                                                                                 : AssemblerPass.ModuleLines.size());
  const bool fromSource = AssemblerPass.PassNumber == 1 && AssemblerPass.SourceMode;
  // The records lent decoded leave the module: CurrentLine holds the last one's text as it
  // would had it been read as text.
  struct TRecordTextOnExit {
    ~TRecordTextOnExit() {
      try {
        FillCurrentRecordText();
      } catch (...) {
        AsmLine.RecordTextPending = false;
      }
    }
  } recordTextOnExit;
  // A macro called on the module's last line is still expanded.
  while ((AsmModule.LineIndex < lineCount || (fromSource && AsmModule.ExpandingMacro)) &&
         !AssemblerPass.AsmErrorRaised && !AsmModule.EndOfModule) {
    if (!fromSource) {
      if (AssemblerPass.ModuleRecordsKept) {
        const size_t repeated =
            AssemblerPass.ModuleRecords.RepeatLines(static_cast<size_t>(AsmModule.LineIndex), static_cast<size_t>(lineCount));
        if (repeated > 0) {
          AsmModule.LineIndex += static_cast<int32_t>(repeated);
          AsmLine.RecordTextPending = true;
          AsmLine.PendingRecordIndex = static_cast<size_t>(AsmModule.LineIndex - 1);
          continue;
        }
      }
      AssembleRslRecord(static_cast<size_t>(AsmModule.LineIndex));
      ++AsmModule.LineIndex;
      continue;
    }
    if (AsmModule.IncludeActive && !AsmModule.ExpandingMacro &&
        (AsmModule.IncludeLineIndex < 0 ||
         AsmModule.IncludeLineIndex >= static_cast<int32_t>(AsmModule.IncludeLines.size()))) {
      EndInclude();
      continue;
    }
    AsmLine.LineSourceIndex = CurrentSourceIndex();
    AsmLine.LineFileNumber = AssemblerPass.SourceFileNumber;
    if (AsmModule.ExpandingMacro) {
      ShowPendingEventsEvery16(AsmLine.LineSourceIndex);
      AssembleMacroBodyLine();
    } else {
      AsmLine.RawLine.assign(SourceLine(static_cast<size_t>(AsmLine.LineSourceIndex)));
      ShowPendingEventsEvery16(AsmLine.LineSourceIndex);
      AssignUpperCase(LineText.CurrentLine, AsmLine.RawLine);
      if (HoldsUnheldCharacter())
        break;
      AssembleSourceLine();
      // An INCLUDE line activates its file: the loop then moves the include index (from -1 to
      // the file's first line) and leaves LineIndex on the INCLUDE line until the file is done.
      if (!AssemblerPass.AsmErrorRaised) {
        if (AsmModule.IncludeActive)
          ++AsmModule.IncludeLineIndex;
        else
          ++AsmModule.LineIndex;
      }
    }
    if (AsmModule.IncludeActive &&
        (AsmModule.IncludeLineIndex >= static_cast<int32_t>(AsmModule.IncludeLines.size()) ||
         AsmModule.EndOfModule))
      EndInclude();
  }

  if (!AssemblerPass.AsmErrorRaised)
    FlushPendingDataByte();
  if (AsmModule.IfDepth != 0)
    AsmError(AsmErr::UnbalancedIf);
  if (AssemblerPass.IsFinalPass && !AssemblerPass.AsmErrorRaised)
    CloseAllSegmentRanges();
}

void AsmDirectiveMACRO() {
  // Later passes meet MACRO only as the mark of a line that named neither a mnemonic nor a macro
  // inside a false block of pass 1 (PassOverUnknownName): kept now, it is that error after all.
  if (AssemblerPass.PassNumber != 1 || !AssemblerPass.SourceMode) {
    while (NextOperandToken(false)) {
    }
    if (!AcceptedInFalseBlock())
      AsmError(AsmErr::UnknownMnemonic);
    return;
  }
  if (AsmModule.InMacro) {
    AsmError(AsmErr::LabelInsideMacro);
    return;
  }
  // The macro's name is the line's label; without one, LineLabel still holds an earlier line's.
  if (!AsmLine.LineHasLabel)
    return;
  std::string name = AsmLine.LineLabel;
  if (!name.empty() && name.back() == ':')
    name.pop_back();
  // A definition inside a false block is passed over: its lines are consumed, nothing is stored.
  const bool stored = !AsmModule.SkippingLines;
  // Macros are stored and expanded in pass 1 alone, which keeps every IFREF block: one defined
  // inside such a block would stay defined where a later pass drops the block.
  if (stored && AsmModule.IfRefActive) {
    LineText.AsmErrorText = "MACRO " + Cp1252ToUtf8(name) +
                            " inside an IFREF block would stay defined where the block is dropped: define it outside the block";
    AsmError(AsmErr::Detail);
    return;
  }
  AsmLine.RslLinePending = false;
  const bool inInclude = AsmModule.IncludeActive;
  int32_t& index = inInclude ? AsmModule.IncludeLineIndex : AsmModule.LineIndex;
  const int32_t count = static_cast<int32_t>(inInclude ? AsmModule.IncludeLines.size()
                                                       : AssemblerPass.ModuleLines.size());
  if (index + 1 >= count) {
    // Nothing follows: the name alone is stored and the line stays unaccepted.
    if (stored)
      MacroStore.push_back(name);
    return;
  }
  TTextLines body;
  int32_t i = index + 1;
  for (; i < count; ++i) {
    std::string line = UpperCase(std::string(SourceLine(static_cast<size_t>(i))));
    if (line.empty())
      continue;
    const bool ends = ContainsEndMacro(line);
    body.push_back(MacroLineMark + std::move(line));
    if (ends)
      break;
  }
  // A body that runs to the end of its source would swallow every line after the MACRO line.
  if (i == count) {
    LineText.AsmErrorText = "Macro " + Cp1252ToUtf8(name) + " has no ENDMACRO";
    AsmError(AsmErr::Detail);
    return;
  }
  if (stored) {
    MacroStore.push_back(name);
    MacroStore.insert(MacroStore.end(), body.begin(), body.end());
    MacroStore.push_back(std::string(1, MacroLineMark) + " ENDMACRO");
  }
  // The body is consumed: the line loop moves on from the ENDMACRO line.
  index = i;
  AsmLine.SyntaxPending = false;
}

void PositionAssemblyError(const std::string& moduleFile) {
  if (AssemblerPass.ErrorWithoutLine)
    return;
  if (AssemblerPass.PassNumber > 1 || !AssemblerPass.SourceMode) {
    const int32_t file = AssemblerPass.SourceFileNumber;
    if (file >= 1 && file <= static_cast<int32_t>(AssemblerPass.SourceFileList.size()))
      PositionErrorLine(AssemblerPass.SourceFileList[static_cast<size_t>(file - 1)],
                        AssemblerPass.SourceLineNumber, 0);
    return;
  }
  if (AsmModule.IncludeActive)
    PositionErrorLine(AsmModule.AsmIncludeFileName, std::max(AsmModule.IncludeLineIndex, 0), 0);
  else
    PositionErrorLine(moduleFile, AsmModule.LineIndex, 0);
}

void AssembleFile(const std::string& fileName) {
  const TLibraryRslScope libraryRsl;
  InitAsmTables();
  AssemblerPass.SingleFileMode = true;
  AssemblerPass.ModuleNumber = 1;
  AsmSegments.RomSize = 0;
  AssemblerPass.ExtendedLpm = false;
  AssemblerPass.RunEndList.clear();
  ClearRegisterTracking();

  AssemblerPass.SourceFileList = {fileName};
  AssemblerPass.SourceFileNumber = 1;
  AssemblerPass.CurrentModuleFile = fileName;
  AssemblerPass.PassNumber = 1;
  AssemblerPass.FinalPass = 2;
  AssemblerPass.AsmErrorRaised = false;
  AssemblerPass.IsFinalPass = false;
  AssemblerPass.ObjActive = false;
  AssemblerPass.RslLines.clear();
  AssemblerPass.ModuleRecordsKept = false;
  // A library module of the program folder writes its intermediate module where a build does.
  const std::string rslName = IntermediateFileOf(fileName);
  try {
    AssemblerPass.ModuleLines = LoadLineBuffer(fileName);
  } catch (const EFileError& e) {
    // A folder or a pipe of that name is there, but is no file to assemble.
    ShowAsmLine(NonFileKind(fileName).empty() ? "File \"" + fileName + "\" cannot be located" : e.what());
    AssemblerPass.AsmErrorRaised = true;
    return;
  }
  ShowAsmLine("Assemble: " + fileName);

  while (true) {
    if (AssemblerPass.PassNumber == 2) {
      WindowServices().ProcessPendingEvents();
      AssemblerPass.CurrentModuleFile = rslName;
      try {
        AssemblerPass.ModuleLines = LoadLineBuffer(rslName);
      } catch (const EFileError&) {
        ShowAsmLine("File \"" + rslName + "\" cannot be located");
        AssemblerPass.AsmErrorRaised = true;
        break;
      }
    }
    AsmSegments.CodespAvailable = true;
    AsmLabels.LabelsChanged = false;
    ShowAsmLine("Processing pass " + std::to_string(AssemblerPass.PassNumber));
    AssemblerPass.SourceMode = true;
    ResetPass();
    AssembleModuleLines();
    if (AssemblerPass.PassNumber == 1) {
      ForceDirectories(ExtractFilePath(rslName));
      AssemblerPass.RslLines.Save(rslName);
    }
    if (AssemblerPass.AsmErrorRaised)
      break;
    ++AssemblerPass.PassNumber;
    if (AssemblerPass.PassNumber > 2)
      break;
  }
  FreeModuleLabelLists();
  if (AssemblerPass.AsmErrorRaised)
    PositionAssemblyError(fileName);
  else
    ShowAsmLine("Completed. No fatal errors...");
}
