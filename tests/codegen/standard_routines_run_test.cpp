// The string, conversion, memory and heap routines run on the simulated ATmega328P with the
// runtime library. Each program runs many cases; every case leaves its result in its own slot
// of RAM together with the stack pointer, which must be back where it started. Expected values
// come from the host: std::string operations for the strings, std::to_string, snprintf and
// from_chars for the conversions, memmove and memset for memory.
#include "codegen/operand_loaders.h"
#include "codegen/runtime_interface.h"
#include "codegen/operand_stack.h"
#include "codegen/standard_routines.h"
#include "codegen/variable_pushes.h"
#include "codegen_fixture.h"
#include "codegen_run.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

namespace {

// StringVariable computes every variable's address from this value, so it must match where the
// assembler puts the first DATA label.
constexpr uint16_t DataBase = 0x0100; // the DATA segment's first label
// Result slots start here, above the variables that StringVariable lays out from DataBase.
constexpr uint16_t SlotBase = 0x0200; // results
// SetUp writes the stack pointer here once the stack is set up, and each case's saved stack
// pointer is compared with it. The variables these tests declare stay well below it.
constexpr uint16_t StackCell = 0x01FE; // the stack pointer at the start

// The text "Flash" in program memory, under the name of the flash variable FTXT.
const std::vector<std::string> FlashText = {"M|FTXT:", "\tDB 5,70,108,97,115,104"};

std::string StringAt(const TSimulatedAvr& avr, uint32_t address) {
  std::string text;
  const uint8_t length = avr.Data(address);
  for (uint32_t i = 1; i <= length; ++i)
    text += static_cast<char>(avr.Data(address + i));
  return text;
}

// Little-endian: bytes 78 56 34 12 read as 0x12345678. The top byte is widened to uint32_t before
// its 24-bit shift, so a value of 0x80 or more lands in bit 31 unsigned.
uint32_t ReadLong(const TSimulatedAvr& avr, uint32_t address) {
  return avr.Data(address) | avr.Data(address + 1) << 8 | avr.Data(address + 2) << 16 |
         static_cast<uint32_t>(avr.Data(address + 3)) << 24;
}

// Pascal's COPY, DELETE, INSERT, POS and STRADD on host strings (positions from 1, 0 counted as
// 1 where the routines do, everything clipped to the string and to the room given).
std::string HostCopy(const std::string& s, int index, int count) {
  // On "Hello, world", COPY(0,3) is taken as COPY(1,3) and gives "Hel". COPY(13,1) starts past the
  // 12 characters and gives "". substr clips COPY(8,255) to "world".
  index = std::max(index, 1);
  if (index > static_cast<int>(s.size()))
    return "";
  return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

std::string HostDelete(std::string s, int index, int count) {
  // An index of 0 or past the end deletes nothing. DELETE(12,5) erases only the last character,
  // because erase clips the count.
  if (index < 1 || index > static_cast<int>(s.size()))
    return s;
  return s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

std::string HostInsert(const std::string& source, std::string dest, int pos, int room) {
  // A position below 1 inserts at the front, and one past the end appends. Example: "XYZ" into
  // "abcdef" at 3 with room 7 gives "abXYZcdef", clipped to "abXYZcd".
  pos = std::clamp(pos, 1, static_cast<int>(dest.size()) + 1);
  dest.insert(static_cast<size_t>(pos - 1), source);
  return dest.substr(0, static_cast<size_t>(room));
}

int HostPos(const std::string& pattern, const std::string& text, int start) {
  // An empty pattern is never found, and a start past the text makes find return npos, so POS('o',
  // 255) is 0. POS('o', 6) skips the 'o' of "Hello" and gives 9.
  if (pattern.empty())
    return 0;
  const size_t found = text.find(pattern, static_cast<size_t>(std::max(start, 1) - 1));
  return found == std::string::npos ? 0 : static_cast<int>(found) + 1;
}

std::string HostStrAdd(const std::string& dest, const std::string& source, int room) {
  // A destination that already fills the room is returned unchanged. Otherwise the joined string
  // is clipped, so "abc" plus "defgh" with room 5 gives "abcde".
  if (static_cast<int>(dest.size()) >= room)
    return dest;
  return (dest + source).substr(0, static_cast<size_t>(room));
}

// STRTOINT's rule: decimal digits after an optional sign, in the LONGINT range.
std::optional<int32_t> HostStrToInt(std::string text) {
  // from_chars accepts a '-' but not a '+', so a leading '+' is removed here. What is left must
  // then be neither empty nor start with another sign, which rejects "+" and "+-5".
  if (!text.empty() && text[0] == '+') {
    text.erase(0, 1);
    if (text.empty() || text[0] == '-')
      return std::nullopt;
  }
  int32_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no blanks, stops at the first non-digit and reports values out of range. So "
  // 1", "12a", "1 " (ptr short of end) and "2147483648" all fail, while "-0" and "007" give 0 and
  // 7.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end)
    return std::nullopt;
  return value;
}

// "%0*X" pads to at least the digit count, and substr keeps only the last digits, so bits above
// the width are dropped: SHORTINT -128 reads as 0xFFFFFF80 and yields "80".
std::string HexDigits(uint32_t value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return std::string(buffer).substr(std::strlen(buffer) - static_cast<size_t>(digits));
}

class StandardRoutineRun : public CodeGenTest {
protected:
  // The stack is set up before its pointer is recorded, so StackCell holds the value that every
  // case must restore.
  void SetUp() override {
    CodeGenTest::SetUp();
    Directives.RegTrack = false;
    EmitRawLine("\tLink 0,0100H");
    for (const std::string& line : StackSetupLines())
      EmitRawLine(line);
    RecordStackPointer(StackCell);
  }

  // A RAM string variable of `size` bytes (length byte included), placed in DATA in order.
  uint16_t StringVariable(const std::string& name, uint16_t size) {
    // Registers the variable at level 1 and adds its DS line. Its address is DataBase plus the
    // sizes of the variables declared before it, which holds only while the DS lines stay in
    // declaration order at the start of DATA.
    TIdentifierEntry& e = Add(name, ikVariable, tyArray);
    e.Lev = 1;
    e.Size = size;
    data_.push_back("M|" + name + ":\tDS " + std::to_string(size));
    addresses_[Last()] = static_cast<uint16_t>(DataBase + dataSize_);
    dataSize_ = static_cast<uint16_t>(dataSize_ + size);
    return Last();
  }
  // Only ids made by StringVariable are in the map; at() throws for any other id, such as a flash
  // variable's.
  uint16_t AddressOf(uint16_t id) const { return addresses_.at(id); }
  // A variable in program memory, its data given to Run in a CONST section.
  uint16_t FlashVariable(const std::string& name) {
    // A flash variable gets no DS line. Its label and bytes come from the lines handed to Run,
    // such as FlashText.
    TIdentifierEntry& e = Add(name, ikVariable, tyArray);
    e.Lev = 1;
    e.InFlash = true;
    return Last();
  }

  // The bytes are written by emitted ldi/sts pairs, so they land when the program reaches this
  // point. A later case can therefore reset a variable that an earlier case changed.
  static void Poke(uint32_t address, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      EmitLine("ldi R24," + std::to_string(bytes[i]));
      EmitLine("sts " + std::to_string(address + i) + ",R24");
    }
  }
  static void PokeString(uint32_t address, const std::string& text) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(text.size())};
    bytes.insert(bytes.end(), text.begin(), text.end());
    Poke(address, bytes);
  }
  // The string at the RAM address copied onto the run-time stack, as a string operand.
  static void PushStringFrom(uint32_t address) {
    // __pushString copies the string at Z onto the run-time stack. The operand record added after
    // it keeps the code generator's operand stack in step with the real one.
    EmitLine(".ldwi Z," + std::to_string(address));
    EmitRuntimeCall("__pushString");
    PushOperand(0, 0, OperandClass::String, OperandKind::OnStack, 0);
  }
  // The operand is dropped after the call so the operand stack matches the bytes that __popString
  // has taken off.
  static void PopStringTo(uint32_t address) {
    EmitLine("ldi R16,255");
    EmitLine(".ldwi Z," + std::to_string(address));
    EmitRuntimeCall("__popString");
    DropOperands(1);
  }
  // A number as a literal, or computed onto the run-time stack as a byte or as a word.
  enum class TForm { Literal, StackByte, StackWord };
  static void EnterNumber(int32_t value, TForm form) {
    // A literal emits no code; the emitter sees the constant itself. The stack forms push only the
    // low 8 or 16 bits, so a byte form carries values 0 to 255.
    if (form == TForm::Literal) {
      PushOperand(value, 0, OperandClass::Number, OperandKind::Literal, 0);
    } else if (form == TForm::StackByte) {
      EmitLine("ldi R16," + std::to_string(value & 0xFF));
      EmitTagged(LineTag::PushBA, ".PushBA");
      PushOperand(0, 0, OperandClass::Byte, OperandKind::OnStack, 0);
    } else {
      EmitLine(".ldwi WA," + std::to_string(value & 0xFFFF));
      EmitTagged(LineTag::PushWA, ".PushWA");
      PushOperand(0, 0, OperandClass::Integer, OperandKind::OnStack, 0);
    }
  }
  // The type the front end gives a number entered in the form.
  static TTypeCode TypeOf(TForm form) { return form == TForm::StackWord ? tyInteger : tyByte; }
  // As the front end enters a designator's address.
  static void EnterVariableAddress(uint16_t id) { PushAddress(id); }
  // For a destination known only at run time, the address is pushed as a word operand instead of a
  // variable reference.
  static void EnterComputedAddress(uint32_t address) {
    EmitLine(".ldwi Z," + std::to_string(address));
    EmitTagged(LineTag::PushZ, ".PushZ");
    PushOperand(0, 0, OperandClass::Word, OperandKind::OnStack, 0);
  }
  // The low byte goes first, the same order in which DataWord reads it.
  static void RecordStackPointer(uint32_t address) {
    EmitLine("in R24,SPL");
    EmitLine("sts " + std::to_string(address) + ",R24");
    EmitLine("in R24,SPH");
    EmitLine("sts " + std::to_string(address + 1) + ",R24");
  }
  // Widens the top operand to a long in LA, then stores R16 to R19, lowest byte first.
  static void StoreTopLong(uint32_t address) {
    LoadOperandLong(1, TRegisterGroup::LA);
    DropOperands(1);
    for (int i = 0; i < 4; ++i)
      EmitLine("sts " + std::to_string(address + i) + ",R" + std::to_string(16 + i));
  }

