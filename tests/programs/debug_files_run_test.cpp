// The debug files of a project as a user keeps it: a program with nested, {#K+} and {#K-}
// routines that uses two units and calls an assembly module's routine through an EXTERNAL
// declaration, built through the headless driver with the symbol, COFF and object files and the
// Pascal source as comments. Such a build writes the image a build without those options
// writes, and its files describe that image as tools of other makers read it: GNU objdump reads
// the COFF file (with its machine field set to one objdump knows, i386), avr-objdump
// disassembles the HEX image, srec_cat reads it, and simavr runs it, so that each variable the
// files name is checked against the RAM cell that holds the variable's value after the run.
#include "platform/file_names.h"
#include "platform/text_file.h"
#include "support/headless_driver.h"
#include "support/simavr_harness.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ToolOutput(const std::string& command) {
  std::string output;
  EXPECT_EQ(RunCommand(command, output), 0) << command << "\n" << output;
  return output;
}

uint32_t Hex(const std::string& digits) { return static_cast<uint32_t>(std::stoul(digits, nullptr, 16)); }

std::vector<std::string> ProgramSource(const std::string& scope) {
  return {"LINK $0068, $0100 PROGRAM Mixed;",
          "VECTOR LONGJMP RESET;",
          scope,
          "USES Cells, Fast;",
          "CONST Table: ARRAY[0..3] OF BYTE = (1, 2, 4, 8);",
          "VAR Count: BYTE; Wide: WORD; Signed: INTEGER; Letter: CHAR;",
          "E2VAR Saved: BYTE;",
          "FUNCTION PopCount(X: BYTE): BYTE; EXTERNAL;",
          "{#K+}",
          "PROCEDURE Framed(A: BYTE);",
          "VAR L: BYTE;",
          "  PROCEDURE Inner(C: BYTE);",
          "  BEGIN L := L + C END;",
          "BEGIN L := A; Inner(2); Count := Count + L END;",
          "{#K-}",
          "PROCEDURE Twice(N: BYTE);",
          "  FUNCTION Half(H: BYTE): BYTE;",
          "  BEGIN Half := H DIV 2 END;",
          "BEGIN Count := Count + Half(N) + N END;",
          "BEGIN",
          "  Count := 0; Total := 5; Runs := 0;",
          "  Twice(8);",
          "  Bump(2);",
          "  Framed(1);",
          "  Count := Count + PopCount(Table[3] + 6);",
          "  Wide := Triple(Count);",
          "  Wide := Wide * 10;",
          "  Signed := -300;",
          "  Letter := 'Q';",
          "  E2WRITE(Saved, Count);",
          "{#P  cli}",
          "{#P  sleep}",
          "END."};
}

const std::vector<std::string> CellsUnit = {
    "UNIT Cells;",
    "INTERFACE",
    "VAR Total: BYTE;",
    "PROCEDURE Bump(X: BYTE);",
    "IMPLEMENTATION",
    "VAR Hidden: BYTE;",
    "PROCEDURE Bump(X: BYTE);",
    "  PROCEDURE Deeper(Y: BYTE);",
    "  BEGIN Hidden := Y + 1 END;",
    "BEGIN Deeper(X); Total := Total + Hidden END;",
    "END."};

const std::vector<std::string> FastUnit = {
    "UNIT Fast;",
    "{#K+}",
    "INTERFACE",
    "VAR Runs: BYTE;",
    "FUNCTION Triple(V: BYTE): BYTE;",
    "IMPLEMENTATION",
    "FUNCTION Triple(V: BYTE): BYTE;",
    "VAR W: BYTE;",
    "BEGIN W := V + V + V; Runs := Runs + 1; Triple := W END;",
    "END."};

// The bits set in its argument; the argument's cell and the routine are named as the EXTERNAL
// declaration names them.
const std::vector<std::string> BitsModule = {
    "\tGLOBAL @POPCOUNT,POPCOUNT,POPCOUNT|X",
    "\tREGUSE #@POPCOUNT",
    "@POPCOUNT:",
    "\tLDS R16,POPCOUNT|X",
    "\tCLR R17",
    "COUNTING: TST R16",
    "\tBREQ COUNTED",
    "\tMOV R18,R16",
    "\tDEC R18",
    "\tAND R16,R18",
    "\tINC R17",
    "\tRJMP COUNTING",
    "COUNTED: MOV R16,R17",
    "\tRET",
    "\tREGEND",
    "\tDATA",
    "POPCOUNT|X: DS 1",
    "POPCOUNT: DS 1",
    "\tEND"};

