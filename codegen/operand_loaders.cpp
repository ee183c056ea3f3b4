#include "codegen/operand_loaders.h"

#include "base/string_conversion.h"
#include "codegen/asm_names.h"
#include "codegen/line_registers.h"
#include "codegen/operand_stack.h"
#include "codegen/push_pop_elimination.h"
#include "codegen/runtime_interface.h"
#include "front/asm_output.h"
#include "front/device_state.h"

#include <algorithm>

namespace {

std::string Reg(int r) {
  return "R" + std::to_string(r);
}

std::string HexByte(int32_t value, int byte) {
  return HexDigits((static_cast<uint32_t>(value) >> (8 * byte)) & 0xFF, 2);
}

// The identifier an entry names; a value outside the table names the sentinel.
uint16_t Id(const TOperandEntry& entry) {
  return entry.Value >= 0 && entry.Value <= MaxIdentifier ? static_cast<uint16_t>(entry.Value) : 0;
}

const TIdentifierEntry& Identifier(const TOperandEntry& entry) {
  return CompilerTables.IdentifierTable[Id(entry)];
}

std::string Name(const TOperandEntry& entry) {
  return SymbolAsmName(Id(entry));
}

// Writes the comment line naming a frame variable and gives its displacement.
std::string Displacement(const TOperandEntry& entry) {
  return FrameDisplacementText(Id(entry));
}

int32_t ScaledOffset(const TOperandEntry& entry) {
  return static_cast<int32_t>(static_cast<int64_t>(entry.Offset) * entry.Scale);
}

bool IsFrame(const TOperandEntry& entry) {
  return IsFrameVariable(Id(entry));
}

void RememberedLoad(const std::string& s) {
  OperandStack.LastLoadText = s;
  EmitLine(IsRecentLoad() ? ";" + s : s);
}

void CallFrameRel(bool withRegAdd) {
  EmitLine(std::string(".callz ") + Runtime::FrameRel);
  UseExternName(Runtime::FrameRel);
  if (withRegAdd)
    RegAddLastRoutine();
}

// Z := the address of a frame variable: from Y in the current routine's frame, through the
// frame links in an enclosing one.
void FrameAddressToZ(const TOperandEntry& entry, bool withRegAdd) {
  if (IsOuterFrameVariable(Id(entry))) {
    EmitOuterFrameAddress(Id(entry), TRegisterPair::Z);
    return;
  }
  EmitLine(".ldwi Z," + Displacement(entry));
  CallFrameRel(withRegAdd);
}

// LPM Rd,Z+ is undefined for R30 and R31, so a byte for Z's own low register is read without
// the increment.
void PmByte(int r, bool increment) {
  if (!DeviceDefinition.AdvancedLpm) {
    EmitLine(".lpm");
    EmitLine("mov " + Reg(r) + ",R0");
    return;
  }
  EmitLine(".lpm " + Reg(r) + (increment && r != 30 ? ",Z+" : ",Z"));
}

// A word read through Z into Z itself goes through a scratch register: the low byte must not
// land in R30 while Z still addresses the high byte.
void PmWord(int lo, int hi) {
  if (lo == 30) {
    if (DeviceDefinition.AdvancedLpm) {
      EmitLine(".lpm R0,Z+");
      EmitLine(".lpm R31,Z");
      EmitLine("mov R30,R0");
    } else {
      EmitLine(".lpm");
      EmitLine("mov R15,R0");
      EmitLine("adiw R30,1");
      EmitLine(".lpm");
      EmitLine("mov R31,R0");
      EmitLine("mov R30,R15");
    }
    return;
  }
  if (DeviceDefinition.AdvancedLpm) {
    EmitLine(".lpm " + Reg(lo) + ",Z+");
    EmitLine(".lpm " + Reg(hi) + ",Z");
    return;
  }
  EmitLine(".lpm");
  EmitLine("mov " + Reg(lo) + ",R0");
  EmitLine("adiw R30,1");
  EmitLine(".lpm");
  EmitLine("mov " + Reg(hi) + ",R0");
}

void RamWordThroughZ(int lo, int hi) {
  if (lo == 30) {
    EmitLine("ld R0,Z+");
    EmitLine("ld R31,Z");
    EmitLine("mov R30,R0");
    return;
  }
  EmitLine("ld " + Reg(lo) + ",Z+");
  EmitLine("ld " + Reg(hi) + ",Z");
}

// The variable named by the entry is a typed constant: its own value, a pointer too, lies in
// program memory, whereas the entry's InFlash says where what a pointer designates lies.
bool NamedInFlash(const TOperandEntry& entry) {
  return Identifier(entry).InFlash && !IsFrame(entry);
}

void PointerToZ(const TOperandEntry& entry) {
  if (NamedInFlash(entry)) {
    EmitLine(".ldwi Z," + Name(entry));
    PmWord(30, 31);
    return;
  }
  if (!IsFrame(entry)) {
    EmitLine(".ldw Z," + Name(entry));
    return;
  }
  if (FrameOffsetFits(Id(entry), 2)) {
    EmitLine("ldd R30,Y+" + Displacement(entry));
    EmitLine("ldd R31,Y+" + Displacement(entry) + "+1");
    return;
  }
  if (IsOuterFrameVariable(Id(entry))) {
    EmitOuterFrameAddress(Id(entry), TRegisterPair::Z);
    RamWordThroughZ(30, 31);
    return;
  }
  EmitLine(".ldwi Z," + Displacement(entry));
  EmitLine(std::string(".callz ") + Runtime::FrameRelPtr);
  UseExternName(Runtime::FrameRelPtr);
}

// Any offset, also one below 0, is added: skipping a negative one would address the wrong byte.
void AddressToZ(const TOperandEntry& entry) {
  const int32_t offset = ScaledOffset(entry);
  if (!IsFrame(entry)) {
    EmitLine(".ldwi Z," + Name(entry) + "+" + std::to_string(offset));
    return;
  }
  FrameAddressToZ(entry, false);
  if (offset != 0) {
    const std::string k = std::to_string(65536 - static_cast<int64_t>(offset));
    EmitLine("subi R30,.lo(" + k + ")");
    EmitLine("sbci R31,.hi(" + k + ")");
  }
}

bool IsLiteralKind(const TOperandEntry& entry) {
  return entry.Kind == OperandKind::Constant || entry.Kind == OperandKind::Literal;
}

void PopSurplus(int count, const char* line, TLineTag tag) {
  for (int i = 0; i < count; ++i) {
    if (tag != LineTag::None)
      EmitTagged(tag, line);
    else
      EmitLine(line);
  }
}

void ClearRegisters(int first, int last) {
  for (int r = first; r <= last; ++r)
    EmitLine("clr " + Reg(r));
}

// Where a loader puts the operand, and the few ways in which the four loaders differ besides.
struct TLoadTarget {
  TRegisterPair Pair;                 // the destination pair; for a byte or a long, the pair of its low byte
  int Size;                           // registers filled: 1, 2 or 4
  bool PmByteIncrements;              // the word loads read a byte of program memory with "Z+"
  bool IndirectClearsCodePointerFlag; // all but the long loads
  bool AddressItself;                 // LoadOperandPair: addresses and pointers, not what they designate
};

int Lo(const TLoadTarget& target) {
  return LowRegister(target.Pair);
}

int BytesRead(const TOperandEntry& entry, const TLoadTarget& target) {
  return std::min(ClassWidth(entry.Class), target.Size);
}

// Reads bytes (1 to 4) from the address in Z into the target's registers from its lowest and
// gives how many of them it filled: three bytes come through the runtime routine that clears
// the fourth.
int ReadThroughZ(const TLoadTarget& target, int bytes, bool inFlash) {
  const int lo = Lo(target);
  if (bytes >= 3) {
    EmitRuntimeCall(Runtime::LongRead(bytes == 3, inFlash, target.Pair == TRegisterPair::WB));
    return 4;
  }
  if (bytes == 2) {
    inFlash ? PmWord(lo, lo + 1) : RamWordThroughZ(lo, lo + 1);
    return 2;
  }
  if (inFlash)
    PmByte(lo, target.PmByteIncrements);
  else
    EmitLine("ld " + Reg(lo) + ",Z");
  return 1;
}

// A triplet's reach is checked as a long's. The word read of a triplet writes its second line
// "ldd <hi>, Y+<d>+1".
int ReadFrame(const TOperandEntry& entry, const TLoadTarget& target, int bytes) {
  if (!FrameOffsetFits(Id(entry), static_cast<uint16_t>(bytes == 3 ? 4 : bytes))) {
    FrameAddressToZ(entry, true);
    return ReadThroughZ(target, bytes, false);
  }
  for (int i = 0; i < bytes; ++i) {
    const bool blank = i == 1 && bytes == 2 && entry.Class == OperandClass::Triplet;
    EmitLine("ldd " + Reg(Lo(target) + i) + (blank ? ", Y+" : ",Y+") + Displacement(entry) +
             (i == 0 ? "" : "+" + std::to_string(i)));
  }
  return bytes;
}

// A typed constant lies in program memory; a global long is read through the runtime.
int ReadVariable(const TOperandEntry& entry, const TLoadTarget& target) {
  const int bytes = BytesRead(entry, target);
  const bool inFlash = Identifier(entry).InFlash;
  if (!inFlash && IsFrame(entry))
    return ReadFrame(entry, target, bytes);
  if (inFlash || bytes >= 3) {
    EmitLine(".ldwi Z," + Name(entry));
    return ReadThroughZ(target, bytes, inFlash);
  }
  if (bytes == 2)
    EmitLine(std::string(".ldw ") + PairName(target.Pair) + "," + Name(entry));
  else
    EmitLine(".ldb " + Reg(Lo(target)) + "," + Name(entry));
  return bytes;
}

// A frame slot holds an address like any pointer; what it designates may lie in program memory.
int ReadThroughPointer(const TOperandEntry& entry, const TLoadTarget& target) {
  PointerToZ(entry);
  const int filled = ReadThroughZ(target, BytesRead(entry, target), entry.InFlash != 0);
  if (entry.InFlash && target.IndirectClearsCodePointerFlag)
    OperandStack.CodePointerFlag = 0;
  return filled;
}

// A byte of a global in RAM is read directly; any other value through Z.
int ReadAtAddress(const TOperandEntry& entry, const TLoadTarget& target) {
  if (target.Size == 1 && !IsFrame(entry) && !entry.InFlash) {
    EmitLine("lds " + Reg(Lo(target)) + "," + Name(entry) + "+" + std::to_string(ScaledOffset(entry)));
    return 1;
  }
  AddressToZ(entry);
  const int filled = ReadThroughZ(target, target.Size, entry.InFlash != 0);
  if (entry.InFlash)
    OperandStack.CodePointerFlag = 0;
  return filled;
}

// The pair's own value of a byte or word variable; of a pointer, the address it holds.
int ReadIntoPair(const TOperandEntry& entry, const TLoadTarget& target) {
  const int lo = Lo(target);
  const int hi = lo + 1;
  const bool byteValue = entry.Class == OperandClass::Byte;
  const std::string name = PairName(target.Pair);
  if (NamedInFlash(entry)) {
    EmitLine(".ldwi Z," + Name(entry));
    if (byteValue) {
      PmByte(lo, false);
      return 1;
    }
    PmWord(lo, hi);
    return 2;
  }
  if (IsFrame(entry)) {
    const bool intoZ = target.Pair == TRegisterPair::Z;
    if (IsOuterFrameVariable(Id(entry))) {
      EmitOuterFrameAddress(Id(entry), TRegisterPair::Z);
    } else {
      EmitLine(".ldwi Z," + Displacement(entry));
      EmitLine("add R30,R28");
      EmitLine("adc R31,R29");
    }
    EmitLine("ld " + (intoZ ? std::string("R0") : Reg(lo)) + ",Z+");
    EmitLine(byteValue ? "clr " + Reg(hi) : "ld " + Reg(hi) + ",Z");
    if (intoZ)
      EmitLine("mov R30,R0");
    return 2;
  }
  if (byteValue) {
    EmitLine(".ldb " + Reg(lo) + "," + Name(entry));
    return 1;
  }
  if (entry.Kind == OperandKind::Variable)
    EmitLine(".ldw " + name + "," + Name(entry));
  else
    RememberedLoad(".ldw " + name + "," + Name(entry));
  return 2;
}

int AddressIntoPair(const TOperandEntry& entry, const TLoadTarget& target) {
  const TRegisterPair pair = target.Pair;
  const int lo = Lo(target);
  const int hi = lo + 1;
  const std::string name = PairName(pair);
  if (!IsFrame(entry)) {
    RememberedLoad(".ldwi " + name + "," + Name(entry) + "+" + std::to_string(ScaledOffset(entry)));
    return 2;
  }
  const int32_t offset = ScaledOffset(entry);
  if (!IsOuterFrameVariable(Id(entry))) {
    EmitLine(".ldwi " + name + "," + Displacement(entry));
    EmitLine("add " + Reg(lo) + ",R28");
    EmitLine("adc " + Reg(hi) + ",R29");
  } else if (pair == TRegisterPair::Z || pair == TRegisterPair::X) {
    EmitOuterFrameAddress(Id(entry), pair);
  } else {
    // Only Z and X can follow a link; Z is kept for whoever loaded it.
    EmitLine("push R30");
    EmitLine("push R31");
    EmitOuterFrameAddress(Id(entry), TRegisterPair::Z);
    EmitLine("mov " + Reg(lo) + ",R30");
    EmitLine("mov " + Reg(hi) + ",R31");
    EmitLine("pop R31");
    EmitLine("pop R30");
  }
  if (offset != 0) {
    const std::string k = std::to_string(65536 - static_cast<int64_t>(offset));
    EmitLine("subi " + Reg(lo) + ",.lo(" + k + ")");
    EmitLine("sbci " + Reg(hi) + ",.hi(" + k + ")");
  }
  return 2;
}

// The byte loads remember theirs; the word loads note the value in decimal.
int LoadLiteral(const TOperandEntry& entry, const TLoadTarget& target) {
  const int lo = Lo(target);
  if (target.Size == 1) {
    RememberedLoad("ldi " + Reg(lo) + ",0" + HexByte(entry.Value, 0) + "H");
    return 1;
  }
  for (int i = 0; i < target.Size; ++i) {
    const std::string note = target.Size == 2 && i == 0 ? " ;" + std::to_string(entry.Value) : "";
    EmitLine("ldi " + Reg(lo + i) + ",0" + HexByte(entry.Value, i) + "H" + note);
  }
  return target.Size;
}

// A wider value leaves its surplus bytes in R15, unless the peephole took its push back.
int PopIntoByte(const TOperandEntry& entry, const TLoadTarget& target) {
  const bool intoR20 = target.Pair == TRegisterPair::WB;
  if (entry.Class == OperandClass::Byte) {
    intoR20 ? EmitPopBB() : EmitPopBA();
    return 1;
  }
  if (EmitPopBA())
    PopSurplus(ClassWidth(entry.Class) - 1, "Pop R15", LineTag::PopR15);
  if (intoR20)
    EmitLine("mov R20,R16");
  return 1;
}

// Whether it wrote the pop: the peephole may take the push back instead.
bool PopWordInto(TRegisterPair pair) {
  if (pair == TRegisterPair::WA)
    return EmitPopWA();
  if (pair == TRegisterPair::WB)
    return EmitPopWB();
  return pair == TRegisterPair::Z ? EmitPopZ() : EmitPopX();
}

void PopByteInto(TRegisterPair pair) {
  if (pair == TRegisterPair::WA)
    EmitPopBA();
  else if (pair == TRegisterPair::WB)
    EmitPopBB();
  else if (pair == TRegisterPair::Z)
    EmitPopR30();
  else
    EmitLine("pop R26");
}

int PopIntoPair(const TOperandEntry& entry, const TLoadTarget& target) {
  if (entry.Class == OperandClass::Byte) {
    PopByteInto(target.Pair);
    return 1;
  }
  const int surplus = ClassWidth(entry.Class) - 2;
  if (target.Pair == TRegisterPair::Z && surplus > 0) {
    EmitLine("pop R30");
    EmitLine("pop R31");
    PopSurplus(surplus, "pop R15", LineTag::None);
    return 2;
  }
  if (PopWordInto(target.Pair))
    PopSurplus(surplus, "pop R15", LineTag::None);
  return 2;
}

int PopIntoGroup(const TOperandEntry& entry, const TLoadTarget& target) {
  const bool isB = target.Pair == TRegisterPair::WB;
  switch (entry.Class) {
  case OperandClass::Byte:
    isB ? EmitPopBB() : EmitPopBA();
    return 1;
  case OperandClass::Word:
  case OperandClass::Integer:
    isB ? EmitPopWB() : EmitPopWA();
    return 2;
  case OperandClass::Triplet:
    for (int i = 0; i < 3; ++i)
      EmitLine("pop " + Reg(Lo(target) + i));
    return 3;
  default:
    isB ? EmitPopLB() : EmitPopLA();
    return 4;
  }
}

int PopValue(const TOperandEntry& entry, const TLoadTarget& target) {
  if (target.Size == 1)
    return PopIntoByte(entry, target);
  return target.Size == 2 ? PopIntoPair(entry, target) : PopIntoGroup(entry, target);
}

// A parameter already pushed, and a string, array or record on the stack, load nothing; the
// pair loads take only bytes, words and addresses, and no literal.
bool LoadsNothing(const TOperandEntry& entry, const TLoadTarget& target) {
  if (entry.Kind == OperandKind::Parameter || entry.Class == OperandClass::String ||
      entry.Class == OperandClass::Array || entry.Class == OperandClass::Record)
    return true;
  if (!target.AddressItself || entry.Class == OperandClass::Address)
    return false;
  return (entry.Class != OperandClass::Byte && entry.Class != OperandClass::Word) || IsLiteralKind(entry);
}

// Writes the entry's value, or as much of it as the target takes, into the target's registers
// from the lowest and gives how many of them it filled.
int Fill(const TOperandEntry& entry, const TLoadTarget& target) {
  if (entry.Class == OperandClass::Address)
    return target.AddressItself ? AddressIntoPair(entry, target) : ReadAtAddress(entry, target);
  if (entry.Class == OperandClass::Number || IsLiteralKind(entry))
    return LoadLiteral(entry, target);
  switch (entry.Kind) {
  case OperandKind::OnStack:
    return PopValue(entry, target);
  case OperandKind::Variable:
    return target.AddressItself ? ReadIntoPair(entry, target) : ReadVariable(entry, target);
  case OperandKind::Indirect:
    return target.AddressItself ? ReadIntoPair(entry, target) : ReadThroughPointer(entry, target);
  default:
    return target.Size;
  }
}

// A narrower value is widened with zeros.
void Load(const TOperandEntry& entry, const TLoadTarget& target) {
  if (LoadsNothing(entry, target))
    return;
  const int filled = Fill(entry, target);
  ClearRegisters(Lo(target) + filled, Lo(target) + target.Size - 1);
}

} // namespace