  // Call once, after every case has been emitted. cli then sleep stops the program with no
  // interrupt to wake it. The extra lines follow the code, then the DATA variables, then END,
  // which must come last.
  bool Run(TSimulatedAvr& avr, const std::vector<std::string>& extra = {}) {
    EmitRawLine("\tcli");
    EmitRawLine("\tsleep");
    for (const std::string& line : extra)
      EmitRawLine(line);
    EmitRawLine("\tDATA");
    for (const std::string& line : data_)
      EmitRawLine(line);
    EmitRawLine("\tEND");
    return BuildAndRun(avr);
  }

private:
  // The DS lines in declaration order, each variable's address, and the bytes laid out so far.
  std::vector<std::string> data_;
  std::map<uint16_t, uint16_t> addresses_;
  uint16_t dataSize_ = 0;
};

// Each case's slot holds its result (a string with its length byte, or a number) and then the
// stack pointer after the case.
uint32_t ResultSize(const std::string& text, int number) {
  // A number result takes one byte, and a string takes its length byte plus its characters. The
  // slot then holds two stack pointer bytes, so slots advance by this size plus 2.
  return number >= 0 ? 1 : static_cast<uint32_t>(text.size()) + 1;
}

TEST_F(StandardRoutineRun, CopyDeleteInsertStrAddAndPosFollowTheHostStrings) {
  const std::string text = "Hello, world";
  // Sizes count the length byte, so SRC and PAT hold 20 characters and WORK holds 40.
  const uint16_t source = StringVariable("SRC", 21);
  const uint16_t work = StringVariable("WORK", 41);
  const uint16_t pattern = StringVariable("PAT", 21);
  const uint16_t flashId = FlashVariable("FTXT");
  // SRC is written once. COPY and POS must not change it, and the last check confirms this.
  PokeString(AddressOf(source), text);

  struct TCheck {
    std::string Name;
    std::string Expected; // the string in the slot
    int Number = -1;      // or the byte there
  };
  std::vector<TCheck> checks;
  uint32_t slot = SlotBase;
  // Called after each case's code. It records the stack pointer right after the result, so the
  // read loop below must walk the checks with the same sizes in the same order.
  const auto endCase = [&](const std::string& name, const std::string& expected, int number = -1) {
    const uint32_t size = ResultSize(expected, number);
    RecordStackPointer(slot + size);
    checks.push_back({name, expected, number});
    slot += size + 2;
  };
  // The index and the count of one case take different forms: with f = 0 the index is a literal
  // and the count a byte on the stack; with f = 2 they are a word and a literal.
  const TForm forms[] = {TForm::Literal, TForm::StackByte, TForm::StackWord};
  const char* formNames[] = {"literal", "byte on stack", "word on stack"};

  // COPY, the index and count in every form, from RAM and from program memory.
  const std::pair<int, int> copies[] = {{1, 5}, {8, 255}, {0, 3}, {12, 1}, {13, 1}, {200, 4}, {3, 0}, {1, 12}};
  for (const auto& [index, count] : copies)
    for (int f = 0; f < 3; ++f) {
      // The operands go in the order of COPY(s, index, count), and EmitCopy is told the type of
      // each number.
      EnterVariableAddress(source);
      EnterNumber(index, forms[f]);
      EnterNumber(count, forms[(f + 1) % 3]);
      EmitCopy(TypeOf(forms[f]), TypeOf(forms[(f + 1) % 3]));
      PopStringTo(slot);
      endCase("COPY(" + std::to_string(index) + "," + std::to_string(count) + ") " + formNames[f],
              HostCopy(text, index, count));
    }
  // "Flash" from program memory: COPY(2,3) gives "las", and COPY(5,99) is clipped to "h".
  for (const auto& [index, count] : {std::pair{2, 3}, std::pair{5, 99}}) {
    EnterVariableAddress(flashId);
    EnterNumber(index, TForm::StackWord);
    EnterNumber(count, TForm::Literal);
    EmitCopy(tyInteger, tyByte);
    PopStringTo(slot);
    endCase("COPY from program memory", HostCopy("Flash", index, count));
  }

  // DELETE on a fresh copy of the text each time.
  const std::pair<int, int> deletes[] = {{1, 1}, {6, 2}, {12, 5}, {0, 3}, {13, 1}, {3, 0}, {1, 200}};
  for (const auto& [index, count] : deletes)
    for (int f = 0; f < 3; ++f) {
      // WORK is rewritten before each DELETE because the routine changes it in place. The result
      // is then copied out with PushStringFrom.
      PokeString(AddressOf(work), text);
      EnterVariableAddress(work);
      EnterNumber(index, forms[f]);
      // (f + 2) % 3 pairs the forms differently from COPY: a literal index with a word count, a
      // byte with a literal, a word with a byte.
      EnterNumber(count, forms[(f + 2) % 3]);
      EmitDelete(TypeOf(forms[f]), TypeOf(forms[(f + 2) % 3]));
      // DELETE, INSERT and STRADD leave no operand behind.
      EXPECT_EQ(OperandStack.Count, 0);
      PushStringFrom(AddressOf(work));
      PopStringTo(slot);
      endCase("DELETE(" + std::to_string(index) + "," + std::to_string(count) + ")", HostDelete(text, index, count));
    }

  // INSERT with room for 40 characters and for fewer.
  struct TInsert {
    std::string Source, Dest;
    int Pos, MaxLen;
  };
  // 41 is WORK's size. The expected room is MaxLen - 1 because the length byte takes one. Example:
  // "XY" at position 8 of "abcdef" with MaxLen 7 is clamped to position 7 and gives "abcdefXY",
  // clipped to "abcdef".
  const TInsert inserts[] = {{"XY", "abcdef", 1, 41},  {"XY", "abcdef", 4, 41}, {"XY", "abcdef", 7, 41},
                             {"XY", "abcdef", 99, 41}, {"XY", "abcdef", 0, 41}, {"", "abcdef", 3, 41},
                             {"XY", "", 1, 41},        {"XYZ", "abcdef", 3, 8}, {"XYZ", "abcdef", 6, 7},
                             {"XY", "abcdef", 8, 7},   {"XYZ", "abcdef", 1, 3}};
  for (const TInsert& c : inserts)
    for (TForm form : {TForm::Literal, TForm::StackByte}) {
      PokeString(AddressOf(work), c.Dest);
      PokeString(AddressOf(pattern), c.Source);
      // The source string goes first, then the destination address, then the position. The literal
      // form uses the named WORK, and the byte form uses its computed address.
      PushStringFrom(AddressOf(pattern));
      if (form == TForm::Literal)
        EnterVariableAddress(work);
      else
        EnterComputedAddress(AddressOf(work));
      EnterNumber(c.Pos, form);
      EmitInsert(c.MaxLen, TypeOf(form));
      EXPECT_EQ(OperandStack.Count, 0);
      PushStringFrom(AddressOf(work));
      PopStringTo(slot);
      endCase("INSERT('" + c.Source + "','" + c.Dest + "'," + std::to_string(c.Pos) + ")",
              HostInsert(c.Source, c.Dest, c.Pos, c.MaxLen - 1));
    }

  // STRADD into a named and into a computed destination; size 1 leaves it alone.
  struct TAdd {
    std::string Dest, Source;
    int MaxLen;
  };
  // MaxLen 1 leaves room for no characters. With MaxLen 2, "abc" already exceeds the one character
  // of room. Both keep "abc".
  const TAdd adds[] = {{"abc", "def", 41}, {"", "def", 41}, {"abc", "", 41}, {"abc", "defgh", 6},
                       {"abcde", "xy", 6}, {"abc", "def", 1}, {"abc", "d", 2}};
  for (const TAdd& c : adds)
    for (bool computed : {false, true}) {
      PokeString(AddressOf(work), c.Dest);
      PokeString(AddressOf(pattern), c.Source);
      // The destination address goes first, then the source string.
      if (computed)
        EnterComputedAddress(AddressOf(work));
      else
        EnterVariableAddress(work);
      PushStringFrom(AddressOf(pattern));
      EmitStrAdd(c.MaxLen);
      EXPECT_EQ(OperandStack.Count, 0);
      PushStringFrom(AddressOf(work));
      PopStringTo(slot);
      endCase("STRADD('" + c.Dest + "','" + c.Source + "'," + std::to_string(c.MaxLen) + ")",
              c.MaxLen <= 1 ? c.Dest : HostStrAdd(c.Dest, c.Source, c.MaxLen - 1));
    }

  // POS and POSN, in RAM and in program memory.
  struct TPos {
    std::string Pattern;
    int Start;
  };
  // Start 0 is taken as 1, starts 13 and 255 lie past the 12 characters, and a pattern longer than
  // the text is not found. "ll" from 4 misses the only "ll", which is at 3.
  const TPos positions[] = {{"o", 1},  {"o", 6},      {"world", 1}, {"xyz", 1},   {"", 1},
                            {"H", 0},  {"ld", 1},     {"d", 12},    {"d", 13},    {"o", 255},
                            {text, 1}, {text + "!", 1}, {"lo, w", 2}, {"ll", 4}};
  for (const TPos& c : positions)
    for (TForm form : {TForm::Literal, TForm::StackWord}) {
      PokeString(AddressOf(pattern), c.Pattern);
      // The pattern string goes first, then the text's address, then the start. POS leaves one
      // byte operand, which is stored as the slot's number.
      PushStringFrom(AddressOf(pattern));
      EnterVariableAddress(source);
      EnterNumber(c.Start, form);
      EmitPos(TypeOf(form));
      ASSERT_EQ(OperandStack.Count, 1);
      LoadOperandByte(1, TByteRegister::R16);
      DropOperands(1);
      EmitLine("sts " + std::to_string(slot) + ",R16");
      endCase("POSN('" + c.Pattern + "'," + std::to_string(c.Start) + ")", "", HostPos(c.Pattern, text, c.Start));
    }
  // In "Flash": "ash" is at 3, "h" from 3 is at 5, and "F" from 2 is not found.
  for (const TPos& c : {TPos{"ash", 1}, TPos{"h", 3}, TPos{"F", 2}}) {
    PokeString(AddressOf(pattern), c.Pattern);
    PushStringFrom(AddressOf(pattern));
    EnterVariableAddress(flashId);
    EnterNumber(c.Start, TForm::Literal);
    EmitPos(tyByte);
    LoadOperandByte(1, TByteRegister::R16);
    DropOperands(1);
    EmitLine("sts " + std::to_string(slot) + ",R16");
    endCase("POSN in program memory '" + c.Pattern + "'", "", HostPos(c.Pattern, "Flash", c.Start));
  }

  // A character as a string, and UPCASE.
  for (int c : {int('a'), int('z'), int('A'), int('`'), int('{'), int('0'), 0xE1, 0}) {
    // Characters 0 and 0xE1 check that no byte is treated specially. '`' and '{' sit just outside
    // 'a'..'z', so UPCASE must leave them unchanged. Above 127 the expected value is the byte
    // itself.
    EnterNumber(c, TForm::StackByte);
    EmitCharToString();
    PopStringTo(slot);
    endCase("CHAR " + std::to_string(c), std::string(1, static_cast<char>(c)));
    EnterNumber(c, TForm::Literal);
    EmitUpCase();
    LoadOperandByte(1, TByteRegister::R16);
    DropOperands(1);
    EmitLine("sts " + std::to_string(slot) + ",R16");
    endCase("UPCASE " + std::to_string(c), "", c < 128 ? std::toupper(c) : c);
  }
  // Keeps every slot under 0x0880, below the top of the ATmega328P's RAM at 0x08FF.
  ASSERT_LT(slot, 0x0880u);

  TSimulatedAvr avr("atmega328p");
  // One run covers all cases, and FlashText supplies FTXT.
  ASSERT_TRUE(Run(avr, FlashText));
  // Replays endCase's layout, comparing each result and then its saved stack pointer with the
  // value at StackCell.
  slot = SlotBase;
  for (const TCheck& c : checks) {
    if (c.Number >= 0)
      EXPECT_EQ(avr.Data(slot), c.Number) << c.Name;
    else
      EXPECT_EQ(StringAt(avr, slot), c.Expected) << c.Name;
    const uint32_t size = ResultSize(c.Expected, c.Number);
    EXPECT_EQ(avr.DataWord(slot + size), avr.DataWord(StackCell)) << c.Name << ": the stack is not back";
    slot += size + 2;
  }
  EXPECT_EQ(StringAt(avr, AddressOf(source)), text);
}

