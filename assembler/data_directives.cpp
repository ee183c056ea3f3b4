#include "assembler/data_directives.h"

#include "assembler/asm_errors.h"
#include "assembler/assembler_state.h"
#include "assembler/code_emission.h"
#include "assembler/labels.h"
#include "assembler/operands.h"
#include "base/string_conversion.h"
#include "platform/globals.h"

#include <optional>

namespace {

void Accept() { AsmLine.SyntaxPending = false; }

// Counter arithmetic wraps around in 32 bits, as the counters themselves do.
int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrappingSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The items of DB, DW, DL and DCA.
enum class TDataWidth { Byte, Word, Long, CodeAddress };

void EmitElement(TDataWidth width, uint32_t value) {
  const int bytes = width == TDataWidth::Byte ? 1 : width == TDataWidth::Long ? 4 : 2;
  for (int i = 0; i < bytes; ++i) EmitDataByte(static_cast<uint8_t>(value >> (8 * i)));
}

// An item that cannot be placed as written: left out, it would move every later byte and label
// back without a word, so the line ends unaccepted, as a line of that item alone does. A skipped
// line emits nothing anyway. False when the line stops here.
bool RefuseItem() {
  if (AsmModule.SkippingLines) return true;
  AsmLine.SyntaxPending = true;
  return false;
}

// One item: a quoted string, a quoted character or an expression. False when the line stops
// there: after an error, or at an item that cannot be placed.
bool EmitDataItem(TDataWidth width, const std::string& item) {
  const bool quoted = !item.empty() && item[0] == '\'';
  if (quoted && item.size() >= 4 && item[2] != '\'') {
    // The string runs to its closing quote; a quote inside it was doubled in the source.
    const size_t close = item.rfind('\'');
    if (close == 0) {
      AsmError(AsmErr::UnterminatedString);
      return false;
    }
    // Text after the closing quote ('AB'+1) belongs to no element.
    if (close + 1 != item.size()) return RefuseItem();
    for (size_t i = 1; i < close; ++i) EmitElement(width, static_cast<uint8_t>(item[i]));
    return true;
  }
  if (quoted && item.size() == 3 && item[2] == '\'') {
    EmitElement(width, static_cast<uint8_t>(item[1]));
    return true;
  }
  int32_t value = 0;
  if (!EvalAsmExpression(value)) return RefuseItem();
  if (width == TDataWidth::CodeAddress) value /= 2;
  EmitElement(width, static_cast<uint32_t>(value));
  return true;
}

void DefineData(TDataWidth width) {
  while (!AssemblerPass.AsmErrorRaised && NextOperandToken(false)) {
    if (!EmitDataItem(width, AsmLine.CurrentToken)) return;
  }
  // A skipped line emits nothing but is still a well-formed line.
  if (AsmModule.SkippingLines) Accept();
}

enum class TEquateKind { Equ, Variable, Redefinable };

void DefineEquate(TEquateKind kind) {
  if (!AsmLine.LineHasLabel) {
    AsmError(AsmErr::EquateWithoutIdentifier);
    return;
  }
  if (kind == TEquateKind::Redefinable) AsmLabels.LabelRedefined = false;
  // The line label's own definition gave it the line's address: the operand sees the value the
  // name had before this line (DEF CNT CNT+1 counts on), and the definition then takes the
  // operand's value. Inside a skipped block no label was defined.
  TDefinitionPoint& definition = AsmLabels.LastDefinition;
  const bool defined = !AsmModule.SkippingLines && definition.Index >= 0;
  if (defined) {
    DropPendingByteLabel(definition.Index);
    // Not a line's address after all: the code did not move by its change.
    TAsmLabel& named = AsmLabels.LabelTable[static_cast<size_t>(definition.Index)];
    if (named.AddressSegment != NoAddressSegment && AssemblerPass.PassNumber >= 2)
      AsmLabels.PassShift[named.AddressSegment] = AsmLabels.PreviousPassShift;
    named.AddressSegment = NoAddressSegment;
    RevalueDefinition(definition, definition.ValueBefore);
  }
  int32_t value = 0;
  if (!ReadValueOperand(true, value)) return;
  Accept();
  if (!defined) return;
  TAsmLabel& label = AsmLabels.LabelTable[static_cast<size_t>(definition.Index)];
  if (kind == TEquateKind::Variable) label.IsVariable = true;
  RevalueDefinition(definition, value);
  if (AssemblerPass.IsFinalPass && Globals.Options.WriteSym && label.Referenced)
    AsmLine.SymLabelLine = std::string(AsmSegments.CurrentSegment == segCODE ? "C" : "D") + ":" +
                           HexDigits(static_cast<uint32_t>(label.Value), 8) + " " + AsmLine.LineLabel;
}

} // namespace

