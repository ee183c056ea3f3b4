// The driver run as a user who may not write the program folder (a system-wide install): builds
// work, leave the program folder untouched, keep the library's intermediate modules in the
// user's cache, and a failed build leaves the user's earlier outputs as they were. As root the
// driver runs as the unprivileged user "nobody" (root writes read-only folders regardless);
// otherwise the copied program folder is made read-only.

#include "platform/file_names.h"
#include "support/headless_driver.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

const char* const NobodyId = "65534";

// Every file under a folder, by relative name, with its bytes.
std::map<std::string, std::string> TreeFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] = ReadFileBytes(entry.path().string());
  return files;
}

class InstalledUse : public ::testing::Test {
protected:
  void SetUp() override {
    const bool root = geteuid() == 0;
    if (root && system("setpriv --version >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "running as root without setpriv";
    // The program folder: the driver with the shipped Lib and Default folders.
    const std::string bin = std::string(QUILLON_BIN_DIR) + "/";
    program = base / "program/";
    fs::create_directories(program);
    fs::copy_file(bin + "headless_build", program + "headless_build");
    fs::copy(bin + "Lib", program + "Lib", fs::copy_options::recursive);
    fs::copy(bin + "Default", program + "Default", fs::copy_options::recursive);
    project = base / "project/";
    cache = base / "cache/";
    fs::create_directories(project);
    fs::create_directories(cache);
    // Everyone may enter the folders; only the project and cache folders may be written.
    chmod(base.Path().c_str(), 0755);
    chmod(project.c_str(), 0777);
    chmod(cache.c_str(), 0777);
    if (root) {
      runAs = "setpriv --reuid=" + std::string(NobodyId) + " --regid=" + NobodyId + " --clear-groups ";
    } else {
      for (const auto& entry : fs::recursive_directory_iterator(program))
        if (entry.is_directory())
          chmod(entry.path().c_str(), 0555);
      chmod(program.c_str(), 0555);
    }
  }
  void TearDown() override {
    // Let the temporary folder's removal through again.
    if (!program.empty() && fs::exists(program)) {
      chmod(program.c_str(), 0755);
      for (const auto& entry : fs::recursive_directory_iterator(program))
        if (entry.is_directory())
          chmod(entry.path().c_str(), 0755);
    }
  }

  int Build(std::string& output, const std::string& home = std::string(), const std::string& temporary = "/tmp") {
    const std::string command = runAs + "env HOME=" + ShellQuoted(home.empty() ? cache : home) +
                                " XDG_CACHE_HOME= TMPDIR=" + ShellQuoted(temporary) + " " +
                                ShellQuoted(program + "headless_build") + " build " +
                                ShellQuoted(project + "Blink.Prj") + " 2>&1";
    return RunCommand(command, output);
  }

  void WriteProject(int value, const std::string& outputFile) {
    WriteSource("Blink.pas", CrLf({"LINK $0068, $0100", "PROGRAM Blink;", "VECTOR LONGJMP RESET;", "VAR b: BYTE;",
                                   "BEGIN", "  b := " + std::to_string(value) + ";", "  {#P  sleep}", "END."}));
    WriteSource("Blink.Prj", CrLf({"[General]", "CPU=ATmega328P.inc", "MainFileName=Blink.pas",
                                   "OutputFile=" + outputFile, "[Sources]", "Source1=Blink.pas",
                                   "Source2=Runtime.Asm", "Source3=Undefined"}));
  }

  void WriteSource(const std::string& name, const std::string& text) {
    base.Write("project/" + name, text);
    chmod((project + name).c_str(), 0666);
  }

  TTempDir base;
  std::string program;
  std::string project;
  std::string cache;
  std::string runAs;
};

} // namespace

TEST_F(InstalledUse, ABuildWritesNothingInTheProgramFolder) {
  const auto shipped = TreeFiles(program);
  WriteProject(1, "OUT");
  std::string output;
  ASSERT_EQ(Build(output), 0) << output;
  EXPECT_NE(output.find("Created " + project + "OUT.hex\n"), std::string::npos) << output;
  EXPECT_TRUE(TreeFiles(program) == shipped);
  // The library module's intermediate file went to the user's cache.
  bool cached = false;
  for (const auto& [name, bytes] : TreeFiles(cache))
    cached = cached || (name.rfind(".cache/quillon/rsl/", 0) == 0 && ExtractFileName(name) == "Runtime.RSL");
  EXPECT_TRUE(cached);
}

TEST_F(InstalledUse, AReadOnlyEarlierOutputFailsTheBuildAndNothingIsLost) {
  WriteProject(1, "OUT");
  std::string output;
  ASSERT_EQ(Build(output), 0) << output;
  ASSERT_EQ(chmod((project + "OUT.hex").c_str(), 0444), 0);
  const auto before = TreeFiles(project);
  WriteProject(2, "OUT");
  output.clear();
  EXPECT_EQ(Build(output), 1) << output;
  EXPECT_NE(output.find("Cannot write to file " + project + "OUT.hex"), std::string::npos) << output;
  auto after = TreeFiles(project);
  // The compile's own files are new; every output of the earlier build is as it was, and no
  // temporary file is left.
  for (const char* name : {"Blink.pas", "Blink.ASM", "Blink.RSL", "Blink.TBL"})
    after.erase(name);
  auto expected = before;
  for (const char* name : {"Blink.pas", "Blink.ASM", "Blink.RSL", "Blink.TBL"})
    expected.erase(name);
  EXPECT_TRUE(after == expected);
  for (const auto& [name, bytes] : after)
    EXPECT_NE(name[0], '.') << name;
}

TEST_F(InstalledUse, AnEmptyOutputNameWritesFilesNamedAfterTheProject) {
  WriteProject(1, "");
  std::string output;
  ASSERT_EQ(Build(output), 0) << output;
  EXPECT_TRUE(fs::exists(project + "Blink.ROM"));
  EXPECT_TRUE(fs::exists(project + "Blink.hex"));
  EXPECT_FALSE(fs::exists(project + ".ROM"));
  EXPECT_FALSE(fs::exists(project + ".hex"));
}

// The library modules include their shared macros from beside themselves: a project file of
// the same name, here one that would not even assemble, is not what they are built from.
TEST_F(InstalledUse, TheLibraryIncludesItsOwnMacrosNotTheProjectsFileOfThatName) {
  WriteProject(1, "OUT");
  std::string output;
  ASSERT_EQ(Build(output), 0) << output;
  const std::string hex = ReadFileBytes(project + "OUT.hex");
  fs::remove_all(cache + ".cache");
  WriteSource("RtMacros.Asm", CrLf({"__NEG32\tMACRO", "\tNOP", "\tENDMACRO", "\tNOT_AN_INSTRUCTION"}));
  output.clear();
  ASSERT_EQ(Build(output), 0) << output;
  EXPECT_EQ(ReadFileBytes(project + "OUT.hex"), hex);
}

// A user whose cache folder cannot be made (a service account whose home does not exist, a
// read-only home) still builds: the library's intermediate files go to a private temporary
// folder that is gone afterwards, and the build says once where the cache could not be made.
TEST_F(InstalledUse, ABuildWithoutACacheFolderKeepsTheLibrarysFilesInATemporaryOne) {
  WriteProject(1, "OUT");
  std::string output;
  ASSERT_EQ(Build(output), 0) << output;
  const std::string hex = ReadFileBytes(project + "OUT.hex");
  const std::string readOnlyHome = base / "home/";
  const std::string temporary = base / "tmp/";
  fs::create_directories(readOnlyHome);
  fs::create_directories(temporary);
  chmod(readOnlyHome.c_str(), 0555);
  chmod(temporary.c_str(), 0777);
  for (const std::string& home : {std::string("/nonexistent"), readOnlyHome}) {
    fs::remove(project + "OUT.hex");
    output.clear();
    ASSERT_EQ(Build(output, home, temporary), 0) << output;
    const std::string said = "The cache folder " + home + (home.back() == '/' ? "" : "/") +
                             ".cache/quillon/ cannot be made: the library's intermediate files of this build are "
                             "kept in a temporary folder\n";
    const size_t at = output.find(said);
    EXPECT_NE(at, std::string::npos) << output;
    EXPECT_EQ(output.find(said, at + 1), std::string::npos) << output;
    EXPECT_EQ(ReadFileBytes(project + "OUT.hex"), hex);
    EXPECT_TRUE(fs::is_empty(temporary)) << home;
  }
  EXPECT_TRUE(fs::is_empty(readOnlyHome));
  EXPECT_FALSE(fs::exists("/nonexistent"));
}