bool IsRecentLoad() {
  const TAsmText& text = CodeGen.AsmOutput;
  const std::string& load = OperandStack.LastLoadText;
  const TRegisterSet loaded = LineRegisterUse("\t" + load).Written;
  int examined = 0;
  for (size_t index = text.Count(); index-- > 1 && examined < 3;) {
    const std::string& line = text.Text(index);
    if (IsSideLine(line))
      continue;
    if (line.find(".call") != std::string::npos || line.find(':') != std::string::npos)
      return false;
    if (line == "\t" + load || line == "\t;" + load)
      return true;
    // A line in between that changed the register, or may have, makes the load necessary.
    const TLineRegisterUse use = LineRegisterUse(line);
    if (use.IsCall || (use.Written & loaded) != 0)
      return false;
    ++examined;
  }
  return false;
}

void LoadOperandByte(uint8_t depth, TByteRegister reg) {
  const TRegisterPair pair = reg == TByteRegister::R20 ? TRegisterPair::WB : TRegisterPair::WA;
  Load(OperandAt(depth), {.Pair = pair, .Size = 1, .PmByteIncrements = false,
                          .IndirectClearsCodePointerFlag = true, .AddressItself = false});
}

void LoadOperandWord(uint8_t depth, TRegisterPair pair) {
  Load(OperandAt(depth), {.Pair = pair, .Size = 2, .PmByteIncrements = true,
                          .IndirectClearsCodePointerFlag = true, .AddressItself = false});
}