// A variable the files describe and the bytes it holds after the run.
struct TVariable {
  std::string Name;
  uint16_t CoffType;
  std::vector<uint8_t> Bytes;
};

struct TCase {
  const char* Behaviour;
  const char* Folder;
  const char* Scope;
  std::vector<TVariable> Variables;
};

std::vector<TVariable> Described(const std::string& module) {
  // COFF basic types: 2 char, 3 short, 12 unsigned char, 13 unsigned short. Parameters of
  // {#K+} routines live in frames, EXTERNAL routines' cells in the module that defines them.
  return {{module + "COUNT", 12, {18}},      {module + "WIDE", 13, {0x1C, 0x02}},
          {module + "SIGNED", 3, {0xD4, 0xFE}}, {module + "LETTER", 2, {'Q'}},
          {module + "TWICE|N", 12, {8}},     {module + "HALF|H", 12, {8}},
          {"TOTAL", 12, {8}},                {"HIDDEN", 12, {3}},
          {"BUMP|X", 12, {2}},               {"DEEPER|Y", 12, {2}},
          {"RUNS", 12, {1}}};
}

// Writes the project into the folder `sub` of `dir` and builds it, the units compiled first as
// the user compiles them; false with a test failure when a step fails.
bool BuildProject(const TTempDir& dir, const std::string& sub, const std::string& scope, bool debugFiles) {
  const std::string folder = dir / sub;
  std::string output;
  const auto write = [&](const std::string& name, const std::vector<std::string>& lines) {
    dir.Write(sub + name, CrLf(lines));
  };
  write("Mixed.pas", ProgramSource(scope));
  write("Cells.pas", CellsUnit);
  write("Fast.pas", FastUnit);
  write("Bits.Asm", BitsModule);
  std::vector<std::string> project = {"[General]", "CPU=ATmega328P.inc", "MainFileName=Mixed.pas",
                                      "OutputFile=OUT"};
  if (debugFiles)
    for (const char* option : {"WriteSym=1", "COFFEnabled=1", "OBJEnabled=1", "IncludePAS=1"})
      project.push_back(option);
  for (const char* line : {"[Sources]", "Source1=Mixed.pas", "Source2=Cells.pas", "Source3=Fast.pas",
                           "Source4=Bits.Asm", "Source5=Runtime.Asm", "Source6=Undefined"})
    project.push_back(line);
  write("Mixed.prj", project);
  const std::string prj = ShellQuoted(folder + "Mixed.prj");
  for (const std::string& arguments : {"compile " + ShellQuoted(folder + "Cells.pas") + " " + prj,
                                       "compile " + ShellQuoted(folder + "Fast.pas") + " " + prj, "build " + prj})
    if (RunDriver(arguments + " 2>&1", output) != 0) {
      ADD_FAILURE() << output;
      return false;
    }
  return true;
}

// The targets of the calls and jumps avr-objdump finds in the image from `start` on.
std::set<uint32_t> BranchTargets(const std::string& hexFile, uint32_t start, uint32_t stop) {
  const std::string listing = ToolOutput("avr-objdump -D -m avr5 -b ihex --start-address=" + std::to_string(start) +
                                         " --stop-address=" + std::to_string(stop) + " " + ShellQuoted(hexFile));
  // "   0:\t0c 94 a3 00 \tjmp\t0x146\t;  0x146" and "  b4:\tdd df       \trcall\t.-70     \t;  0x70"
  static const std::regex instruction(R"(^\s*[0-9a-f]+:\t[^\t]*\t(r?call|r?jmp)\t\S+\s*;\s*0x([0-9a-f]+))");
  std::set<uint32_t> targets;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, instruction))
      targets.insert(Hex(m[2]));
  }
  return targets;
}

struct TCoffSymbolLine {
  int Section;
  uint16_t Type;
  int Class;
  uint32_t Value;
  std::string Name;
};

