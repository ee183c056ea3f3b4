// The runtime library's string comparisons and concatenations on the simulated ATmega328P: the
// operands are pushed as the generated code leaves them (length byte on top, characters in
// order below it), the result string is popped into RAM, and the stack must come back to where
// it started.
#include "runtime_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Results start at RAM address 0x100: the comparison test gives each case four bytes from here,
// and every concatenation program writes its one result string here.
constexpr uint32_t ResultBase = 0x100;

// The characters go on last one first, so popping yields them in text order after the length byte:
// "ab" pushes 'b', then 'a', then 2, and pops as 2, 'a', 'b'.
void PushString(std::vector<std::string>& body, const std::string& text) {
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    body.push_back("\tLDI\tR24," + std::to_string(static_cast<unsigned char>(*it)));
    body.push_back("\tPUSH\tR24");
  }
  // The longest operand in these tests, 255 characters, still fits the LDI immediate.
  body.push_back("\tLDI\tR24," + std::to_string(text.size()));
  body.push_back("\tPUSH\tR24");
}

// Pops the result string to address (length byte first) and stores SPL and SPH after it at
// address + 256 and + 257.
void PopString(std::vector<std::string>& body, uint32_t address, int label) {
  // The label number keeps the two labels distinct if PopString is emitted more than once into one
  // program.
  const std::string loop = "POPLOOP" + std::to_string(label);
  const std::string done = "POPDONE" + std::to_string(label);
  // X walks up from address. A zero length branches straight past the loop; otherwise R25 counts
  // the characters down. A string takes at most 256 bytes, so the stack pointer cells at +256
  // never overlap the result.
  body.insert(body.end(), {"\tLDI\tR26," + std::to_string(address & 0xFF), "\tLDI\tR27," + std::to_string(address >> 8),
                           "\tPOP\tR25", "\tST\tX+,R25", "\tTST\tR25", "\tBREQ\t" + done, loop + ":\tPOP\tR24",
                           "\tST\tX+,R24", "\tDEC\tR25", "\tBRNE\t" + loop, done + ":\tIN\tR24,SPL",
                           "\tSTS\t" + std::to_string(address + 256) + ",R24", "\tIN\tR24,SPH",
                           "\tSTS\t" + std::to_string(address + 257) + ",R24"});
}

// Reads a Pascal string from simulated RAM: the length byte, then that many characters.
std::string StringAt(const TSimulatedAvr& avr, uint32_t address) {
  std::string text;
  const uint8_t length = avr.Data(address);
  for (uint32_t i = 1; i <= length; ++i)
    text += static_cast<char>(avr.Data(address + i));
  return text;
}

} // namespace

TEST(RuntimeStrings, ComparisonsOrderByCharactersThenLengthAndTakeBothStringsOff) {
  struct TCase {
    std::string Left, Right;
  } cases[] = {{"abc", "abc"}, {"abc", "abd"}, {"abd", "abc"}, {"ab", "abc"}, {"abc", "ab"},
               {"", ""},       {"", "a"},      {"b", "abc"},   {"\xFF", "\x01"}};
  const char* routines[] = {"__sequ", "__snotequ", "__sless", "__slessorequ", "__sgreater", "__sgreaterorequ"};
  std::vector<std::string> head;
  std::vector<std::string> body;
  for (const char* r : routines)
    head.push_back(std::string("\tEXTERN\t") + r);
  uint32_t address = ResultBase;
  for (const char* r : routines)
    for (const TCase& c : cases) {
      // Left is pushed first, so Right's length byte is on top when the routine is called.
      PushString(body, c.Left);
      PushString(body, c.Right);
      body.push_back(std::string("\t.CALL\t") + r);
      // Each four-byte slot keeps R16 (the routine's boolean), SREG for the Z flag, and SPL; the
      // fourth byte is unused.
      body.insert(body.end(), {"\tIN\tR24,SREG", "\tSTS\t" + std::to_string(address) + ",R16",
                               "\tSTS\t" + std::to_string(address + 1) + ",R24", "\tIN\tR24,SPL",
                               "\tSTS\t" + std::to_string(address + 2) + ",R24"});
      address += 4;
    }
  // All 54 cases, six routines by nine pairs, run as one program.
  const TRuntimeRun run = RunOnSimulator(head, body);
  ASSERT_TRUE(run.Built) << run.Messages;
  ASSERT_TRUE(run.Finished);
  address = ResultBase;
  for (const char* r : routines)
    for (const TCase& c : cases) {
      const std::string& a = c.Left;
      const std::string& b = c.Right;
      // The order is one bit (1 less, 2 equal, 4 greater), so each routine below is a mask of the
      // orders it accepts.
      const int order = a.compare(b) < 0 ? 1 : a == b ? 2 : 4; // std::string compares bytes unsigned
      const std::string name = r;
      // Example: "ab" against "abc" has order 1. __slessorequ's mask 3 includes it, so R16 must be
      // 1, while __sgreater's mask 4 gives 0.
      const int mask = name == "__sequ" ? 2 : name == "__snotequ" ? 5 : name == "__sless" ? 1
                       : name == "__slessorequ" ? 3 : name == "__sgreater" ? 4 : 6;
      const bool want = (order & mask) != 0;
      const std::string what = name + "('" + a + "', '" + b + "')";
      EXPECT_EQ(run.Avr->Data(address), want ? 1 : 0) << what;
      // Z is bit 1 of SREG and must be clear exactly when the result is true.
      EXPECT_EQ((run.Avr->Data(address + 1) & 0x02) != 0, !want) << what << ": Z flag";
      // Only the low byte of the stack pointer is kept, and 0xFF is its value at the start, so
      // both operands have been removed.
      EXPECT_EQ(run.Avr->Data(address + 2), 0xFF) << what << ": both strings taken off";
      address += 4;
    }
}

