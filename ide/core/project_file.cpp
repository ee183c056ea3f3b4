#include "ide/core/project_file.h"

#include "assembler/build_driver.h" // InProgramFolder
#include "ide/core/ini_file.h"
#include "platform/file_names.h"
#include "platform/window_services.h"

#include <exception>
#include <utility>

const char* const ProjectEndMarker = "Undefined";
const char* const RuntimeModuleName = "Runtime.Asm";

namespace {

TProjectState DefaultProjectState() {
  TProjectState state;
  state.Options.IncludePAS = true;
  state.AutoIndent = true;
  return state;
}

// The option keys of section General in the order they are written, each with its flag.
struct TOptionKey {
  const char* Key;
  bool TOptionFlags::*Flag;
};

const TOptionKey OptionKeysBeforeAutoIndent[] = {
    {"IncludePAS", &TOptionFlags::IncludePAS},       {"WriteSym", &TOptionFlags::WriteSym},
    {"Tiny", &TOptionFlags::Tiny},                   {"LowStructures", &TOptionFlags::LowStructures},
    {"SmallStack", &TOptionFlags::SmallStack},       {"HasMult", &TOptionFlags::HasMult},
    {"HasFarCall", &TOptionFlags::HasFarCall},       {"ROM4K", &TOptionFlags::ROM4K},
    {"SwapBytes", &TOptionFlags::SwapBytes},
};
const TOptionKey OptionKeysAfterAutoIndent[] = {
    {"NoConst", &TOptionFlags::NoConst},
    {"COFFEnabled", &TOptionFlags::COFFEnabled},
    {"OBJEnabled", &TOptionFlags::OBJEnabled},
};

std::string NumberedKey(const char* prefix, size_t number) { return prefix + std::to_string(number); }

bool IsAbsoluteName(const std::string& name) {
  return !name.empty() && (name[0] == '/' || name[0] == '\\');
}

// A name from the project file: absolute names as they are, others within the project folder.
std::string InProjectFolder(const std::string& name) {
  if (IsAbsoluteName(name))
    return name;
  const std::string folder = ProjectFolder();
  return folder.empty() ? std::string() : IncludeTrailingSeparator(folder) + name;
}

// The name within the project folder whose file exists, taking off leading folders one by one
// (a project that was moved, or a name written on another system: "C:\Work\Old\sub\Io.asm"
// is found as sub/Io.asm); empty when none exists.
std::string InProjectFolderFound(const std::string& normal) {
  for (size_t from = 0;;) {
    const std::string part = normal.substr(from);
    if (!part.empty() && part[0] != '/') {
      const std::string candidate = InProjectFolder(part);
      if (!candidate.empty() && FileExists(candidate))
        return part;
    }
    const size_t slash = normal.find('/', from);
    if (slash == std::string::npos)
      return std::string();
    from = slash + 1;
  }
}

// A source entry as read: separators made "/", and a name that no longer leads to its file
// taken as the shorter name found in the project folder, or by its file name when the library
// has it.
std::string LoadedSourceEntry(const std::string& entry) {
  const std::string normal = NormalizeSeparators(entry);
  const std::string fileName = ExtractFileName(normal);
  if (fileName == normal || FileExists(InProjectFolder(normal)))
    return normal;
  const std::string inFolder = InProjectFolderFound(normal);
  if (!inFolder.empty())
    return inFolder;
  return FindProjectFile(fileName).empty() ? normal : fileName;
}

// How a file is stored in the project file, so that the project can be moved: a file inside
// the project folder relative to it, a module of the program's Lib or Default folder (with
// `libraryByName`) by its name alone unless the project folder holds a file of that name, any
// other file with its full name.
std::string StoredName(const std::string& name, bool libraryByName) {
  const std::string normal = NormalizeSeparators(name);
  if (!IsAbsoluteName(normal))
    return normal;
  const std::string full = ResolveFileName(ExpandFileName(normal));
  const std::string folder = ProjectFolder();
  if (!folder.empty()) {
    const std::string base = IncludeTrailingSeparator(ResolveFileName(ExpandFileName(folder)));
    if (full.size() > base.size() && full.compare(0, base.size(), base) == 0)
      return full.substr(base.size());
  }
  std::string libraryFolder;
  const std::string fileName = ExtractFileName(full);
  if (libraryByName && InProgramFolder(full, libraryFolder) &&
      (folder.empty() || !FileExists(IncludeTrailingSeparator(folder) + fileName)))
    return fileName;
  return normal;
}

// A stored name with its folder but without its extension, for telling whether two names are
// one module (MAIN.PAS is linked as its MAIN.ASM).
std::string ModuleKey(const std::string& name) {
  return UpperCase(ChangeFileExt(ResolveFileName(ExpandFileName(InProjectFolder(NormalizeSeparators(name)))), ""));
}

void NameProjectAfter(const std::string& fileName) {
  const std::string full = IsAbsoluteName(fileName) ? fileName : ExpandFileName(fileName);
  if (Globals.ProjectList.size() <= ProjectFolderEntry)
    Globals.ProjectList.resize(ProjectFolderEntry + 1);
  Globals.ProjectList[ProjectNameEntry] = ChangeFileExt(ExtractFileName(full), "");
  Globals.ProjectList[ProjectFolderEntry] = ExtractFilePath(full);
}

const char* const NotAProjectText =
    " is not a project file (it has no [General], [Sources] or [Editor] section)";

// Whether the existing file holds a section of a project file.
bool HoldsProjectSections(const std::string& fileName) {
  try {
    const TIniFile ini(fileName);
    return ini.SectionExists("General") || ini.SectionExists("Sources") || ini.SectionExists("Editor");
  } catch (const std::exception&) {
  }
  return false;
}

void ReadEditorPages(const TIniFile& ini, TProjectPages& pages) {
  pages = TProjectPages{};
  for (size_t n = 1;; ++n) {
    const std::string name = ini.ReadString("Editor", NumberedKey("Source", n), ProjectEndMarker);
    if (name == ProjectEndMarker)
      break;
    const uint16_t line = static_cast<uint16_t>(ini.ReadInteger("Editor", NumberedKey("PosY", n), 1));
    // Pages whose files are gone are skipped without a word.
    const std::string file = FindProjectFile(name);
    if (!file.empty())
      pages.Pages.push_back(TEditorPageEntry{file, line});
  }
  pages.CurrentPage = static_cast<uint16_t>(ini.ReadInteger("Editor", "Current", 0));
}

void WriteProject(TIniFile& ini, const std::vector<TEditorPageEntry>& openPages, int activePage) {
  const TProjectState& state = ProjectState;
  ini.WriteInteger("General", "Target", 0);
  ini.WriteString("General", "CPU", state.CpuType);
  for (const TOptionKey& option : OptionKeysBeforeAutoIndent)
    ini.WriteBool("General", option.Key, state.Options.*option.Flag);
  ini.WriteBool("General", "AutoIndent", state.AutoIndent);
  for (const TOptionKey& option : OptionKeysAfterAutoIndent)
    ini.WriteBool("General", option.Key, state.Options.*option.Flag);
  ini.WriteString("General", "MainFileName", StoredName(state.MainFileName, false));
  ini.WriteString("General", "OutputFile", state.OutputFile);

  // The lists end at their markers: entries an earlier, longer list left behind them go.
  const std::vector<std::string>& list = Globals.ProjectList;
  size_t number = 1;
  for (size_t i = FirstSourceEntry; i < list.size(); ++i)
    ini.WriteString("Sources", NumberedKey("Source", number++), StoredName(list[i], true));
  ini.WriteString("Sources", NumberedKey("Source", number), ProjectEndMarker);
  DeleteNumberedKeys(ini, "Sources", "Source", number);

  for (size_t i = 0; i < openPages.size(); ++i) {
    ini.WriteString("Editor", NumberedKey("Source", i + 1), StoredName(openPages[i].FileName, true));
    ini.WriteInteger("Editor", NumberedKey("PosY", i + 1), openPages[i].Line);
  }
  if (!openPages.empty())
    ini.WriteInteger("Editor", "Current", activePage);
  ini.WriteString("Editor", NumberedKey("Source", openPages.size() + 1), ProjectEndMarker);
  DeleteNumberedKeys(ini, "Editor", "Source", openPages.size() + 1);
  DeleteNumberedKeys(ini, "Editor", "PosY", openPages.size());
}

} // namespace

