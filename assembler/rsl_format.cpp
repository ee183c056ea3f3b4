#include "assembler/rsl_format.h"

#include "assembler/asm_errors.h"
#include "assembler/labels.h"
#include "assembler/line_assembler.h"
#include "platform/globals.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr uint16_t MaxPosition = 65535;

const TXMLField emptyField{};

// Slot i of RslFields; slots outside the table read as empty.
const TXMLField& RslField(int i) {
  if (i < 1 || i >= static_cast<int>(AsmLine.RslFields.size()))
    return emptyField;
  return AsmLine.RslFields[static_cast<size_t>(i)];
}

bool ReadDecimal(const std::string& text, int32_t& value) {
  if (text.empty())
    return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (*first == '+')
    ++first;
  const auto result = std::from_chars(first, last, value);
  return result.ec == std::errc() && result.ptr == last;
}

// ParseXMLField over a pointer: reads the next field at or after p and leaves p after it.
void ReadXMLField(const char*& p, const char* end, TXMLField& field) {
  // Cleared rather than replaced: the field keeps its buffer for the next record.
  field.DataType = 0;
  field.Data.clear();
  // Records hold their fields side by side: the next "<" is nearly always right here.
  if (p < end && *p != '<') {
    const void* found = std::memchr(p, '<', static_cast<size_t>(end - p));
    p = found == nullptr ? end : static_cast<const char*>(found);
  }
  if (p >= end)
    return;
  ++p;  // past "<"
  if (!(p + 1 < end && *p == '\\'))
    return;
  const char* const tag = p + 1;
  field.DataType = *tag;
  p = tag + 1;
  // A plain value (no quote) is taken in one piece; the tag "D" is kept in front of it.
  const char* q = p;
  while (q < end && *q != '>' && *q != '\'')
    ++q;
  if (field.DataType == 'D')
    field.Data.assign(tag, static_cast<size_t>(q - tag));
  else
    field.Data.assign(p, static_cast<size_t>(q - p));
  p = q;
  while (p < end && *p != '>') {
    if (*p != '\'') {
      q = p;
      while (q < end && *q != '>' && *q != '\'')
        ++q;
      field.Data.append(p, static_cast<size_t>(q - p));
      p = q;
      continue;
    }
    // A quoted part is taken whole, so "<" and ">" inside it belong to the value; a doubled
    // quote inside it stands for one quote (the source spelling of a quote in quoted text).
    field.Data += '\'';
    ++p;
    while (p < end) {
      const char c = *p++;
      if (c == '\'' && p < end && *p == '\'') {
        field.Data += '\'';
        ++p;
        continue;
      }
      field.Data += c;
      if (c == '\'')
        break;
    }
  }
  if (p < end)
    ++p;  // past ">"
}

void RslError(const char* detail) {
  Globals.AsmErrorText = detail;
  AsmError(101);
}

} // namespace

void ParseXMLField(const std::string& line, uint16_t& pos, TXMLField& field) {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* p = begin + std::min<size_t>(pos == 0 ? 0 : pos - 1, line.size());
  ReadXMLField(p, end, field);
  pos = static_cast<uint16_t>(std::min<size_t>(static_cast<size_t>(p - begin) + 1, MaxPosition));
}

bool SplitRslFields(const std::string& line) {
  // Every record of every pass comes through here: the slots keep their buffers from record to
  // record, and the fields are read in one sweep over the line.
  auto& fields = AsmLine.RslFields;
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  // Positions are 16-bit; a longer line is read up to that bound.
  size_t pos = 1;
  size_t slot = 1;
  bool seenEnd = false;
  bool overflow = false;
  TXMLField spare;
  while (pos <= line.size() && pos < MaxPosition) {
    // The field is read straight into its slot; past the last slot it is read and dropped.
    const bool inTable = slot <= static_cast<size_t>(RslFieldCount);
    TXMLField& field = inTable ? fields[slot] : spare;
    const char* p = begin + pos - 1;
    ReadXMLField(p, end, field);
    const size_t after = std::min<size_t>(static_cast<size_t>(p - begin) + 1, MaxPosition);
    if (after <= pos || (field.DataType == 0 && after > line.size())) {
      field.Data.clear();
      field.DataType = 0;
      break;
    }
    pos = after;
    // Only the fields up to the end mark and the source text after it matter; stray fields of
    // the source text are dropped.
    if (inTable)
      ++slot;
    else if (!seenEnd)
      overflow = true;
    if (seenEnd)
      break;
    seenEnd = field.DataType == 'N';
  }
  for (size_t i = slot; i < fields.size(); ++i) {
    fields[i].DataType = 0;
    fields[i].Data.clear();
  }
  fields[slot].DataType = 'X';
  return !overflow;
}

