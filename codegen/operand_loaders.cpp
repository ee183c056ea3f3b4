#include "codegen/operand_loaders.h"

#include "base/string_conversion.h"
#include "codegen/asm_names.h"
#include "codegen/line_registers.h"
#include "codegen/operand_stack.h"
#include "codegen/push_pop_elimination.h"
#include "codegen/runtime_interface.h"
#include "front/asm_output.h"
#include "front/device_state.h"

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

void FrameByte(const TOperandEntry& entry, int r) {
  if (FrameOffsetFits(Id(entry), 1)) {
    EmitLine("ldd " + Reg(r) + ",Y+" + Displacement(entry));
    return;
  }
  FrameAddressToZ(entry, true);
  EmitLine("ld " + Reg(r) + ",Z");
}

// highBlank: the second line is written "ldd <hi>, Y+<d>+1", as the triplet read has it.
void FrameWord(const TOperandEntry& entry, int lo, int hi, bool highBlank = false) {
  if (FrameOffsetFits(Id(entry), 2)) {
    EmitLine("ldd " + Reg(lo) + ",Y+" + Displacement(entry));
    EmitLine("ldd " + Reg(hi) + (highBlank ? ", Y+" : ",Y+") + Displacement(entry) + "+1");
    return;
  }
  FrameAddressToZ(entry, true);
  RamWordThroughZ(lo, hi);
}

void FrameLong(const TOperandEntry& entry, int r0, int bytes) {
  for (int i = 0; i < bytes; ++i)
    EmitLine("ldd " + Reg(r0 + i) + ",Y+" + Displacement(entry) + (i == 0 ? "" : "+" + std::to_string(i)));
}

