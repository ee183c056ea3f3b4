// Designators read and written through the code generator's calls, in the order the parser makes
// them, run on the simulated ATmega328P with the runtime library: array elements with constant
// and run-time indexes, element sizes 1 to 7, several dimensions, record fields, pointers, VAR
// parameters, frame variables near and beyond ldd reach, and arrays in program memory. What the
// program leaves in RAM is compared with the values the designators name.
#include "codegen/address_arithmetic.h"
#include "codegen/address_sharing.h"
#include "codegen/constant_operands.h"
#include "codegen/module_epilogue.h"
#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "codegen/variable_pushes.h"
#include "codegen/variable_stores.h"
#include "codegen_fixture.h"
#include "codegen_run.h"
#include "front/symbol_reader.h"

#include <cstdio>
#include <functional>
#include <map>

namespace {

using Bytes_t = std::vector<uint8_t>;

// The prologue loads Y with this value, so a frame variable at displacement d is at absolute
// address FrameBase + d; displacement 6 is at 0x0606.
constexpr uint16_t FrameBase = 0x0600; // Y during the run
// Case i stores its result at SlotBase + 16 * i, so no case may keep more than 16 bytes; case 3
// starts at 0x0330.
constexpr uint16_t SlotBase = 0x0300;  // what the cases leave, 16 bytes a case
constexpr uint16_t Level = 2;
// Set as the level's parameter size; FrameVariable sets FrameOffset to FrameBytes - displacement,
// so displacement 70 gives FrameOffset 30.
constexpr uint16_t FrameBytes = 100; // displacement = FrameBytes - FrameOffset

// Formats only the low byte as an assembler hex constant with a leading 0; FrameBase 0x0600 gives
// 000H, and FrameBase >> 8 gives 006H.
std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0%02XH", value & 0xFF);
  return text;
}

