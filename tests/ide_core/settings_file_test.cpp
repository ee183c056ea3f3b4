/*
 * Checks how settings are read and written: window placement, last project and printer font at
 * startup, editor colours, the shutdown write, and where the user's file lives. Each key is looked
 * up first in the user's file under the configuration folder, then in Vantorix.ini in the program
 * folder, and writes go only to the user's file. The fixture points the program folder and
 * XDG_CONFIG_HOME at temporary folders and restores both afterwards. FitWindowPlacement is tested
 * on its own for keeping a window's frame inside one screen area.
 */
#include "ide/core/ini_file.h"
#include "ide/core/settings_file.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace {

// The program folder `dir` and a configuration folder of the test's own.
class SettingsFile : public ::testing::Test {
protected:
  // ReadStartupSettings fills the global Settings and ProjectList, so both are cleared here and
  // again in the destructor.
  SettingsFile() {
    SetExeDir(dir.Path());
    Globals.ProjectList.clear();
    Settings = TSettingsState{};
    // The caller's XDG_CONFIG_HOME and HOME are saved first, so tests may unset or replace them.
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"})
      if (const char* value = std::getenv(name))
        saved_.emplace_back(name, value);
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  }
  ~SettingsFile() override {
    SetExeDir(QUILLON_BIN_DIR);
    Globals.ProjectList.clear();
    Settings = TSettingsState{};
    // XDG_CONFIG_HOME is removed first so that it stays unset if it was unset before the test. The
    // saved values are then put back.
    unsetenv("XDG_CONFIG_HOME");
    for (const auto& [name, value] : saved_)
      setenv(name.c_str(), value.c_str(), 1);
  }
  // Where the fixture's XDG_CONFIG_HOME places the user's file.
  std::string UserIni() const { return config / "quillon/Vantorix.ini"; }

  TTempDir dir;
  TTempDir config;

private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

// One screen of 1920 by 1080 pixels with no panels.
const std::vector<TScreenArea> FullHd = {{0, 0, 1920, 1080}};

} // namespace

TEST_F(SettingsFile, MissingKeysTakeTheirDefaults) {
  // Only Width is stored, and it is below the 900 minimum. Hex is not a number, so it takes its
  // default while Keyword=255 is read.
  dir.Write("Vantorix.ini", "[Main]\r\nWidth=640\r\n[Color]\r\nKeyword=255\r\nHex=oops\r\n");
  const TWindowPlacement placement = ReadStartupSettings(FullHd);
  // The default position centres the window as it opens, raised to 900 wide.
  EXPECT_EQ(placement.Left, 960 - 450);
  // The height defaults to 800, so the window is centred at 540 − 800 / 2.
  EXPECT_EQ(placement.Top, 540 - 400);
  EXPECT_EQ(placement.Width, 900);
  EXPECT_EQ(placement.Height, 800);
  EXPECT_FALSE(placement.Maximized);
  // With no LastProject stored, the list starts as Project1 in the program folder.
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

TEST_F(SettingsFile, StoredValuesOutOfTheirRangeAreBroughtIntoIt) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<int64_t> expected; // Left, Top, Width, Height, Maximized, printer font size
  };
  // Width 0 and Height −100 fall back to 900 by 800, centred at (1920 − 900) / 2 = 510 and (1080 −
  // 800) / 2 = 140. Larger sizes shrink to 1920 by 1080 at 0, 0. Positions off the screen are
  // moved onto it, and the printer font size is capped at 72.
  const Case placements[] = {
      {"no size: centred as it opens", "[Main]\r\nWidth=0\r\nHeight=-100\r\n", {510, 140, 900, 800, 0, 10}},
      {"larger than the screen", "[Main]\r\nWidth=99999\r\nHeight=99999\r\n", {0, 0, 1920, 1080, 0, 10}},
      {"off every edge", "[Main]\r\nLeft=-99999\r\nTop=-5\r\n", {0, 0, 900, 800, 0, 10}},
      {"maximised", "[Main]\r\nLeft=3\r\nTop=4\r\nMaximized=1\r\n", {3, 4, 900, 800, 1, 10}},
      {"printer font too large", "[PrinterFont]\r\nSize=100000\r\n", {510, 140, 900, 800, 0, 72}},
  };
  for (const Case& c : placements) {
    SCOPED_TRACE(c.name);
    // ReadStartupSettings fills ProjectList, so it is cleared before each case.
    Globals.ProjectList.clear();
    dir.Write("Vantorix.ini", c.text);
    const TWindowPlacement p = ReadStartupSettings(FullHd);
    EXPECT_EQ((std::vector<int64_t>{p.Left, p.Top, p.Width, p.Height, p.Maximized, Settings.PrinterFontSize}),
              c.expected);
  }

  // A colour number that is no colour takes the key's default; the largest one is white.
  dir.Write("Vantorix.ini", "[Color]\r\nKeyword=-1\r\nHex=16777216\r\nAsm=16777215\r\nString=0\r\n"
                            "Background=-2147483648\r\n[Font]\r\nSize=100000\r\n");
  // Colours are kept in 0..16777215. −1, 16777216 and the lowest int fall back to their key's
  // defaults, while 0 and 16777215 are kept.
  TEditorColors colors = ReadEditorColors();
  EXPECT_EQ(colors[TTokenClass::Keyword], 11396095u);
  EXPECT_EQ(colors[TTokenClass::Hex], 7829503u);
  EXPECT_EQ(colors[TTokenClass::Asm], 0xFFFFFFu);
  EXPECT_EQ(colors[TTokenClass::String], 0u);
  EXPECT_EQ(colors.Background, 3355443u);
  EXPECT_EQ(colors.FontSize, 72);
  // Editor font sizes are brought into 6..72: 0 and −3 become 6, while 6 and 72 stay.
  for (const auto& [size, expected] :
       std::vector<std::pair<const char*, int>>{{"0", 6}, {"-3", 6}, {"6", 6}, {"72", 72}}) {
    dir.Write("Vantorix.ini", std::string("[Font]\r\nSize=") + size + "\r\n");
    EXPECT_EQ(ReadEditorColors().FontSize, expected) << size;
  }
}