TEST_F(StandardRoutineRun, NumbersBecomeTextAndTextBecomesNumbers) {
  struct TCheck {
    std::string Name;
    std::string Text;
    int64_t Number;
  };
  std::vector<TCheck> checks;
  uint32_t slot = SlotBase;
  // A number takes 4 bytes, a text its length byte and characters.
  const auto sizeOf = [](const TCheck& c) { return c.Name.rfind("STRTOINT", 0) == 0 ? 4u : ResultSize(c.Text, -1); };
  // The check is pushed first because sizeOf reads its name.
  const auto endCase = [&](const std::string& name, const std::string& text, int64_t number = 0) {
    checks.push_back({name, text, number});
    RecordStackPointer(slot + sizeOf(checks.back()));
    slot += sizeOf(checks.back()) + 2;
  };

  struct TValue {
    TTypeCode Typ;
    int64_t Value;
  };
  // The limits of each type and values near them, for example 9 and 10, where a second digit
  // appears.
  const TValue values[] = {
      {tyByte, 0},         {tyByte, 9},       {tyByte, 10},         {tyByte, 255},         {tyChar, 'A'},
      {tyWord, 0},         {tyWord, 1000},    {tyWord, 65535},      {tyShortInt, -128},    {tyShortInt, -1},
      {tyShortInt, 0},     {tyShortInt, 127}, {tyInteger, -32768},  {tyInteger, -1},       {tyInteger, 12345},
      {tyInteger, 32767},  {tyLongInt, 0},    {tyLongInt, -1},      {tyLongInt, INT32_MIN}, {tyLongInt, INT32_MAX},
      {tyLongInt, 1000000000}, {tyLongInt, -70000}};
  // CHAR, SHORTINT and BYTE all become byte operands.
  const auto classOf = [](TTypeCode typ) {
    switch (typ) {
    case tyWord: return OperandClass::Word;
    case tyInteger: return OperandClass::Integer;
    case tyLongInt: return OperandClass::Long;
    default: return OperandClass::Byte;
    }
  };
  // The cast to the type's width gives the expected text, e.g. SHORTINT -1 prints "-1" and WORD
  // 65535 prints "65535".
  const auto hostDecimal = [](TTypeCode typ, int64_t v) {
    switch (typ) {
    case tyShortInt: return std::to_string(static_cast<int8_t>(v));
    case tyInteger: return std::to_string(static_cast<int16_t>(v));
    case tyLongInt: return std::to_string(static_cast<int32_t>(v));
    case tyWord: return std::to_string(static_cast<uint16_t>(v));
    default: return std::to_string(static_cast<uint8_t>(v));
    }
  };
  // Two hex digits for byte types, four for WORD and INTEGER, eight for LONGINT: INTEGER -1 gives
  // "FFFF".
  const auto hostHex = [](TTypeCode typ, int64_t v) {
    const int digits = typ == tyLongInt ? 8 : (typ == tyWord || typ == tyInteger) ? 4 : 2;
    return HexDigits(static_cast<uint32_t>(v), digits);
  };
  for (const TValue& v : values)
    for (bool literal : {false, true})
      for (bool hex : {false, true}) {
        const TOperandClass cls = classOf(v.Typ);
        if (literal) {
          PushOperand(static_cast<int32_t>(v.Value), 0, OperandClass::Number, OperandKind::Literal, 0);
        } else {
          // The full 32-bit pattern goes into WA, and the push tag follows the operand class, so
          // the pushed code and the operand record agree on the width.
          EmitLine(".LDLI WA,$" + HexDigits(static_cast<uint32_t>(v.Value), 8));
          EmitTagged(cls == OperandClass::Long ? LineTag::PushLA : cls == OperandClass::Byte ? LineTag::PushBA : LineTag::PushWA,
                     cls == OperandClass::Long ? ".PushLA" : cls == OperandClass::Byte ? ".PushBA" : ".PushWA");
          PushOperand(0, 0, cls, OperandKind::OnStack, 0);
        }
        // The item's type tells the conversion the width and signedness of its operand.
        TItem item{v.Typ, 0, 0};
        hex ? EmitIntToHex(item) : EmitIntToStr(item);
        ASSERT_EQ(OperandStack.Count, 1);
        PopStringTo(slot);
        endCase(std::string(hex ? "INTTOHEX " : "INTTOSTR ") + std::to_string(v.Typ) + " " + std::to_string(v.Value) +
                    (literal ? " literal" : ""),
                hex ? hostHex(v.Typ, v.Value) : hostDecimal(v.Typ, v.Value));
      }

  // This test declares no variables, so the start of DATA serves as scratch space for the text.
  const uint32_t textArea = 0x0100;
  // The LONGINT limits and one past each, signs alone or doubled, blanks before and after digits,
  // and '/' and ':', the characters on either side of '0'..'9' in ASCII.
  const std::string texts[] = {"0",     "123",         "-123",       "+7",          "007",        "-0",
                               "2147483647", "-2147483648", "2147483648", "-2147483649", "4294967296", "99999999999",
                               "",      "-",           "+",          "+-5",         "12a",        "a",
                               " 1",    "1 ",          "/",          ":"};
  for (const std::string& t : texts)
    for (int mode = 0; mode < 3; ++mode) {
      PokeString(textArea, t);
      PushStringFrom(textArea);
      // Mode 0 uses EmitStrToInt, whose fallback is 0. Modes 1 and 2 use EmitStrToIntDef with a
      // default of -77 as an INTEGER literal or -100000 as a LONGINT on the stack.
      if (mode == 0) {
        EmitStrToInt();
      } else {
        // The default as a literal, and computed onto the run-time stack above the string.
        if (mode == 1) {
          PushOperand(-77, 0, OperandClass::Number, OperandKind::Literal, 0);
        } else {
          EmitLine(".LDLI WA,$" + HexDigits(static_cast<uint32_t>(-100000), 8));
          EmitTagged(LineTag::PushLA, ".PushLA");
          PushOperand(0, 0, OperandClass::Long, OperandKind::OnStack, 0);
        }
        EmitStrToIntDef(mode == 1 ? tyInteger : tyLongInt);
      }
      ASSERT_EQ(OperandStack.Count, 1);
      // The result is stored as four bytes, whatever its class.
      StoreTopLong(slot);
      // Text that does not parse yields the default: "12a" in mode 1 gives -77.
      const int32_t fallback = mode == 0 ? 0 : mode == 1 ? -77 : -100000;
      endCase("STRTOINT mode " + std::to_string(mode) + " '" + t + "'", "", HostStrToInt(t).value_or(fallback));
    }
  ASSERT_LT(slot, 0x0880u);

  TSimulatedAvr avr("atmega328p");
  ASSERT_TRUE(Run(avr));
  slot = SlotBase;
  for (const TCheck& c : checks) {
    // The same prefix test as in sizeOf picks between a long and a string.
    if (c.Name.rfind("STRTOINT", 0) == 0)
      EXPECT_EQ(static_cast<int32_t>(ReadLong(avr, slot)), c.Number) << c.Name;
    else
      EXPECT_EQ(StringAt(avr, slot), c.Text) << c.Name;
    EXPECT_EQ(avr.DataWord(slot + sizeOf(c)), avr.DataWord(StackCell)) << c.Name << ": the stack is not back";
    slot += sizeOf(c) + 2;
  }
}

