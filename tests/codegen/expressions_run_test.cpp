// Whole expressions compiled from source text by the expression parser, over variables of every
// integer type, run on the simulated ATmega328P with the runtime library; each result is checked
// against the same expression computed by the host.
#include "runtime_harness.h"
#include "support/scanner_fixture.h"

#include "codegen/operand_loaders.h"
#include "codegen/operand_stack.h"
#include "compiler/compile_entry.h"
#include "compiler/expression_parser.h"

#include <cstdio>

namespace {

constexpr uint32_t ResultBase = 0x700;

struct TVariable {
  const char* Name;
  TTypeCode Typ;
  uint16_t Size;
  int32_t Value;
};

// B BYTE 200, B2 BYTE 7, S SHORTINT -3, W WORD 40000, I INTEGER -1234, I2 INTEGER 7,
// T3 TRIPLET $123456, L LONGINT -100000, F BOOLEAN TRUE, F2 BOOLEAN FALSE, C CHAR 'a'.
const TVariable Variables[] = {
    {"VB", tyByte, 1, 200},       {"VB2", tyByte, 1, 7},        {"VS", tyShortInt, 1, -3},
    {"VW", tyWord, 2, 40000},     {"VI", tyInteger, 2, -1234},  {"VI2", tyInteger, 2, 7},
    {"VT3", tyTriplet, 3, 0x123456}, {"VL", tyLongInt, 4, -100000}, {"VF", tyBoolean, 1, 1},
    {"VF2", tyBoolean, 1, 0},     {"VC", tyChar, 1, 'a'},
};

class ExpressionsRun : public TScannerTest {
protected:
  void SetUp() override {
    TScannerTest::SetUp();
    Module = TModuleState{};
    Module.ProgramName = "T";
    Directives.RegTrack = false;
    Directives.ScopedNames = false;
    EnterStandard("", ikVariable, tyNone, 0, 0);
    EnterStandard("TRUE", ikConstant, tyBoolean, 1, 0);
    EnterStandard("INTEGER", ikType, tyInteger, 2, 0);
    CompilerTables.BlockTable[1].Last = static_cast<uint16_t>(CompilerTables.LastIdentifier);
    SetDisplay(1, EnterBlock());
    CompilerTables.CurrentLevel = 1;
    for (const TVariable& v : Variables) {
      const uint16_t index = Declare(v.Name, ikVariable, v.Typ, 0, v.Size);
      CompilerTables.IdentifierTable[index].HoldsValue = true;
      CompilerTables.IdentifierTable[index].Lev = 1;
    }
  }

  // The variables' cells and the code that fills them, low byte first.
  static std::vector<std::string> DataLines() {
    // The constant section (the IN tables) lies apart from the code, the cells in SRAM.
    std::vector<std::string> lines = {"\tCONST\t$3000", "\tDATA", "\tORG\t$0200"};
    for (const TVariable& v : Variables)
      lines.push_back(std::string(v.Name) + ":\tDS\t" + std::to_string(v.Size));
    return lines;
  }
  static void EmitInitialValues() {
    for (const TVariable& v : Variables)
      for (int i = 0; i < v.Size; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "ldi R24,%u", (static_cast<uint32_t>(v.Value) >> (8 * i)) & 0xFF);
        EmitLine(line);
        EmitLine("sts " + std::string(v.Name) + "+" + std::to_string(i) + ",R24");
      }
  }

  // Compiles the expression and stores its value, widened to four bytes, at address.
  void CompileExpression(const std::string& text, uint32_t address, TTypeCode& typ) {
    ResetReaderForSource();
    ResetSourceReader();
    ResetSymbolReader();
    Source({text + ";"});
    GetSymbol();
    TItem x;
    ParseExpression(TSymbolSet{sySemicolon}, x);
    typ = x.Typ;
    ASSERT_EQ(OperandStack.Count, 1) << text;
    LoadOperandLong(1, TRegisterGroup::LA);
    DropOperands(1);
    for (int i = 0; i < 4; ++i)
      EmitLine("sts " + std::to_string(address + static_cast<uint32_t>(i)) + ",R" + std::to_string(16 + i));
  }
};

} // namespace

