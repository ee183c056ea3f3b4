// Builds every program of the corpus (whole projects gathered from the run tests) in two ways,
// its own options and with every optional output and the multiplier switched on, and compares
// the messages, exit code and every file the build writes (assembly text, unit tables, .RSL
// records of the program and of the library modules, ROM, HEX, EEPROM, symbol, COFF and object
// files) with the fingerprints stored beside the program. The fingerprints pin today's output:
// work that must not change what the system writes keeps this test green, and work that
// deliberately changes it regenerates them with QUILLON_CORPUS_UPDATE=1 and says why.
#include "platform/file_names.h"
#include "support/headless_driver.h"
#include "support/fingerprint.h"
#include "support/temp_dir.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path CorpusDir = QUILLON_CORPUS_DIR;

std::string FingerprintLine(const std::string& name, const std::string& bytes) {
  char print[17];
  snprintf(print, sizeof print, "%016llx", static_cast<unsigned long long>(Fingerprint(bytes)));
  return name + " " + std::to_string(bytes.size()) + " " + print;
}

std::vector<std::string> ProgramNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(CorpusDir / "programs"))
    if (entry.is_directory())
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The project file with each of `overrides` ("Key=Value") set in its [General] section.
std::string WithOptions(const std::string& project, const std::vector<std::string>& overrides) {
  std::string text = project;
  for (const std::string& setting : overrides) {
    const std::string key = setting.substr(0, setting.find('=') + 1);
    const size_t at = text.find("\r\n" + key);
    if (at != std::string::npos) {
      const size_t end = text.find("\r\n", at + 2);
      text.replace(at + 2, end - at - 2, setting);
    } else {
      const size_t general = text.find("[General]\r\n");
      text.insert(general + 11, setting + "\r\n");
    }
  }
  return text;
}

struct TVariant {
  const char* Name;
  std::vector<std::string> Overrides;
};

const TVariant Variants[] = {
    {"own", {}},
    {"all", {"WriteSym=1", "COFFEnabled=1", "OBJEnabled=1", "IncludePAS=1", "HasMult=1"}},
};

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// A fresh folder whose name has one length on every machine, so that the names written into
// the outputs (the source's file name in COFF, object and listing files) can be made alike.
class TWorkFolder {
public:
  TWorkFolder() {
    char name[] = "/tmp/quillon-corpus-XXXXXX";
    path_ = std::string(mkdtemp(name)) + "/";
  }
  ~TWorkFolder() { fs::remove_all(path_); }
  TWorkFolder(const TWorkFolder&) = delete;
  TWorkFolder& operator=(const TWorkFolder&) = delete;
  const std::string& Path() const { return path_; }
  // The bytes with this folder's random letters replaced by "XXXXXX" (names are also echoed in
  // capitals), and the folder of the executables, whose library modules the object file names,
  // replaced by one name wherever the build tree lies.
  std::string Alike(const std::string& bytes) const {
    const std::string alike =
        Replaced(Replaced(bytes, path_, "/tmp/quillon-corpus-XXXXXX/"), Upper(path_), "/TMP/QUILLON-CORPUS-XXXXXX/");
    const std::string bin = QUILLON_BIN_DIR;
    return Replaced(Replaced(alike, bin + "/", "/quillon-bin/"), Upper(bin + "/"), "/QUILLON-BIN/");
  }

private:
  std::string path_;
};

void WriteBytes(const std::string& fileName, const std::string& bytes) {
  std::ofstream(fileName, std::ios::binary) << bytes;
}

// Builds one variant of the program in a folder of its own and returns its fingerprint lines.
std::vector<std::string> BuildVariant(const fs::path& program, const TVariant& variant) {
  TWorkFolder folder;
  const std::string work = folder.Path();
  std::vector<std::string> sources;
  for (const fs::directory_entry& entry : fs::directory_iterator(program)) {
    const std::string name = entry.path().filename().string();
    if (name == "expected.txt")
      continue;
    std::string bytes = ReadFileBytes(entry.path().string());
    if (name == "Main.Prj")
      bytes = WithOptions(bytes, variant.Overrides);
    WriteBytes(work + name, bytes);
    sources.push_back(name);
  }
  std::sort(sources.begin(), sources.end());
  // Library .RSL files are cached per user: keep them inside the folder to pin them too.
  setenv("XDG_CACHE_HOME", (work + "cache").c_str(), 1);

  std::vector<std::string> lines;
  std::string messages;
  // Units first, as a user compiles them before the program that uses them.
  for (const std::string& name : sources) {
    if (name == "Main.pas" || name.size() < 4 || name.substr(name.size() - 4) != ".pas")
      continue;
    const int status = RunDriver("compile '" + work + name + "' 2>&1", messages);
    messages += "exit " + std::to_string(status) + "\n";
  }
  const int status = RunDriver("build '" + work + "Main.Prj' 2>&1", messages);
  messages += "exit " + std::to_string(status) + "\n";
  messages = folder.Alike(messages);
  lines.push_back(FingerprintLine(std::string(variant.Name) + "/messages", messages));

  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(work)) {
    if (!entry.is_regular_file())
      continue;
    const std::string relative = fs::relative(entry.path(), work).string();
    if (std::find(sources.begin(), sources.end(), relative) != sources.end())
      continue;
    std::string key = relative;
    // The cache folder's name depends on where the library is installed; its files do not.
    if (relative.rfind("cache/", 0) == 0)
      key = "cache/" + relative.substr(relative.rfind('/', relative.rfind('/') - 1) + 1);
    std::string bytes = folder.Alike(ReadFileBytes(entry.path().string()));
    // A COFF file's header carries the day it was made.
    if (key.size() > 4 && key.substr(key.size() - 4) == ".COF" && bytes.size() >= 8)
      bytes.replace(4, 4, 4, '\0');
    files.push_back(FingerprintLine(std::string(variant.Name) + "/" + key, bytes));
  }
  std::sort(files.begin(), files.end());
  lines.insert(lines.end(), files.begin(), files.end());
  if (getenv("QUILLON_CORPUS_VERBOSE") != nullptr)
    std::cout << messages;
  return lines;
}

class Corpus : public testing::TestWithParam<std::string> {};

TEST_P(Corpus, BuildsWriteTheFilesTheyWrote) {
  const fs::path program = CorpusDir / "programs" / GetParam();
  std::vector<std::string> lines;
  for (const TVariant& variant : Variants) {
    const std::vector<std::string> built = BuildVariant(program, variant);
    lines.insert(lines.end(), built.begin(), built.end());
  }
  std::string actual;
  for (const std::string& line : lines)
    actual += line + "\n";
  const fs::path expectedFile = program / "expected.txt";
  if (getenv("QUILLON_CORPUS_UPDATE") != nullptr) {
    std::ofstream(expectedFile, std::ios::binary) << actual;
    return;
  }
  const std::string expected = ReadFileBytes(expectedFile.string());
  EXPECT_EQ(actual, expected) << "Outputs of " << GetParam() << " changed; if on purpose, rerun with QUILLON_CORPUS_UPDATE=1";
}

INSTANTIATE_TEST_SUITE_P(Programs, Corpus, testing::ValuesIn(ProgramNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
