#pragma once
// The program's own settings, "Vantorix.ini": the last project, the visual style, the main
// window's placement, a printer font kept for the file's sake, and the editor's token colours,
// background and font. Start-up reads the first part, shut-down writes it; the colours and the
// font are read by LoadEditorColors and written by SaveEditorColors.
//
// The program folder may not be writable (an installed program), so the user's settings live in
// a file of their own under the user's configuration folder, and the file beside the program
// only gives the defaults: a key is read from the user's file, else from the program folder's
// file, else it takes its built-in default. Every write goes to the user's file.
//
// Colours are the file's colour numbers: $00BBGGRR (red in the low byte), stored in decimal.

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// The token classes of the Pascal highlighter, in the order their colours are read and written.
enum class TTokenClass : uint8_t {
  Asm, Char, Comment, Directive, Keyword, Hex, Float, Number, String, Identifier, Symbol
};
constexpr int TokenClassCount = 11;

// The key of a token class in section Color ("Asm", "Char", ...).
const char* TokenColorKey(TTokenClass tokenClass);

struct TEditorColors {
  std::array<uint32_t, TokenClassCount> Foreground{};
  uint32_t Background = 0;
  std::string FontName;
  int32_t FontSize = 0;

  uint32_t& operator[](TTokenClass c) { return Foreground[static_cast<size_t>(c)]; }
  uint32_t operator[](TTokenClass c) const { return Foreground[static_cast<size_t>(c)]; }
};

// The colours and font of a settings file without them.
TEditorColors DefaultEditorColors();

// The main window's position and size in pixels; when maximised, those it is restored to.
struct TWindowPlacement {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool Maximized = false;
};

// The part of a screen that windows may take (the desktop's panels left out), in pixels.
struct TScreenArea {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// The frame the window system draws around a window's own area: title bar and borders.
struct TFrameMargins {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

// The placement a window takes on `area`, Left and Top being those of its frame: its size within
// the area with the frame, and never below 900 by 800 where the area has room for that; its frame
// wholly inside the area, so that title bar, menus and borders can be reached.
TWindowPlacement FitWindowPlacement(const TWindowPlacement& wanted, const TScreenArea& area,
                                    const TFrameMargins& frame);

// Font sizes in points that draw characters; a stored size is brought into the range.
constexpr int32_t MinimumFontSize = 6;
constexpr int32_t MaximumFontSize = 72;
inline int32_t ClampFontSize(int32_t size) { return std::clamp(size, MinimumFontSize, MaximumFontSize); }

// What the settings file holds besides the project's name and folder. One instance, Settings.
struct TSettingsState {
  std::string IniFileName;     // the user's settings file, UserSettingsFileName()
  std::string PrinterFontName; // read and written back; nothing else uses it
  int32_t PrinterFontSize = 10;
  std::string StyleName;       // the style read at start-up ("NoStyle" for none)
};

extern TSettingsState Settings;

extern const char* const SettingsFileName; // "Vantorix.ini"
extern const char* const NoStyleName;      // "NoStyle"
extern const char* const UserSettingsFolder; // the program's folder in the configuration folder

// "$XDG_CONFIG_HOME/quillon/Vantorix.ini", with "~/.config" when XDG_CONFIG_HOME is not set (or
// not an absolute name); the program folder's file when no home folder is known either.
std::string UserSettingsFileName();

// Start-up: sets IniFileName to the user's file, reads General, Main and PrinterFont, appends
// the last project's name and folder to ProjectList and returns the window's placement on
// `screens` (their areas, the primary screen first; none counts as one of 900 by 800). Missing
// keys take their defaults: 900 by 800, centred on the primary screen. The window opens on the
// screen that holds its centre, else on the primary one, fitted to it (FitWindowPlacement with
// the frame not yet known).
TWindowPlacement ReadStartupSettings(const std::vector<TScreenArea>& screens);

// The user's settings file holds text but no section (binary data, another program's file): it
// is not written over. The message names the file and says so.
class ENotSettingsFile : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Shut-down: writes General, Main, PrinterFont, the project's sources (section Sources) and the
// Editor section's end marker into the user's file (its folder made when missing). The file is
// replaced whole or not at all; raises EFileError, or ENotSettingsFile.
void WriteShutdownSettings(const TWindowPlacement& placement, const std::string& styleName);

// Sections Color and Font; missing keys, values that are not numbers and numbers that are no
// colour take the defaults; the font size is clamped (ClampFontSize).
TEditorColors ReadEditorColors();
// Writes the eleven token colours, the background and the font's name and size. Raises EFileError
// or ENotSettingsFile.
void WriteEditorColors(const TEditorColors& colors);
