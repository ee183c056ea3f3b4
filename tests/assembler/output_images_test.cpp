/*
 * Tests the final pass's image files. CreateOutputs writes CodeImage as OUT.ROM and the Intel HEX
 * file OUT.hex, and writes E2RomImage as OUTE2R.HEX and P.E2R. It takes its sizes from
 * AsmSegments, applies TrimBytes and SwapBytes, and then starts the RunEndList programs. The
 * fixture resets the shared global state before each test. HEX files are compared with their
 * binary twins by the srec_cmp tool. The last tests run LinkProject on a whole project to check
 * that a failed write leaves no new image, starts no program, and leaves earlier outputs
 * untouched.
 */
#include "assembler/assembler_state.h"
#include "assembler/build_driver.h"
#include "assembler/output_images.h"
#include "platform/file_names.h"
#include "platform/file_writer.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

// A project folder with the image state of a finished final pass.
class OutputImages : public ::testing::Test {
protected:
  // Globals and the images are shared by all tests, so every field read here is reset. The 0xFF
  // fill gives bytes no test sets a known value. Output names follow from this list and
  // OutputFileName: "P" gives P.E2R, and "OUT" gives OUT.ROM.
  void SetUp() override {
    Globals.ProjectList = {"P", dir.Path(), "Standard Targets", "ATmega328P.inc", "MAIN.ASM"};
    Globals.OutputFileName = "OUT";
    Globals.Options = {};
    std::fill(CodeImage.begin(), CodeImage.end(), 0xFF);
    std::fill(E2RomImage.begin(), E2RomImage.end(), 0xFF);
    AsmSegments.RomSize = 0;
    AsmSegments.E2RomSize = 0;
    AssemblerPass.TrimBytes = 0;
    AssemblerPass.RunEndList.clear();
  }
  // Clears the project so no later test sees this temporary folder.
  void TearDown() override { Globals.ProjectList.clear(); }

  // Code-image bytes 0..count-1 as the final pass leaves them (RomSize: highest position).
  void FillCode(size_t count) {
    for (size_t i = 0; i < count; ++i) CodeImage[i] = static_cast<uint8_t>(i * 13 + 1);
    // RomSize is the last filled index: for 20 bytes it is 19.
    AsmSegments.RomSize = static_cast<int32_t>(count) - 1;
  }

  bool SrecSame(const std::string& hexFile, const std::string& format, const std::string& other) {
    // srec_cmp compares the HEX file with the other file read in the given format and exits with 0
    // only when they match. The paths are single-quoted for the shell. A missing tool also yields
    // false.
    const std::string command =
        "srec_cmp '" + hexFile + "' -intel '" + other + "' " + format + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }

  TTempDir dir;
  TScopedRecorder recorder;
};

} // namespace

TEST_F(OutputImages, RomAndHexHoldTheCodeBytes) {
  // 65537 and 70000 go past 16-bit addresses, so the HEX file must address bytes above 65535 to
  // match the ROM file.
  for (size_t count : {size_t{20}, size_t{32}, size_t{65537}, size_t{70000}}) {
    SCOPED_TRACE(count);
    FillCode(count);
    CreateOutputs();
    const std::string rom = ReadFileBytes(dir / "OUT.ROM");
    ASSERT_EQ(rom.size(), count);
    EXPECT_EQ(static_cast<uint8_t>(rom[count - 1]), CodeImage[count - 1]);
    EXPECT_TRUE(SrecSame(dir / "OUT.hex", "-binary", dir / "OUT.ROM"));
  }
}

// RomSize 0 still means one byte, at position 0, so the HEX file holds one data record and the end
// record.
TEST_F(OutputImages, RomSizeZeroGivesOneByte) {
  CodeImage[0] = 0x42;
  CreateOutputs();
  EXPECT_EQ(ReadFileBytes(dir / "OUT.ROM"), "\x42");
  EXPECT_EQ(LoadTextFile(dir / "OUT.hex"), (TTextLines{":0100000042BD", ":00000001FF"}));
}

