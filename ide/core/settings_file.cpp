#include "ide/core/settings_file.h"

#include "ide/core/ini_file.h"
#include "ide/core/project_file.h"
#include "platform/file_names.h"
#include "platform/globals.h"

TSettingsState Settings;

const char* const SettingsFileName = "Vantorix.ini";
const char* const NoStyleName = "NoStyle";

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

std::string IniFileName() {
  if (Settings.IniFileName.empty())
    Settings.IniFileName = ExeDir() + SettingsFileName;
  return Settings.IniFileName;
}

std::string NumberedKey(const char* prefix, size_t number) { return prefix + std::to_string(number); }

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

TWindowPlacement ReadStartupSettings(int32_t screenWidth, int32_t screenHeight) {
  Settings.IniFileName = ExeDir() + SettingsFileName;
  const TIniFile ini(ResolveFileName(Settings.IniFileName));
  std::vector<std::string>& list = Globals.ProjectList;
  list.push_back(ini.ReadString("General", "LastProject", "Project1"));
  list.push_back(ini.ReadString("General", "LastPath", ExeDir()));

  TWindowPlacement placement;
  placement.Width = ini.ReadInteger("Main", "Width", MinimumWidth);
  placement.Height = ini.ReadInteger("Main", "Height", MinimumHeight);
  placement.Top = ini.ReadInteger("Main", "Top", screenHeight / 2 - placement.Height / 2);
  placement.Left = ini.ReadInteger("Main", "Left", screenWidth / 2 - placement.Width / 2);
  if (placement.Width < MinimumWidth)
    placement.Width = MinimumWidth;
  if (placement.Height < MinimumHeight)
    placement.Height = MinimumHeight;

  Settings.PrinterFontName = ini.ReadString("PrinterFont", "Name", "Arial");
  Settings.PrinterFontSize = ini.ReadInteger("PrinterFont", "Size", 10);
  Settings.StyleName = ini.ReadString("General", "Style", NoStyleName);
  return placement;
}

void WriteShutdownSettings(const TWindowPlacement& placement, const std::string& styleName) {
  TIniFile ini(ResolveFileName(IniFileName()));
  const std::vector<std::string>& list = Globals.ProjectList;
  ini.WriteString("General", "LastProject", list.size() > 0 ? list[0] : std::string());
  ini.WriteString("General", "LastPath", list.size() > 1 ? list[1] : std::string());
  ini.WriteString("General", "Style", styleName);
  ini.WriteInteger("Main", "Top", placement.Top);
  ini.WriteInteger("Main", "Left", placement.Left);
  ini.WriteInteger("Main", "Height", placement.Height);
  ini.WriteInteger("Main", "Width", placement.Width);
  ini.WriteString("PrinterFont", "Name", Settings.PrinterFontName);
  ini.WriteInteger("PrinterFont", "Size", Settings.PrinterFontSize);
  size_t number = 1;
  for (size_t i = 4; i < list.size(); ++i)
    ini.WriteString("Sources", NumberedKey("Source", number++), list[i]);
  ini.WriteString("Sources", NumberedKey("Source", number), ProjectEndMarker);
  ini.WriteString("Editor", "Source1", ProjectEndMarker);
  ini.Save();
}

TEditorColors ReadEditorColors() {
  const TIniFile ini(ResolveFileName(IniFileName()));
  const TEditorColors defaults = DefaultEditorColors();
  TEditorColors colors;
  for (size_t i = 0; i < TokenClassCount; ++i)
    colors.Foreground[i] = static_cast<uint32_t>(
        ini.ReadInteger("Color", TokenColorTable[i].Key, static_cast<int32_t>(defaults.Foreground[i])));
  colors.FontName = ini.ReadString("Font", "Name", defaults.FontName);
  colors.FontSize = ini.ReadInteger("Font", "Size", defaults.FontSize);
  colors.Background =
      static_cast<uint32_t>(ini.ReadInteger("Color", "Background", static_cast<int32_t>(defaults.Background)));
  return colors;
}

void WriteEditorColors(const TEditorColors& colors) {
  TIniFile ini(ResolveFileName(IniFileName()));
  for (size_t i = 0; i < TokenClassCount; ++i)
    ini.WriteInteger("Color", TokenColorTable[i].Key, static_cast<int32_t>(colors.Foreground[i]));
  ini.WriteInteger("Color", "Background", static_cast<int32_t>(colors.Background));
  ini.WriteString("Font", "Name", colors.FontName);
  ini.WriteInteger("Font", "Size", colors.FontSize);
  ini.Save();
}