// A title bar of 30 and borders of 2 make the frame 4 wider and 32 higher than the size given, and
// Left and Top place the frame's outer corner. In the first case 800 + 32 = 832 exceeds the
// 740-high area, so the height shrinks to 708 and the top moves to 28. Far right gives a left edge
// of 1024 − 904 = 120.
TEST(WindowPlacement, TheFrameLiesWhollyInTheScreensAreaAndTheSizeNeverExceedsIt) {
  constexpr int32_t Max = std::numeric_limits<int32_t>::max();
  constexpr int32_t Min = std::numeric_limits<int32_t>::min();
  // A 1024 by 768 screen under a panel 28 pixels high; a title bar of 30 and borders of 2.
  const TScreenArea small{0, 28, 1024, 740};
  const TScreenArea right{1920, 0, 1280, 1024};
  const TFrameMargins frame{2, 30, 2, 2};
  struct Case {
    const char* name;
    TWindowPlacement wanted;
    TScreenArea area;
    TFrameMargins frame;
    TWindowPlacement expected;
  };
  // Half off the right screen gives left 1920 + 1280 − 904 = 2296 and top 1024 − 832 = 192. With
  // no frame, 640 by 480 is raised to 900 by 800. Extreme ints give width 1920, height 800 and top
  // 1080 − 800 = 280. An area with no room still yields 1 by 1.
  const Case cases[] = {
      // The newest message lines at the bottom stay on the screen.
      {"900 by 800 on a small screen", {62, 0, 900, 800}, small, frame, {62, 28, 900, 708}},
      {"far above and left", {-5000, -5000, 900, 800}, small, frame, {0, 28, 900, 708}},
      {"far below and right", {99999, 99999, 900, 800}, small, frame, {120, 28, 900, 708}},
      {"on a screen right of another", {2000, 100, 1000, 850}, right, frame, {2000, 100, 1000, 850}},
      {"larger than that screen", {0, 0, 5000, 5000}, right, frame, {1920, 0, 1276, 992}},
      {"half off that screen's right", {2900, 500, 900, 800}, right, frame, {2296, 192, 900, 800}},
      {"no frame known yet", {-1, -1, 640, 480}, {0, 0, 1920, 1080}, {}, {0, 0, 900, 800}},
      {"numbers at the ends of the range", {Min, Max, Max, Min}, {0, 0, 1920, 1080}, {}, {0, 280, 1920, 800}},
      {"a screen with no room", {5, 5, 900, 800}, {0, 0, 0, 0}, frame, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TWindowPlacement p = FitWindowPlacement(c.wanted, c.area, c.frame);
    EXPECT_EQ((std::vector<int32_t>{p.Left, p.Top, p.Width, p.Height}),
              (std::vector<int32_t>{c.expected.Left, c.expected.Top, c.expected.Width, c.expected.Height}));
  }
}

// A stored frame is kept on the screen that holds its centre. When that screen is gone, it is
// fitted to the primary screen, giving left 1920 − 1000 = 920. Without a stored position the
// window is centred on the primary screen. With no screens, the stored position is dropped and 0,
// 0 is used.
TEST_F(SettingsFile, TheWindowOpensOnTheScreenThatHoldsItsCentreElseOnThePrimaryOne) {
  const TScreenArea primary{0, 0, 1920, 1080};
  const TScreenArea right{1920, 0, 1280, 1024};
  const TScreenArea left{-1280, 0, 1280, 1024};
  struct Case {
    const char* name;
    const char* main;
    std::vector<TScreenArea> screens;
    std::vector<int32_t> expected; // Left, Top, Width, Height
  };
  const Case cases[] = {
      {"on the second screen", "Left=2000\r\nTop=100\r\nWidth=1000\r\nHeight=850\r\n", {primary, right},
       {2000, 100, 1000, 850}},
      {"on a screen since unplugged", "Left=2000\r\nTop=100\r\nWidth=1000\r\nHeight=850\r\n", {primary},
       {920, 100, 1000, 850}},
      {"no position: centred on the primary screen", "", {primary, left}, {510, 140, 900, 800}},
      {"no screen known", "Left=300\r\nTop=300\r\n", {}, {0, 0, 900, 800}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Globals.ProjectList.clear();
    dir.Write("Vantorix.ini", std::string("[Main]\r\n") + c.main);
    const TWindowPlacement p = ReadStartupSettings(c.screens);
    EXPECT_EQ((std::vector<int32_t>{p.Left, p.Top, p.Width, p.Height}), c.expected);
  }
}

// The user's file exists, so the shutdown write updates it: Top=22 replaces Top=1 on its own line,
// [Color] is untouched, and missing keys are added. The sources come from ProjectList index 4 with
// the marker, and [Editor] holds only its marker.
TEST_F(SettingsFile, ShutDownWritesTheKeysInPlaceAndLeavesColoursAlone) {
  config.Write("quillon/Vantorix.ini", "[Color]\r\nKeyword=255\r\n[Main]\r\nTop=1\r\n");
  ReadStartupSettings({{0, 0, 800, 600}});
  Globals.ProjectList = {"Blink", "/home/u/", "Standard Targets", "m8.inc", "a.pas", "b.asm", "c.asm"};
  WriteShutdownSettings(TWindowPlacement{11, 22, 1000, 900}, "Fusion");
  const TIniFile ini(UserIni());
  EXPECT_EQ(ini.Lines()[0], "[Color]");
  EXPECT_EQ(ini.Lines()[1], "Keyword=255");
  EXPECT_EQ(ini.Lines()[3], "Top=22"); // replaced where it stood
  EXPECT_EQ(ini.ReadString("General", "LastProject", ""), "Blink");
  EXPECT_EQ(ini.ReadString("General", "LastPath", ""), "/home/u/");
  EXPECT_EQ(ini.ReadString("General", "Style", ""), "Fusion");
  EXPECT_EQ(ini.ReadInteger("Main", "Left", 0), 11);
  EXPECT_EQ(ini.ReadInteger("Main", "Width", 0), 1000);
  EXPECT_EQ(ini.ReadInteger("Main", "Height", 0), 900);
  EXPECT_EQ(ini.ReadInteger("Main", "Maximized", -1), 0);
  EXPECT_EQ(ini.ReadString("PrinterFont", "Name", ""), "Arial");
  EXPECT_EQ(ini.ReadString("Sources", "Source3", ""), "c.asm");
  EXPECT_EQ(ini.ReadString("Sources", "Source4", ""), "Undefined");
  EXPECT_EQ(ini.ReadString("Editor", "Source1", ""), "Undefined");

  // WriteEditorColors leaves [General] alone, so LastProject survives it.
  TEditorColors colors = DefaultEditorColors();
  colors[TTokenClass::Asm] = 1;
  colors.FontName = "Mono";
  colors.FontSize = 12;
  WriteEditorColors(colors);
  const TEditorColors back = ReadEditorColors();
  EXPECT_EQ(back.Foreground, colors.Foreground);
  EXPECT_EQ(back.FontName, "Mono");
  EXPECT_EQ(back.FontSize, 12);
  EXPECT_EQ(TIniFile(UserIni()).ReadString("General", "LastProject", ""), "Blink");

  // A later project with fewer sources leaves nothing of the longer list behind the marker.
  Globals.ProjectList = {"Tiny", "/home/u/", "Standard Targets", "m8.inc", "t.pas"};
  WriteShutdownSettings(TWindowPlacement{11, 22, 1000, 900}, "Fusion");
  const std::string text = ReadFileBytes(UserIni());
  EXPECT_NE(text.find("[Sources]\r\nSource1=t.pas\r\nSource2=Undefined\r\n[Editor]\r\nSource1=Undefined\r\n"),
            std::string::npos)
      << text;
}

// The program folder's file is only ever read. IniFileName names the user's file before that file
// exists, and the writes create it while the program folder's defaults stay unchanged.
TEST_F(SettingsFile, TheUsersFileOverridesTheProgramFoldersKeyByKeyAndTakesEveryWrite) {
  const std::string defaults = "[Main]\r\nWidth=1000\r\nHeight=850\r\n[Color]\r\nKeyword=255\r\nHex=7\r\n"
                               "[Font]\r\nName=Mono\r\nSize=11\r\n";
  dir.Write("Vantorix.ini", defaults);
  // No user file yet: the program folder's settings stand, and the first write makes the
  // user's folder and file.
  EXPECT_EQ(ReadStartupSettings(FullHd).Width, 1000);
  EXPECT_EQ(Settings.IniFileName, UserIni());
  WriteShutdownSettings(TWindowPlacement{1, 2, 1100, 900}, "Fusion");
  TEditorColors colors = ReadEditorColors();
  EXPECT_EQ(colors[TTokenClass::Keyword], 255u);
  colors[TTokenClass::Keyword] = 65280;
  WriteEditorColors(colors);
  EXPECT_EQ(dir.Read("Vantorix.ini"), defaults);

  // A key of the user's wins; one the user's file lacks comes from the program folder.
  config.Write("quillon/Vantorix.ini", "[Main]\r\nWidth=1200\r\n[Color]\r\nKeyword=65280\r\n");
  Globals.ProjectList.clear();
  // Width comes from the user's file and Height from the program folder's. Likewise Keyword comes
  // from the user, while Hex and the font come from the program folder.
  const TWindowPlacement placement = ReadStartupSettings(FullHd);
  EXPECT_EQ(placement.Width, 1200);
  EXPECT_EQ(placement.Height, 850);
  colors = ReadEditorColors();
  EXPECT_EQ(colors[TTokenClass::Keyword], 65280u);
  EXPECT_EQ(colors[TTokenClass::Hex], 7u);
  EXPECT_EQ(colors.FontName, "Mono");
  EXPECT_EQ(colors.FontSize, 11);
}

// An absolute XDG_CONFIG_HOME is used without doubling a trailing separator. Otherwise
// HOME/.config is used, and with neither variable set, the program folder.
TEST_F(SettingsFile, TheUsersFileLivesInTheConfigurationFolder) {
  struct Case {
    const char* name;
    const char* xdg; // nullptr: not set
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"XDG_CONFIG_HOME", "/x/conf", "/h", "/x/conf/quillon/Vantorix.ini"},
      {"XDG_CONFIG_HOME with a separator", "/x/conf/", "/h", "/x/conf/quillon/Vantorix.ini"},
      {"not set: ~/.config", nullptr, "/h", "/h/.config/quillon/Vantorix.ini"},
      {"relative, so ignored", "conf", "/h/", "/h/.config/quillon/Vantorix.ini"},
      {"no home known: beside the program", nullptr, nullptr, dir / "Vantorix.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    if (c.xdg != nullptr)
      setenv("XDG_CONFIG_HOME", c.xdg, 1);
    if (c.home != nullptr)
      setenv("HOME", c.home, 1);
    EXPECT_EQ(UserSettingsFileName(), c.expected);
  }
}