TEST_F(OutputImages, TrimmedAndSwappedImages) {
  FillCode(0x120);
  CodeImage[0x100] = 0x34;
  CodeImage[0x101] = 0x12;
  // 0x120 - 0x100 leaves 0x20 bytes. With swapping, each byte pair is exchanged, so 0x34,0x12
  // becomes 0x12,0x34.
  AssemblerPass.TrimBytes = 0x100;
  Globals.Options.SwapBytes = true;
  CreateOutputs();
  const std::string rom = ReadFileBytes(dir / "OUT.ROM");
  ASSERT_EQ(rom.size(), 0x20u);
  EXPECT_EQ(rom.substr(0, 2), "\x12\x34");
  // The HEX image addresses the first kept byte as 0000.
  const TTextLines hex = LoadTextFile(dir / "OUT.hex");
  EXPECT_EQ(hex[0].substr(0, 13), ":100000001234");
  EXPECT_TRUE(SrecSame(dir / "OUT.hex", "-binary", dir / "OUT.ROM"));
  EXPECT_TRUE(recorder.Recorder.Messages.empty()); // no EEPROM line without EEPROM data
}

TEST_F(OutputImages, TrimBeyondTheRomLeavesEmptyFiles) {
  FillCode(16);
  // A trim equal to the 16 bytes leaves nothing: an empty ROM file and a HEX file with only a
  // zero-length record and the end record.
  AssemblerPass.TrimBytes = 16;
  CreateOutputs();
  EXPECT_EQ(ReadFileBytes(dir / "OUT.ROM"), "");
  EXPECT_EQ(LoadTextFile(dir / "OUT.hex"), (TTextLines{":0000000000", ":00000001FF"}));
}

TEST_F(OutputImages, EepromImages) {
  struct Case {
    int32_t size;
    size_t records; // data records before the end record
  };
  // At 16 bytes per data record, 17 bytes need 2 records and 300 bytes need 19 (300/16 = 18.75).
  for (const Case c : {Case{16, 1}, Case{17, 2}, Case{1, 1}, Case{300, 19}}) {
    SCOPED_TRACE(c.size);
    for (int32_t i = 0; i < c.size; ++i) E2RomImage[i] = static_cast<uint8_t>(0xA0 + i);
    AsmSegments.E2RomSize = c.size;
    recorder.Recorder.Messages.clear();
    CreateOutputs();
    EXPECT_EQ(recorder.Recorder.Messages, TTextLines{"Created " + dir.Path() + "OUTE2R.HEX"});
    const TTextLines lines = LoadTextFile(dir / "OUTE2R.HEX");
    ASSERT_EQ(lines.size(), c.records + 1);
    EXPECT_EQ(lines.back(), ":00000001FF");
    EXPECT_EQ(ReadFileBytes(dir / "P.E2R").size(), static_cast<size_t>(c.size));
    EXPECT_TRUE(SrecSame(dir / "OUTE2R.HEX", "-binary", dir / "P.E2R"));
  }
  // The loop left bytes A0..AF in place, so 16 bytes give one exactly known record.
  AsmSegments.E2RomSize = 16;
  CreateOutputs();
  EXPECT_EQ(LoadTextFile(dir / "OUTE2R.HEX"),
            (TTextLines{":10000000A0A1A2A3A4A5A6A7A8A9AAABACADAEAF78", ":00000001FF"}));
}

TEST_F(OutputImages, EepromSizeBeyondTheImageWritesTheImageOnly) {
  // The size is past the 65536-byte image, so the files hold the image and no more.
  AsmSegments.E2RomSize = 70000;
  CreateOutputs();
  EXPECT_EQ(ReadFileBytes(dir / "P.E2R").size(), 65536u);
  EXPECT_TRUE(SrecSame(dir / "OUTE2R.HEX", "-binary", dir / "P.E2R"));
}