// The symbol table as GNU objdump lists it.
std::vector<TCoffSymbolLine> CoffSymbols(const std::string& coffFile, TTempDir& scratch) {
  std::string bytes = ReadFileBytes(coffFile);
  EXPECT_GT(bytes.size(), 2u);
  if (bytes.size() < 2)
    return {};
  EXPECT_EQ(bytes.substr(0, 2), "\x12\x0A") << "the AVR magic number";
  bytes[0] = '\x4C';
  bytes[1] = '\x01';
  scratch.Write("I386.OBJ", bytes);
  const std::string listing = ToolOutput("objdump -x " + ShellQuoted(scratch / "I386.OBJ") + " 2>&1");
  // "[ 22](sec  3)(fl 0x00)(ty    c)(scl   3) (nx 0) 0x00000002 COUNT"
  static const std::regex symbol(
      R"(^\[\s*\d+\]\(sec\s+(-?\d+)\)\(fl 0x[0-9a-f]+\)\(ty\s+([0-9a-f]+)\)\(scl\s+(\d+)\) \(nx \d+\) 0x([0-9a-f]+) (\S+)$)");
  std::vector<TCoffSymbolLine> symbols;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, symbol))
      symbols.push_back({std::stoi(m[1]), static_cast<uint16_t>(Hex(m[2])), std::stoi(m[3]), Hex(m[4]), m[5]});
  }
  EXPECT_FALSE(symbols.empty()) << listing;
  return symbols;
}

std::vector<uint8_t> RamBytes(const TSimulatedAvr& avr, uint32_t address, size_t count) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < count; ++i)
    bytes.push_back(avr.Data(address + static_cast<uint32_t>(i)));
  return bytes;
}

void PrintTo(const TCase& c, std::ostream* os) { *os << c.Behaviour; }

class DebugFilesOfAProject : public testing::TestWithParam<TCase> {};