void WriteRslLine(const std::string& fields) {
  AssemblerPass.RslLines.push_back(fields + "<\\N><\\O" + Globals.CurrentLine + ">");
}

void AppendRslOperandField(const std::string& spelling, bool commaFollows) {
  if (!AsmLine.RslLinePending)
    return;
  AsmLine.RslFieldText += commaFollows ? "<\\D3>" : "<\\D4>";
  AsmLine.RslFieldText += "<\\T" + spelling + ">";
}

void AssembleRslLine() {
  AsmLine.SymLabelLine.clear();
  AsmLine.ScanPosition = 1;
  AsmLine.LineStartAddress = AsmSegments.LocationCounter;
  AsmLine.LineHasLabel = false;
  AsmLine.SavedLabelsChanged = AsmLabels.LabelsChanged;
  if (!SplitRslFields(Globals.CurrentLine)) {
    RslError("Too many fields in record");
    return;
  }
  const std::string& first = RslField(1).Data;
  if (first == "D7") {
    int32_t counter = 0;
    if (RslField(2).DataType != 'T' || !ReadDecimal(RslField(2).Data, counter) || counter < 0 ||
        counter > 65535) {
      RslError("Invalid macro counter");
      return;
    }
    AsmModule.MacroCounter = static_cast<uint16_t>(counter);
    AsmModule.InMacro = true;
    return;
  }
  if (first == "D8") {
    AsmModule.InMacro = false;
    return;
  }
  if (first == "D9") {
    int32_t number = 0;
    if (RslField(2).DataType != 'F')
      return RslError("Missing source file number");
    if (!ReadDecimal(RslField(2).Data, number) || number < 0 || number > 255)
      return RslError("Invalid source file number");
    AssemblerPass.SourceFileNumber = static_cast<uint8_t>(number);
    if (RslField(3).DataType != 'S')
      return RslError("Missing source line number");
    if (!ReadDecimal(RslField(3).Data, number))
      return RslError("Invalid source line number");
    AssemblerPass.SourceLineNumber = number;
    AsmLine.ScanPosition = 4;
  }
  bool labelOnly = false;
  if (RslField(AsmLine.ScanPosition).Data == "D1") {
    if (RslField(AsmLine.ScanPosition + 1).DataType != 'T')
      return RslError("Data field missing");
    std::string label = RslField(AsmLine.ScanPosition + 1).Data;
    const bool setsGlobal = !label.empty() && label.back() == ':';
    if (setsGlobal)
      label.pop_back();
    if (AsmModule.LocalLabelChar != ' ') {
      if (!label.empty() && label[0] == AsmModule.LocalLabelChar)
        label = AsmModule.LastGlobalLabel + label;
      else if (setsGlobal)
        AsmModule.LastGlobalLabel = label;
    }
    DefineLabel(label, AsmLine.LineStartAddress, false);
    AsmLine.LineLabel = label;
    AsmLine.LineHasLabel = true;
    AsmLine.ScanPosition = static_cast<uint16_t>(AsmLine.ScanPosition + 2);
    labelOnly = RslField(AsmLine.ScanPosition).Data == "D5";
  }
  if (!labelOnly && !AssemblerPass.AsmErrorRaised) {
    AsmLine.SyntaxPending = true;
    AsmLine.UndefinedPending = false;
    AsmLine.ScanPosition = static_cast<uint16_t>(AsmLine.ScanPosition + 1);
    const TXMLField& idField = RslField(AsmLine.ScanPosition);
    if (idField.DataType != 'M')
      return RslError("Missing Mnemonic ID");
    int32_t id = 0;
    if (!ReadDecimal(idField.Data, id) || id < 0 || id >= MnemonicCount)
      return RslError("Invalid Mnemonic ID");
    AsmLine.CurrentMnemonicId = id;
    AsmLine.ScanPosition = static_cast<uint16_t>(AsmLine.ScanPosition + 1);
    CallMnemonicHandler();
    if (AsmLine.SyntaxPending)
      AsmError(0);
    if (AsmLine.UndefinedPending)
      AsmError(100);
  }
  if (AssemblerPass.IsFinalPass && Globals.Options.WriteSym && AssemblerPass.SymFileOpen &&
      !AsmLine.SymLabelLine.empty())
    AssemblerPass.SymFileLines.push_back(AsmLine.SymLabelLine);
}