TEST_F(OutputImages, AnUnwritableImageRaisesAndLeavesNoImages) {
  FillCode(32);
  AsmSegments.E2RomSize = 4;
  // A folder where the ROM file should go cannot be written as a file.
  ASSERT_EQ(mkdir((dir / "OUT.ROM").c_str(), 0700), 0);
  try {
    CreateOutputs();
    FAIL() << "no exception";
  } catch (const EFileError& e) {
    EXPECT_NE(std::string(e.what()).find("OUT.ROM"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(FileExists(dir / "OUTE2R.HEX"));
  EXPECT_FALSE(FileExists(dir / "P.E2R"));
  EXPECT_FALSE(FileExists(dir / "OUT.hex"));
}

TEST_F(OutputImages, RunEndProgramsStartInTheProjectFolder) {
  // A program that records its working folder; found only in the project folder.
  dir.Write("TOOL.SH", "#!/bin/sh\npwd > ran.txt\n");
  ASSERT_EQ(chmod((dir / "TOOL.SH").c_str(), 0700), 0);
  // The first entry names a sub folder, yet TOOL.SH exists only in the project folder, and the
  // messages show it runs. The other two are reported as missing files, with their blank and
  // semicolon kept in the name.
  AssemblerPass.RunEndList = {"'sub/TOOL.SH'", "NOPE.EXE", "'with blank; rm -rf x'"};
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  FillCode(2);
  CreateOutputs();
  char after[4096];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  // The test's own working folder is unchanged, so only the started program runs in the project
  // folder.
  EXPECT_STREQ(before, after);
  EXPECT_EQ(recorder.Recorder.Messages,
            (TTextLines{"Running after merge sub/TOOL.SH", "Warning: Run file \"NOPE.EXE\" not found.",
                        "Warning: Run file \"with blank; rm -rf x\" not found."}));
  // The program runs on its own; give it a moment to write.
  std::string ran;
  // Polls for up to 500 × 10 ms, since the program runs on its own.
  for (int i = 0; i < 500 && ran.empty(); ++i) {
    ran = FileExists(dir / "ran.txt") ? ReadFileBytes(dir / "ran.txt") : "";
    if (ran.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  char real[4096];
  // dir.Path() ends with a separator (names are appended to it directly), while pwd prints the
  // resolved path. realpath gives the form to compare.
  ASSERT_NE(realpath(dir.Path().c_str(), real), nullptr);
  EXPECT_EQ(ran, std::string(real) + "\n");
}

TEST_F(OutputImages, ASpawnedProgramIsReaped) {
  dir.Write("quick", "#!/bin/sh\nexit 3\n");
  ASSERT_EQ(chmod((dir / "quick").c_str(), 0700), 0);
  // SpawnDetachedProgram returns the child's process id, or -1 when the program cannot be started,
  // as the missing file shows.
  const pid_t pid = SpawnDetachedProgram(dir / "quick", dir.Path());
  ASSERT_GT(pid, 0);
  // Once reaped, the process id no longer exists (a zombie would keep /proc/<pid>).
  const std::string proc = "/proc/" + std::to_string(pid);
  bool gone = false;
  for (int i = 0; i < 500 && !gone; ++i) {
    struct stat info;
    gone = stat(proc.c_str(), &info) != 0;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone);
  EXPECT_EQ(SpawnDetachedProgram(dir / "missing", dir.Path()), -1);
}

TEST_F(OutputImages, ABuildWhoseImageCannotBeWrittenFailsWithoutImages) {
  Globals.ProjectList = {"P", dir.Path(), "Standard Targets", "ATmega328P.inc", "MAIN.ASM"};
  // The source has EEPROM data, code and a RUNEND program. The folder at OUT.hex makes the write
  // of that image fail.
  dir.Write("MAIN.ASM", "\tE2DATA\r\n\tDB 1\r\n\tCODE\r\n\tNOP\r\n\tRUNEND 'TOOL.SH'\r\n");
  dir.Write("TOOL.SH", "#!/bin/sh\ntouch ran.txt\n");
  ASSERT_EQ(chmod((dir / "TOOL.SH").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((dir / "OUT.hex").c_str(), 0700), 0);
  // LinkProject reports the failure through AsmErrorRaised and messages rather than by throwing.
  EXPECT_NO_THROW(LinkProject());
  EXPECT_TRUE(AssemblerPass.AsmErrorRaised);
  const TTextLines& messages = recorder.Recorder.Messages;
  EXPECT_NE(std::find_if(messages.begin(), messages.end(),
                         [](const std::string& m) { return m.find("OUT.hex") != std::string::npos; }),
            messages.end());
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Code creation not completed"), messages.end());
  for (const char* image : {"OUT.ROM", "OUTE2R.HEX", "P.E2R", "P.REF"}) EXPECT_FALSE(FileExists(dir / image)) << image;
  // Waits long enough for a wrongly started program to create ran.txt.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(FileExists(dir / "ran.txt")) << "no program starts after a failed build";
}

namespace {

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
  // Maps each file name to its bytes, so two snapshots of the folder compare with ==.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
  return files;
}

} // namespace

TEST_F(OutputImages, AFailedBuildLeavesThePreviousOutputsAsTheyWere) {
  Globals.ProjectList = {"P", dir.Path(), "Standard Targets", "ATmega328P.inc", "MAIN.ASM"};
  Globals.Options.WriteSym = true;
  Globals.Options.OBJEnabled = true;
  Globals.Options.COFFEnabled = true;
  dir.Write("MAIN.ASM", "\tE2DATA\r\n\tDB 1\r\n\tCODESP\r\n\tCODE\r\n\tNOP\r\n");
  // The first build must succeed with symbol, object and COFF output switched on, and so writes
  // every output once.
  LinkProject();
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << recorder.Recorder.Messages.back();
  // The summary names the files as they were written.
  const TTextLines& messages = recorder.Recorder.Messages;
  for (const char* name : {"P.obj", "OUT.ROM", "OUT.hex", "P.SYM", "OUTE2R.HEX", "P.E2R", "P.REF"})
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Created " + dir.Path() + name), messages.end()) << name;
  const std::map<std::string, std::string> before = FolderFiles(dir.Path());
  EXPECT_EQ(before.size(), 10u);  // the source, its intermediate module, eight outputs

  // The next build makes other bytes, and one of its files cannot be written.
  dir.Write("MAIN.ASM", "\tE2DATA\r\n\tDB 2\r\n\tCODESP\r\n\tCODE\r\n\tNOP\r\n\tNOP\r\n");
  // Each round makes the write of one output fail through WriteFaultForTests. The hook is reset
  // after the build, so later rounds and tests write normally.
  for (const char* failing : {"OUT.hex", "OUT.ROM", "OUTE2R.HEX", "P.E2R", "P.COF", "P.REF", "P.SYM", "P.obj"}) {
    WriteFaultForTests = [&](const std::string& name) { return ExtractFileName(name) == failing; };
    recorder.Recorder.Messages.clear();
    LinkProject();
    WriteFaultForTests = nullptr;
    EXPECT_TRUE(AssemblerPass.AsmErrorRaised) << failing;
    // messages refers to the recorder's list, so after the clear it holds only this build's
    // messages.
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Code creation not completed"), messages.end());
    std::map<std::string, std::string> after = FolderFiles(dir.Path());
    // The test rewrote MAIN.ASM, and the second build rewrites MAIN.RSL, so both are taken from
    // the first snapshot and only the outputs are compared.
    after["MAIN.ASM"] = before.at("MAIN.ASM");
    after["MAIN.RSL"] = before.at("MAIN.RSL");
    EXPECT_TRUE(after == before) << failing;
  }
}