void LoadOperandLong(uint8_t depth, TRegisterGroup group) {
  Load(OperandAt(depth), {.Pair = LowPair(group), .Size = 4, .PmByteIncrements = false,
                          .IndirectClearsCodePointerFlag = false, .AddressItself = false});
}

void LoadOperandPair(uint8_t depth, TRegisterPair pair, bool /*save*/) {
  const TOperandEntry& entry = OperandAt(depth);
  OperandStack.ExprInFlash = entry.InFlash != 0;
  Load(entry, {.Pair = pair, .Size = 2, .PmByteIncrements = true, .IndirectClearsCodePointerFlag = true,
               .AddressItself = true});
}

void ReadProgramWordThroughZ(TRegisterPair pair) {
  PmWord(LowRegister(pair), HighRegister(pair));
}

void PushPointerInZ() {
  LoadOperandPair(1, TRegisterPair::Z, false);
  DropOperands(1);
  EmitTagged(LineTag::PushZ, ".PushZ");
  PushOperand(0, 0, OperandClass::Word, OperandKind::OnStack, OperandStack.ExprInFlash ? 1 : 0);
}

void PushAddressInZ() {
  PushPointerInZ();
}

void PushResult(TOperandClass cls, uint8_t inFlash, const char* text) {
  if (cls == OperandClass::Byte)
    EmitTagged(LineTag::PushBA, text ? text : ".PushBA");
  else if (cls == OperandClass::Long)
    EmitTagged(LineTag::PushLA, text ? text : ".PushLA");
  else
    EmitTagged(LineTag::PushWA, text ? text : ".PushWA");
  PushOperand(0, 0, cls, OperandKind::OnStack, inFlash);
}
