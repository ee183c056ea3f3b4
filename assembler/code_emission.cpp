#include "assembler/code_emission.h"

#include "assembler/asm_errors.h"
#include "assembler/assembler_state.h"
#include "assembler/labels.h"
#include "assembler/operands.h"
#include "base/line_text.h"
#include "base/string_conversion.h"
#include "platform/file_names.h"
#include "platform/globals.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

int32_t& SegmentCounter(uint8_t segment) {
  auto& s = AsmSegments;
  switch (segment) {
  case segDATA: return s.DataCounter;
  case segABS: return s.AbsCounter;
  case segCONST: return s.ConstCounter;
  case segE2DATA: return s.EepromCounter;
  default: return s.CodeCounter;
  }
}

TSegmentRangeTable& RangeTable(uint8_t segment) {
  return AsmSegments.SegmentRanges[segment < 5 ? segment : uint8_t{segCODE}];
}

bool HoldsProgramMemory(uint8_t segment) {
  return segment == segCODE || segment == segABS || segment == segCONST;
}

// The counters are 32-bit; arithmetic on them saturates instead of wrapping, so that a runaway
// address ends in ByteOutsideMemory and never in a small address that looks valid.
int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The file name of module `number` of the build, as the link list names it.
std::string ModuleFileName(uint8_t number) {
  const TTextLines& modules = AssemblerPass.LinkList;
  const size_t entry = FirstSourceEntry + size_t{number} - 1;
  return number >= 1 && entry < modules.size() ? ExtractFileName(modules[entry]) : "module " + std::to_string(number);
}

// Records the current module as the owner of `count` bytes from `first` on in `owners` (those
// that lie in it); a byte that another module placed already is an error.
void ClaimBytes(std::vector<uint8_t>& owners, int64_t first, int64_t count, const char* memory) {
  const int64_t begin = std::max<int64_t>(first, 0);
  const int64_t end = std::min<int64_t>(first + count, static_cast<int64_t>(owners.size()));
  const uint8_t module = AssemblerPass.ModuleNumber;
  for (int64_t at = begin; at < end; ++at) {
    uint8_t& owner = owners[static_cast<size_t>(at)];
    if (owner != 0 && owner != module) {
      LineText.AsmErrorText = "Modules " + ModuleFileName(owner) + " and " + ModuleFileName(module) +
                              " overlap in " + memory + " at " + HexDigits(static_cast<uint32_t>(at), 4) + "H";
      AsmError(AsmErr::Detail);
      return;
    }
    owner = module;
  }
}

// ClaimBytes, and `end` moved past the bytes.
void PlaceBytes(std::vector<uint8_t>& owners, int64_t& end, int64_t first, int64_t count,
                const char* memory) {
  ClaimBytes(owners, first, count, memory);
  end = std::max(end, first + count);
}

// Stores a program-memory byte in the final pass; a position outside the image is an error and
// nothing is written.
void StoreCodeByte(int64_t position, uint8_t b) {
  if (!AssemblerPass.IsFinalPass)
    return;
  if (position < 0 || position >= CodeImageSize) {
    AsmError(AsmErr::ByteOutsideMemory);
    return;
  }
  PlaceCodeBytes(position, 1);
  CodeImage[static_cast<size_t>(position)] = b;
}

void OpenSegmentRange(uint8_t segment) {
  TSegmentRangeTable& table = RangeTable(segment);
  const int32_t location = AsmSegments.LocationCounter;
  if (table.Count == 0) {
    table.Current = 0;
    table.Ranges[0] = TSegmentRange{location, location, 0};
    table.Count = 1;
    return;
  }
  if (table.Ranges[table.Current].End == location)
    return;
  // The last entry goes on being used once the table is full.
  if (table.Current + 1 >= SegmentRangeCount)
    return;
  ++table.Current;
  ++table.Count;
  table.Ranges[table.Current] = TSegmentRange{location, location, 0};
}

// Compiled code and the runtime library read the constants through .LPM, whose reach is 64 KB:
// the build keeps the span of code addresses they lie at. Without a CONST segment (NoConst) the
// constants are the data lines of CODE.
void NoteConstantByte() {
  auto& s = AsmSegments;
  if (s.CurrentSegment != segCONST && !(s.CurrentSegment == segCODE && Globals.Options.NoConst))
    return;
  // The byte goes where EmitWord puts the pair it belongs to: on an even address, the second
  // byte after the pending one.
  int64_t address = s.LocationCounter;
  address += address % 2 != 0 ? 1 : 0;
  if (s.DataBytePending)
    ++address;
  s.ConstDataLow = std::min(s.ConstDataLow, Saturate(address));
  s.ConstDataHigh = std::max(s.ConstDataHigh, Saturate(address));
}