TProjectState ProjectState = DefaultProjectState();

void ResetProjectState() { ProjectState = DefaultProjectState(); }

bool ProjectLoaded() { return Globals.ProjectList.size() >= FirstSourceEntry; }

std::string ProjectFileName() {
  if (Globals.ProjectList.size() <= ProjectFolderEntry)
    return std::string();
  return ResolveFileName(ProjectFolder() + ProjectName() + ".Prj");
}

bool CheckProjectFile(const std::string& fileName) {
  const std::string kind = NonFileKind(fileName);
  if (!kind.empty()) {
    WindowServices().ShowMessageBox(TMessageBoxKind::Error, "Project " + fileName + " is " + kind + ", not a file");
    return false;
  }
  if (!FileExists(fileName)) {
    WindowServices().ShowMessageBox(TMessageBoxKind::Error, "Project " + fileName + " does not exist");
    return false;
  }
  // An empty or binary file, or any other file that is not a project, would load as an empty
  // project and be written over with one.
  if (HoldsProjectSections(fileName))
    return true;
  WindowServices().ShowMessageBox(TMessageBoxKind::Error, fileName + NotAProjectText + "; it was not opened");
  return false;
}

bool CheckProjectFileToWrite(const std::string& fileName) {
  // The project's keys would be merged into another program's file, and a binary one mangled.
  if (!FileExists(fileName) || HoldsProjectSections(fileName))
    return true;
  WindowServices().ShowMessageBox(TMessageBoxKind::Error, ResolveFileName(fileName) + NotAProjectText +
                                                              "; the project was not saved to it");
  return false;
}

