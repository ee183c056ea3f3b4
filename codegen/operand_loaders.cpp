#include "codegen/operand_loaders.h"

#include "codegen/asm_names.h"
#include "codegen/asm_output.h"
#include "codegen/line_registers.h"
#include "codegen/operand_stack.h"
#include "codegen/push_pop_elimination.h"
#include "codegen/runtime_interface.h"
#include "compiler/device_definition.h"

#include <cstdio>

namespace {

std::string Reg(int r) {
  return "R" + std::to_string(r);
}

std::string HexByte(int32_t value, int byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>((static_cast<uint32_t>(value) >> (8 * byte)) & 0xFF));
  return text;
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
    EmitOuterFrameAddress(Id(entry), "Z");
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
    EmitOuterFrameAddress(Id(entry), "Z");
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

struct TPair {
  std::string Name;
  int Lo;
  int Hi;
};

TPair PairOf(const std::string& name) {
  if (name == "WB")
    return {"WB", 20, 21};
  if (name == "Z")
    return {"Z", 30, 31};
  if (name == "X")
    return {"X", 26, 27};
  return {"WA", 16, 17};
}

void ClearRegisters(int first, int last) {
  for (int r = first; r <= last; ++r)
    EmitLine("clr " + Reg(r));
}

void LongRuntimeRead(bool triplet, bool inFlash, const std::string& group) {
  EmitRuntimeCall(Runtime::LongRead(triplet, inFlash, group == "LB"));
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

void LoadOperandByte(uint8_t depth, const std::string& reg) {
  const TOperandEntry& entry = OperandAt(depth);
  const int r = reg == "R20" ? 20 : 16;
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

void LoadOperandWord(uint8_t depth, const std::string& pairName) {
  const TOperandEntry& entry = OperandAt(depth);
  const TPair pair = PairOf(pairName == "WB" || pairName == "Z" ? pairName : "WA");
  if (LoadsNothing(entry))
    return;
  if (entry.Class == OperandClass::Number || (IsLiteralKind(entry) && entry.Class != OperandClass::Address)) {
    EmitLine("ldi " + Reg(pair.Lo) + ",0" + HexByte(entry.Value, 0) + "H ;" + std::to_string(entry.Value));
    EmitLine("ldi " + Reg(pair.Hi) + ",0" + HexByte(entry.Value, 1) + "H");
    return;
  }
  if (entry.Class == OperandClass::Address) {
    AddressToZ(entry);
    if (entry.InFlash) {
      PmWord(pair.Lo, pair.Hi);
      OperandStack.CodePointerFlag = 0;
    } else {
      RamWordThroughZ(pair.Lo, pair.Hi);
    }
    return;
  }
  const bool byteValue = entry.Class == OperandClass::Byte;
  switch (entry.Kind) {
  case OperandKind::OnStack: {
    if (byteValue) {
      if (pair.Name == "WA")
        EmitPopBA();
      else if (pair.Name == "WB")
        EmitPopBB();
      else
        EmitPopR30();
      EmitLine("clr " + Reg(pair.Hi));
      return;
    }
    const int surplus = SurplusAboveWord(entry.Class);
    if (pair.Name == "Z") {
      if (surplus == 0) {
        EmitPopZ();
        return;
      }
      EmitLine("pop R30");
      EmitLine("pop R31");
      PopSurplus(surplus, "pop R15", LineTag::None);
      return;
    }
    if (pair.Name == "WA" ? EmitPopWA() : EmitPopWB())
      PopSurplus(surplus, "pop R15", LineTag::None);
    return;
  }
  case OperandKind::Variable:
    if (Identifier(entry).InFlash) {
      EmitLine(".ldwi Z," + Name(entry));
      if (byteValue)
        PmByte(pair.Lo, true);
      else
        PmWord(pair.Lo, pair.Hi);
    } else if (IsFrame(entry)) {
      if (byteValue)
        FrameByte(entry, pair.Lo);
      else
        FrameWord(entry, pair.Lo, pair.Hi, entry.Class == OperandClass::Triplet);
    } else {
      EmitLine((byteValue ? ".ldb " + Reg(pair.Lo) : ".ldw " + pair.Name) + "," + Name(entry));
    }
    if (byteValue)
      EmitLine("clr " + Reg(pair.Hi));
    return;
  case OperandKind::Indirect:
    PointerToZ(entry);
    if (byteValue) {
      if (entry.InFlash) {
        PmByte(pair.Lo, true);
        OperandStack.CodePointerFlag = 0;
      } else {
        EmitLine("ld " + Reg(pair.Lo) + ",Z");
      }
      EmitLine("clr " + Reg(pair.Hi));
      return;
    }
    if (entry.InFlash) {
      PmWord(pair.Lo, pair.Hi);
      OperandStack.CodePointerFlag = 0;
    } else {
      RamWordThroughZ(pair.Lo, pair.Hi);
    }
    return;
  default:
    return;
  }
}

void LoadOperandLong(uint8_t depth, const std::string& groupName) {
  const TOperandEntry& entry = OperandAt(depth);
  const bool isB = groupName == "LB";
  const std::string group = isB ? "LB" : "LA";
  const std::string pair = isB ? "WB" : "WA";
  const int r0 = isB ? 20 : 16;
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
        EmitLine((byteValue ? ".ldb " + Reg(r0) : ".ldw " + pair) + "," + Name(entry));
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

void LoadOperandPair(uint8_t depth, const std::string& pairName, bool /*save*/) {
  const TOperandEntry& entry = OperandAt(depth);
  const TPair pair = PairOf(pairName);
  OperandStack.ExprInFlash = entry.InFlash != 0;
  if (entry.Kind == OperandKind::Parameter)
    return;
  if (entry.Class == OperandClass::Address) {
    if (IsFrame(entry)) {
      const int32_t offset = ScaledOffset(entry);
      if (!IsOuterFrameVariable(Id(entry))) {
        EmitLine(".ldwi " + pair.Name + "," + Displacement(entry));
        EmitLine("add " + Reg(pair.Lo) + ",R28");
        EmitLine("adc " + Reg(pair.Hi) + ",R29");
      } else if (pair.Name == "Z" || pair.Name == "X") {
        EmitOuterFrameAddress(Id(entry), pair.Name);
      } else {
        // Only Z and X can follow a link; Z is kept for whoever loaded it.
        EmitLine("push R30");
        EmitLine("push R31");
        EmitOuterFrameAddress(Id(entry), "Z");
        EmitLine("mov " + Reg(pair.Lo) + ",R30");
        EmitLine("mov " + Reg(pair.Hi) + ",R31");
        EmitLine("pop R31");
        EmitLine("pop R30");
      }
      if (offset != 0) {
        const std::string k = std::to_string(65536 - static_cast<int64_t>(offset));
        EmitLine("subi " + Reg(pair.Lo) + ",.lo(" + k + ")");
        EmitLine("sbci " + Reg(pair.Hi) + ",.hi(" + k + ")");
      }
    } else {
      RememberedLoad(".ldwi " + pair.Name + "," + Name(entry) + "+" + std::to_string(ScaledOffset(entry)));
    }
    return;
  }
  if (entry.Class != OperandClass::Byte && entry.Class != OperandClass::Word)
    return;
  const bool byteValue = entry.Class == OperandClass::Byte;
  if (entry.Kind == OperandKind::OnStack) {
    if (pair.Name == "X") {
      if (byteValue) {
        EmitLine("pop R26");
        EmitLine("clr R27");
      } else {
        EmitPopX();
      }
      return;
    }
    if (!byteValue) {
      pair.Name == "WA" ? EmitPopWA() : pair.Name == "WB" ? EmitPopWB() : EmitPopZ();
      return;
    }
    pair.Name == "WA" ? EmitPopBA() : pair.Name == "WB" ? EmitPopBB() : EmitPopR30();
    EmitLine("clr " + Reg(pair.Hi));
    return;
  }
  if (entry.Kind != OperandKind::Variable && entry.Kind != OperandKind::Indirect)
    return;
  if (IsFrame(entry)) {
    const bool intoZ = pair.Name == "Z";
    if (IsOuterFrameVariable(Id(entry))) {
      EmitOuterFrameAddress(Id(entry), "Z");
    } else {
      EmitLine(".ldwi Z," + Displacement(entry));
      EmitLine("add R30,R28");
      EmitLine("adc R31,R29");
    }
    EmitLine("ld " + (intoZ ? std::string("R0") : Reg(pair.Lo)) + ",Z+");
    EmitLine(byteValue ? "clr " + Reg(pair.Hi) : "ld " + Reg(pair.Hi) + ",Z");
    if (intoZ)
      EmitLine("mov R30,R0");
    return;
  }
  if (byteValue) {
    EmitLine(".ldb " + Reg(pair.Lo) + "," + Name(entry));
    EmitLine("clr " + Reg(pair.Hi));
  } else if (entry.Kind == OperandKind::Variable) {
    EmitLine(".ldw " + pair.Name + "," + Name(entry));
  } else {
    RememberedLoad(".ldw " + pair.Name + "," + Name(entry));
  }
}

void PushPointerInZ() {
  LoadOperandPair(1, "Z", false);
  DropOperands(1);
  EmitTagged(LineTag::PushZ, ".PushZ");
  PushOperand(0, 0, OperandClass::Word, OperandKind::OnStack, OperandStack.ExprInFlash ? 1 : 0);
}

void PushAddressInZ() {
  PushPointerInZ();
}
