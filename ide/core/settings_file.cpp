#include "ide/core/settings_file.h"

#include "ide/core/ini_file.h"
#include "ide/core/project_file.h"
#include "platform/file_names.h"
#include "platform/globals.h"

#include <algorithm>
#include <cstdlib>

TSettingsState Settings;

const char* const SettingsFileName = "Vantorix.ini";
const char* const NoStyleName = "NoStyle";
const char* const UserSettingsFolder = ProgramFolderName;

namespace {

struct TTokenColorEntry {
  const char* Key;
  uint32_t Default;
};

// In the order of TTokenClass, which is the order of the file.
const TTokenColorEntry TokenColorTable[TokenClassCount] = {
    {"Asm", 37328},         {"Char", 15249550},  {"Comment", 15226344}, {"Directive", 15226344},
    {"Keyword", 11396095},  {"Hex", 7829503},    {"Float", 7829503},    {"Number", 7829503},
    {"String", 8444040},    {"Identifier", 16777215}, {"Symbol", 16777215},
};

constexpr uint32_t DefaultBackground = 3355443;
constexpr int32_t MinimumWidth = 900;
constexpr int32_t MinimumHeight = 800;
constexpr int32_t MaximumColor = 0xFFFFFF;
// Whether the main window was maximised; its other keys keep the size it is restored to.
const char* const MaximizedKey = "Maximized";

std::string IniFileName() {
  if (Settings.IniFileName.empty())
    Settings.IniFileName = UserSettingsFileName();
  return Settings.IniFileName;
}

// The user's settings over the program folder's: a key the user's file lacks is read from the
// program folder's file, and one that neither holds takes the built-in default.
class TLayeredSettings {
public:
  TLayeredSettings()
      : user_(ResolveFileName(IniFileName())), defaults_(ResolveFileName(ExeDir() + SettingsFileName)) {}

  std::string ReadString(const char* section, const char* key, const std::string& defaultValue) const {
    return user_.ReadString(section, key, defaults_.ReadString(section, key, defaultValue));
  }
  int32_t ReadInteger(const char* section, const char* key, int32_t defaultValue) const {
    return user_.ReadInteger(section, key, defaults_.ReadInteger(section, key, defaultValue));
  }

private:
  const TIniFile user_;
  const TIniFile defaults_;
};

// The user's file as it stands, in a folder made for it when there is none yet. A file with text
// but no section is none of ours: the settings are not merged into it.
TIniFile OpenUserSettings() {
  const std::string fileName = IniFileName();
  ForceDirectories(ExtractFilePath(fileName));
  TIniFile ini(ResolveFileName(fileName));
  const TTextLines lines = ini.Lines();
  const bool blank = std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
  });
  if (!ini.HasSections() && !blank)
    throw ENotSettingsFile(ResolveFileName(fileName) +
                           " is not a settings file (it has no section); the settings were not saved to it");
  return ini;
}

std::string NumberedKey(const char* prefix, size_t number) { return prefix + std::to_string(number); }

// A colour of section Color; a number that is no $00BBGGRR colour (negative, or with bits above
// blue) takes the key's default rather than a colour the number does not mean.
uint32_t ReadColor(const TLayeredSettings& ini, const char* key, uint32_t defaultColor) {
  const int32_t value = ini.ReadInteger("Color", key, static_cast<int32_t>(defaultColor));
  return value >= 0 && value <= MaximumColor ? static_cast<uint32_t>(value) : defaultColor;
}

} // namespace

const char* TokenColorKey(TTokenClass tokenClass) {
  return TokenColorTable[static_cast<size_t>(tokenClass)].Key;
}

TEditorColors DefaultEditorColors() {
  TEditorColors colors;
  for (size_t i = 0; i < TokenClassCount; ++i)
    colors.Foreground[i] = TokenColorTable[i].Default;
  colors.Background = DefaultBackground;
  colors.FontName = "Courier New";
  colors.FontSize = 10;
  return colors;
}

std::string UserSettingsFileName() {
  // A relative XDG_CONFIG_HOME is to be ignored, as if it were not set.
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
    config = xdg;
  else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    config = IncludeTrailingSeparator(home) + ".config";
  if (config.empty())
    return ExeDir() + SettingsFileName;
  return IncludeTrailingSeparator(config) + UserSettingsFolder + "/" + SettingsFileName;
}

TWindowPlacement FitWindowPlacement(const TWindowPlacement& wanted, const TScreenArea& area,
                                    const TFrameMargins& frame) {
  // In 64 bits: stored numbers may lie anywhere in the 32-bit range.
  const int64_t frameWidth = int64_t{frame.Left} + frame.Right;
  const int64_t frameHeight = int64_t{frame.Top} + frame.Bottom;
  const int64_t maxWidth = std::max<int64_t>(1, area.Width - frameWidth);
  const int64_t maxHeight = std::max<int64_t>(1, area.Height - frameHeight);
  TWindowPlacement placement = wanted;
  placement.Width = static_cast<int32_t>(
      std::clamp<int64_t>(wanted.Width, std::min<int64_t>(MinimumWidth, maxWidth), maxWidth));
  placement.Height = static_cast<int32_t>(
      std::clamp<int64_t>(wanted.Height, std::min<int64_t>(MinimumHeight, maxHeight), maxHeight));
  const int64_t lastLeft = int64_t{area.Left} + area.Width - (placement.Width + frameWidth);
  const int64_t lastTop = int64_t{area.Top} + area.Height - (placement.Height + frameHeight);
  placement.Left = static_cast<int32_t>(
      std::clamp<int64_t>(wanted.Left, area.Left, std::max<int64_t>(area.Left, lastLeft)));
  placement.Top =
      static_cast<int32_t>(std::clamp<int64_t>(wanted.Top, area.Top, std::max<int64_t>(area.Top, lastTop)));
  return placement;
}