TEST_F(ExpressionsRun, ExpressionsOverVariablesGiveTheHostsValues) {
  struct TCase {
    const char* Text;
    TTypeCode Typ;
    int64_t Value; // compared in the result type's width
  } cases[] = {
      {"VB + VB2", tyByte, 207},
      {"VB * VB2 DIV 3", tyByte, ((200 * 7) & 0xFF) / 3},
      {"VB - VB2 * 2", tyByte, 186},
      {"VI * VI2 + VW", tyInteger, -1234 * 7 + 40000},
      {"VI DIV VI2", tyInteger, -1234 / 7},
      {"VI MOD VI2", tyInteger, -1234 % 7},
      {"VS + VI2", tyInteger, 4},
      {"VS * VI", tyInteger, 3702},
      {"-VS", tyInteger, 3},
      {"-VI + 1", tyInteger, 1235},
      {"VL DIV VI2 - VI", tyLongInt, -100000 / 7 + 1234},
      {"VL + VI", tyLongInt, -101234},
      {"VL * VS", tyLongInt, 300000},
      {"VL MOD 7", tyLongInt, -100000 % 7},
      {"VT3 + VB", tyTriplet, 0x123456 + 200},
      {"VL AND VI", tyLongInt, -100000 & -1234},
      {"VW SHR 3 + VB2", tyWord, (40000 >> 3) + 7},
      {"(VW - 1) XOR $FF", tyWord, 39999 ^ 0xFF},
      {"VB < VB2", tyBoolean, 0},
      {"VI < VI2", tyBoolean, 1},
      {"VW > VI2", tyBoolean, 0}, // INTEGER against WORD compares signed: 40000 is negative
      {"VS < VB2", tyBoolean, 1},
      {"VL < VI", tyBoolean, 1},
      {"VS = -3", tyBoolean, 1},
      {"VI = VS - 1231", tyBoolean, 1},
      {"VC = 97", tyBoolean, 1},
      {"VC IN ['a'..'f', 'x']", tyBoolean, 1},
      {"VB IN [1..199, 201]", tyBoolean, 0},
      {"VB IN [200] {NoConst}", tyBoolean, 1},
      {"VC IN ['b', 'a'..'a'] {NoConst}", tyBoolean, 1},
      {"VF AND NOT VF2", tyBoolean, 1},
      {"(VB > 100) AND (VI < 0) OR VF2", tyBoolean, 1},
      {"NOT (VL > 0)", tyBoolean, 1},
  };
  EmitInitialValues();
  uint32_t address = ResultBase;
  for (const TCase& c : cases) {
    TTypeCode typ = tyNone;
    // Without a constant section the IN tables stand in the code.
    Globals.Options.NoConst = std::string(c.Text).find("NoConst") != std::string::npos;
    CompileExpression(c.Text, address, typ);
    EXPECT_EQ(typ, c.Typ) << c.Text;
    address += 4;
  }
  std::vector<std::string> head = BuildNameListLines(" EXTERN ", CodeGen.ExternList);
  const std::vector<std::string> data = DataLines();
  head.insert(head.end(), data.begin(), data.end());
  const TRuntimeRun run = RunOnSimulator(head, AsmLines());
  ASSERT_TRUE(run.Built) << run.Messages;
  ASSERT_TRUE(run.Finished);
  address = ResultBase;
  for (const TCase& c : cases) {
    const int bytes = c.Typ == tyByte || c.Typ == tyBoolean ? 1 : c.Typ == tyLongInt ? 4 : c.Typ == tyTriplet ? 3 : 2;
    uint32_t got = 0;
    for (int i = bytes - 1; i >= 0; --i)
      got = got << 8 | run.Avr->Data(address + static_cast<uint32_t>(i));
    const uint32_t mask = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
    EXPECT_EQ(got, static_cast<uint32_t>(c.Value) & mask) << c.Text;
    address += 4;
  }
}