TEST_P(DebugFilesOfAProject, DescribeTheImageThatIsBuiltWithoutThem) {
  const TCase& c = GetParam();
  const std::set<std::string> functions = {"MIXED", "FRAMED", "INNER", "TWICE", "HALF", "BUMP", "DEEPER", "TRIPLE"};
  const std::set<std::string> sourceFiles = {"Mixed.pas", "CELLS.QBI", "FAST.QBI", "Cells.pas", "Fast.pas"};
  TTempDir plainDir;
  TTempDir dir;
  const std::string folder = dir / c.Folder;
  ASSERT_TRUE(BuildProject(plainDir, "", c.Scope, false));
  ASSERT_TRUE(BuildProject(dir, c.Folder, c.Scope, true));
  const std::string hexFile = ResolveFileName(folder + "OUT.hex");
  EXPECT_EQ(ReadFileBytes(ResolveFileName(folder + "OUT.ROM")),
            ReadFileBytes(ResolveFileName(plainDir / "OUT.ROM")));

  TSimulatedAvr avr("atmega328p");
  ASSERT_TRUE(avr.LoadFlashHex(hexFile)) << avr.Error();
  ASSERT_EQ(avr.Run(1000000), TSimulatedAvr::TRunResult::Finished) << "PC " << avr.ProgramCounter();
  EXPECT_EQ(avr.Eeprom().at(0), 18);

  // Every variable once, at the cell that holds its value.
  const std::vector<TCoffSymbolLine> symbols = CoffSymbols(folder + "Mixed.COF", dir);
  std::map<std::string, const TCoffSymbolLine*> variables;
  std::set<std::string> fileNames;
  std::map<std::string, uint32_t> functionStarts;
  for (const TCoffSymbolLine& s : symbols) {
    if (s.Class == 3) {
      EXPECT_TRUE(variables.emplace(s.Name, &s).second) << s.Name << " described twice";
    }
    if (s.Class == 103)
      fileNames.insert(s.Name);
    if (s.Class == 2 && s.Type == 0x24) {
      EXPECT_TRUE(functionStarts.emplace(s.Name, s.Value).second) << s.Name << " described twice";
    }
  }
  std::set<std::string> expectedNames;
  for (const TVariable& v : c.Variables) {
    expectedNames.insert(v.Name);
    const auto found = variables.find(v.Name);
    if (found == variables.end())
      continue;
    EXPECT_EQ(found->second->Section, 3) << v.Name;
    EXPECT_EQ(found->second->Type, v.CoffType) << v.Name;
    EXPECT_EQ(RamBytes(avr, found->second->Value, v.Bytes.size()), v.Bytes) << v.Name;
  }
  std::set<std::string> names;
  for (const auto& [name, symbol] : variables)
    names.insert(name);
  EXPECT_EQ(names, expectedNames);
  EXPECT_EQ(fileNames, sourceFiles);

  // Every function where the code calls it; the program where the reset vector leads.
  std::set<std::string> functionNames;
  uint32_t firstFunction = UINT32_MAX;
  for (const auto& [name, start] : functionStarts) {
    functionNames.insert(name);
    firstFunction = std::min(firstFunction, start);
  }
  EXPECT_EQ(functionNames, functions);
  const std::set<uint32_t> resetTarget = BranchTargets(hexFile, 0, 4);
  const std::set<uint32_t> calls = BranchTargets(hexFile, firstFunction, 0x10000);
  for (const auto& [name, start] : functionStarts)
    EXPECT_EQ((name == "MIXED" ? resetTarget : calls).count(start), 1u) << name << " at " << start;

  // The symbol file: the source files by their full names, the routines' code labels where
  // the code calls them, the variables at the cells that hold their values.
  std::map<std::string, std::string> symbolLines;
  std::set<std::string> fileLines;
  for (const std::string& line : LoadTextFile(ResolveFileName(folder + "Mixed.SYM"))) {
    if (line.rfind("F:", 0) == 0)
      fileLines.insert(line);
    if (line.size() > 11 && (line[0] == 'C' || line[0] == 'D') && line[1] == ':')
      symbolLines[line.substr(11)] = line.substr(0, 10);
  }
  std::set<std::string> expectedFileLines;
  for (const std::string& name : sourceFiles)
    expectedFileLines.insert("F:'" + folder + name + "'");
  EXPECT_EQ(fileLines, expectedFileLines);
  for (const auto& [name, line] : symbolLines)
    if (name[0] == '@' && line[0] == 'C') {
      EXPECT_EQ((name == "@MIXED" ? resetTarget : calls).count(Hex(line.substr(2))), 1u) << name;
    }
  for (const TVariable& v : c.Variables) {
    ASSERT_EQ(symbolLines.count(v.Name), 1u) << v.Name;
    EXPECT_EQ(symbolLines[v.Name][0], 'D') << v.Name;
    EXPECT_EQ(RamBytes(avr, Hex(symbolLines[v.Name].substr(2)), v.Bytes.size()), v.Bytes) << v.Name;
  }

  // The object file: one record per programmed word of the image, holding that word; big-endian.
  const std::string image = ToolOutput("srec_cat " + ShellQuoted(hexFile) + " -intel -o - -binary");
  const std::string obj = ReadFileBytes(ResolveFileName(folder + "Mixed.obj"));
  ASSERT_GT(obj.size(), 26u);
  const auto byte = [&](size_t at) { return static_cast<uint8_t>(obj[at]); };
  const size_t nameTable = size_t{byte(0)} << 24 | size_t{byte(1)} << 16 | size_t{byte(2)} << 8 | byte(3);
  ASSERT_LE(nameTable, obj.size());
  std::set<uint32_t> recorded;
  for (size_t at = 26; at + 9 <= nameTable; at += 9) {
    const uint32_t address = uint32_t{byte(at)} << 16 | uint32_t{byte(at + 1)} << 8 | byte(at + 2);
    ASSERT_LT(2 * address + 1, image.size());
    EXPECT_EQ(byte(at + 3), static_cast<uint8_t>(image[2 * address + 1])) << "word " << address;
    EXPECT_EQ(byte(at + 4), static_cast<uint8_t>(image[2 * address])) << "word " << address;
    recorded.insert(address);
  }
  for (uint32_t address = 0; 2 * address + 1 < image.size(); ++address)
    if (image[2 * address] != '\xFF' || image[2 * address + 1] != '\xFF') {
      EXPECT_EQ(recorded.count(address), 1u) << "word " << address << " has no record";
    }
}

INSTANTIATE_TEST_SUITE_P(Projects, DebugFilesOfAProject,
                         testing::Values(TCase{"ScopedNames", "project/", "", Described("MIXED|")},
                                         TCase{"ScopedNamesOff", "project/", "{#L-}", Described("")},
                                         TCase{"FolderWithAnApostrophe", "Bob's work/", "", Described("MIXED|")}),
                         [](const testing::TestParamInfo<TCase>& info) { return std::string(info.param.Behaviour); });

} // namespace