TWindowPlacement ReadStartupSettings(const std::vector<TScreenArea>& screens) {
  Settings.IniFileName = UserSettingsFileName();
  const TLayeredSettings ini;
  std::vector<std::string>& list = Globals.ProjectList;
  list.push_back(ini.ReadString("General", "LastProject", "Project1"));
  list.push_back(ini.ReadString("General", "LastPath", ExeDir()));

  const TScreenArea primary =
      screens.empty() ? TScreenArea{0, 0, MinimumWidth, MinimumHeight} : screens.front();
  TWindowPlacement placement;
  placement.Width = ini.ReadInteger("Main", "Width", MinimumWidth);
  placement.Height = ini.ReadInteger("Main", "Height", MinimumHeight);
  // The default position centres the size the window gets on the primary screen.
  const TWindowPlacement sized = FitWindowPlacement(placement, primary, TFrameMargins{});
  placement.Top = ini.ReadInteger("Main", "Top", primary.Top + primary.Height / 2 - sized.Height / 2);
  placement.Left = ini.ReadInteger("Main", "Left", primary.Left + primary.Width / 2 - sized.Width / 2);
  placement.Maximized = ini.ReadInteger("Main", MaximizedKey, 0) != 0;
  // A window stored on a screen that is no longer there (a monitor since unplugged) comes to
  // the primary one.
  const int64_t centreX = int64_t{placement.Left} + sized.Width / 2;
  const int64_t centreY = int64_t{placement.Top} + sized.Height / 2;
  TScreenArea shownOn = primary;
  for (const TScreenArea& area : screens) {
    if (centreX >= area.Left && centreX < int64_t{area.Left} + area.Width && centreY >= area.Top &&
        centreY < int64_t{area.Top} + area.Height) {
      shownOn = area;
      break;
    }
  }
  placement = FitWindowPlacement(placement, shownOn, TFrameMargins{});

  Settings.PrinterFontName = ini.ReadString("PrinterFont", "Name", "Arial");
  Settings.PrinterFontSize = ClampFontSize(ini.ReadInteger("PrinterFont", "Size", 10));
  Settings.StyleName = ini.ReadString("General", "Style", NoStyleName);
  return placement;
}

void WriteShutdownSettings(const TWindowPlacement& placement, const std::string& styleName) {
  TIniFile ini = OpenUserSettings();
  const std::vector<std::string>& list = Globals.ProjectList;
  ini.WriteString("General", "LastProject", ProjectName());
  ini.WriteString("General", "LastPath", ProjectFolder());
  ini.WriteString("General", "Style", styleName);
  ini.WriteInteger("Main", "Top", placement.Top);
  ini.WriteInteger("Main", "Left", placement.Left);
  ini.WriteInteger("Main", "Height", placement.Height);
  ini.WriteInteger("Main", "Width", placement.Width);
  ini.WriteInteger("Main", MaximizedKey, placement.Maximized ? 1 : 0);
  ini.WriteString("PrinterFont", "Name", Settings.PrinterFontName);
  ini.WriteInteger("PrinterFont", "Size", Settings.PrinterFontSize);
  size_t number = 1;
  for (size_t i = FirstSourceEntry; i < list.size(); ++i)
    ini.WriteString("Sources", NumberedKey("Source", number++), list[i]);
  ini.WriteString("Sources", NumberedKey("Source", number), ProjectEndMarker);
  // The copy ends at its marker: what a longer list of an earlier project left behind it goes.
  DeleteNumberedKeys(ini, "Sources", "Source", number);
  ini.WriteString("Editor", "Source1", ProjectEndMarker);
  DeleteNumberedKeys(ini, "Editor", "Source", 1);
  ini.Save();
}

TEditorColors ReadEditorColors() {
  const TLayeredSettings ini;
  const TEditorColors defaults = DefaultEditorColors();
  TEditorColors colors;
  for (size_t i = 0; i < TokenClassCount; ++i)
    colors.Foreground[i] = ReadColor(ini, TokenColorTable[i].Key, defaults.Foreground[i]);
  colors.FontName = ini.ReadString("Font", "Name", defaults.FontName);
  colors.FontSize = ClampFontSize(ini.ReadInteger("Font", "Size", defaults.FontSize));
  colors.Background = ReadColor(ini, "Background", defaults.Background);
  return colors;
}

void WriteEditorColors(const TEditorColors& colors) {
  TIniFile ini = OpenUserSettings();
  for (size_t i = 0; i < TokenClassCount; ++i)
    ini.WriteInteger("Color", TokenColorTable[i].Key, static_cast<int32_t>(colors.Foreground[i]));
  ini.WriteInteger("Color", "Background", static_cast<int32_t>(colors.Background));
  ini.WriteString("Font", "Name", colors.FontName);
  ini.WriteInteger("Font", "Size", colors.FontSize);
  ini.Save();
}