// Returns first, first + 1, and so on, wrapping past 0xFF; Sequence(0x10, 3) is 10 11 12.
Bytes_t Sequence(uint8_t first, size_t count) {
  Bytes_t bytes(count);
  for (size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<uint8_t>(first + i);
  return bytes;
}

// Requires from + count to lie within bytes.
Bytes_t Slice(const Bytes_t& bytes, size_t from, size_t count) {
  return Bytes_t(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Works at level 2 with a 100-byte frame, with array entry 1 filled before Array numbers new
// arrays from 2. Contents, Displacements and Pointers collect what WritePrologue and WriteEpilogue
// turn into initial data, storage and pointer words.
class VariableAccessRun : public CodeGenTest {
protected:
  void SetUp() override {
    CodeGenTest::SetUp();
    Directives.RegTrack = false;
    CompilerTables.CurrentLevel = Level;
    FrameLevels.LevelParamSize[Level] = FrameBytes;
    CompilerTables.LastArray = 1;
    CompilerTables.ArrayTable[1] = {tyWord, tyChar, 0, 0, 255, 1, 256, 0, 0, false};
  }
  // The LPM flag is global device state, so every test ends with it false.
  void TearDown() override {
    DeviceDefinition.AdvancedLpm = false;
    CodeGenTest::TearDown();
  }

  static TIdentifierEntry& Entry(uint16_t id) { return CompilerTables.IdentifierTable[id]; }

  // Like a plain array entry, plus a WORD index type, the element's Ref and ElPtr; Size is (high -
  // low + 1) * elSize, so 1..3 of 9 bytes gives 27.
  uint16_t Array(TTypeCode elTyp, uint16_t low, uint16_t high, uint16_t elSize, uint16_t elRef = 0,
                 uint16_t elPtr = 0) {
    const int32_t index = ++CompilerTables.LastArray;
    TArrayEntry& a = CompilerTables.ArrayTable[static_cast<size_t>(index)];
    a = TArrayEntry{};
    a.InxTyp = tyWord;
    a.ElTyp = elTyp;
    a.ElRef = elRef;
    a.Low = low;
    a.High = high;
    a.ElSize = elSize;
    a.Size = static_cast<uint16_t>((high - low + 1) * elSize);
    a.ElPtr = elPtr;
    return static_cast<uint16_t>(index);
  }
  // Records the variable's initial bytes padded with zeros or cut to its size. The entry in
  // Contents drives the prologue stores, the DB lines for program memory and the DS lines for
  // globals.
  uint16_t Variable(const std::string& name, TTypeCode typ, uint16_t size, const Bytes_t& bytes, uint16_t ref = 0) {
    TIdentifierEntry& entry = Add(name, ikVariable, typ);
    entry.Lev = Level;
    entry.Size = size;
    entry.Ref = ref;
    Bytes_t contents = bytes;
    contents.resize(size, 0);
    Contents[Last()] = contents;
    return Last();
  }
  // A frame variable has no label, so its displacement is recorded for Where to turn into an
  // absolute address.
  uint16_t FrameVariable(const std::string& name, TTypeCode typ, uint16_t size, uint16_t displacement,
                         const Bytes_t& bytes, uint16_t ref = 0) {
    const uint16_t id = Variable(name, typ, size, bytes, ref);
    Entry(id).IsDynamic = true;
    Entry(id).FrameOffset = static_cast<uint16_t>(FrameBytes - displacement);
    Displacements[id] = displacement;
    return id;
  }
  // A word that holds the address of target: a pointer or a VAR parameter.
  uint16_t PointerTo(const std::string& name, uint16_t target, bool varParam, uint16_t displacement = 0) {
    const uint16_t id = displacement ? FrameVariable(name, tyWord, 2, displacement, {})
                                     : Variable(name, tyWord, 2, {});
    Entry(id).Typ = Entry(target).Typ;
    Entry(id).Ref = Entry(target).Ref;
    Entry(id).PointeeSize = Entry(target).Size;
    if (varParam)
      Entry(id).HoldsValue = false;
    else
      Entry(id).IsPointer = true;
    Pointers.push_back({id, 0, target});
    return id;
  }
  // Gives the variable's assembler label with the M| prefix that the expected lines also use.
  std::string AsmName(uint16_t id) const { return "M|" + IdentifierName(id); }
  // A frame variable's byte becomes a decimal absolute address (displacement 6, byte 1 gives
  // 1543); any other variable's byte is its label plus i, as in M|W+1.
  std::string Where(uint16_t id, size_t i) const {
    const auto frame = Displacements.find(id);
    if (frame != Displacements.end())
      return std::to_string(FrameBase + frame->second + i);
    return AsmName(id) + "+" + std::to_string(i);
  }

  // After the stack setup, Y is set to FrameBase and every RAM variable gets its initial bytes,
  // one ldi/sts pair per byte. Program-memory contents are left to the epilogue. Pointer words are
  // written after all contents, so a pointer field inside a variable, such as q of REC, replaces
  // the sequence bytes that were there.
  void WritePrologue() {
    EmitRawLine("\tLink 0,0100H");
    for (const std::string& line : StackSetupLines())
      EmitRawLine(line);
    // The scaling calls add their registers to the block of the code around them.
    EmitRawLine("\tRegUse MAIN");
    // Set to match the RegUse line just emitted, so RegAdd lines from the scaling calls refer to
    // this block.
    CodeGen.RegUseBlock = "MAIN";
    EmitRawLine("\tldi R28," + Hex(FrameBase));
    EmitRawLine("\tldi R29," + Hex(FrameBase >> 8));
    for (const auto& [id, bytes] : Contents) {
      if (Entry(id).InFlash)
        continue;
      for (size_t i = 0; i < bytes.size(); ++i) {
        EmitRawLine("\tldi R24," + Hex(bytes[i]));
        EmitRawLine("\tsts " + Where(id, i) + ",R24");
      }
    }
    for (const TPointer& p : Pointers) {
      EmitRawLine("\tldi R24,.lo(" + AsmName(p.Target) + ")");
      EmitRawLine("\tsts " + Where(p.Holder, p.Offset) + ",R24");
      EmitRawLine("\tldi R24,.hi(" + AsmName(p.Target) + ")");
      EmitRawLine("\tsts " + Where(p.Holder, p.Offset + 1) + ",R24");
    }
  }
  // cli and sleep end the simulated run. Program-memory contents are placed after the code as
  // labelled DB lines. DS storage in DATA is reserved only for variables that are neither in
  // program memory nor in the frame, since frame variables live at Y-relative addresses.
  void WriteEpilogue() {
    EmitRawLine("\tcli");
    EmitRawLine("\tsleep");
    EmitRawLine("\tRegEnd");
    // EmitAdrcExit is added only when EmitSharedAddressRoutines reports that it emitted something.
    if (EmitSharedAddressRoutines())
      EmitAdrcExit();
    for (const auto& [id, bytes] : Contents) {
      if (!Entry(id).InFlash)
        continue;
      std::string data;
      for (uint8_t b : bytes)
        data += (data.empty() ? "" : ",") + std::to_string(b);
      EmitRawLine(AsmName(id) + ":");
      EmitRawLine("\tDB " + data);
    }
    // The string constants stay in CODE: a CONST section without an address would start where
    // the library modules' code is placed.
    Globals.Options.NoConst = true;
    EmitConstSection();
    EmitRawLine("\tDATA");
    for (const auto& [id, bytes] : Contents)
      if (!Entry(id).InFlash && !Entry(id).IsDynamic)
        EmitRawLine(AsmName(id) + ":\tDS " + std::to_string(bytes.size()));
    EmitRawLine("\tEND");
  }
  // Copies count bytes of the variable into the case's slot.
  void Keep(int slot, uint16_t id, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      EmitRawLine("\tlds R24," + Where(id, i));
      EmitRawLine("\tsts " + std::to_string(SlotBase + 16 * slot + i) + ",R24");
    }
  }
  // Reads a slot back from the simulator's data memory after the run.
  Bytes_t Slot(const TSimulatedAvr& avr, int slot, size_t count) const {
    Bytes_t bytes(count);
    for (size_t i = 0; i < count; ++i)
      bytes[i] = avr.Data(static_cast<uint32_t>(SlotBase + 16 * slot + i));
    return bytes;
  }

  // Initial bytes by identifier; std::map keeps the stores, DB and DS lines in identifier order.
  std::map<uint16_t, Bytes_t> Contents;
  std::map<uint16_t, uint16_t> Displacements;
  // Words set to the address of a variable at the start: pointers, VAR parameters, pointer fields.
  struct TPointer {
    uint16_t Holder;
    size_t Offset;
    uint16_t Target;
  };
  std::vector<TPointer> Pointers;
};

// A designator as the parser forms it: the variable, then the selectors on its address.
struct TDesignatorCase {
  std::string Name;
  std::function<void()> Select; // enters the variable and applies the selectors
  TItem Type;                   // the selected object's type
  Bytes_t Expected;             // its bytes in memory
};

// W, B, L and T are arrays of each element size, filled with distinct sequences. R holds three
// 9-byte records, and M is three rows of four bytes. P, V and FV reach other variables through
// stored addresses. F and FF are frame arrays at displacements 6 and 70, and C lies in program
// memory. The indexes are I = 3 (WORD) and J = 2 (BYTE).
class DesignatorRun : public VariableAccessRun {
protected:
  void SetUp() override {
    VariableAccessRun::SetUp();
    wordArray = Array(tyWord, 1, 10, 2);
    W = Variable("W", tyArray, 20, Sequence(0x10, 20), wordArray);
    B = Variable("B", tyArray, 8, Sequence(0x40, 8), Array(tyByte, 0, 7, 1));
    L = Variable("L", tyArray, 16, Sequence(0x50, 16), Array(tyLongInt, 2, 5, 4));
    T = Variable("T", tyArray, 12, Sequence(0x60, 12), Array(tyTriplet, 0, 3, 3));
    // RECORD a: BYTE (0); w: WORD (1); l: LONGINT (3); q: ^RECORD (7) END, 9 bytes
    const uint16_t recordType = Variable("TR", tyRecord, 9, {});
    // The record type is an identifier entry only, so it gets no initial bytes, no DB line and no
    // DS line.
    Contents.erase(recordType);
    Entry(recordType).Obj = ikType;
    R = Variable("R", tyArray, 27, Sequence(0x70, 27), Array(tyRecord, 1, 3, 9, 2, recordType));
    rowArray = Array(tyByte, 0, 3, 1);
    M = Variable("M", tyArray, 12, Sequence(0xA0, 12), Array(tyArray, 0, 2, 4, rowArray));
    Rec = Variable("REC", tyRecord, 9, Sequence(0xB0, 9), 2);
    Other = Variable("OTHER", tyRecord, 9, Sequence(0xC0, 9), 2);
    P = PointerTo("P", Other, false);
    V = PointerTo("V", W, true);
    // Displacement 90 puts this VAR parameter beyond the 63-byte reach of ldd.
    FarV = PointerTo("FV", W, true, 90);
    F = FrameVariable("F", tyArray, 8, 6, Sequence(0xD0, 8), Array(tyWord, 0, 3, 2));
    // F at displacement 6 is within ldd reach; FF at 70 is beyond it.
    FarF = FrameVariable("FF", tyArray, 8, 70, Sequence(0xE0, 8), Array(tyWord, 0, 3, 2));
    C = Variable("C", tyArray, 8, Sequence(0xF0, 8), Array(tyWord, 0, 3, 2));
    Entry(C).InFlash = true;
    I = Variable("I", tyWord, 2, {3, 0});
    J = Variable("J", tyByte, 1, {2});
    IB = Variable("IB", tyArray, 4, {0, 1, 2, 3}, Array(tyByte, 0, 3, 1));
    // The pointer fields q of REC and R[2] point to OTHER.
    Pointers.push_back({Rec, 7, Other});
    Pointers.push_back({R, 9 + 7, Other});
  }

  // Pushes the index variable and applies it to the given array, the way the parser handles one
  // run-time index.
  static void Index(uint16_t array, uint16_t indexVar, TTypeCode typ) {
    PushVariable(typ, indexVar);
    IndexArray(array, typ);
  }
  static void Literal(int32_t value) { PushOperand(value, 0, OperandClass::Number, OperandKind::Literal, 0); }

  uint16_t wordArray = 0, rowArray = 0;
  uint16_t W = 0, B = 0, L = 0, T = 0, R = 0, M = 0, Rec = 0, Other = 0, P = 0, V = 0, FarV = 0, F = 0, FarF = 0,
           C = 0, I = 0, J = 0, IB = 0;

  // The expected slices are cut from the initial contents. With I = 3 and J = 2: W[I] is (3 - 1) *
  // 2 = 4, L[I] is (3 - 2) * 4 = 4, T[J] is 2 * 3 = 6, and R[J].l is (2 - 1) * 9 + 3 = 12. R[3].w
  // is 2 * 9 + 1 = 19, and M[J, I] is 2 * 4 + 3 = 11. No case reads the bytes that the prologue
  // overwrites with pointer fields.
  std::vector<TDesignatorCase> Cases() {
    const Bytes_t w = Contents[W], b = Contents[B], l = Contents[L], t = Contents[T], r = Contents[R],
                  m = Contents[M], rec = Contents[Rec], other = Contents[Other], f = Contents[F],
                  ff = Contents[FarF], c = Contents[C];
    const uint16_t wordRef = wordArray;
    return {
        {"W[I], a word element by a run-time index", [=, this] { PushAddress(W); Index(Entry(W).Ref, I, tyWord); },
         {tyWord, 0, 0}, Slice(w, 4, 2)},
        {"W[5], folded", [=, this] { PushAddress(W); Literal(5); IndexArray(Entry(W).Ref, tyByte); }, {tyWord, 0, 0},
         Slice(w, 8, 2)},
        {"B[J], bytes by a byte index", [=, this] { PushAddress(B); Index(Entry(B).Ref, J, tyByte); }, {tyByte, 0, 0},
         Slice(b, 2, 1)},
        {"L[I], longs from index 2", [=, this] { PushAddress(L); Index(Entry(L).Ref, I, tyWord); }, {tyLongInt, 0, 0},
         Slice(l, 4, 4)},
        {"T[J], triplets scaled by the runtime", [=, this] { PushAddress(T); Index(Entry(T).Ref, J, tyByte); },
         {tyTriplet, 0, 0}, Slice(t, 6, 3)},
        {"R[J].l, a field of a 9-byte element",
         [=, this] { PushAddress(R); Index(Entry(R).Ref, J, tyByte); AddFieldOffset(3); }, {tyLongInt, 0, 0},
         Slice(r, 9 + 3, 4)},
        {"R[3].w, folded", [=, this] { PushAddress(R); Literal(3); IndexArray(Entry(R).Ref, tyByte); AddFieldOffset(1); },
         {tyWord, 0, 0}, Slice(r, 18 + 1, 2)},
        {"M[J, I], two dimensions",
         [=, this] {
           PushAddress(M);
           Index(Entry(M).Ref, J, tyByte);
           // The second index applies to the row array on the address the first index left.
           Index(rowArray, I, tyWord);
         },
         {tyByte, 0, 0}, Slice(m, 2 * 4 + 3, 1)},
        {"M[1, I], a constant then a run-time index",
         [=, this] {
           PushAddress(M);
           Literal(1);
           IndexArray(Entry(M).Ref, tyByte);
           Index(rowArray, I, tyWord);
         },
         {tyByte, 0, 0}, Slice(m, 4 + 3, 1)},
        {"B[IB[2]], an index read through a known address",
         [=, this] {
           PushAddress(B);
           PushAddress(IB);
           Literal(2);
           IndexArray(Entry(IB).Ref, tyByte);
           // IB[2] folds to a known address, and the outer IndexArray reads its byte (2) at run
           // time as the index into B.
           IndexArray(Entry(B).Ref, tyByte);
         },
         {tyByte, 0, 0}, Slice(b, 2, 1)},
        {"REC.w", [=, this] { PushAddress(Rec); AddFieldOffset(1); }, {tyWord, 0, 0}, Slice(rec, 1, 2)},
        {"P^.l, a field through a pointer", [=, this] { PushVariable(tyRecord, P); AddFieldOffset(3); },
         {tyLongInt, 0, 0}, Slice(other, 3, 4)},
        {"REC.q^.w, through a pointer field",
         [=, this] { PushAddress(Rec); AddFieldOffset(7); PushDerefWord(); AddFieldOffset(1); }, {tyWord, 0, 0},
         Slice(other, 1, 2)},
        {"R[J].q^.a, through a pointer field of an element",
         [=, this] { PushAddress(R); Index(Entry(R).Ref, J, tyByte); AddFieldOffset(7); PushDerefWord(); },
         {tyByte, 0, 0}, Slice(other, 0, 1)},
        {"V[I], an array VAR parameter", [=, this] { PushVariable(tyArray, V); Index(wordRef, I, tyWord); },
         {tyWord, 0, 0}, Slice(w, 4, 2)},
        {"FV[I], a VAR parameter in the frame beyond ldd reach",
         [=, this] { PushVariable(tyArray, FarV); Index(wordRef, I, tyWord); }, {tyWord, 0, 0}, Slice(w, 4, 2)},
        {"F[I], a frame array", [=, this] { PushAddress(F); Index(Entry(F).Ref, I, tyWord); }, {tyWord, 0, 0},
         Slice(f, 6, 2)},
        {"F[2], folded in the frame", [=, this] { PushAddress(F); Literal(2); IndexArray(Entry(F).Ref, tyByte); },
         {tyWord, 0, 0}, Slice(f, 4, 2)},
        {"FF[J], a frame array beyond ldd reach", [=, this] { PushAddress(FarF); Index(Entry(FarF).Ref, J, tyByte); },
         {tyWord, 0, 0}, Slice(ff, 4, 2)},
        {"C[I], an array in program memory", [=, this] { PushAddress(C); Index(Entry(C).Ref, I, tyWord); },
         {tyWord, 0, 0}, Slice(c, 6, 2)},
    };
  }
};

// Each designator's value read as a factor reads it, stored into a result variable of its type.
TEST_F(DesignatorRun, EveryDesignatorReadsTheBytesItNames) {
  // Every case reads its designator and stores the value into the result variable of its size (RB,
  // RW, RT or RL). The whole program runs once with the advanced LPM form and once without, since
  // the last case reads program memory. After the run, the stack pointer must be back at 0x08FF,
  // the last RAM address of the ATmega328P.
  const uint16_t results[] = {Variable("RB", tyByte, 1, {}), Variable("RW", tyWord, 2, {}),
                              Variable("RT", tyTriplet, 3, {}), Variable("RL", tyLongInt, 4, {})};
  const std::vector<TDesignatorCase> cases = Cases();
  for (const bool advancedLpm : {true, false}) {
    SCOPED_TRACE(advancedLpm ? "LPM Rd,Z+" : "plain LPM");
    ResetCodeGen();
    DeviceDefinition.AdvancedLpm = advancedLpm;
    WritePrologue();
    for (size_t i = 0; i < cases.size(); ++i) {
      const TDesignatorCase& c = cases[i];
      // The operand stack and the flash flag are reset, so nothing from the previous case carries
      // into this one.
      OperandStack.Count = 0;
      OperandStack.ExprInFlash = false;
      MarkAddressCode();
      c.Select();
      ShareAddressCode(false);
      PushIndirectValue(c.Type, TItem{});
      const size_t size = c.Expected.size();
      // One result variable per width: 1 byte to RB, 2 to RW, 3 to RT, 4 to RL.
      const uint16_t result = results[size == 1 ? 0 : size == 2 ? 1 : size == 3 ? 2 : 3];
      StoreVariable(c.Type.Typ, c.Type.Typ, result);
      ASSERT_EQ(OperandStack.Count, 0) << c.Name;
      Keep(static_cast<int>(i), result, size);
    }
    WriteEpilogue();
    TSimulatedAvr avr("atmega328p");
    // When the program cannot be built and run, the test stops without further checks.
    if (!BuildAndRun(avr))
      return;
    EXPECT_EQ(avr.StackPointer(), 0x08FF) << "every pushed byte was popped";
    for (size_t i = 0; i < cases.size(); ++i)
      EXPECT_EQ(Slot(avr, static_cast<int>(i), cases[i].Expected.size()), cases[i].Expected) << cases[i].Name;
  }
}

// Each designator (but the one in program memory) written as an assignment writes it: the
// value goes through the B registers to the computed address.
TEST_F(DesignatorRun, EveryDesignatorIsWrittenWhereItIsRead) {
  // The program-memory case is dropped because it cannot be written. Each case writes its value,
  // then reads the value back through the same designator right away. Because of that, a later
  // case writing the same bytes (W[I] and V[I] both reach W[3]) cannot change an earlier slot.
  std::vector<TDesignatorCase> cases = Cases();
  cases.pop_back();
  ResetCodeGen();
  WritePrologue();
  std::vector<Bytes_t> written;
  for (size_t i = 0; i < cases.size(); ++i) {
    const TDesignatorCase& c = cases[i];
    OperandStack.Count = 0;
    OperandStack.ExprInFlash = false;
    MarkAddressCode();
    c.Select();
    ShareAddressCode(false);
    // Each case gets a different value: case 0 stores 0x81828384, and case 1 stores 0x82838485.
    const int32_t value = static_cast<int32_t>(0x81828384u + 0x01010101u * static_cast<uint32_t>(i));
    Literal(value);
    StoreIndirectFromB(c.Type.Typ, 0, 0);
    Bytes_t bytes(c.Expected.size());
    // The expected bytes are the value's low bytes, lowest first; for case 0 with a word, that is
    // 84 83.
    for (size_t b = 0; b < bytes.size(); ++b)
      bytes[b] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * b));
    written.push_back(bytes);
    // Read back through the same designator.
    OperandStack.Count = 0;
    MarkAddressCode();
    c.Select();
    ShareAddressCode(false);
    PushIndirectValue(c.Type, TItem{});
    // The value read back is loaded into R16 and up, so that the loop below can store register R16
    // + b into slot byte b.
    if (bytes.size() == 1)
      LoadOperandByte(1, TByteRegister::R16);
    else if (bytes.size() == 2)
      LoadOperandWord(1, TRegisterPair::WA);
    else
      LoadOperandLong(1, TRegisterGroup::LA);
    for (size_t b = 0; b < bytes.size(); ++b)
      EmitRawLine("\tsts " + std::to_string(SlotBase + 16 * i + b) + ",R" + std::to_string(16 + b));
  }
  WriteEpilogue();
  TSimulatedAvr avr("atmega328p");
  if (!BuildAndRun(avr))
    return;
  EXPECT_EQ(avr.StackPointer(), 0x08FF);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(Slot(avr, static_cast<int>(i), written[i].size()), written[i]) << cases[i].Name;
}

} // namespace