void PointerToZ(const TOperandEntry& entry) {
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

bool LoadsNothing(const TOperandEntry& entry) {
  return entry.Kind == OperandKind::Parameter || entry.Class == OperandClass::String ||
         entry.Class == OperandClass::Array || entry.Class == OperandClass::Record;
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

// Bytes above a word in a value of the class: 1 for a triplet, 2 for a long.
int SurplusAboveWord(TOperandClass cls) {
  return cls == OperandClass::Triplet ? 1 : cls == OperandClass::Long ? 2 : 0;
}

void ClearRegisters(int first, int last) {
  for (int r = first; r <= last; ++r)
    EmitLine("clr " + Reg(r));
}

void LongRuntimeRead(bool triplet, bool inFlash, TRegisterGroup group) {
  EmitRuntimeCall(Runtime::LongRead(triplet, inFlash, group == TRegisterGroup::LB));
}

} // namespace

bool IsRecentLoad() {
  const TAsmText& text = CodeGen.AsmOutput;
  const std::string& load = OperandStack.LastLoadText;
  const TRegisterSet loaded = LineRegisterUse("\t" + load).Written;
  int examined = 0;
  for (size_t index = text.Count(); index-- > 1 && examined < 3;) {
    const std::string& line = text.Text(index);
    if (!line.empty() && line[0] == ';')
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
  const TOperandEntry& entry = OperandAt(depth);
  const int r = RegisterNumber(reg);
  if (LoadsNothing(entry))
    return;
  if (entry.Class == OperandClass::Number || (IsLiteralKind(entry) && entry.Class != OperandClass::Address)) {
    RememberedLoad("ldi " + Reg(r) + ",0" + HexByte(entry.Value, 0) + "H");
    return;
  }
  if (entry.Class == OperandClass::Address) {
    if (IsFrame(entry)) {
      AddressToZ(entry);
      if (entry.InFlash) {
        PmByte(r, false);
        OperandStack.CodePointerFlag = 0;
      } else {
        EmitLine("ld " + Reg(r) + ",Z");
      }
    } else if (entry.InFlash) {
      EmitLine(".ldwi Z," + Name(entry) + "+" + std::to_string(ScaledOffset(entry)));
      PmByte(r, false);
      OperandStack.CodePointerFlag = 0;
    } else {
      EmitLine("lds " + Reg(r) + "," + Name(entry) + "+" + std::to_string(ScaledOffset(entry)));
    }
    return;
  }
  switch (entry.Kind) {
  case OperandKind::OnStack:
    if (entry.Class == OperandClass::Byte) {
      r == 16 ? EmitPopBA() : EmitPopBB();
      return;
    }
    if (EmitPopBA())
      PopSurplus(entry.Class == OperandClass::Long ? 3 : entry.Class == OperandClass::Triplet ? 2 : 1, "Pop R15",
                 LineTag::PopR15);
    if (r == 20)
      EmitLine("mov R20,R16");
    return;
  case OperandKind::Variable:
    if (Identifier(entry).InFlash) {
      EmitLine(".ldwi Z," + Name(entry));
      PmByte(r, false);
    } else if (IsFrame(entry)) {
      FrameByte(entry, r);
    } else {
      EmitLine(".ldb " + Reg(r) + "," + Name(entry));
    }
    return;
  case OperandKind::Indirect:
    // A frame slot holds an address like any pointer; what it designates may lie in program memory.
    PointerToZ(entry);
    if (entry.InFlash) {
      PmByte(r, false);
      OperandStack.CodePointerFlag = 0;
    } else {
      EmitLine("ld " + Reg(r) + ",Z");
    }
    return;
  default:
    return;
  }
}

void LoadOperandWord(uint8_t depth, TRegisterPair pair) {
  const TOperandEntry& entry = OperandAt(depth);
  const int lo = LowRegister(pair);
  const int hi = HighRegister(pair);
  if (LoadsNothing(entry))
    return;
  if (entry.Class == OperandClass::Number || (IsLiteralKind(entry) && entry.Class != OperandClass::Address)) {
    EmitLine("ldi " + Reg(lo) + ",0" + HexByte(entry.Value, 0) + "H ;" + std::to_string(entry.Value));
    EmitLine("ldi " + Reg(hi) + ",0" + HexByte(entry.Value, 1) + "H");
    return;
  }
  if (entry.Class == OperandClass::Address) {
    AddressToZ(entry);
    if (entry.InFlash) {
      PmWord(lo, hi);
      OperandStack.CodePointerFlag = 0;
    } else {
      RamWordThroughZ(lo, hi);
    }
    return;
  }
  const bool byteValue = entry.Class == OperandClass::Byte;
  switch (entry.Kind) {
  case OperandKind::OnStack: {
    if (byteValue) {
      if (pair == TRegisterPair::WA)
        EmitPopBA();
      else if (pair == TRegisterPair::WB)
        EmitPopBB();
      else
        EmitPopR30();
      EmitLine("clr " + Reg(hi));
      return;
    }
    const int surplus = SurplusAboveWord(entry.Class);
    if (pair == TRegisterPair::Z) {
      if (surplus == 0) {
        EmitPopZ();
        return;
      }
      EmitLine("pop R30");
      EmitLine("pop R31");
      PopSurplus(surplus, "pop R15", LineTag::None);
      return;
    }
    if (pair == TRegisterPair::WA ? EmitPopWA() : EmitPopWB())
      PopSurplus(surplus, "pop R15", LineTag::None);
    return;
  }
  case OperandKind::Variable:
    if (Identifier(entry).InFlash) {
      EmitLine(".ldwi Z," + Name(entry));
      if (byteValue)
        PmByte(lo, true);
      else
        PmWord(lo, hi);
    } else if (IsFrame(entry)) {
      if (byteValue)
        FrameByte(entry, lo);
      else
        FrameWord(entry, lo, hi, entry.Class == OperandClass::Triplet);
    } else {
      EmitLine((byteValue ? ".ldb " + Reg(lo) : std::string(".ldw ") + PairName(pair)) + "," + Name(entry));
    }
    if (byteValue)
      EmitLine("clr " + Reg(hi));
    return;
  case OperandKind::Indirect:
    PointerToZ(entry);
    if (byteValue) {
      if (entry.InFlash) {
        PmByte(lo, true);
        OperandStack.CodePointerFlag = 0;
      } else {
        EmitLine("ld " + Reg(lo) + ",Z");
      }
      EmitLine("clr " + Reg(hi));
      return;
    }
    if (entry.InFlash) {
      PmWord(lo, hi);
      OperandStack.CodePointerFlag = 0;
    } else {
      RamWordThroughZ(lo, hi);
    }
    return;
  default:
    return;
  }
}

void LoadOperandLong(uint8_t depth, TRegisterGroup group) {
  const TOperandEntry& entry = OperandAt(depth);
  const bool isB = group == TRegisterGroup::LB;
  const int r0 = LowRegister(group);
  if (LoadsNothing(entry))
    return;
  if (entry.Class == OperandClass::Number || (IsLiteralKind(entry) && entry.Class != OperandClass::Address)) {
    for (int i = 0; i < 4; ++i)
      EmitLine("ldi " + Reg(r0 + i) + ",0" + HexByte(entry.Value, i) + "H");
    return;
  }
  if (entry.Class == OperandClass::Address) {
    AddressToZ(entry);
    LongRuntimeRead(false, entry.InFlash != 0, group);
    if (entry.InFlash)
      OperandStack.CodePointerFlag = 0;
    return;
  }
  const TOperandClass cls = entry.Class;
  const bool triplet = cls == OperandClass::Triplet;
  switch (entry.Kind) {
  case OperandKind::OnStack:
    if (cls == OperandClass::Byte) {
      isB ? EmitPopBB() : EmitPopBA();
      ClearRegisters(r0 + 1, r0 + 3);
    } else if (cls == OperandClass::Word || cls == OperandClass::Integer) {
      isB ? EmitPopWB() : EmitPopWA();
      ClearRegisters(r0 + 2, r0 + 3);
    } else if (triplet) {
      for (int i = 0; i < 3; ++i)
        EmitLine("pop " + Reg(r0 + i));
      ClearRegisters(r0 + 3, r0 + 3);
    } else {
      isB ? EmitPopLB() : EmitPopLA();
    }
    return;
  case OperandKind::Variable:
    if (cls == OperandClass::Byte || cls == OperandClass::Word || cls == OperandClass::Integer) {
      const bool byteValue = cls == OperandClass::Byte;
      if (Identifier(entry).InFlash) {
        EmitLine(".ldwi Z," + Name(entry));
        if (byteValue)
          PmByte(r0, false);
        else
          PmWord(r0, r0 + 1);
      } else if (IsFrame(entry)) {
        if (byteValue)
          FrameByte(entry, r0);
        else
          FrameWord(entry, r0, r0 + 1);
      } else {
        EmitLine((byteValue ? ".ldb " + Reg(r0) : std::string(".ldw ") + PairName(LowPair(group))) + "," + Name(entry));
      }
      ClearRegisters(r0 + (byteValue ? 1 : 2), r0 + 3);
      return;
    }
    if (Identifier(entry).InFlash) {
      EmitLine(".ldwi Z," + Name(entry));
      LongRuntimeRead(triplet, true, group);
    } else if (IsFrame(entry) && FrameOffsetFits(Id(entry), 4)) {
      FrameLong(entry, r0, triplet ? 3 : 4);
      if (triplet)
        ClearRegisters(r0 + 3, r0 + 3);
    } else if (IsFrame(entry)) {
      FrameAddressToZ(entry, true);
      LongRuntimeRead(triplet, false, group);
    } else {
      EmitLine(".ldwi Z," + Name(entry));
      LongRuntimeRead(triplet, false, group);
    }
    return;
  case OperandKind::Indirect: {
    PointerToZ(entry);
    const bool fromFlash = entry.InFlash;
    if (cls == OperandClass::Byte) {
      if (fromFlash)
        PmByte(r0, false);
      else
        EmitLine("ld " + Reg(r0) + ",Z");
      ClearRegisters(r0 + 1, r0 + 3);
    } else if (cls == OperandClass::Word || cls == OperandClass::Integer) {
      if (fromFlash) {
        PmWord(r0, r0 + 1);
      } else {
        EmitLine("ld " + Reg(r0) + ",Z+");
        EmitLine("ld " + Reg(r0 + 1) + ",Z");
      }
      ClearRegisters(r0 + 2, r0 + 3);
    } else {
      LongRuntimeRead(triplet, entry.InFlash != 0, group);
    }
    return;
  }
  default:
    return;
  }
}

void LoadOperandPair(uint8_t depth, TRegisterPair pair, bool /*save*/) {
  const TOperandEntry& entry = OperandAt(depth);
  const int lo = LowRegister(pair);
  const int hi = HighRegister(pair);
  const std::string name = PairName(pair);
  OperandStack.ExprInFlash = entry.InFlash != 0;
  if (entry.Kind == OperandKind::Parameter)
    return;
  if (entry.Class == OperandClass::Address) {
    if (IsFrame(entry)) {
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
    } else {
      RememberedLoad(".ldwi " + name + "," + Name(entry) + "+" + std::to_string(ScaledOffset(entry)));
    }
    return;
  }
  if (entry.Class != OperandClass::Byte && entry.Class != OperandClass::Word)
    return;
  const bool byteValue = entry.Class == OperandClass::Byte;
  if (entry.Kind == OperandKind::OnStack) {
    if (pair == TRegisterPair::X) {
      if (byteValue) {
        EmitLine("pop R26");
        EmitLine("clr R27");
      } else {
        EmitPopX();
      }
      return;
    }
    if (!byteValue) {
      pair == TRegisterPair::WA ? EmitPopWA() : pair == TRegisterPair::WB ? EmitPopWB() : EmitPopZ();
      return;
    }
    pair == TRegisterPair::WA ? EmitPopBA() : pair == TRegisterPair::WB ? EmitPopBB() : EmitPopR30();
    EmitLine("clr " + Reg(hi));
    return;
  }
  if (entry.Kind != OperandKind::Variable && entry.Kind != OperandKind::Indirect)
    return;
  if (IsFrame(entry)) {
    const bool intoZ = pair == TRegisterPair::Z;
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
    return;
  }
  if (byteValue) {
    EmitLine(".ldb " + Reg(lo) + "," + Name(entry));
    EmitLine("clr " + Reg(hi));
  } else if (entry.Kind == OperandKind::Variable) {
    EmitLine(".ldw " + name + "," + Name(entry));
  } else {
    RememberedLoad(".ldw " + name + "," + Name(entry));
  }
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