TEST_F(StandardRoutineRun, FillMoveReadAndTheHeap) {
  // P, Q, MK and G are two-byte cells marked as pointers. G is the last variable, so the heap must
  // start beyond it.
  const uint16_t text = StringVariable("TXT", 8);
  const uint16_t flashText = FlashVariable("FTXT");
  const uint16_t pointers[4] = {StringVariable("P", 2), StringVariable("Q", 2), StringVariable("MK", 2),
                                StringVariable("G", 2)};
  for (uint16_t id : pointers)
    CompilerTables.IdentifierTable[id].IsPointer = true;
  PokeString(AddressOf(text), "abc");

  // Memory mirrored on the host: 0x0500..0x057F.
  constexpr uint32_t area = 0x0500;
  // Because 7 is odd, i * 7 + 1 gives 128 different byte values, so a byte moved to the wrong
  // place shows up.
  std::vector<uint8_t> host(0x80);
  for (size_t i = 0; i < host.size(); ++i)
    host[i] = static_cast<uint8_t>(i * 7 + 1);
  // Written at run time before the fills and moves, which run in the same order as the host mirror
  // applies them.
  Poke(area, host);

  struct TFill {
    uint32_t Offset, Count;
    uint8_t Value;
    bool Computed;
  };
  // A count of 0 must leave memory untouched. The computed cases put the count on the stack as a
  // word and the value as a byte.
  for (const TFill& f : {TFill{1, 5, 0x5A, false}, TFill{10, 0, 0x11, true}, TFill{20, 10, 0xFF, true}}) {
    EnterComputedAddress(area + f.Offset);
    EnterNumber(static_cast<int32_t>(f.Count), f.Computed ? TForm::StackWord : TForm::Literal);
    EnterNumber(f.Value, f.Computed ? TForm::StackByte : TForm::Literal);
    EmitFillChar(tyWord);
    std::memset(host.data() + f.Offset, f.Value, f.Count);
  }
  struct TMove {
    uint32_t From, To, Count;
  };
  // 40 to 60 does not overlap. 60 to 63 overlaps with the destination above the source, and 80 to
  // 77 with it below, so only a copy from the correct end matches memmove. A count of 0 moves
  // nothing.
  for (const TMove& m : {TMove{40, 60, 8}, TMove{60, 63, 10}, TMove{80, 77, 10}, TMove{0, 100, 0}}) {
    EnterComputedAddress(area + m.From);
    EnterComputedAddress(area + m.To);
    EnterNumber(static_cast<int32_t>(m.Count), TForm::StackWord);
    EmitMove(false, tyWord);
    std::memmove(host.data() + m.To, host.data() + m.From, m.Count);
  }
  // The six bytes of FTXT, its length byte and text, go to offset 110 of the mirrored area.
  EnterVariableAddress(flashText);
  EnterComputedAddress(area + 110);
  EnterNumber(6, TForm::Literal);
  EmitMove(true, tyByte);
  std::memcpy(host.data() + 110, "\x05" "Flash", 6);

  // LENGTH: the byte at an address, in RAM and in program memory.
  EnterVariableAddress(text);
  // The byte at the address is the length byte. Results go to 1536 and 1537, above the mirrored
  // area.
  PushByteAt();
  LoadOperandByte(1, TByteRegister::R16);
  DropOperands(1);
  EmitLine("sts 1536,R16");
  EnterVariableAddress(flashText);
  PushByteAt();
  LoadOperandByte(1, TByteRegister::R16);
  DropOperands(1);
  EmitLine("sts 1537,R16");

  // The heap: placed by the library when HeapPtr is 0. NEW stores the address in the pointer
  // itself; P's old target must stay untouched.
  UseExternName("HeapPtr");
  // HeapPtr is cleared so the library places the heap. Its address is saved at 1538 so the host
  // can read HeapPtr afterwards.
  EmitLine("ldi R24,0");
  EmitLine("sts HeapPtr,R24");
  EmitLine("sts HeapPtr+1,R24");
  EmitLine("ldi R24,.lo(HeapPtr)");
  EmitLine("sts 1538,R24");
  EmitLine("ldi R24,.hi(HeapPtr)");
  EmitLine("sts 1539,R24");
  // P already points at 0x0640, which holds 0xEEEE. NEW must replace P's value without writing
  // through it.
  Poke(AddressOf(pointers[0]), {0x40, 0x06});
  Poke(0x0640, {0xEE, 0xEE});
  // NEW of 10 sets P to the heap base, and NEW of 3 gives base + 10. MARK gives base + 13, and NEW
  // of 7 (a word on the stack) also gets base + 13. RELEASE to MK sets the heap back, so the
  // second MARK reads base + 13.
  PushLiteral(10);
  EmitMalloc();
  StoreWordThroughVar(pointers[0]);
  PushLiteral(3);
  EmitMalloc();
  StoreWordThroughVar(pointers[1]);
  EmitMark();
  StoreWordThroughVar(pointers[2]);
  EnterNumber(7, TForm::StackWord);
  EmitMalloc();
  StoreWordThroughVar(pointers[3]);
  EmitRelease(pointers[2]);
  EmitMark();
  // The mark, a word in WA, is stored low byte first, R16 then R17.
  LoadOperandWord(1, TRegisterPair::WA);
  DropOperands(1);
  EmitLine("sts 1540,R16");
  EmitLine("sts 1541,R17");
  EXPECT_EQ(OperandStack.Count, 0);
  // The stack pointer after the heap calls goes to 1542 and is compared with StackCell.
  RecordStackPointer(1542);

  TSimulatedAvr avr("atmega328p");
  ASSERT_TRUE(Run(avr, FlashText));
  for (size_t i = 0; i < host.size(); ++i)
    EXPECT_EQ(avr.Data(area + static_cast<uint32_t>(i)), host[i]) << "offset " << i;
  EXPECT_EQ(avr.Data(1536), 3) << "LENGTH in RAM";
  EXPECT_EQ(avr.Data(1537), 5) << "LENGTH in program memory";
  const uint16_t heapPtrCell = avr.DataWord(1538);
  const uint16_t base = avr.DataWord(AddressOf(pointers[0]));
  // The base must lie above both HeapPtr's cell and G, the program's last variable, and below the
  // mirrored area.
  EXPECT_GE(base, heapPtrCell + 2) << "the heap starts inside the library's data";
  EXPECT_GE(base, AddressOf(pointers[3]) + 2) << "the heap starts inside the program's data";
  EXPECT_LT(base, 0x0500);
  EXPECT_EQ(avr.DataWord(AddressOf(pointers[1])), base + 10);
  EXPECT_EQ(avr.DataWord(AddressOf(pointers[2])), base + 13);
  EXPECT_EQ(avr.DataWord(AddressOf(pointers[3])), base + 13);
  EXPECT_EQ(avr.DataWord(1540), base + 13) << "RELEASE puts the heap back to the mark";
  // The heap pointer itself ends at the mark.
  EXPECT_EQ(avr.DataWord(heapPtrCell), base + 13);
  EXPECT_EQ(avr.DataWord(0x0640), 0xEEEE) << "NEW wrote through the pointer's old value";
  EXPECT_EQ(avr.DataWord(1542), avr.DataWord(StackCell));
}

