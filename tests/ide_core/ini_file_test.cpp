/*
 * Tests TIniFile in four steps: lookups from parsed lines, number and flag parsing, in-place
 * writes, and saving to disk. Section and key names match regardless of case, and values are
 * trimmed and lose their enclosing quotes. Each write edits the line list that Lines() returns.
 * Save writes those lines back byte for byte.
 */
#include "ide/core/ini_file.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each line here serves one case below: a comment, padded and quoted values, a line without "=", a
// repeated key, and a second head of General spelled in capitals.
const TTextLines SampleLines = {
    "; written by hand",
    "[General]",
    "  CPU = m8.inc  ",
    "Quoted=\"with blanks \"",
    "NoEquals line",
    "cpu=second one is ignored",
    "",
    "[other]",
    "Key=1",
    "[GENERAL]",
    "Late=in a second head of the same section",
};

} // namespace

TEST(IniFile, ReadsIgnoringCaseAndSpacing) {
  const TIniFile ini = TIniFile::FromLines(SampleLines);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"General", "CPU", "m8.inc"},
      {"general", "cpu", "m8.inc"},
      {"GENERAL", "Quoted", "with blanks "},
      {"Other", "KEY", "1"},
      {"General", "Key", "default"},          // keys belong to their section
      {"General", "NoEquals line", "default"}, // a line without "=" is no key
      {"General", "Late", "default"},          // only the first head of a section counts
      {"Missing", "CPU", "default"},
      {"General", "; written by hand", "default"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.expected) << c.section << "/" << c.key;
  EXPECT_TRUE(ini.SectionExists("OTHER"));
  EXPECT_TRUE(ini.ValueExists("general", "quoted"));
  EXPECT_FALSE(ini.ValueExists("Other", "CPU"));
}

TEST(IniFile, IntegersAndBooleans) {
  struct Case {
    const char* value;
    int32_t integer; // with default -7
    bool boolean;    // with default true
  };
  // Hex fills all 32 bits, so "$FFFFFFFF" gives -1. Decimal 2147483648 overflows and, like every
  // text that is not a number, falls back to the default -7.
  const Case cases[] = {
      {"12", 12, true},
      {"0", 0, false},
      {"-3", -3, true},
      {"+4", 4, true},
      {"$1F", 31, true},
      {"0x10", 16, true},
      {"$FFFFFFFF", -1, true},
      {"2147483647", 2147483647, true},
      {"2147483648", -7, true},
      {"99999999999999999999", -7, true},
      {"yes", -7, true},
      {"true", -7, true},
      {"1 2", -7, true},
      {"", -7, true},
      {"$", -7, true},
  };
  for (const Case& c : cases) {
    const TIniFile ini = TIniFile::FromLines({"[S]", std::string("K=") + c.value});
    EXPECT_EQ(ini.ReadInteger("S", "K", -7), c.integer) << c.value;
    EXPECT_EQ(ini.ReadBool("S", "K", true), c.boolean) << c.value;
  }
  // Neither missing keys nor unparsable words turn the default false into true, and "0" gives
  // false even when the default is true.
  const TIniFile ini = TIniFile::FromLines({"[S]", "Zero=0", "Word=no"});
  EXPECT_FALSE(ini.ReadBool("S", "Word", false));
  EXPECT_FALSE(ini.ReadBool("S", "Missing", false));
  EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
}

TEST(IniFile, WritesUpdateInPlaceAndKeepEveryOtherLine) {
  TIniFile ini = TIniFile::FromLines(SampleLines);
  ini.WriteString("general", "Cpu", "m16.inc");
  ini.WriteString("General", "Path", "C:\\x;y=\"z\"");
  ini.WriteInteger("OTHER", "Count", -12);
  ini.WriteBool("New", "Flag", true);
  ini.WriteBool("New", "Off", false);
  // Cpu replaces the first cpu line, taking the writer's spelling. New keys go after the last key
  // of a section's first head, before the blank line, and a new section is appended at the end.
  const TTextLines expected = {
      "; written by hand",
      "[General]",
      "Cpu=m16.inc",
      "Quoted=\"with blanks \"",
      "NoEquals line",
      "cpu=second one is ignored",
      "Path=C:\\x;y=\"z\"",
      "",
      "[other]",
      "Key=1",
      "Count=-12",
      "[GENERAL]",
      "Late=in a second head of the same section",
      "[New]",
      "Flag=1",
      "Off=0",
  };
  EXPECT_EQ(ini.Lines(), expected);
  // The value is not wrapped in quotes, so ";", "=" and the inner quotes read back unchanged.
  EXPECT_EQ(ini.ReadString("General", "Path", ""), "C:\\x;y=\"z\"");
}

TEST(IniFile, SaveRoundTripsBytesAndReplacesTheFileWhole) {
  TTempDir dir;
  // CRLF endings, a blank line and a non-ASCII byte must all survive Save unchanged.
  const std::string text = "[General]\r\nCPU=m8.inc\r\n\r\n; note \xE9\r\n[Sources]\r\nSource1=a.pas\r\n";
  dir.Write("Demo.PRJ", text);
  // The name differs in case from the file on disk, yet the read and the later Save both reach
  // Demo.PRJ.
  TIniFile ini(dir / "demo.prj");
  ASSERT_EQ(ini.ReadString("Sources", "Source1", ""), "a.pas");
  ini.Save();
  EXPECT_EQ(dir.Read("Demo.PRJ"), text);
  // Written into the file as it is spelled on disk; no second file and no temporary left over.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    ++files;
  EXPECT_EQ(files, 1u);

  // Saving into a folder that does not exist throws and creates nothing.
  EXPECT_THROW(ini.Save(dir / "no such folder/x.ini"), EFileError);
  EXPECT_FALSE(std::filesystem::exists(dir / "no such folder"));

  const TIniFile missing(dir / "missing.ini");
  EXPECT_TRUE(missing.Lines().empty());
  EXPECT_EQ(missing.ReadInteger("A", "B", 5), 5);
}