bool LoadProject(const std::string& fileName, TProjectPages* pages) {
  if (!CheckProjectFile(fileName))
    return false;
  const TIniFile ini(fileName);
  std::vector<std::string>& list = Globals.ProjectList;
  list.clear();
  NameProjectAfter(fileName);
  TProjectState& state = ProjectState;
  state.CpuType = ini.ReadString("General", "CPU", "No selection");
  list.push_back("Standard Targets");
  list.push_back(state.CpuType);

  const TProjectState defaults = DefaultProjectState();
  for (const TOptionKey& option : OptionKeysBeforeAutoIndent)
    state.Options.*option.Flag = ini.ReadBool("General", option.Key, defaults.Options.*option.Flag);
  state.AutoIndent = ini.ReadBool("General", "AutoIndent", defaults.AutoIndent);
  for (const TOptionKey& option : OptionKeysAfterAutoIndent)
    state.Options.*option.Flag = ini.ReadBool("General", option.Key, defaults.Options.*option.Flag);
  state.MainFileName = ini.ReadString("General", "MainFileName", "");
  state.OutputFile = ini.ReadString("General", "OutputFile", list[ProjectNameEntry]);

  for (size_t n = 1;; ++n) {
    const std::string source = ini.ReadString("Sources", NumberedKey("Source", n), ProjectEndMarker);
    if (source == ProjectEndMarker)
      break;
    list.push_back(LoadedSourceEntry(source));
  }
  if (pages != nullptr)
    ReadEditorPages(ini, *pages);
  return true;
}

bool LoadLastProject(TProjectPages* pages) {
  if (Globals.ProjectList.size() <= ProjectFolderEntry)
    return false;
  const std::string fileName = ProjectFolder() + ProjectName() + ".prj";
  if (!FileExists(fileName))
    return false;
  return LoadProject(ResolveFileName(fileName), pages);
}

bool SaveProject(const std::vector<TEditorPageEntry>& openPages, int activePage) {
  if (Globals.ProjectList.size() <= ProjectFolderEntry)
    return false;
  const std::string fileName = ProjectFileName();
  if (!CheckProjectFileToWrite(fileName))
    return false;
  try {
    TIniFile ini(fileName);
    WriteProject(ini, openPages, activePage);
    ini.Save();
  } catch (const std::exception&) {
    WindowServices().ShowMessageBox(TMessageBoxKind::Error, "Cannot write to " + ProjectFolder() + ProjectName() + ".Prj");
    return false;
  }
  return true;
}

void StartNewProject() {
  // Every compiled program needs the runtime library, so a new project links it from the start.
  Globals.ProjectList = {"Project1", ExeDir(), "No target device", ProjectState.CpuType, RuntimeModuleName};
  ProjectState.MainFileName.clear();
}