namespace {

// An assignment as the parser asks for it (source operand, then the store) and the variable whose
// bytes it must leave.
struct TStoreCase {
  // Checked is the variable whose first Expected.size() bytes are compared after the run.
  std::string Name;
  std::function<void()> Assign;
  uint16_t Checked;
  Bytes_t Expected;
};

// The two string arrays are declared 1..5 and 1..10 of CHAR, then moved to start at 0 with sizes 6
// and 11. That leaves room for a length byte before the characters.
class StoreRun : public VariableAccessRun {
protected:
  void SetUp() override {
    VariableAccessRun::SetUp();
    string5 = Array(tyChar, 1, 5, 1);
    string10 = Array(tyChar, 1, 10, 1);
    CompilerTables.ArrayTable[string5].Low = 0;
    CompilerTables.ArrayTable[string5].Size = 6;
    CompilerTables.ArrayTable[string10].Low = 0;
    CompilerTables.ArrayTable[string10].Size = 11;
  }

  static void Literal(int32_t value) { PushOperand(value, 0, OperandClass::Number, OperandKind::Literal, 0); }
  // The constant's text is taken from the scanner's current string, so it is set before the push.
  static void StringConstant(const std::string& text) {
    Scanner.CurrentString = text;
    PushConstant(0, tyStringConst);
  }
  // Builds a length byte followed by the characters; "abc" gives 3 'a' 'b' 'c'.
  static Bytes_t Pascal(const std::string& text) {
    Bytes_t bytes(text.size() + 1);
    bytes[0] = static_cast<uint8_t>(text.size());
    for (size_t i = 0; i < text.size(); ++i)
      bytes[i + 1] = static_cast<uint8_t>(text[i]);
    return bytes;
  }