// Unlike the comparisons, every case here is built and run as its own program.
TEST(RuntimeStrings, ConcatenationsLeaveOneStringInPlaceOfTheirOperands) {
  // 200 plus 100 characters exceeds 255, so the expected result is clipped to the first 55
  // characters of the right operand.
  const std::string long200(200, 'x');
  const std::string long255(255, 'y');
  struct TCase {
    const char* Routine;
    std::string Left, Right; // strings; for a character operand its one character
    std::string Expected;
  } cases[] = {
      {"__AddStrings", "abc", "de", "abcde"},
      {"__AddStrings", "", "de", "de"},
      {"__AddStrings", "abc", "", "abc"},
      {"__AddStrings", long200, std::string(100, 'z'), long200 + std::string(55, 'z')},
      {"__AddCharToString", "abc", "d", "abcd"},
      {"__AddCharToString", "", "d", "d"},
      {"__AddCharToString", long255, "d", long255},
      {"__AddStringToChar", "a", "bcd", "abcd"},
      {"__AddStringToChar", "a", "", "a"},
      {"__AddStringToChar", "a", long255, "a" + long255.substr(0, 254)},
      {"__AddStrToCharOnStack", "a", "bcd", "abcd"},
      {"__AddStrToCharOnStack", "a", "", "a"},
      {"__AddStrToCharOnStack", "a", long255, "a" + long255.substr(0, 254)},
      {"__TwoCharsToString", "a", "b", "ab"},
  };
  int label = 0;
  for (const TCase& c : cases) {
    const std::string routine = c.Routine;
    SCOPED_TRACE(routine + "('" + c.Left.substr(0, 8) + "', '" + c.Right.substr(0, 8) + "')");
    // R16 and R20 carry character operands; both are cleared first, so a case that uses only one
    // of them starts from zero in the other.
    std::vector<std::string> body = {"\tLDI\tR16,0", "\tLDI\tR20,0"};
    if (routine == "__AddStrings") {
      PushString(body, c.Left);
      PushString(body, c.Right);
    } else if (routine == "__AddCharToString") {
      PushString(body, c.Left);
      body.push_back("\tLDI\tR16," + std::to_string(static_cast<unsigned char>(c.Right[0])));
    } else if (routine == "__AddStringToChar") {
      PushString(body, c.Right);
      body.push_back("\tLDI\tR16," + std::to_string(static_cast<unsigned char>(c.Left[0])));
    } else if (routine == "__AddStrToCharOnStack") {
      body.push_back("\tLDI\tR24," + std::to_string(static_cast<unsigned char>(c.Left[0])));
      body.push_back("\tPUSH\tR24");
      PushString(body, c.Right);
    } else {
      body.push_back("\tLDI\tR16," + std::to_string(static_cast<unsigned char>(c.Left[0])));
      body.push_back("\tLDI\tR20," + std::to_string(static_cast<unsigned char>(c.Right[0])));
    }
    body.push_back("\t.CALL\t" + routine);
    PopString(body, ResultBase, ++label);
    const TRuntimeRun run = RunOnSimulator({"\tEXTERN\t" + routine}, body);
    ASSERT_TRUE(run.Built) << run.Messages;
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(StringAt(*run.Avr, ResultBase), c.Expected);
    // 0x08FF is the top of the ATmega328P's RAM. DataWord reads the SPL and SPH bytes that
    // PopString stored.
    EXPECT_EQ(run.Avr->DataWord(ResultBase + 256), 0x08FF) << "the stack is back where it started";
  }
}