void AsmDirectiveLINK() {
  // code [, data [, place]]: each read first, then applied, so that a line inside a false block
  // is read whole and places nothing.
  std::optional<int32_t> code, data, place;
  if (!NextOperandToken(true)) return;
  if (AsmLine.CurrentToken != "CODEADD" && !EvalAsmExpression(code.emplace())) return;
  if (AsmLine.CommaFollows) {
    if (!NextOperandToken(true)) return;
    if (AsmLine.CurrentToken != "DATAADD" && !EvalAsmExpression(data.emplace())) return;
    if (AsmLine.CommaFollows) {
      if (!NextOperandToken(true) || !EvalAsmExpression(place.emplace())) return;
    }
  }
  if (AcceptedInFalseBlock()) return;
  if (code) {
    NoteUnsteadyItem(segCODE);
    AsmSegments.CodeCounter = *code;
    AsmModule.ModuleCodeBase = *code;
    if (AsmSegments.CurrentSegment == segCODE) AsmSegments.LocationCounter = *code;
    AsmSegments.ModuleCodeOffset = 0;
  }
  if (data) {
    NoteUnsteadyItem(segDATA);
    AsmSegments.DataCounter = *data;
    AsmModule.ModuleDataBase = *data;
    AsmSegments.DataPlacement = TDataPlacement::Placed;
    if (AsmSegments.CurrentSegment == segDATA) AsmSegments.LocationCounter = *data;
  }
  if (place) AsmSegments.ModuleCodeOffset = WrappingSub(*place, AsmSegments.CodeCounter);
  Accept();
}

void AsmDirectiveDS() {
  int32_t count = 0;
  WatchVaryingValue();
  if (!ReadValueOperand(true, count)) return;
  Accept();
  // A count that fitting may change may reserve less in a later pass.
  if (VaryingValueWasRead()) NoteUnsteadyItem(AsmSegments.CurrentSegment);
  if (count < 1 || AsmModule.SkippingLines) return;
  if (AsmSegments.CurrentSegment == segDATA) {
    if (!DataStartKnown())
      return;
    PlaceDataBytes(AsmSegments.LocationCounter, count);
    AsmSegments.LocationCounter = WrappingAdd(AsmSegments.LocationCounter, count);
    AsmSegments.DataCounter = WrappingAdd(AsmSegments.DataCounter, count);
    return;
  }
  // Reserved EEPROM bytes are no initialised EEPROM data.
  const int32_t e2RomSize = AsmSegments.E2RomSize;
  int32_t i = 0;
  for (; i < count && AsmSegments.LocationCounter < CodeImageSize && !AssemblerPass.AsmErrorRaised; ++i)
    EmitDataByte(0);
  // Cut short at the end of memory: the further the start, the fewer bytes.
  if (i < count) NoteUnsteadyItem(AsmSegments.CurrentSegment);
  if (AsmSegments.CurrentSegment == segE2DATA) AsmSegments.E2RomSize = e2RomSize;
}

void AsmDirectiveDB() { DefineData(TDataWidth::Byte); }
void AsmDirectiveDW() { DefineData(TDataWidth::Word); }
void AsmDirectiveDL() { DefineData(TDataWidth::Long); }
void AsmDirectiveDCA() { DefineData(TDataWidth::CodeAddress); }

void AsmDirectiveEQU() { DefineEquate(TEquateKind::Equ); }
void AsmDirectiveDVAR() { DefineEquate(TEquateKind::Variable); }
void AsmDirectiveDEF() { DefineEquate(TEquateKind::Redefinable); }
