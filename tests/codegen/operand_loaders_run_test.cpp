// Every loader over a table of operand classes and kinds, run on the simulated ATmega328P: the
// loaded registers must hold the bytes that the program put in RAM, program memory and the
// frame, whatever sequence the loader chose (pops or eliminated pushes included). Register
// tracking is on, so the runtime calls carry their RegAdd lines.
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen_fixture.h"
#include "codegen_run.h"

#include <cstdio>
#include <functional>
#include <map>

namespace {

using Lines_t = std::vector<std::string>;
using Bytes_t = std::vector<uint8_t>;

// Y holds this address for the whole run, so a frame variable at displacement d sits at 0x0600 +
// d: F at 5 is at 0x0605 and FarFrame at 70 is at 0x0646.
constexpr uint16_t FrameBase = 0x0600; // Y during the run
// Case i writes its register bytes from 0x0300 + 8*i onward, so case 3 starts at 0x0318; bytes 4
// and 5 of each slot are left for StoreReference.
constexpr uint16_t SlotBase = 0x0300;  // results, 8 bytes a case
constexpr uint16_t ProgramLevel = 2;
// FrameVariable sets FrameOffset to 100 minus the displacement, so displacement 5 gives
// FrameOffset 95; SetUp stores this size as the program level's parameter size.
constexpr uint16_t FrameBytes = 100;   // the routine's frame size: displacement = 100 - FrameOffset

// Formats only the low byte as an assembler constant with a leading 0 and an H suffix: 0x0600
// gives "000H" and 0x0600 >> 8 gives "006H", so callers pass a word one byte at a time.
std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0%02XH", value & 0xFF);
  return text;
}

// A source of operand bytes: a global, a typed constant, a frame variable or a pointer to one.
struct TSource {
  uint16_t Id = 0;
  Bytes_t Bytes;        // the bytes the operand reads (for a pointer: those of its target)
};

