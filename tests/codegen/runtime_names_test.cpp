// Every runtime name the code generator can write must be exported and defined by a library
// module, or a program that uses it fails only at link time. A routine placed after a module's
// END is not assembled, so only the lines before END count.
#include "codegen/runtime_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos)
    return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

struct TModuleNames {
  std::set<std::string> Exported; // upper-cased, as the assembler sees them
  std::set<std::string> Defined;
};

// The GLOBAL names and the labels of one module's lines before its END line.
TModuleNames ReadModule(const std::filesystem::path& file) {
  TModuleNames names;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::string code = Trimmed(line.substr(0, line.find(';')));
    const std::string head = Upper(code.substr(0, code.find_first_of(" \t")));
    if (head == "END")
      break;
    if (head == "GLOBAL") {
      std::stringstream list(code.substr(head.size()));
      std::string name;
      while (std::getline(list, name, ','))
        names.Exported.insert(Upper(Trimmed(name)));
    }
    const size_t colon = line.find(':');
    if (!line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != ';' && colon != std::string::npos)
      names.Defined.insert(Upper(line.substr(0, colon)));
  }
  return names;
}

std::map<std::string, TModuleNames> ReadLibrary() {
  std::map<std::string, TModuleNames> modules;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(QUILLON_BIN_DIR) + "/Lib"))
    if (Upper(entry.path().extension().string()) == ".ASM")
      modules[entry.path().filename().string()] = ReadModule(entry.path());
  return modules;
}

TEST(RuntimeNames, EveryNameIsExportedAndDefinedBeforeEndByALibraryModule) {
  const std::map<std::string, TModuleNames> modules = ReadLibrary();
  ASSERT_FALSE(modules.empty());
  for (const Runtime::TRuntimeName& name : Runtime::AllNames) {
    const std::string wanted = Upper(name.Text);
    std::string exporter;
    for (const auto& [module, names] : modules)
      if (names.Exported.count(wanted))
        exporter = module;
    ASSERT_FALSE(exporter.empty()) << name.Id << " (" << name.Text << ") is exported by no module";
    EXPECT_TRUE(modules.at(exporter).Defined.count(wanted))
        << exporter << " exports " << name.Text << " but defines no label for it before END";
  }
}

TEST(RuntimeNames, EachSpellingHasOneRow) {
  std::set<std::string> spellings;
  for (const Runtime::TRuntimeName& name : Runtime::AllNames)
    EXPECT_TRUE(spellings.insert(name.Text).second) << name.Text << " is listed twice";
}

// The reader finds what the test relies on: a routine after END counts as missing.
TEST(RuntimeNames, ModuleReaderStopsAtEnd) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "quillon_runtime_names_test.Asm";
  std::ofstream(file) << "\tGLOBAL\t__Kept, __Late ; comment\n"
                         "\tCODE\n"
                         "__Kept:\tRET\n"
                         "\tEND\n"
                         "__Late:\tRET\n";
  const TModuleNames names = ReadModule(file);
  std::filesystem::remove(file);
  EXPECT_EQ(names.Exported, (std::set<std::string>{"__KEPT", "__LATE"}));
  EXPECT_EQ(names.Defined, (std::set<std::string>{"__KEPT"}));
}

} // namespace