void AppendObjRecord(uint16_t w) {
  // The word address takes all 24 bits of its field: programs beyond 64K words (128 KB) keep
  // their true addresses instead of wrapping onto the first ones.
  const auto address = static_cast<uint32_t>(AsmSegments.LocationCounter) >> 1;
  const auto line = static_cast<uint16_t>(AssemblerPass.SourceLineNumber + 1);
  const uint8_t record[9] = {static_cast<uint8_t>(address >> 16),
                             static_cast<uint8_t>(address >> 8),
                             static_cast<uint8_t>(address),
                             static_cast<uint8_t>(w >> 8),
                             static_cast<uint8_t>(w),
                             static_cast<uint8_t>(AssemblerPass.SourceFileNumber - 1),
                             static_cast<uint8_t>(line >> 8),
                             static_cast<uint8_t>(line),
                             0};
  AssemblerPass.ObjFileBytes.insert(AssemblerPass.ObjFileBytes.end(), record, record + 9);
}

// How many words fit in the code image from the location counter on, at its place in the
// image (0 when either lies outside).
size_t CodeImageWordRoom() {
  const int32_t location = AsmSegments.LocationCounter;
  const int64_t position = int64_t{location} + AsmSegments.ModuleCodeOffset;
  if (location < 0 || position < 0)
    return 0;
  const int64_t spare = std::min<int64_t>(CodeImageSize - 2 - int64_t{location}, CodeImageSize - 2 - position);
  return spare < 0 ? 0 : static_cast<size_t>(spare / 2 + 1);
}

// The directives' operand: a value read with GetLastOperand. False (line unaccepted) without
// an operand or with a wrong one.
bool ReadDirectiveValue(int32_t& value) {
  if (!GetLastOperand() || AsmOperands.OperandKind != okValue)
    return false;
  value = AsmOperands.OperandValue;
  return true;
}

}  // namespace

void EmitByte(uint8_t b) {
  auto& s = AsmSegments;
  AsmLine.SyntaxPending = false;
  if (AsmModule.SkippingLines)
    return;
  const int32_t location = s.LocationCounter;
  if (location >= CodeImageSize) {
    AsmError(AsmErr::ByteOutsideMemory);
    return;
  }
  switch (s.CurrentSegment) {
  case segCODE:
  case segCONST: {
    const int64_t position = int64_t{location} + s.ModuleCodeOffset;
    StoreCodeByte(position, b);
    s.RomSize = std::max(s.RomSize, Saturate(position));
    SegmentCounter(s.CurrentSegment) = Saturate(position + 1);
    if (s.CurrentSegment == segCONST)
      s.ConstMax = std::max(s.ConstMax, s.ConstCounter);
    break;
  }
  case segABS:
    StoreCodeByte(location, b);
    s.RomSize = std::max(s.RomSize, location + 1);
    s.AbsCounter = location + 1;
    break;
  case segDATA:
    if (!DataStartKnown())
      return;
    PlaceDataBytes(location, 1);
    s.DataCounter = location + 1;
    break;
  case segE2DATA:
    // EEPROM data beyond the image would make E2RomSize, and so the EEPROM files, reach past
    // the 65536 bytes that exist: refused like any other byte outside memory.
    if (location >= E2RomImageSize || (location < 0 && AssemblerPass.IsFinalPass)) {
      AsmError(AsmErr::ByteOutsideMemory);
      return;
    }
    if (AssemblerPass.IsFinalPass) {
      PlaceBytes(s.EepromOwners, s.EepromEnd, location, 1, "EEPROM");
      E2RomImage[static_cast<size_t>(location)] = b;
    }
    s.EepromCounter = location + 1;
    s.E2RomSize = std::max(s.E2RomSize, location + 1);
    break;
  default: break;
  }
  s.LocationCounter = location + 1;
}

void StartPlacementRecord() {
  auto& s = AsmSegments;
  s.CodeOwners.assign(CodeImageSize, 0);
  s.DataOwners.assign(0x10000, 0);
  s.EepromOwners.assign(E2RomImageSize, 0);
  s.CodeEnd = 0;
  s.DataEnd = 0;
  s.EepromEnd = 0;
}

void EndPlacementRecord() {
  auto& s = AsmSegments;
  s.CodeOwners = {};
  s.DataOwners = {};
  s.EepromOwners = {};
}

