#include "assembler/device_equates.h"
#include "assembler/labels.h"
#include "assembler_pass_fixture.h"
#include "base/line_text.h"
#include "platform/file_names.h"
#include "support/temp_dir.h"

namespace {

class DeviceEquatesTest : public TAssemblerPassFixture {
protected:
  void SetUp() override {
    TAssemblerPassFixture::SetUp();
    savedExeDir_ = ExeDir();
    SetExeDir(Dir / "exe/");
    Globals.ProjectList = {"P", Dir.Path(), "Standard Targets", "Dev.inc", "MAIN.ASM"};
  }
  void TearDown() override {
    SetExeDir(savedExeDir_);
    Globals.ProjectList.clear();
  }

  // The value of a device name in module 1, or -1 when it is not defined.
  int32_t ValueOf(const std::string& name) const {
    const int32_t index = FindModuleLabel(1, name);
    return index < 0 ? -1 : AsmLabels.LabelTable[static_cast<size_t>(index)].Value;
  }

  TTempDir Dir;

private:
  std::string savedExeDir_;
};

} // namespace

TEST_F(DeviceEquatesTest, EveryEquLineBecomesALabel) {
  Dir.Write("exe/Lib/DEV.INC",
            "; device\r\n"
            ".EQU EARLY = 3\r\n"
            ".device atmega8\r\n"
            ".IODEF\r\n"
            ".EQU PORTB = $18\r\n"
            "\t.equ\tDDRB=$17 ; comment\r\n"
            "; .EQU COMMENTED = 1\r\n"
            ".EQU SUM = 1 + 2\r\n"
            "words before .EQU LATE = PORTB+1\r\n"
            ".EQU HALF = \r\n"
            ".EQU NOEQ 5\r\n"
            ".EQU PORTB = $19\r\n"
            "\r\n");
  Globals.DeviceName = "Unknown";
  ReadDeviceEquates();
  EXPECT_EQ(ValueOf("EARLY"), 3);
  EXPECT_EQ(Globals.DeviceName, "ATMEGA8");
  EXPECT_EQ(ValueOf("DDRB"), 0x17);
  EXPECT_EQ(ValueOf("COMMENTED"), -1);
  EXPECT_EQ(ValueOf("SUM"), 1) << "the value is a single token";
  EXPECT_EQ(ValueOf("LATE"), 0x19);
  EXPECT_EQ(ValueOf("HALF"), -1);
  EXPECT_EQ(ValueOf("NOEQ"), -1);
  EXPECT_EQ(ValueOf("PORTB"), 0x19) << "a second definition updates the label";
  EXPECT_FALSE(AsmLabels.LabelRedefined);
  EXPECT_FALSE(AssemblerPass.AsmErrorRaised);
  EXPECT_TRUE(Recorder.MessageBoxes.empty());
}

TEST_F(DeviceEquatesTest, TokensOfALine) {
  LineText.CurrentLine = "  .EQU\tA=B ;C=D";
  std::vector<std::string> tokens;
  size_t pos = 1;
  while (DeviceEquateToken(pos)) tokens.push_back(AsmLine.CurrentToken);
  EXPECT_EQ(tokens, (std::vector<std::string>{".EQU", "A", "=", "B"})) << "a comment ends the tokens";
  LineText.CurrentLine = "; only a comment";
  pos = 1;
  EXPECT_FALSE(DeviceEquateToken(pos));
}

// A project file of an older version names the device file with its folder: like the compiler,
// the assembler reads it from Lib/ all the same.
TEST_F(DeviceEquatesTest, ADeviceFileNamedWithAFolderIsReadFromLib) {
  Dir.Write("exe/Lib/DEV.INC", ".DEVICE ATMEGA8\r\n.EQU PORTB = $18\r\n");
  Globals.ProjectList[DeviceFileEntry] = "C:\\Program Files\\Old\\Lib\\Dev.inc";
  ReadDeviceEquates();
  EXPECT_EQ(ValueOf("PORTB"), 0x18);
  EXPECT_TRUE(Recorder.MessageBoxes.empty());
}

TEST_F(DeviceEquatesTest, AMissingFileOnlyShowsAMessageBox) {
  ReadDeviceEquates();
  ASSERT_EQ(Recorder.MessageBoxes.size(), 1u);
  EXPECT_EQ(Recorder.MessageBoxes[0].Text,
            "Project file does not contain a reference to a valid CPU type definition file. Please select a CPU "
            "using \"options\"");
  EXPECT_FALSE(AssemblerPass.AsmErrorRaised);
  EXPECT_EQ(AsmLabels.LabelCount, 0);
}

// A device file from elsewhere may hold values that do not evaluate or very long lines: such a
// value defines nothing, as the compiler's reading of the file has it (a module that uses the
// name is told it is not defined, where a value of 0 would give it a wrong address), and a
// definition far into its line counts as the compiler counts it.
TEST_F(DeviceEquatesTest, ValuesThatDoNotEvaluateDefineNothingAndLongLinesAreRead) {
  Dir.Write("exe/Lib/DEV.INC", std::string(70000, 'A') + " .EQU HIDDEN = 1\r\n" +
                                   ".EQU BADNUMBER = $1G\r\n"
                                   ".EQU EARLY = LATER+1\r\n"
                                   ".EQU LATER = 2\r\n"
                                   ".EQU SUM = LATER*2\r\n");
  ReadDeviceEquates();
  EXPECT_EQ(ValueOf("BADNUMBER"), -1);
  EXPECT_EQ(ValueOf("EARLY"), -1);
  EXPECT_EQ(ValueOf("LATER"), 2);
  EXPECT_EQ(ValueOf("SUM"), 4);
  EXPECT_EQ(ValueOf("HIDDEN"), 1) << "a token past position 65535";
  EXPECT_FALSE(AssemblerPass.AsmErrorRaised);
}