// Builds operands with known bytes. For each loader, WritePrologue, the loads under test,
// StoreRegisters and WriteEpilogue then form one program, which the simulator runs; each result
// slot is then compared with the bytes its case expects.
class OperandLoaderRun : public CodeGenTest {
protected:
  // Every variable must exist and have its InFlash flag set before WritePrologue runs, because the
  // prologue and epilogue use that flag to choose between RAM stores and DB or DW data in program
  // memory.
  void SetUp() override {
    CodeGenTest::SetUp();
    CompilerTables.CurrentLevel = ProgramLevel;
    FrameLevels.LevelParamSize[ProgramLevel] = FrameBytes;

    // Bytes are low first, so Global read as a word is 0x2211 and read as a long is 0x44332211.
    Global = Variable("G", {0x11, 0x22, 0x33, 0x44});
    Flash = Variable("C", {0x55, 0x66, 0x77, 0x88});
    Entry(Flash).InFlash = true;
    // Frame lies within the 0..63 displacement range of ldd and FarFrame at 70 lies outside it, so
    // both ways of reaching the frame are run.
    Frame = FrameVariable("F", 5, {0x99, 0xAA, 0xBB, 0xCC});
    FarFrame = FrameVariable("FF", 70, {0xD1, 0xD2, 0xD3, 0xD4});
    Target = Variable("T", {0x5A, 0x6B, 0x7C, 0x8D});
    // Pointers get empty Contents. The prologue writes their two bytes with StorePointer, and the
    // epilogue reserves two bytes of storage for each RAM pointer.
    Pointer = Variable("P", {});
    FramePointer = FrameVariable("PF", 10, {});
    FarFramePointer = FrameVariable("PFF", 80, {});
    FlashPointer = Variable("PC", {});
    // Pointers held in typed constants: into RAM, and into program memory.
    ConstPointer = Variable("PK", {});
    ConstFlashPointer = Variable("PKC", {});
    // Both live in program memory. For each of them the epilogue writes the address held in
    // HeldAddress as a DW word, in place of data bytes.
    for (const uint16_t id : {ConstPointer, ConstFlashPointer})
      Entry(id).InFlash = true;
    HeldAddress[ConstPointer] = AsmName(Target);
    HeldAddress[ConstFlashPointer] = AsmName(Flash);
    // Records have eight bytes, so a four-byte window that starts at any offset up to 4 stays
    // inside them.
    Record = Variable("R", {0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7});
    FrameRecord = FrameVariable("RF", 20, {0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7});
    FlashRecord = Variable("RC", {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
    Entry(FlashRecord).InFlash = true;
  }
  // AdvancedLpm is switched on by the run tests and reset here, so later tests see the plain LPM
  // forms.
  void TearDown() override {
    DeviceDefinition.AdvancedLpm = false;
    CodeGenTest::TearDown();
  }

  static TIdentifierEntry& Entry(uint16_t id) { return CompilerTables.IdentifierTable[id]; }

  // Adds a long variable at the program level and keeps its bytes under the id that Last()
  // returns, which is the id of the entry just added.
  uint16_t Variable(const std::string& name, const Bytes_t& bytes) {
    Add(name, ikVariable, tyLongInt).Lev = ProgramLevel;
    Contents[Last()] = bytes;
    return Last();
  }
  // Marks the entry dynamic so it is reached through the frame, and keeps the displacement so
  // Where can give an absolute address: displacement 70 gives FrameOffset 30 and address 0x0646.
  uint16_t FrameVariable(const std::string& name, uint16_t displacement, const Bytes_t& bytes) {
    TIdentifierEntry& entry = Add(name, ikVariable, tyLongInt);
    entry.Lev = ProgramLevel;
    entry.IsDynamic = true;
    entry.FrameOffset = static_cast<uint16_t>(FrameBytes - displacement);
    Displacements[Last()] = displacement;
    Contents[Last()] = bytes;
    return Last();
  }
  // The "M|" prefix matches the symbols the loaders reference, as in M|B, so the DB, DW and DS
  // labels resolve.
  std::string AsmName(uint16_t id) const { return "M|" + IdentifierName(id); }

  // The program's start: code at 0 and data above the I/O space, stack, Y, and every
  // variable's bytes in RAM and the frame.
  void WritePrologue() {
    // RegUseBlock names the block that runtime calls report to in their RegAdd lines; the RegUse
    // line opens that block and the RegEnd in WriteEpilogue closes it.
    CodeGen.RegUseBlock = "@M|P";
    EmitRawLine("\tLink 0,0100H");
    EmitRawLine("\tRegUse @M|P");
    // The stack pointer is checked against 0x08FF after the run, so a case that leaves a pushed
    // byte behind shows up there.
    for (const std::string& line : StackSetupLines())
      EmitRawLine(line);
    // Y is R28:R29; its two bytes are loaded separately because Hex keeps only the low byte.
    EmitRawLine("\tldi R28," + Hex(FrameBase));
    EmitRawLine("\tldi R29," + Hex(FrameBase >> 8));
    // Contents is a std::map, so variables are written in id order. Program-memory entries are
    // skipped because their bytes come from the epilogue's DB and DW lines.
    for (const auto& [id, bytes] : Contents) {
      if (Entry(id).InFlash)
        continue;
      for (size_t i = 0; i < bytes.size(); ++i) {
        // Each byte goes through R24 to the address that Where gives: for example, byte 2 of Frame
        // goes to 1543, which is 0x0600 + 5 + 2.
        EmitRawLine("\tldi R24," + Hex(bytes[i]));
        EmitRawLine("\tsts " + Where(id, i) + ",R24");
      }
    }
    // Pointers are written after the byte loop, and their own Contents are empty, so nothing
    // overwrites them. The three RAM pointers hold Target's address; FlashPointer holds Flash's
    // address in program memory.
    StorePointer(Pointer, AsmName(Target), false);
    StorePointer(FramePointer, AsmName(Target), false);
    StorePointer(FarFramePointer, AsmName(Target), false);
    StorePointer(FlashPointer, AsmName(Flash), false);
  }
  // A frame variable gets a numeric address built from FrameBase and its displacement. A global
  // gets a symbolic one such as "M|G+1", which the assembler resolves.
  std::string Where(uint16_t id, size_t i) const {
    const auto frame = Displacements.find(id);
    if (frame != Displacements.end())
      return std::to_string(FrameBase + frame->second + i);
    return AsmName(id) + "+" + std::to_string(i);
  }
  // Writes the address low byte first, the order in which the loaders read a word; the bool
  // argument is never read.
  void StorePointer(uint16_t pointer, const std::string& target, bool) {
    EmitRawLine("\tldi R24,.lo(" + target + ")");
    EmitRawLine("\tsts " + Where(pointer, 0) + ",R24");
    EmitRawLine("\tldi R24,.hi(" + target + ")");
    EmitRawLine("\tsts " + Where(pointer, 1) + ",R24");
  }
  // The end: the typed constants in program memory and storage for the globals.
  void WriteEpilogue() {
    EmitRawLine("\tRegEnd");
    EmitRawLine("\tcli");
    EmitRawLine("\tsleep");
    // Program-memory entries that appear in HeldAddress become one DW word holding an address. The
    // others become a DB list in decimal; for example, Flash gives "85,102,119,136".
    for (const auto& [id, bytes] : Contents) {
      if (!Entry(id).InFlash)
        continue;
      if (HeldAddress.count(id) != 0) {
        EmitRawLine(AsmName(id) + ":");
        EmitRawLine("\tDW " + HeldAddress.at(id));
        continue;
      }
      std::string data;
      for (uint8_t b : bytes)
        data += (data.empty() ? "" : ",") + std::to_string(b);
      EmitRawLine(AsmName(id) + ":");
      EmitRawLine("\tDB " + data);
    }
    // DS reserves storage only for RAM globals, because frame variables live at Y. A pointer with
    // no bytes gets 2, so Record gets DS 8 and P gets DS 2.
    EmitRawLine("\tDATA");
    for (const auto& [id, bytes] : Contents)
      if (!Entry(id).InFlash && !Entry(id).IsDynamic)
        EmitRawLine(AsmName(id) + ":\tDS " + std::to_string(bytes.empty() ? 2 : bytes.size()));
    EmitRawLine("\tEND");
  }

  // Register i goes to byte i of the slot, so the bytes line up with the loader's low-first
  // register order: LB in slot 1 writes R20..R23 to 0x0308..0x030B.
  void StoreRegisters(int slot, const std::vector<int>& registers) {
    for (size_t i = 0; i < registers.size(); ++i)
      EmitRawLine("\tsts " + std::to_string(SlotBase + 8 * slot + i) + ",R" + std::to_string(registers[i]));
  }
  // Bytes 4 and 5 of the slot: the value of an address expression, as the assembler sees it.
  void StoreReference(int slot, const std::string& expression) {
    // Only pair loads use this, and they fill just bytes 0 and 1, so the reference never overlaps
    // a loaded value.
    EmitRawLine("\tldi R24,.lo(" + expression + ")");
    EmitRawLine("\tsts " + std::to_string(SlotBase + 8 * slot + 4) + ",R24");
    EmitRawLine("\tldi R24,.hi(" + expression + ")");
    EmitRawLine("\tsts " + std::to_string(SlotBase + 8 * slot + 5) + ",R24");
  }

  // Each variable's bytes by id, low first; the list is empty for pointers.
  std::map<uint16_t, Bytes_t> Contents;
  // Only frame variables appear here, which is how Where tells them apart from globals.
  std::map<uint16_t, uint16_t> Displacements;
  std::map<uint16_t, std::string> HeldAddress; // what a typed constant of pointer type points to
  uint16_t Global = 0, Flash = 0, Frame = 0, FarFrame = 0, Target = 0, Pointer = 0, FramePointer = 0,
           FarFramePointer = 0, FlashPointer = 0, Record = 0, FrameRecord = 0, FlashRecord = 0, ConstPointer = 0,
           ConstFlashPointer = 0;
};

// Bytes of a value of the class, widened with zeros to four.
Bytes_t OfClass(const Bytes_t& bytes, TOperandClass cls) {
  // Byte takes 1 byte, Triplet 3, Long 4 and any other class 2, so a triplet of Global gives
  // {0x11, 0x22, 0x33, 0}.
  const size_t size = cls == OperandClass::Byte ? 1 : cls == OperandClass::Triplet ? 3 : cls == OperandClass::Long ? 4 : 2;
  Bytes_t value(4, 0);
  for (size_t i = 0; i < size && i < bytes.size(); ++i)
    value[i] = bytes[i];
  return value;
}

// A loader run on operand 1, which is the single entry each case leaves. Registers lists the
// registers it fills, low byte first, and its length sets how many slot bytes are stored and
// checked.
struct TLoader {
  const char* Name;
  std::function<void()> Load;
  std::vector<int> Registers;
};

// Byte loaders are checked on one byte of each case's value, word loaders on two and long loaders
// on four.
const TLoader Loaders[] = {
    {"byte into R16", [] { LoadOperandByte(1, TByteRegister::R16); }, {16}},
    {"byte into R20", [] { LoadOperandByte(1, TByteRegister::R20); }, {20}},
    {"word into WA", [] { LoadOperandWord(1, TRegisterPair::WA); }, {16, 17}},
    {"word into WB", [] { LoadOperandWord(1, TRegisterPair::WB); }, {20, 21}},
    {"word into Z", [] { LoadOperandWord(1, TRegisterPair::Z); }, {30, 31}},
    {"long into LA", [] { LoadOperandLong(1, TRegisterGroup::LA); }, {16, 17, 18, 19}},
    {"long into LB", [] { LoadOperandLong(1, TRegisterGroup::LB); }, {20, 21, 22, 23}},
};

struct TOperandCase {
  std::string Name;
  std::function<void()> Enter; // enters the operand (and writes what puts it on the stack)
  Bytes_t Value;               // its four bytes, low first
};

const TOperandClass ValueClasses[] = {OperandClass::Byte, OperandClass::Word, OperandClass::Triplet,
                                      OperandClass::Long};

const char* ClassName(TOperandClass cls) {
  switch (cls) {
  case OperandClass::Byte:
    return "byte";
  case OperandClass::Word:
    return "word";
  case OperandClass::Triplet:
    return "triplet";
  default:
    return "long";
  }
}

// A value on the run-time stack, pushed by a tagged push the peephole can see (and remove),
// or by plain pushes it cannot.
void PushValue(TOperandClass cls, bool tagged) {
  // The value is loaded into R16..R19 first. A load that takes back a tagged push therefore still
  // finds the value in registers, and a pop reads the same bytes back.
  const Bytes_t bytes = {0xA1, 0xA2, 0xA3, 0xA4};
  for (int i = 0; i < 4; ++i)
    EmitLine("ldi R" + std::to_string(16 + i) + "," + Hex(bytes[static_cast<size_t>(i)]));
  // Uses the same class sizes as OfClass: 1, 2, 3 or 4 bytes.
  const int size = cls == OperandClass::Byte ? 1 : cls == OperandClass::Triplet ? 3 : cls == OperandClass::Long ? 4 : 2;
  if (tagged) {
    if (size == 1)
      EmitTagged(LineTag::PushBA, ".PushBA");
    else if (size == 2)
      EmitTagged(LineTag::PushWA, ".PushWA");
    else
      EmitTagged(LineTag::PushLA, ".PushLA");
  } else {
    // Plain pushes run from the high register down; a word, for example, pushes R17 and then R16,
    // which leaves the low byte on top.
    for (int i = size - 1; i >= 0; --i)
      EmitLine("push R" + std::to_string(16 + i));
  }
  // The entry only records that a value of this class is on the run-time stack, so the loader has
  // to pop it or take back the tagged push.
  PushOperand(0, 0, cls, OperandKind::OnStack, 0);
}

// Builds the full case list once. Then, for each LPM form and each loader, it writes one program
// that holds every case in turn, runs it and checks every slot.
TEST_F(OperandLoaderRun, EveryLoaderReadsEveryClassAndKindIntoItsRegisters) {
  std::vector<TOperandCase> cases;
  const struct {
    const char* Name;
    uint16_t Id;
    TOperandKind Kind;
    uint8_t InFlash;
  } variables[] = {
      {"global", Global, OperandKind::Variable, 0},
      {"typed constant", Flash, OperandKind::Variable, 0},
      {"frame variable", Frame, OperandKind::Variable, 0},
      {"frame variable beyond ldd reach", FarFrame, OperandKind::Variable, 0},
      {"through a global pointer", Pointer, OperandKind::Indirect, 0},
      {"through a frame pointer", FramePointer, OperandKind::Indirect, 0},
      {"through a frame pointer beyond ldd reach", FarFramePointer, OperandKind::Indirect, 0},
      {"through a pointer into program memory", FlashPointer, OperandKind::Indirect, 1},
      {"through a pointer held in a typed constant", ConstPointer, OperandKind::Indirect, 0},
      {"through a typed constant's pointer into program memory", ConstFlashPointer, OperandKind::Indirect, 1},
  };
  for (const auto& v : variables) {
    // An indirect case expects its target's bytes: Flash when the pointer leads into program
    // memory, Target otherwise. The last field tells where the target is, not where the pointer
    // lives, so ConstPointer sits in program memory yet has 0.
    const Bytes_t bytes = v.Kind == OperandKind::Indirect ? Contents[v.InFlash ? Flash : Target] : Contents[v.Id];
    // Loop values are copied into locals that the lambda captures by value, because Enter runs
    // long after this loop has ended.
    for (TOperandClass cls : ValueClasses) {
      const uint16_t id = v.Id;
      const TOperandKind kind = v.Kind;
      const uint8_t inFlash = v.InFlash;
      // Ten variables times four classes give 40 cases, with names such as "triplet global".
      cases.push_back({std::string(ClassName(cls)) + " " + v.Name,
                       [=] { PushOperand(id, 0, cls, kind, inFlash); }, OfClass(bytes, cls)});
    }
  }
  const struct {
    const char* Name;
    uint16_t Id;
    int32_t Offset;
    uint8_t InFlash;
  } addresses[] = {
      {"field 3 of a global record", Record, 3, 0},
      {"field 2 of a frame record", FrameRecord, 2, 0},
      {"field 1 of a record in program memory", FlashRecord, 1, 1},
  };
  for (const auto& a : addresses) {
    const Bytes_t& all = Contents[a.Id];
    // The expected value is the four bytes at the field: field 3 of Record gives E3 E4 E5 E6.
    const Bytes_t bytes(all.begin() + a.Offset, all.begin() + a.Offset + 4);
    const uint16_t id = a.Id;
    const int32_t offset = a.Offset;
    const uint8_t inFlash = a.InFlash;
    cases.push_back({std::string("address of ") + a.Name,
                     [=] { PushOperand(id, offset, OperandClass::Address, OperandKind::OnStack, inFlash); }, bytes});
  }
  // The expected bytes are low first, so 0x12345678 gives 78 56 34 12.
  cases.push_back({"untyped literal", [] { PushOperand(0x12345678, 0, OperandClass::Number, OperandKind::Literal, 0); },
                   {0x78, 0x56, 0x34, 0x12}});
  // -2 is expected sign-extended to FE FF FF FF, so long loaders see the full negative integer as
  // well.
  cases.push_back({"negated literal", [] { PushOperand(-2, 0, OperandClass::Integer, OperandKind::Literal, 0); },
                   {0xFE, 0xFF, 0xFF, 0xFF}});
  // Four classes, each with and without a tagged push, less the tagged triplet, give seven stack
  // cases.
  for (TOperandClass cls : ValueClasses)
    for (bool tagged : {true, false}) {
      if (cls == OperandClass::Triplet && tagged)
        continue;
      cases.push_back({std::string(ClassName(cls)) + (tagged ? " just pushed" : " pushed before"),
                       [=] { PushValue(cls, tagged); }, OfClass({0xA1, 0xA2, 0xA3, 0xA4}, cls)});
    }

  // Two LPM forms times seven loaders give 14 programs. The form is set before any case is
  // written, so every program-memory read in a program uses it.
  for (const bool advancedLpm : {true, false}) {
    for (const TLoader& loader : Loaders) {
      SCOPED_TRACE(std::string(loader.Name) + (advancedLpm ? ", LPM Rd,Z+" : ", plain LPM"));
      ResetCodeGen();
      DeviceDefinition.AdvancedLpm = advancedLpm;
      WritePrologue();
      for (size_t i = 0; i < cases.size(); ++i) {
        // Each case starts from an empty operand stack, so the entry it enters is operand 1 and
        // nothing is left over from the case before.
        OperandStack.Count = 0;
        // Enter writes any push before Load runs, so Load can pop the value or take back the
        // tagged push. The registers are stored before the next case reuses them.
        cases[i].Enter();
        loader.Load();
        StoreRegisters(static_cast<int>(i), loader.Registers);
      }
      WriteEpilogue();
      TSimulatedAvr avr("atmega328p");
      // A failed build or run ends the whole test here, and the remaining loaders and LPM forms
      // are not run.
      if (!BuildAndRun(avr))
        return;
      EXPECT_EQ(avr.StackPointer(), 0x08FF) << "every pushed byte was popped";
      // Only as many bytes as the loader fills are compared, so a byte loader checks just byte 0
      // of a long case's value.
      for (size_t i = 0; i < cases.size(); ++i)
        for (size_t b = 0; b < loader.Registers.size(); ++b)
          EXPECT_EQ(avr.Data(static_cast<uint32_t>(SlotBase + 8 * i + b)), cases[i].Value[b])
              << cases[i].Name << ", byte " << b;
    }
  }
}

// Runs every pair case for WA, WB, X and Z under both LPM forms. Each case gives either a fixed
// word or an address expression whose assembled value the pair must equal.
TEST_F(OperandLoaderRun, ThePairLoaderGivesAddressesPointersAndWordValues) {
  struct TPairCase {
    std::string Name;
    std::function<void()> Enter;
    uint16_t Value;        // the expected word, or
    std::string Reference; // the address expression whose value it must be
  };
  // FrameRecord sits at displacement 20, so its absolute address is 0x0614 and its field 2 is at
  // 0x0616.
  const uint16_t frameRecord = static_cast<uint16_t>(FrameBase + Displacements[FrameRecord]);
  // Global's bytes give 0x2211 as a word and 0x0011 as a byte; Flash's give 0x6655 and 0x0055; the
  // stack cases expect the A1 and A2 bytes that PushValue loads.
  const std::vector<TPairCase> cases = {
      {"address of a global field", [&] { PushOperand(Record, 3, OperandClass::Address, 0, 0); }, 0,
       AsmName(Record) + "+3"},
      {"address of a frame field", [&] { PushOperand(FrameRecord, 2, OperandClass::Address, 0, 0); },
       static_cast<uint16_t>(frameRecord + 2), ""},
      {"address of a frame record", [&] { PushOperand(FrameRecord, 0, OperandClass::Address, 0, 0); }, frameRecord,
       ""},
      {"a word variable's value", [&] { PushOperand(Global, 0, OperandClass::Word, OperandKind::Variable, 0); },
       0x2211, ""},
      {"a byte variable's value", [&] { PushOperand(Global, 0, OperandClass::Byte, OperandKind::Variable, 0); },
       0x0011, ""},
      {"a pointer in the frame", [&] { PushOperand(FramePointer, 0, OperandClass::Word, OperandKind::Variable, 0); },
       0, AsmName(Target)},
      {"a byte in the frame", [&] { PushOperand(Frame, 0, OperandClass::Byte, OperandKind::Variable, 0); }, 0x0099,
       ""},
      {"the address a VAR parameter holds",
       [&] { PushOperand(Pointer, 0, OperandClass::Word, OperandKind::Indirect, 0); }, 0, AsmName(Target)},
      {"the address a frame VAR parameter holds",
       [&] { PushOperand(FramePointer, 0, OperandClass::Word, OperandKind::Indirect, 0); }, 0, AsmName(Target)},
      {"a typed constant's word value", [&] { PushOperand(Flash, 0, OperandClass::Word, OperandKind::Variable, 0); },
       0x6655, ""},
      {"a typed constant's byte value", [&] { PushOperand(Flash, 0, OperandClass::Byte, OperandKind::Variable, 0); },
       0x0055, ""},
      {"the address a typed constant holds",
       [&] { PushOperand(ConstPointer, 0, OperandClass::Word, OperandKind::Indirect, 0); }, 0, AsmName(Target)},
      {"a word just pushed", [] { PushValue(OperandClass::Word, true); }, 0xA2A1, ""},
      {"a word pushed before", [] { PushValue(OperandClass::Word, false); }, 0xA2A1, ""},
      {"a byte just pushed", [] { PushValue(OperandClass::Byte, true); }, 0x00A1, ""},
      {"a byte pushed before", [] { PushValue(OperandClass::Byte, false); }, 0x00A1, ""},
  };
  // Unlike Loaders, this list includes X, which is R26:R27.
  const struct {
    TRegisterPair Pair;
    std::vector<int> Registers;
  } pairs[] = {{TRegisterPair::WA, {16, 17}},
               {TRegisterPair::WB, {20, 21}},
               {TRegisterPair::X, {26, 27}},
               {TRegisterPair::Z, {30, 31}}};
  for (const auto& pair : pairs) {
    for (const bool advancedLpm : {true, false}) {
      SCOPED_TRACE(std::string(PairName(pair.Pair)) + (advancedLpm ? ", LPM Rd,Z+" : ", plain LPM"));
      ResetCodeGen();
      DeviceDefinition.AdvancedLpm = advancedLpm;
      WritePrologue();
      for (size_t i = 0; i < cases.size(); ++i) {
        OperandStack.Count = 0;
        cases[i].Enter();
        LoadOperandPair(1, pair.Pair, false);
        StoreRegisters(static_cast<int>(i), pair.Registers);
        // Only cases with a Reference write slot bytes 4 and 5.
        if (!cases[i].Reference.empty())
          StoreReference(static_cast<int>(i), cases[i].Reference);
      }
      WriteEpilogue();
      TSimulatedAvr avr("atmega328p");
      if (!BuildAndRun(avr))
        return;
      EXPECT_EQ(avr.StackPointer(), 0x08FF);
      for (size_t i = 0; i < cases.size(); ++i) {
        const uint32_t slot = SlotBase + 8 * static_cast<uint32_t>(i);
        // For a Reference case, the expected word is read from the same slot's bytes 4 and 5, so
        // it is whatever the assembler made of the expression.
        const uint16_t expected = cases[i].Reference.empty() ? cases[i].Value : avr.DataWord(slot + 4);
        EXPECT_EQ(avr.DataWord(slot), expected) << cases[i].Name;
      }
    }
  }
}

} // namespace