void PlaceCodeBytes(int64_t position, int64_t count) {
  if (!AssemblerPass.IsFinalPass)
    return;
  PlaceBytes(AsmSegments.CodeOwners, AsmSegments.CodeEnd, position, count, "program memory");
}

void PlaceDataBytes(int32_t address, int64_t count) {
  if (!AssemblerPass.IsFinalPass || AsmModule.SkippingLines || count < 1)
    return;
  PlaceBytes(AsmSegments.DataOwners, AsmSegments.DataEnd, address, count, "data memory");
}

void EmitWord(uint16_t w) {
  if (AsmLine.Effects.Watching && AsmLine.Effects.Words++ == 0)
    AsmLine.Effects.FirstWord = w;
  if (AsmModule.SkippingLines) {
    AsmLine.SyntaxPending = false;
    return;
  }
  FlushPendingDataByte();
  auto& s = AsmSegments;
  if (s.LocationCounter % 2 != 0)
    EmitByte(0);
  if (AssemblerPass.ObjActive && HoldsProgramMemory(s.CurrentSegment))
    AppendObjRecord(w);
  // Nearly every word is an instruction well inside the code image: both bytes go in at once,
  // with the counters as two EmitByte calls leave them.
  if (s.CurrentSegment == segCODE && CodeImageWordRoom() > 0) {
    EmitPlainWords(&w, 1);
    return;
  }
  EmitByte(static_cast<uint8_t>(w & 0xFF));
  EmitByte(static_cast<uint8_t>(w >> 8));
}

void EmitSecondWord(uint16_t w) { EmitWord(w); }

size_t PlainWordRoom() {
  const auto& s = AsmSegments;
  if (AsmModule.SkippingLines || s.DataBytePending || s.CurrentSegment != segCODE || AssemblerPass.ObjActive ||
      AsmLine.Effects.Watching || s.LocationCounter % 2 != 0)
    return 0;
  return CodeImageWordRoom();
}

void EmitPlainWords(const uint16_t* words, size_t count) {
  if (count == 0)
    return;
  auto& s = AsmSegments;
  const int32_t location = s.LocationCounter;
  const int64_t position = int64_t{location} + s.ModuleCodeOffset;
  if (AssemblerPass.IsFinalPass) {
    PlaceCodeBytes(position, 2 * static_cast<int64_t>(count));
    uint8_t* image = CodeImage.data() + position;
    for (size_t k = 0; k < count; ++k) {
      image[2 * k] = static_cast<uint8_t>(words[k] & 0xFF);
      image[2 * k + 1] = static_cast<uint8_t>(words[k] >> 8);
    }
  }
  const int64_t lastPosition = position + 2 * static_cast<int64_t>(count - 1);
  AsmLine.SyntaxPending = false;
  s.RomSize = std::max(s.RomSize, static_cast<int32_t>(lastPosition + 1));
  s.CodeCounter = static_cast<int32_t>(lastPosition + 2);
  s.LocationCounter = static_cast<int32_t>(location + 2 * static_cast<int64_t>(count));
}

void EmitDataByte(uint8_t b) {
  auto& s = AsmSegments;
  // A false conditional block occupies no space: its data bytes must not become pending and
  // reappear after the block.
  if (AsmModule.SkippingLines) {
    AsmLine.SyntaxPending = false;
    return;
  }
  if (!HoldsProgramMemory(s.CurrentSegment)) {
    EmitByte(b);
    return;
  }
  NoteConstantByte();
  if (!s.DataBytePending) {
    s.PendingDataByte = b;
    s.DataBytePending = true;
    AsmLine.SyntaxPending = false;
    return;
  }
  s.DataBytePending = false;
  EmitWord(static_cast<uint16_t>(s.PendingDataByte | (b << 8)));
  SettlePendingByteLabels(false);
}

void StartInstructionLine() {
  if (!AsmSegments.DataBytePending || AsmModule.SkippingLines)
    return;
  const bool syntaxPending = AsmLine.SyntaxPending;
  FlushPendingDataByte();
  AsmLine.SyntaxPending = syntaxPending;
  AsmLine.LineStartAddress = AsmSegments.LocationCounter;
}

int32_t NextInstructionAddress() {
  const auto& s = AsmSegments;
  if (!HoldsProgramMemory(s.CurrentSegment) || AsmModule.SkippingLines)
    return AsmLine.LineStartAddress;
  int64_t address = s.LocationCounter;
  address += address % 2 != 0 ? 1 : 0;
  if (s.DataBytePending)
    address += 2;
  return Saturate(address);
}