  // The same cases run once with register tracking off and once with it on. The string-push state
  // and the operand stack are reset before every case, and the checked variable is copied to its
  // slot right after the assignment. The stack pointer must end at 0x08FF.
  void Run(const std::vector<TStoreCase>& cases) {
    for (const bool regTrack : {false, true}) {
      SCOPED_TRACE(regTrack ? "register tracking on" : "register tracking off");
      ResetCodeGen();
      Directives.RegTrack = regTrack;
      WritePrologue();
      for (size_t i = 0; i < cases.size(); ++i) {
        OperandStack.Count = 0;
        OperandStack.ExprInFlash = false;
        ResetStringPush();
        cases[i].Assign();
        Keep(static_cast<int>(i), cases[i].Checked, cases[i].Expected.size());
      }
      WriteEpilogue();
      TSimulatedAvr avr("atmega328p");
      if (!BuildAndRun(avr))
        return;
      EXPECT_EQ(avr.StackPointer(), 0x08FF) << "the run-time stack is balanced";
      for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Slot(avr, static_cast<int>(i), cases[i].Expected.size()), cases[i].Expected) << cases[i].Name;
    }
  }

  uint16_t string5 = 0, string10 = 0;
};

// For widths 1 to 4, every destination starts as 0xEE garbage. The expected bytes show how the
// source was cut or widened: SL's 91 92 93 94 cut to the low bytes, SB's A5 widened with zeros,
// and 0x11223344 stored lowest byte first, so width 3 gives 44 33 22.
TEST_F(StoreRun, ValuesAreStoredWidenedOrCutIntoEveryKindOfVariable) {
  const Bytes_t garbage = {0xEE, 0xEE, 0xEE, 0xEE};
  const uint16_t longSource = Variable("SL", tyLongInt, 4, {0x91, 0x92, 0x93, 0x94});
  const uint16_t byteSource = Variable("SB", tyByte, 1, {0xA5});
  std::vector<TStoreCase> cases;
  const struct {
    TTypeCode Typ;
    uint16_t Size;
  } types[] = {{tyByte, 1}, {tyWord, 2}, {tyTriplet, 3}, {tyLongInt, 4}};
  int n = 0;
  for (const auto& type : types) {
    const TTypeCode typ = type.Typ;
    const uint16_t size = type.Size;
    const std::string suffix = std::to_string(++n);
    const uint16_t global = Variable("G" + suffix, typ, size, garbage);
    // Displacements 14, 18, 22 and 26 are 4 bytes apart, so near frame variables of up to 4 bytes
    // never overlap.
    const uint16_t nearFrame = FrameVariable("N" + suffix, typ, size, static_cast<uint16_t>(10 + 4 * n), garbage);
    // The last byte at displacement 64: one beyond the reach of std.
    const uint16_t farFrame = FrameVariable("FR" + suffix, typ, size, static_cast<uint16_t>(65 - size), garbage);
    const uint16_t paramTarget = Variable("PT" + suffix, typ, size, garbage);
    const uint16_t param = PointerTo("VP" + suffix, paramTarget, true);
    const uint16_t frameParamTarget = Variable("FT" + suffix, typ, size, garbage);
    // VAR parameters at 32..38 are within ldd reach; the ones at 82..88 below are beyond it.
    const uint16_t frameParam = PointerTo("FP" + suffix, frameParamTarget, true, static_cast<uint16_t>(30 + 2 * n));
    const uint16_t farParamTarget = Variable("XT" + suffix, typ, size, garbage);
    const uint16_t farParam = PointerTo("XP" + suffix, farParamTarget, true, static_cast<uint16_t>(80 + 2 * n));
    const uint16_t pointerTarget = Variable("PP" + suffix, typ, size, garbage);
    const uint16_t pointer = PointerTo("P" + suffix, pointerTarget, false);
    const uint16_t indirectTarget = Variable("IT" + suffix, typ, size, garbage);
    const Bytes_t fromLong = Slice(Contents[longSource], 0, size);
    // A byte source widens with zero bytes above it, so A5 stored into a 3-byte variable gives A5
    // 00 00.
    Bytes_t fromByte(size, 0);
    fromByte[0] = 0xA5;
    Bytes_t fromLiteral = Slice({0x44, 0x33, 0x22, 0x11}, 0, size);
    const std::string name = std::string("width ") + std::to_string(size) + ": ";
    cases.push_back({name + "a literal into a global", [=] { Literal(0x11223344); StoreVariable(typ, tyLongInt, global); },
                     global, fromLiteral});
    cases.push_back({name + "a long variable into a near frame variable",
                     [=] { PushVariable(tyLongInt, longSource); StoreVariable(typ, tyLongInt, nearFrame); }, nearFrame,
                     fromLong});
    cases.push_back({name + "a byte variable into a frame variable beyond std reach",
                     [=] { PushVariable(tyByte, byteSource); StoreVariable(typ, tyByte, farFrame); }, farFrame,
                     fromByte});
    cases.push_back({name + "a long through a VAR parameter",
                     [=] { PushVariable(tyLongInt, longSource); StoreVarParam(typ, param); }, paramTarget, fromLong});
    cases.push_back({name + "a byte through a VAR parameter in the frame",
                     [=] { PushVariable(tyByte, byteSource); StoreVarParam(typ, frameParam); }, frameParamTarget,
                     fromByte});
    cases.push_back({name + "a literal through a VAR parameter beyond ldd reach",
                     [=] { Literal(0x11223344); StoreVarParam(typ, farParam); }, farParamTarget, fromLiteral});
    cases.push_back({name + "a literal through a pointer", [=] { Literal(0x11223344); StoreVarParam(typ, pointer); },
                     pointerTarget, fromLiteral});
    // The destination address is pushed before the value, and StoreIndirect takes both from the
    // operand stack.
    cases.push_back({name + "a long through an address on the operand stack",
                     [=] {
                       PushAddress(indirectTarget);
                       PushVariable(tyLongInt, longSource);
                       StoreIndirect(typ);
                     },
                     indirectTarget, fromLong});
  }
  Run(cases);
}

