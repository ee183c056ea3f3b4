#include "assembler/rsl_format.h"

#include "assembler/asm_errors.h"
#include "assembler/labels.h"
#include "assembler/line_assembler.h"
#include "platform/globals.h"

#include <charconv>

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

void RslError(const char* detail) {
  Globals.AsmErrorText = detail;
  AsmError(101);
}

} // namespace

void ParseXMLField(const std::string& line, uint16_t& pos, TXMLField& field) {
  // Cleared rather than replaced: the field keeps its buffer for the next record.
  field.DataType = 0;
  field.Data.clear();
  const size_t len = line.size();
  size_t i = pos == 0 ? 1 : pos;  // 1-based
  while (i <= len && line[i - 1] != '<')
    ++i;
  if (i > len) {
    pos = static_cast<uint16_t>(std::min<size_t>(len + 1, MaxPosition));
    return;
  }
  ++i;  // past "<"
  if (i <= len && line[i - 1] == '\\' && i + 1 <= len) {
    field.DataType = line[i];
    if (field.DataType == 'D')
      field.Data += 'D';
    i += 2;
    while (i <= len && line[i - 1] != '>') {
      const char c = line[i - 1];
      if (c != '\'') {
        // A run of plain characters up to the end of the field or a quote.
        size_t j = i;
        while (j <= len && line[j - 1] != '>' && line[j - 1] != '\'')
          ++j;
        field.Data.append(line, i - 1, j - i);
        i = j;
        continue;
      }
      field.Data += c;
      ++i;
      // A quoted part is taken whole, so "<" and ">" inside it belong to the value; a doubled
      // quote inside it stands for one quote (the source spelling of a quote in quoted text).
      while (i <= len) {
        const char q = line[i - 1];
        ++i;
        if (q == '\'' && i <= len && line[i - 1] == '\'') {
          field.Data += '\'';
          ++i;
          continue;
        }
        field.Data += q;
        if (q == '\'')
          break;
      }
    }
    if (i <= len)
      ++i;  // past ">"
  }
  pos = static_cast<uint16_t>(std::min<size_t>(i, MaxPosition));
}

bool SplitRslFields(const std::string& line) {
  // Every record of every pass comes through here: the slots and the scratch field keep their
  // buffers from record to record.
  for (TXMLField& f : AsmLine.RslFields) {
    f.DataType = 0;
    f.Data.clear();
  }
  static TXMLField spare;
  // Positions are 16-bit; a longer line is read up to that bound.
  uint16_t pos = 1;
  size_t slot = 1;
  bool seenEnd = false;
  bool overflow = false;
  while (pos <= line.size() && pos < MaxPosition) {
    // The field is read straight into its slot; past the last slot it is read and dropped.
    const bool inTable = slot <= static_cast<size_t>(RslFieldCount);
    TXMLField& field = inTable ? AsmLine.RslFields[slot] : spare;
    const uint16_t before = pos;
    ParseXMLField(line, pos, field);
    if (pos <= before || (field.DataType == 0 && pos > line.size())) {
      field.DataType = 0;
      field.Data.clear();
      break;
    }
    const bool endMark = field.DataType == 'N';
    // Only the fields up to the end mark and the source text after it matter; stray fields of
    // the source text are dropped.
    if (inTable)
      ++slot;
    else if (!seenEnd)
      overflow = true;
    if (seenEnd)
      break;
    if (endMark)
      seenEnd = true;
  }
  AsmLine.RslFields[slot].DataType = 'X';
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