void FlushPendingDataByte() {
  auto& s = AsmSegments;
  if (!s.DataBytePending || AsmModule.SkippingLines)
    return;
  s.DataBytePending = false;
  EmitWord(s.PendingDataByte);
  SettlePendingByteLabels(true);
}

bool BranchOffset7(int32_t from, int32_t to) {
  if (AsmModule.SkippingLines || AssemblerPass.PassNumber == 1)
    return true;
  const int64_t distance = int64_t{to} - from;
  if (distance >= 0) {
    if (distance > 126)
      return false;
    AsmSegments.BranchOffset = static_cast<int32_t>(distance >> 1);
    return true;
  }
  if (-distance > 128)
    return false;
  AsmSegments.BranchOffset = static_cast<int32_t>((-((-distance) >> 1)) & 0x7F);
  return true;
}

bool BranchOffset12(int32_t from, int32_t to) {
  if (AsmModule.SkippingLines || AssemblerPass.PassNumber == 1)
    return true;
  const int64_t distance = int64_t{to} - from;
  if (distance >= 0 && distance <= 4094) {
    AsmSegments.BranchOffset = static_cast<int32_t>(distance >> 1);
    return true;
  }
  if (distance < 0 && -distance <= 4096) {
    AsmSegments.BranchOffset = static_cast<int32_t>((-((-distance) >> 1)) & 0xFFF);
    return true;
  }
  if (!Globals.Options.ROM4K)
    return false;
  // A program memory of 4096 words wraps around: any distance is reachable.
  AsmSegments.BranchOffset = static_cast<int32_t>((distance >> 1) & 0xFFF);
  return true;
}

void CloseSegmentRange() {
  const uint8_t segment = AsmSegments.CurrentSegment;
  TSegmentRangeTable& table = RangeTable(segment);
  if (table.Count == 0)
    return;
  table.Ranges[table.Current].End = SegmentCounter(segment);
}

void CloseAllSegmentRanges() {
  for (uint8_t segment = segCODE; segment <= segE2DATA; ++segment) {
    TSegmentRangeTable& table = RangeTable(segment);
    if (table.Count != 0)
      table.Ranges[table.Current].End = SegmentCounter(segment);
  }
}

void LeaveSegment() {
  if (AssemblerPass.IsFinalPass)
    CloseSegmentRange();
  FlushPendingDataByte();
}

void EnterSegment(uint8_t segment, int32_t location) {
  // LINK's place moves the segment's counter away from the addresses its labels took.
  if (AsmSegments.ModuleCodeOffset != 0)
    NoteUnsteadyItem(segment);
  AsmSegments.LocationCounter = location;
  AsmSegments.CurrentSegment = static_cast<TAsmSegment>(segment < 5 ? segment : uint8_t{segCODE});
  if (AssemblerPass.IsFinalPass)
    OpenSegmentRange(AsmSegments.CurrentSegment);
}

void AsmDirectiveCODE() {
  if (AcceptedInFalseBlock())
    return;
  LeaveSegment();
  EnterSegment(segCODE, AsmSegments.CodeCounter);
  AsmLine.SyntaxPending = false;
}

// Variables that nothing placed start at the device's first RAM address, not at 0, where the
// registers and I/O registers lie.
void AsmDirectiveDATA() {
  auto& s = AsmSegments;
  if (AcceptedInFalseBlock())
    return;
  if (s.DataPlacement == TDataPlacement::None) {
    const int32_t ramStart = FindModuleLabel(0, "RAMSTART");
    s.DataPlacement = ramStart < 0 ? TDataPlacement::Unknown : TDataPlacement::Placed;
    if (ramStart >= 0)
      s.DataCounter = AsmLabels.LabelTable[static_cast<size_t>(ramStart)].Value;
  }
  LeaveSegment();
  EnterSegment(segDATA, s.DataCounter);
  AsmLine.SyntaxPending = false;
}

bool AcceptedInFalseBlock() {
  if (!AsmModule.SkippingLines)
    return false;
  AsmLine.SyntaxPending = false;
  return true;
}

bool DataStartKnown() {
  // A module assembled alone is placed only by the build that links it.
  if (AsmSegments.DataPlacement != TDataPlacement::Unknown || AsmModule.SkippingLines ||
      AssemblerPass.SingleFileMode)
    return true;
  LineText.AsmErrorText = "The start of the data memory is not known: the device file gives no RAMSTART, so give "
                          "it as the data part of a LINK clause";
  AsmError(AsmErr::Detail);
  return false;
}