// String stores are cut to the destination's room: "hello!" and HELLOWORLD become 5 characters in
// a STRING[5]. CT is read from program memory, and FS lies in the frame. Records and an array are
// copied byte for byte, from RAM, from program memory, into the frame and through a VAR parameter.
TEST_F(StoreRun, StringsArraysAndRecordsAreCopied) {
  const Bytes_t garbage(11, 0xEE);
  const uint16_t s = Variable("S", tyArray, 6, garbage, string5);
  const uint16_t empty = Variable("E", tyArray, 6, garbage, string5);
  const uint16_t fromVariable = Variable("SV", tyArray, 6, garbage, string5);
  const uint16_t longText = Variable("LT", tyArray, 11, Pascal("HELLOWORLD"), string10);
  const uint16_t fromFlash = Variable("SF", tyArray, 6, garbage, string5);
  const uint16_t flashText = Variable("CT", tyArray, 11, Pascal("FLASH"), string10);
  Entry(flashText).InFlash = true;
  const uint16_t frameString = FrameVariable("FS", tyArray, 6, 40, garbage, string5);
  const uint16_t paramTarget = Variable("ST", tyArray, 6, garbage, string5);
  const uint16_t param = PointerTo("VS", paramTarget, true);
  const uint16_t emptyTarget = Variable("ET", tyArray, 6, garbage, string5);
  const uint16_t emptyParam = PointerTo("VE", emptyTarget, true);
  // RECORD n: BYTE; name: STRING[5] END at offset 1
  const uint16_t record = Variable("R", tyRecord, 7, garbage, 2);
  // NAME describes the field; it is dropped from Contents and flagged as a field, so it gets no
  // storage and only tells StoreIndirectFromB the field's type.
  const uint16_t fieldName = Variable("NAME", tyArray, 6, {}, string5);
  Contents.erase(fieldName);
  Entry(fieldName).Fld = true;

  const uint16_t source = Variable("R2", tyRecord, 7, Sequence(0x31, 7), 2);
  const uint16_t flashSource = Variable("RC", tyRecord, 7, Sequence(0x51, 7), 2);
  Entry(flashSource).InFlash = true;
  const uint16_t copy = Variable("R1", tyRecord, 7, garbage, 2);
  const uint16_t copyFromFlash = Variable("R3", tyRecord, 7, garbage, 2);
  const uint16_t frameCopy = FrameVariable("RF", tyRecord, 7, 50, garbage, 2);
  const uint16_t recordTarget = Variable("RT", tyRecord, 7, garbage, 2);
  const uint16_t recordParam = PointerTo("VR", recordTarget, true);
  const uint16_t array = Array(tyWord, 0, 3, 2);
  const uint16_t a1 = Variable("A1", tyArray, 8, garbage, array);
  const uint16_t a2 = Variable("A2", tyArray, 8, Sequence(0x71, 8), array);

  // Both record-field cases write into R at offset 1, and each is checked right after it runs.
  // Byte 0 stays at 0xEE, showing that only the field is written.
  const std::vector<TStoreCase> cases = {
      {"a constant into a string", [=] { StringConstant("abc"); StoreVariable(tyArray, tyArray, s); }, s,
       Pascal("abc")},
      {"the empty constant", [=] { StringConstant(""); StoreVariable(tyArray, tyArray, empty); }, empty, {0}},
      {"a longer string variable, cut", [=] { PushVariable(tyArray, longText); StoreVariable(tyArray, tyArray, fromVariable); },
       fromVariable, Pascal("HELLO")},
      {"a string typed constant", [=] { PushVariable(tyArray, flashText); StoreVariable(tyArray, tyArray, fromFlash); },
       fromFlash, Pascal("FLASH")},
      {"a constant into a frame string", [=] { StringConstant("xy"); StoreVariable(tyArray, tyArray, frameString); },
       frameString, Pascal("xy")},
      {"a constant through a VAR parameter", [=] { StringConstant("hello!"); StoreVarParam(tyArray, param); },
       paramTarget, Pascal("hello")},
      {"the empty constant through a VAR parameter", [=] { StringConstant(""); StoreVarParam(tyArray, emptyParam); },
       emptyTarget, {0}},
      {"a constant into a record field",
       [=, this] {
         MarkAddressCode();
         PushAddress(record);
         AddFieldOffset(1);
         ShareAddressCode(false);
         StringConstant("fld");
         StoreIndirectFromB(tyArray, string5, fieldName);
       },
       record, Bytes_t{0xEE, 3, 'f', 'l', 'd'}},
      {"a string variable into a record field",
       [=, this] {
         MarkAddressCode();
         PushAddress(record);
         AddFieldOffset(1);
         ShareAddressCode(false);
         PushVariable(tyArray, longText);
         StoreIndirectFromB(tyArray, string5, fieldName);
       },
       record, Bytes_t{0xEE, 5, 'H', 'E', 'L', 'L', 'O'}},
      {"a record", [=] { PushVariable(tyRecord, source); StoreVariable(tyRecord, tyRecord, copy); }, copy,
       Contents[source]},
      {"a record in program memory",
       [=] { PushVariable(tyRecord, flashSource); StoreVariable(tyRecord, tyRecord, copyFromFlash); }, copyFromFlash,
       Contents[flashSource]},
      {"a record into the frame", [=] { PushVariable(tyRecord, source); StoreVariable(tyRecord, tyRecord, frameCopy); },
       frameCopy, Contents[source]},
      {"a record through a VAR parameter",
       [=] { PushVariable(tyRecord, source); StoreVarParam(tyRecord, recordParam); }, recordTarget, Contents[source]},
      {"an array", [=] { PushVariable(tyArray, a2); StoreVariable(tyArray, tyArray, a1); }, a1, Contents[a2]},
  };
  Run(cases);
}

} // namespace
