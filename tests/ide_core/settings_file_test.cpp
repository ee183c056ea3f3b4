#include "ide/core/ini_file.h"
#include "ide/core/settings_file.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

class SettingsFile : public ::testing::Test {
protected:
  SettingsFile() {
    SetExeDir(dir.Path());
    Globals.ProjectList.clear();
    Settings = TSettingsState{};
  }
  ~SettingsFile() override {
    SetExeDir(QUILLON_BIN_DIR);
    Globals.ProjectList.clear();
    Settings = TSettingsState{};
  }
  TTempDir dir;
};

} // namespace

TEST_F(SettingsFile, MissingKeysTakeTheirDefaults) {
  dir.Write("Vantorix.ini", "[Main]\r\nWidth=640\r\n[Color]\r\nKeyword=255\r\nHex=oops\r\n");
  const TWindowPlacement placement = ReadStartupSettings(1920, 1080);
  // The default position centres the window as first sized (640 wide), before the minimum applies.
  EXPECT_EQ(placement.Left, 960 - 320);
  EXPECT_EQ(placement.Top, 540 - 400);
  EXPECT_EQ(placement.Width, 900);
  EXPECT_EQ(placement.Height, 800);
  EXPECT_EQ(Globals.ProjectList, (std::vector<std::string>{"Project1", dir.Path()}));
  EXPECT_EQ(Settings.PrinterFontName, "Arial");
  EXPECT_EQ(Settings.PrinterFontSize, 10);
  EXPECT_EQ(Settings.StyleName, "NoStyle");

  const TEditorColors colors = ReadEditorColors();
  EXPECT_EQ(colors[TTokenClass::Keyword], 255u);
  EXPECT_EQ(colors[TTokenClass::Hex], 7829503u);
  EXPECT_EQ(colors[TTokenClass::Comment], 15226344u);
  EXPECT_EQ(colors.Background, 3355443u);
  EXPECT_EQ(colors.FontName, "Courier New");
  EXPECT_EQ(colors.FontSize, 10);
}

TEST_F(SettingsFile, ShutDownWritesTheKeysInPlaceAndLeavesColoursAlone) {
  dir.Write("Vantorix.ini", "[Color]\r\nKeyword=255\r\n[Main]\r\nTop=1\r\n");
  ReadStartupSettings(800, 600);
  Globals.ProjectList = {"Blink", "/home/u/", "Standard Targets", "m8.inc", "a.pas", "b.asm", "c.asm"};
  WriteShutdownSettings(TWindowPlacement{11, 22, 1000, 900}, "Fusion");
  const TIniFile ini(dir / "Vantorix.ini");
  EXPECT_EQ(ini.Lines()[0], "[Color]");
  EXPECT_EQ(ini.Lines()[1], "Keyword=255");
  EXPECT_EQ(ini.Lines()[3], "Top=22"); // replaced where it stood
  EXPECT_EQ(ini.ReadString("General", "LastProject", ""), "Blink");
  EXPECT_EQ(ini.ReadString("General", "LastPath", ""), "/home/u/");
  EXPECT_EQ(ini.ReadString("General", "Style", ""), "Fusion");
  EXPECT_EQ(ini.ReadInteger("Main", "Left", 0), 11);
  EXPECT_EQ(ini.ReadInteger("Main", "Width", 0), 1000);
  EXPECT_EQ(ini.ReadInteger("Main", "Height", 0), 900);
  EXPECT_EQ(ini.ReadString("PrinterFont", "Name", ""), "Arial");
  EXPECT_EQ(ini.ReadString("Sources", "Source3", ""), "c.asm");
  EXPECT_EQ(ini.ReadString("Sources", "Source4", ""), "Undefined");
  EXPECT_EQ(ini.ReadString("Editor", "Source1", ""), "Undefined");

  TEditorColors colors = DefaultEditorColors();
  colors[TTokenClass::Asm] = 1;
  colors.FontName = "Mono";
  colors.FontSize = 12;
  WriteEditorColors(colors);
  const TEditorColors back = ReadEditorColors();
  EXPECT_EQ(back.Foreground, colors.Foreground);
  EXPECT_EQ(back.FontName, "Mono");
  EXPECT_EQ(back.FontSize, 12);
  EXPECT_EQ(TIniFile(dir / "Vantorix.ini").ReadString("General", "LastProject", ""), "Blink");
}