void AsmDirectiveE2DATA() {
  if (AcceptedInFalseBlock())
    return;
  LeaveSegment();
  EnterSegment(segE2DATA, AsmSegments.EepromCounter);
  AsmLine.SyntaxPending = false;
}

void AsmDirectiveABS() {
  int32_t address = 0;
  if (!ReadDirectiveValue(address) || AcceptedInFalseBlock())
    return;
  LeaveSegment();
  NoteUnsteadyItem(segABS);
  EnterSegment(segABS, address);
  AsmSegments.AbsCounter = address;
  AsmLine.SyntaxPending = false;
}

void AsmDirectiveCONST() {
  auto& s = AsmSegments;
  const bool hasValue = GetLastOperand();
  if (hasValue && AsmOperands.OperandKind != okValue)
    return;
  if (!hasValue && !AsmLine.CurrentToken.empty())
    return;  // an operand that is no value
  if (AcceptedInFalseBlock())
    return;
  const int32_t value = AsmOperands.OperandValue;
  // The code counter is read after the segment left has completed its pending byte, so the
  // constants never overlap that last word of code.
  LeaveSegment();
  NoteUnsteadyItem(segCONST);
  int32_t location = s.ConstCounter;
  if (hasValue)
    location = value;
  else if (s.ConstCounter == 0 && s.CodeCounter >= 1)
    location = s.CodeCounter;  // the constant section starts right after the code so far
  EnterSegment(segCONST, location);
  s.ConstCounter = s.LocationCounter;
  s.ConstMax = std::max(s.ConstMax, s.LocationCounter);
  AsmLine.SyntaxPending = false;
}

void AsmDirectiveCODESP() {
  auto& s = AsmSegments;
  if (AcceptedInFalseBlock())
    return;
  // Pass 1 assembles every IFREF block, also one that a later pass drops: a second CODESP with
  // one of the two in such a block is refused once the later passes know the block is kept.
  const bool pending = AssemblerPass.PassNumber == 1 && (AsmModule.IfRefActive || s.CodespInIfref);
  if (!s.CodespAvailable && !pending) {
    s.LocationCounter = s.CodeCounter;
    AsmError(AsmErr::MultipleCodesp);
    return;
  }
  s.CodespAvailable = false;
  s.CodespInIfref = s.CodespInIfref || AsmModule.IfRefActive;
  int32_t location = s.CodespStart;
  if (location % 2 != 0)
    location = Saturate(int64_t{location} + 1);
  LeaveSegment();
  // The code goes where the constants of the previous pass ended.
  NoteUnsteadyItem(segCODE);
  EnterSegment(segCODE, location);
  s.CodeCounter = s.LocationCounter;
  AsmLine.SyntaxPending = false;
}

void AsmDirectiveORG() {
  auto& s = AsmSegments;
  if (!GetLastOperand())
    return;
  if (AsmOperands.OperandKind != okValue) {
    AsmError(AsmErr::UnsupportedOrgArgument);
    return;
  }
  if (AcceptedInFalseBlock())
    return;
  const int64_t value = AsmOperands.OperandValue;
  int64_t location = 0;
  if (s.CurrentSegment == segDATA)
    s.DataPlacement = TDataPlacement::Placed;
  switch (s.CurrentSegment) {
  case segDATA: location = AsmModule.ModuleDataBase + value; break;
  case segE2DATA: location = AsmModule.ModuleEepromBase + value; break;
  case segABS: location = value * 2; break;
  // The operand of ORG in program memory is a word address relative to the module, and the
  // module base is already a byte address: the code goes to base + 2 * value, which is where a
  // module placed behind others expects its ORG to put it (doubling the base as well would
  // throw every module but the first far beyond its own code).
  case segCONST: location = AsmModule.ModuleConstBase + value * 2; break;
  default: location = AsmModule.ModuleCodeBase + value * 2; break;
  }
  NoteUnsteadyItem(s.CurrentSegment);
  s.LocationCounter = Saturate(location);
  SegmentCounter(s.CurrentSegment) = s.LocationCounter;
  AsmLine.SyntaxPending = false;
}

void AsmDirectiveEND() {
  if (AcceptedInFalseBlock())
    return;
  if (AssemblerPass.PassNumber == 1)
    AsmModule.EndOfModule = true;
  AsmLine.SyntaxPending = false;
}
