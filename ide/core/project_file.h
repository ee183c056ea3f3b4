#pragma once
// The project: ProjectList (Globals.ProjectList) with the globals that go with it, and the
// project file that holds them on disk. This is the model behind the project tab: the window
// shows it and changes it, and compile and build take their settings from it.
// ProjectList's entries are named by TProjectEntry; the target label is "Standard Targets" after
// a load and "No target device" for a new project, the device file lies in Lib/.

#include "platform/globals.h"

#include <cstdint>
#include <string>
#include <vector>

// The value that ends the Sources and Editor lists of the project file.
extern const char* const ProjectEndMarker;
// The runtime library's first module, which every compiled program needs: "Runtime.Asm".
extern const char* const RuntimeModuleName;

// The project's settings besides ProjectList. One instance, ProjectState.
struct TProjectState {
  // The main Pascal file, as chosen or as stored in the project file (normally a full name).
  std::string MainFileName;
  // The device definition file chosen for the project (key CPU); empty when none is chosen.
  std::string CpuType;
  // Key AutoIndent, read and written back.
  bool AutoIndent = true;
  // The project's option settings (the check boxes of the project tab).
  TOptionFlags Options;
  // Base name of the ROM and HEX files (key OutputFile).
  std::string OutputFile;
};

extern TProjectState ProjectState;

// Options as a project file without them has them: IncludePAS and AutoIndent on, the rest off.
void ResetProjectState();

// One editor page of the project: its file and caret line (1-based).
struct TEditorPageEntry {
  std::string FileName;
  uint16_t Line = 1;
};

// The pages a loaded project asks to open, and the page to select (a 16-bit number, so a
// negative value in the file selects nothing).
struct TProjectPages {
  std::vector<TEditorPageEntry> Pages;
  uint16_t CurrentPage = 0;
};

// True once a project has been loaded or created (ProjectList has its four fixed entries).
bool ProjectLoaded();

// The project folder + the project name + ".Prj", or the existing file of that name in any case; empty
// when ProjectList has fewer than two entries.
std::string ProjectFileName();

// Whether fileName can be loaded as a project: a missing file shows "Project <name> does not
// exist", a file without any of the sections General, Sources and Editor (empty, binary, not a
// project) shows that it is not a project file.
bool CheckProjectFile(const std::string& fileName);

// Whether the project may be written to fileName: a file that does not exist yet, or one that
// CheckProjectFile takes as a project. Any other file (empty, binary, another program's) is never
// written over: "<name> is not a project file (...); the project was not saved to it" is shown.
bool CheckProjectFileToWrite(const std::string& fileName);

// Reads a project file into ProjectList and ProjectState. The pages listed in its Editor section
// whose files exist come back in `pages` (relative names taken from the project folder, names
// that lead nowhere looked up by their file name in the project folder, Lib and Default). A
// file that CheckProjectFile refuses changes nothing (false). Stored names have "\" read as "/";
// a source whose name leads nowhere but whose file name is in the project folder, Lib or Default
// is taken by its file name (a moved project, a program installed elsewhere).
bool LoadProject(const std::string& fileName, TProjectPages* pages = nullptr);

// Loads the project folder + the project name + ".prj" (any case) when that file exists.
bool LoadLastProject(TProjectPages* pages = nullptr);

// Writes the project file with the open editor pages and the active page's index. Keys are
// updated in place, so lines the program does not know stay in the file; list entries behind an
// end marker go. Files inside the project folder are stored relative to it, modules of Lib and
// Default by name (unless the project folder has a file of that name), others in full. The file
// is replaced whole or not at all; a failure shows "Cannot write to <file>" and returns false. A
// file that is not a project is left as it is (CheckProjectFileToWrite; false).
bool SaveProject(const std::vector<TEditorPageEntry>& openPages = {}, int activePage = 0);

// A new, not yet saved project: "Project1" in the program folder, labelled "No target device",
// with the device currently chosen (CpuType, which may be empty), the runtime library as its
// one source and no main file.
void StartNewProject();

// Names the project after a project file (its name and folder), as New and Save As do. Sources and
// the main file stored relative to the old folder keep naming the same files.
void SetProjectFileName(const std::string& fileName);

// Takes fileName as the main file when its extension is ".PAS" (any case), and puts it first in
// the sources when they do not list it (as its .PAS, .ASM or .RSL); otherwise shows "The main
// file type must be of type ".PAS"" and returns false.
bool SetMainFile(const std::string& fileName);

// Whether the sources list the module of fileName, as its .PAS, .ASM or .RSL file (or without
// an extension).
bool SourcesListModule(const std::string& fileName);

// The existing main file: MainFileName itself when it is an absolute name, else taken from the
// project folder, and failing that the name without its leading folders, one by one, in the
// project folder (down to its file name part); empty when none exists. The process's current
// folder plays no part.
std::string FindMainFile();

// The existing file a name of the project file stands for: the name itself (within the project
// folder when relative), else the name without its leading folders in the project folder, else
// its file name in Lib and in Default; empty when there is none.
std::string FindProjectFile(const std::string& name);

// Copies the project's settings into the shared option flags, OutputFileName and, when a device
// is chosen, the project's device file, so every compile and build uses the project as it stands.
void ApplyProjectOptions();

// The source-list operations (only once a project is loaded): append (stored as the project
// file stores it), remove the first entry equal to a name, and swap entry
// `index` (counted from the first source) with its neighbour; false when nothing changed.
bool AddProjectSource(const std::string& fileName);
bool RemoveProjectSource(const std::string& fileName);
bool MoveProjectSource(size_t index, int direction);