TEST_F(StandardRoutineRun, WordPartsAndTheStringBehindAReturnedPointer) {
  const uint16_t text = StringVariable("TXT", 8);
  PokeString(AddressOf(text), "ptr");
  struct TPart {
    void (*Emit)();
    TOperandClass Class;
    uint32_t Value, Expected;
  };
  // The low and high byte of a word, and the low and high word of a long.
  const TPart parts[] = {{EmitLo, OperandClass::Word, 0x1234, 0x34},
                         {EmitHi, OperandClass::Word, 0x1234, 0x12},
                         {EmitLoWord, OperandClass::Long, 0x12345678, 0x5678},
                         {EmitHiWord, OperandClass::Long, 0x12345678, 0x1234}};
  uint32_t slot = SlotBase;
  for (const TPart& p : parts) {
    // The value is pushed at its class's width, and the part emitter replaces the top operand.
    EmitLine(".LDLI WA," + std::to_string(p.Value));
    EmitTagged(p.Class == OperandClass::Long ? LineTag::PushLA : LineTag::PushWA,
               p.Class == OperandClass::Long ? ".PushLA" : ".PushWA");
    PushOperand(0, 0, p.Class, OperandKind::OnStack, 0);
    p.Emit();
    // Each part is widened to four bytes, and the read loop compares only its low byte or word
    // through a mask.
    StoreTopLong(slot);
    slot += 4;
  }
  // A function returned the string's address; the caret fetches the string.
  EmitLine(".ldwi WA," + std::to_string(AddressOf(text)));
  EmitTagged(LineTag::PushWA, ".PushWA");
  PushOperand(0, 0, OperandClass::Word, OperandKind::OnStack, 0);
  RepushStringResult();
  ASSERT_EQ(OperandStack.Count, 1);
  EXPECT_EQ(OperandAt(1).Class, OperandClass::Array);
  PopStringTo(slot);
  // "ptr" takes four bytes with its length byte, so the stack pointer is saved right after it.
  RecordStackPointer(slot + 4);

  TSimulatedAvr avr("atmega328p");
  ASSERT_TRUE(Run(avr));
  slot = SlotBase;
  for (const TPart& p : parts) {
    const uint32_t mask = p.Emit == EmitLo || p.Emit == EmitHi ? 0xFF : 0xFFFF;
    EXPECT_EQ(ReadLong(avr, slot) & mask, p.Expected);
    slot += 4;
  }
  EXPECT_EQ(StringAt(avr, slot), "ptr");
  EXPECT_EQ(avr.DataWord(slot + 4), avr.DataWord(StackCell));
}

} // namespace