void SetProjectFileName(const std::string& fileName) {
  // Names stored relative to the old folder keep meaning the same files in the new one.
  std::vector<std::string>& list = Globals.ProjectList;
  const auto fullName = [](const std::string& name) {
    const std::string inFolder = InProjectFolder(NormalizeSeparators(name));
    // A module is also found as its .Asm or .RSL file.
    const bool exists = !inFolder.empty() && (FileExists(inFolder) || FileExists(ChangeFileExt(inFolder, ".Asm")) ||
                                              FileExists(ChangeFileExt(inFolder, ".RSL")));
    return exists ? ExpandFileName(inFolder) : name;
  };
  for (size_t i = FirstSourceEntry; i < list.size(); ++i)
    list[i] = fullName(list[i]);
  if (!ProjectState.MainFileName.empty())
    ProjectState.MainFileName = fullName(ProjectState.MainFileName);
  NameProjectAfter(fileName);
  for (size_t i = FirstSourceEntry; i < list.size(); ++i)
    list[i] = StoredName(list[i], true);
}

bool SetMainFile(const std::string& fileName) {
  if (UpperCase(ExtractFileExt(fileName)) != ".PAS") {
    WindowServices().ShowMessageBox(TMessageBoxKind::Information,
                                    "The main file type must be of type \".PAS\"");
    return false;
  }
  ProjectState.MainFileName = fileName;
  // Only the sources are linked: a main file the list lacks goes first, where the program's
  // start belongs.
  if (!ProjectLoaded() || SourcesListModule(fileName))
    return true;
  std::vector<std::string>& list = Globals.ProjectList;
  list.insert(list.begin() + FirstSourceEntry, StoredName(fileName, false));
  return true;
}

bool SourcesListModule(const std::string& fileName) {
  const std::vector<std::string>& list = Globals.ProjectList;
  const std::string key = ModuleKey(fileName);
  for (size_t i = FirstSourceEntry; i < list.size(); ++i) {
    const std::string ext = UpperCase(ExtractFileExt(list[i]));
    if ((ext.empty() || ext == ".PAS" || ext == ".ASM" || ext == ".RSL") && ModuleKey(list[i]) == key)
      return true;
  }
  return false;
}

// Past the name itself: a shorter name in the project folder, then its file name in Lib and in
// Default (a library module stored by name, or one of a program installed elsewhere).
std::string FindProjectFile(const std::string& name) {
  const std::string normal = NormalizeSeparators(name);
  if (normal.empty())
    return std::string();
  const std::string asGiven = InProjectFolder(normal);
  if (!asGiven.empty() && FileExists(asGiven))
    return ResolveFileName(asGiven);
  const std::string inFolder = InProjectFolderFound(normal);
  if (!inFolder.empty())
    return ResolveFileName(InProjectFolder(inFolder));
  const std::string fileName = ExtractFileName(normal);
  for (const char* library : {"Lib/", "Default/"})
    if (FileExists(ExeDir() + library + fileName))
      return ResolveFileName(ExeDir() + library + fileName);
  return std::string();
}

std::string FindMainFile() {
  const std::string& name = ProjectState.MainFileName;
  if (name.empty())
    return std::string();
  const std::string asGiven = InProjectFolder(name);
  if (!asGiven.empty() && FileExists(asGiven))
    return ResolveFileName(asGiven);
  const std::string inFolder = InProjectFolderFound(NormalizeSeparators(name));
  return inFolder.empty() ? std::string() : ResolveFileName(InProjectFolder(inFolder));
}

void ApplyProjectOptions() {
  Globals.Options = ProjectState.Options;
  // The device chosen now is the one compiled for, without a save and reload in between.
  if (!ProjectState.CpuType.empty() && ProjectLoaded())
    Globals.ProjectList[DeviceFileEntry] = ProjectState.CpuType;
  // An empty output name would write hidden files named ".ROM" and ".hex".
  const std::string& output = ProjectState.OutputFile;
  Globals.OutputFileName = output.empty() && !Globals.ProjectList.empty() ? ProjectName() : output;
}

bool AddProjectSource(const std::string& fileName) {
  if (!ProjectLoaded())
    return false;
  Globals.ProjectList.push_back(StoredName(fileName, true));
  return true;
}

bool RemoveProjectSource(const std::string& fileName) {
  std::vector<std::string>& list = Globals.ProjectList;
  for (size_t i = FirstSourceEntry; i < list.size(); ++i) {
    if (list[i] == fileName) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

bool MoveProjectSource(size_t index, int direction) {
  std::vector<std::string>& list = Globals.ProjectList;
  if (!ProjectLoaded() || (direction != -1 && direction != 1))
    return false;
  const size_t from = FirstSourceEntry + index;
  if (from >= list.size() || (direction < 0 && index == 0) || (direction > 0 && from + 1 >= list.size()))
    return false;
  std::swap(list[from], list[direction < 0 ? from - 1 : from + 1]);
  return true;
}
