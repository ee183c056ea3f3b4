/*
 * Exercises project loading, saving and editing through shared globals. Globals.ProjectList holds
 * the project's name, its folder, a target label, the device file and then the sources from index
 * 4. ProjectState holds the options, main file and output name that LoadProject fills and
 * SaveProject writes. Project files are CRLF ini text with [General], [Sources] and [Editor]
 * sections, whose lists run Source1, Source2 and so on up to an "Undefined" marker. Message boxes
 * are recorded rather than shown, and saving rewrites keys in place while keeping lines it does
 * not know.
 */
#include "ide/core/project_file.h"
#include "ide/core/ini_file.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Gives each test its own temporary folder and records message boxes instead of showing them.
class ProjectFileTest : public ::testing::Test {
protected:
  // Globals and ProjectState outlive a single test, so both are reset before it and again after
  // it, giving every test, here or in another suite, a blank start.
  void SetUp() override {
    Globals = TSharedGlobals{};
    ResetProjectState();
  }
  void TearDown() override {
    Globals = TSharedGlobals{};
    ResetProjectState();
  }

  TTempDir dir;
  TScopedRecorder window;
};

// Joins lines the way project files are stored, every line including the last ending in CRLF, so
// expected text can be compared byte for byte.
std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

} // namespace

TEST_F(ProjectFileTest, SaveWritesEveryKeyInOrder) {
  Globals.ProjectList = {"Demo", dir.Path(), "Standard Targets", "m8.inc", "/src/a.pas", "b.asm", "c.asm"};
  ProjectState.CpuType = "m8.inc";
  ProjectState.Options.WriteSym = true;
  ProjectState.Options.OBJEnabled = true;
  ProjectState.Options.IncludePAS = false;
  ProjectState.MainFileName = "/src/a.pas";
  ProjectState.OutputFile = "out";
  const std::vector<TEditorPageEntry> pages = {{"/src/a.pas", 12}, {"/src/b.asm", 1}, {"/src/c.asm", 300}};
  // The second argument is the index of the current page and is written as Current.
  ASSERT_TRUE(SaveProject(pages, 1));
  EXPECT_EQ(dir.Read("Demo.Prj"), CrLf({
                                      "[General]",
                                      "Target=0",
                                      "CPU=m8.inc",
                                      "IncludePAS=0",
                                      "WriteSym=1",
                                      "Tiny=0",
                                      "LowStructures=0",
                                      "SmallStack=0",
                                      "HasMult=0",
                                      "HasFarCall=0",
                                      "ROM4K=0",
                                      "SwapBytes=0",
                                      "AutoIndent=1",
                                      "NoConst=0",
                                      "COFFEnabled=0",
                                      "OBJEnabled=1",
                                      "MainFileName=/src/a.pas",
                                      "OutputFile=out",
                                      "[Sources]",
                                      "Source1=/src/a.pas",
                                      "Source2=b.asm",
                                      "Source3=c.asm",
                                      "Source4=Undefined",
                                      "[Editor]",
                                      "Source1=/src/a.pas",
                                      "PosY1=12",
                                      "Source2=/src/b.asm",
                                      "PosY2=1",
                                      "Source3=/src/c.asm",
                                      "PosY3=300",
                                      "Current=1",
                                      "Source4=Undefined",
                                  }));
  // A successful save shows no message box.
  EXPECT_TRUE(window.Recorder.MessageBoxes.empty());
}

// A file holding only an empty [Sources] section still counts as a project, and every key then
// takes its default.
TEST_F(ProjectFileTest, MissingKeysGiveTheDefaults) {
  dir.Write("Bare.prj", "[Sources]\r\n");
  TProjectPages pages;
  ASSERT_TRUE(LoadProject(dir / "Bare.prj", &pages));
  // The device entry defaults to "No selection". The source list is empty because a missing
  // Source1 ends the list just like the marker.
  EXPECT_EQ(Globals.ProjectList,
            (std::vector<std::string>{"Bare", dir.Path(), "Standard Targets", "No selection"}));
  EXPECT_EQ(ProjectState.CpuType, "No selection");
  EXPECT_TRUE(ProjectState.Options.IncludePAS);
  EXPECT_TRUE(ProjectState.AutoIndent);
  const TOptionFlags& o = ProjectState.Options;
  EXPECT_FALSE(o.WriteSym || o.Tiny || o.LowStructures || o.SmallStack || o.HasMult || o.HasFarCall ||
               o.ROM4K || o.SwapBytes || o.NoConst || o.COFFEnabled || o.OBJEnabled);
  EXPECT_EQ(ProjectState.MainFileName, "");
  // OutputFile falls back to the project name, which is the file name without its extension.
  EXPECT_EQ(ProjectState.OutputFile, "Bare");
  EXPECT_TRUE(pages.Pages.empty());
  EXPECT_EQ(pages.CurrentPage, 0);
}

// Flags are read as integers: any nonzero number is on and 0 is off. Text that is not a number, or
// an empty value, leaves the flag at its default. Tiny defaults off and IncludePAS on, so "yes"
// gives false for one and true for the other.
TEST_F(ProjectFileTest, BooleanValuesReadAsIntegers) {
  struct Case {
    const char* value;
    bool tiny;       // default off
    bool includePas; // default on
  };
  const Case cases[] = {
      {"0", false, false}, {"1", true, true},     {"2", true, true},
      {"-1", true, true},  {"yes", false, true}, {"", false, true},
  };
  for (const Case& c : cases) {
    dir.Write("B.prj", CrLf({"[General]", std::string("Tiny=") + c.value,
                             std::string("IncludePAS=") + c.value}));
    // No pages argument is passed, and loading without one is allowed.
    ASSERT_TRUE(LoadProject(dir / "B.prj"));
    EXPECT_EQ(ProjectState.Options.Tiny, c.tiny) << c.value;
    EXPECT_EQ(ProjectState.Options.IncludePAS, c.includePas) << c.value;
  }
}

// [Sources] ends at Source2=Undefined, so stale.pas is never read and the list holds the four
// fixed entries plus one.pas. In [Editor], gone.pas does not exist and is skipped. The relative
// b.pas is looked up in the project folder. Source4 is missing, which stops the list before
// Source5.
TEST_F(ProjectFileTest, ListsEndAtTheFirstEndMarker) {
  dir.Write("a.pas", "");
  dir.Write("b.pas", "");
  dir.Write("P.prj", CrLf({
                         "[Sources]",
                         "Source1=one.pas",
                         "Source2=Undefined",
                         "Source3=stale.pas",
                         "[Editor]",
                         "Source1=" + dir / "a.pas",
                         "Source2=gone.pas",
                         "Source3=b.pas",
                         "Source5=never.pas",
                     }));
  TProjectPages pages;
  ASSERT_TRUE(LoadProject(dir / "P.prj", &pages));
  EXPECT_EQ(Globals.ProjectList.size(), 5u);
  EXPECT_EQ(Globals.ProjectList[4], "one.pas");
  // Missing files are skipped; relative names come from the project folder; a missing key ends
  // the list like the marker.
  ASSERT_EQ(pages.Pages.size(), 2u);
  EXPECT_EQ(pages.Pages[0].FileName, dir / "a.pas");
  EXPECT_EQ(pages.Pages[1].FileName, dir / "b.pas");

  // A marker at Source1 gives an empty source list, leaving only the four fixed entries.
  dir.Write("Q.prj", "[Sources]\r\nSource1=Undefined\r\nSource2=stale.pas\r\n");
  ASSERT_TRUE(LoadProject(dir / "Q.prj", &pages));
  EXPECT_EQ(Globals.ProjectList.size(), 4u);
}

// Reading stops at a list's end marker, and a rewritten list ends there too: what an earlier,
// longer list (or a hand edit) left behind the marker goes.
TEST_F(ProjectFileTest, SavingDropsEntriesLeftBehindTheEndMarkers) {
  dir.Write("a.pas", "");
  dir.Write("b.pas", "");
  dir.Write("S.prj", CrLf({
                         "[General]",
                         "[Sources]",
                         "Source1=x.pas",
                         "Source2=y.pas",
                         "Source3=z.pas",
                         "Source4=Undefined",
                         "Source5=Gap.pas",
                         "; a note",
                         "[Editor]",
                         "Source1=a.pas",
                         "PosY1=7",
                         "Source2=Undefined",
                         "PosY2=3",
                         "source3=old.pas",
                         "Current=0",
                     }));
  ASSERT_TRUE(LoadProject(dir / "S.prj"));
  // Three sources are read, giving 4 + 3 = 7 entries. Gap.pas lies behind the marker and is
  // ignored.
  EXPECT_EQ(Globals.ProjectList.size(), 7u);
  Globals.ProjectList.pop_back(); // one source fewer
  // Saving with no pages writes Source1=Undefined in [Editor]. Everything behind the old markers
  // goes, including PosY2, the lowercase source3 and Source5. The comment line and the existing
  // Current key stay where they stood, Current taking the index passed.
  ASSERT_TRUE(SaveProject({}, 0));
  const std::string saved = dir.Read("S.prj");
  EXPECT_EQ(saved.substr(saved.find("[Sources]")), CrLf({
                                             "[Sources]",
                                             "Source1=x.pas",
                                             "Source2=y.pas",
                                             "Source3=Undefined",
                                             "; a note",
                                             "[Editor]",
                                             "Source1=Undefined",
                                             "Current=0",
                                         }));

  // With two pages the Editor list holds them and its marker, and nothing after.
  ASSERT_TRUE(SaveProject({{dir / "a.pas", 4}, {dir / "b.pas", 9}}, 1));
  // Keys already in the section, Source1 and Current, are rewritten where they stand and new keys
  // are appended after them. That is why Current precedes PosY1 here, unlike in a freshly written
  // file.
  const std::string text = dir.Read("S.prj");
  EXPECT_EQ(text.substr(text.find("[Editor]")), CrLf({"[Editor]", "Source1=a.pas", "Current=1", "PosY1=4",
                                                      "Source2=b.pas", "PosY2=9", "Source3=Undefined"}));
}

// A file without the project's sections (empty, binary, any other file) would load as an empty
// project and be written over with one: it is refused and left as it is.
TEST_F(ProjectFileTest, AFileThatIsNoProjectIsRefusedAndLeftAlone) {
  // Every case lacks all three sections: an empty file, bytes that are not text, and key lines
  // with no section header.
  const struct {
    const char* Name;
    std::string Bytes;
  } cases[] = {
      {"Empty.prj", ""},
      {"Binary.prj", std::string("\x7f" "ELF\x02\x01\x00\x00\xff\xfe\r\n\x00[", 14)},
      {"Text.prj", "CPU=ATmega8.inc\r\nSource1=Main.pas\r\n"},
  };
  for (const auto& c : cases) {
    dir.Write(c.Name, c.Bytes);
    Globals.ProjectList = {"Keep", dir.Path(), "Standard Targets", "m8.inc", "k.pas"};
    window.Recorder.MessageBoxes.clear();
    // The load fails before anything changes: ProjectList stays as it was, a single message box
    // explains why, and the file's bytes are left as written.
    EXPECT_FALSE(LoadProject(dir / c.Name)) << c.Name;
    EXPECT_EQ(Globals.ProjectList, (std::vector<std::string>{"Keep", dir.Path(), "Standard Targets", "m8.inc", "k.pas"}));
    ASSERT_EQ(window.Recorder.MessageBoxes.size(), 1u) << c.Name;
    EXPECT_EQ(window.Recorder.MessageBoxes[0].Text,
              dir / c.Name + " is not a project file (it has no [General], [Sources] or [Editor] section); it "
                             "was not opened");
    EXPECT_EQ(dir.Read(c.Name), c.Bytes) << c.Name;
  }
  // At start-up the last project's file is refused the same way and nothing is loaded.
  Globals.ProjectList = {"Empty", dir.Path()};
  // LoadLastProject looks for the file named by ProjectList[0] in folder ProjectList[1]. Here that
  // is the empty Empty.prj left by the loop, which is refused the same way.
  EXPECT_FALSE(LoadLastProject());
  EXPECT_FALSE(ProjectLoaded());
}

// Loading and then saving leaves the file byte for byte as it was. The leading comment, the blank
// line, FutureKey and the unknown [Tools] section all survive.
TEST_F(ProjectFileTest, RoundTripKeepsUnknownLines) {
  const std::string text = CrLf({
      "; kept comment",
      "[General]",
      "Target=0",
      "CPU=m328p.inc",
      "IncludePAS=1",
      "WriteSym=0",
      "Tiny=1",
      "LowStructures=0",
      "SmallStack=0",
      "HasMult=1",
      "HasFarCall=1",
      "ROM4K=0",
      "SwapBytes=0",
      "AutoIndent=0",
      "NoConst=0",
      "COFFEnabled=1",
      "OBJEnabled=0",
      "MainFileName=/elsewhere/Main.pas",
      "OutputFile=Image",
      "FutureKey=kept",
      "",
      "[Sources]",
      "Source1=/elsewhere/Main.pas",
      "Source2=Undefined",
      "[Tools]",
      "Programmer=avrdude -c usbasp",
      "[Editor]",
      "Source1=Undefined",
  });
  dir.Write("Round.prj", text);
  // The file is opened through a name in different letter case, yet the save still goes to the
  // existing Round.prj.
  ASSERT_TRUE(LoadProject(dir / "round.PRJ"));
  EXPECT_FALSE(ProjectState.AutoIndent);
  EXPECT_TRUE(ProjectState.Options.COFFEnabled);
  ASSERT_TRUE(SaveProject());
  EXPECT_EQ(dir.Read("Round.prj"), text);

  ProjectState.Options.SwapBytes = true;
  ASSERT_TRUE(SaveProject());
  std::string changed = text;
  // 11 is the length of "SwapBytes=0", so only that one line changes.
  changed.replace(changed.find("SwapBytes=0"), 11, "SwapBytes=1");
  EXPECT_EQ(dir.Read("Round.prj"), changed);
}

TEST_F(ProjectFileTest, ProjectFileNameIgnoresCase) {
  dir.Write("Demo.PRJ", "[General]\r\nCPU=m8.inc\r\n");
  // The project name and folder come from the path as opened, with the extension removed.
  // ProjectFileName gives back the file as it exists on disk, Demo.PRJ.
  ASSERT_TRUE(LoadProject(dir / "Demo.PRJ"));
  EXPECT_EQ(Globals.ProjectList[0], "Demo");
  EXPECT_EQ(Globals.ProjectList[1], dir.Path());
  EXPECT_EQ(ProjectFileName(), dir / "Demo.PRJ");
  ASSERT_TRUE(SaveProject());
  // The save finds the existing Demo.PRJ rather than creating a Demo.Prj with the default spelling
  // of the extension.
  EXPECT_FALSE(std::filesystem::exists(dir / "Demo.Prj"));

  Globals.ProjectList = {"demo", dir.Path()};
  // LoadLastProject matches "demo" to Demo.PRJ regardless of case.
  EXPECT_TRUE(LoadLastProject());
  EXPECT_EQ(ProjectState.CpuType, "m8.inc");
  Globals.ProjectList = {"Other", dir.Path()};
  // A last project whose file is absent fails without any message box.
  EXPECT_FALSE(LoadLastProject());
  EXPECT_TRUE(window.Recorder.MessageBoxes.empty());
}

TEST_F(ProjectFileTest, PosYAndCurrentAreSixteenBitNumbers) {
  dir.Write("p.pas", "");
  struct Case {
    const char* posY;    // nullptr: key missing
    const char* current; // nullptr: key missing
    uint16_t line;
    uint16_t page;
  };
  const Case cases[] = {
      {nullptr, nullptr, 1, 0}, {"5", "2", 5, 2},         {"70000", "-1", 4464, 65535},
      {"-1", "65536", 65535, 0}, {"abc", "x", 1, 0},
  };
  for (const Case& c : cases) {
    // PosY1 and Current are appended after the marker and are still read. The marker ends the run
    // of SourceN keys, not the section.
    std::vector<std::string> lines = {"[Editor]", "Source1=p.pas", "Source2=Undefined"};
    if (c.posY != nullptr)
      lines.push_back(std::string("PosY1=") + c.posY);
    if (c.current != nullptr)
      lines.push_back(std::string("Current=") + c.current);
    dir.Write("R.prj", CrLf(lines));
    TProjectPages pages;
    ASSERT_TRUE(LoadProject(dir / "R.prj", &pages));
    ASSERT_EQ(pages.Pages.size(), 1u);
    EXPECT_EQ(pages.Pages[0].Line, c.line) << (c.posY ? c.posY : "missing");
    EXPECT_EQ(pages.CurrentPage, c.page) << (c.current ? c.current : "missing");
  }
}

TEST_F(ProjectFileTest, LoadAndSaveFailures) {
  Globals.ProjectList = {"Keep", "/keep/"};
  // A missing project file fails with an error box and leaves ProjectList alone.
  EXPECT_FALSE(LoadProject(dir / "none.prj"));
  EXPECT_EQ(Globals.ProjectList, (std::vector<std::string>{"Keep", "/keep/"}));

  Globals.ProjectList = {"Lost", dir / "no folder/", "Standard Targets", "m8.inc"};
  // The target is ProjectList[1] + ProjectList[0] + ".Prj". A folder that does not exist is not
  // created, and the failure is reported.
  EXPECT_FALSE(SaveProject());
  // The boxes pile up in order: the load's error first, then the save's.
  ASSERT_EQ(window.Recorder.MessageBoxes.size(), 2u);
  EXPECT_EQ(window.Recorder.MessageBoxes[0].Text, "Project " + dir / "none.prj" + " does not exist");
  EXPECT_EQ(window.Recorder.MessageBoxes[0].Kind, TMessageBoxKind::Error);
  EXPECT_EQ(window.Recorder.MessageBoxes[1].Text, "Cannot write to " + dir / "no folder/Lost.Prj");
  EXPECT_FALSE(std::filesystem::exists(dir / "no folder"));
}

// Relative main file names are resolved against the project folder only, never against the working
// directory. The working directory is switched to a folder holding same-named files to show this.
TEST_F(ProjectFileTest, MainFileIsFoundInTheProjectFolderOnly) {
  TTempDir elsewhere;
  dir.Write("proj/Main.pas", "");
  dir.Write("proj/P.prj", "[General]\r\nMainFileName=main.PAS\r\n");
  elsewhere.Write("main.pas", "");
  elsewhere.Write("Outside.pas", "");
  const std::string oldFolder = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(elsewhere.Path().c_str()), 0);

  ASSERT_TRUE(LoadProject(dir / "proj/P.prj"));
  ApplyProjectOptions();
  // ApplyProjectOptions leaves the stored main file name exactly as written.
  EXPECT_EQ(ProjectState.MainFileName, "main.PAS");
  struct Case {
    std::string mainFileName;
    std::string found;
  };
  // An existing full path stands as given. A full path whose exact spelling is missing finds its
  // file case-insensitively in its own folder, so Main.pas leads to main.pas. A Windows path, or a
  // path that is gone, falls back to its file name in the project folder. Outside.pas exists only
  // in the working directory, so nothing is found.
  const Case cases[] = {
      {"main.PAS", dir / "proj/Main.pas"},
      {elsewhere / "Outside.pas", elsewhere / "Outside.pas"},
      {"C:\\old\\folder\\MAIN.pas", dir / "proj/Main.pas"},
      {elsewhere / "Main.pas", elsewhere / "main.pas"},
      {"/gone/Main.pas", dir / "proj/Main.pas"},
      {"Outside.pas", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    ProjectState.MainFileName = c.mainFileName;
    EXPECT_EQ(FindMainFile(), c.found) << c.mainFileName;
  }
  // Without a project list there is no folder to search, so even a matching name yields nothing.
  Globals.ProjectList.clear();
  ProjectState.MainFileName = "main.pas";
  EXPECT_EQ(FindMainFile(), "");
  // The working directory belongs to the whole process, so it is restored for later tests.
  ASSERT_EQ(chdir(oldFolder.c_str()), 0);
}

// Each run copies ProjectState into the globals: the options into Globals.Options, the device into
// ProjectList[3] and OutputFile into Globals.OutputFileName.
TEST_F(ProjectFileTest, ApplyProjectOptionsUsesTheModelAsItStands) {
  dir.Write("D.prj", "[General]\r\nCPU=m8.inc\r\nHasMult=1\r\nOutputFile=image\r\nMainFileName=/x/M.pas\r\n");
  ASSERT_TRUE(LoadProject(dir / "D.prj"));
  ApplyProjectOptions();
  EXPECT_TRUE(Globals.Options.HasMult);
  EXPECT_TRUE(Globals.Options.IncludePAS);
  EXPECT_EQ(Globals.ProjectList[3], "m8.inc");
  EXPECT_EQ(Globals.OutputFileName, "image");
  EXPECT_EQ(ProjectState.MainFileName, "/x/M.pas");

  // A new device choice reaches the next run without a save and reload.
  ProjectState.CpuType = "m328p.inc";
  ProjectState.Options.HasMult = false;
  ApplyProjectOptions();
  EXPECT_EQ(Globals.ProjectList[3], "m328p.inc");
  EXPECT_FALSE(Globals.Options.HasMult);
  // No device chosen: the project's device file stays.
  ProjectState.CpuType.clear();
  ApplyProjectOptions();
  EXPECT_EQ(Globals.ProjectList[3], "m328p.inc");

  // Before any project is loaded the list keeps its two entries.
  Globals.ProjectList = {"Project1", "/p/"};
  ProjectState.CpuType = "m8.inc";
  ApplyProjectOptions();
  // ProjectLoaded also reports false for such a two-entry list.
  EXPECT_EQ(Globals.ProjectList.size(), 2u);
  EXPECT_FALSE(ProjectLoaded());
}

// StartNewProject replaces the list with an unnamed project in the program folder. Its device is
// the current CpuType and its only source is Runtime.Asm, and the main file is cleared.
TEST_F(ProjectFileTest, NewProjectKeepsTheChosenDevice) {
  Globals.ProjectList = {"Old", "/old/", "Standard Targets", "m8.inc", "a.pas"};
  ProjectState.CpuType = "m16.inc";
  ProjectState.MainFileName = "/old/a.pas";
  StartNewProject();
  EXPECT_EQ(Globals.ProjectList,
            (std::vector<std::string>{"Project1", ExeDir(), "No target device", "m16.inc", "Runtime.Asm"}));
  EXPECT_EQ(ProjectState.MainFileName, "");
  ProjectState.CpuType.clear();
  // An empty CpuType gives an empty device entry, not "No selection".
  StartNewProject();
  EXPECT_EQ(Globals.ProjectList[3], "");

  // SetProjectFileName splits the path into a name without extension and a folder, so the next
  // save writes Fresh.Prj.
  SetProjectFileName(dir / "Fresh.prj");
  EXPECT_EQ(Globals.ProjectList[0], "Fresh");
  EXPECT_EQ(Globals.ProjectList[1], dir.Path());
  ASSERT_TRUE(SaveProject());
  EXPECT_EQ(TIniFile(dir / "Fresh.Prj").ReadString("Sources", "Source1", ""), "Runtime.Asm");
}

// MoveProjectSource counts from the first source, ProjectList[4], and −1 or +1 moves it one place
// up or down. Removal matches source entries only. Trace: a,b,c becomes a,c,b, then c,b, then
// c,b,d, then c,b,d,sub/e.asm. A list of only a name and a folder refuses additions.
TEST_F(ProjectFileTest, SourceListOperations) {
  Globals.ProjectList = {"P", "/p/", "Standard Targets", "m8.inc", "a.pas", "b.asm", "c.asm"};
  EXPECT_TRUE(MoveProjectSource(2, -1));  // c before b
  EXPECT_FALSE(MoveProjectSource(0, -1)); // the first cannot move up
  EXPECT_FALSE(MoveProjectSource(2, 1));  // the last cannot move down
  EXPECT_TRUE(RemoveProjectSource("a.pas"));
  EXPECT_FALSE(RemoveProjectSource("m8.inc")); // only sources are removed
  EXPECT_TRUE(AddProjectSource("d.asm"));
  EXPECT_TRUE(AddProjectSource("/p/sub/e.asm")); // inside the project folder: stored relative
  EXPECT_EQ(Globals.ProjectList, (std::vector<std::string>{"P", "/p/", "Standard Targets", "m8.inc", "c.asm",
                                                           "b.asm", "d.asm", "sub/e.asm"}));
  Globals.ProjectList = {"P", "/p/"};
  EXPECT_FALSE(AddProjectSource("x.pas"));
}

// Only the sources are linked: the main file chosen goes first into them unless they list that
// module already (as its .PAS, .ASM or .RSL, in any case).
TEST_F(ProjectFileTest, TheMainFileChosenIsAddedToTheSourcesWhenMissing) {
  // When the module is missing, Main.pas is stored relative to the project folder and inserted
  // before every existing source, so {Runtime.Asm} becomes {Main.pas, Runtime.Asm}. MAIN.PAS,
  // main.asm and a full Main.RSL path count as already listed. sub/Main.pas lies in another folder
  // and Main.inc has another type, so neither counts.
  const std::string main = dir / "Main.pas";
  const struct {
    std::vector<std::string> Sources;
    std::vector<std::string> After;
  } cases[] = {
      {{"Runtime.Asm"}, {"Main.pas", "Runtime.Asm"}},
      {{}, {"Main.pas"}},
      {{"Runtime.Asm", "MAIN.PAS"}, {"Runtime.Asm", "MAIN.PAS"}},
      {{"main.asm", "Runtime.Asm"}, {"main.asm", "Runtime.Asm"}},
      {{dir / "Main.RSL"}, {dir / "Main.RSL"}},
      {{"sub/Main.pas"}, {"Main.pas", "sub/Main.pas"}},
      {{"Main.inc"}, {"Main.pas", "Main.inc"}},
  };
  for (const auto& c : cases) {
    Globals.ProjectList = {"P", dir.Path(), "Standard Targets", "m8.inc"};
    Globals.ProjectList.insert(Globals.ProjectList.end(), c.Sources.begin(), c.Sources.end());
    ASSERT_TRUE(SetMainFile(main));
    EXPECT_EQ(ProjectState.MainFileName, main);
    EXPECT_EQ(std::vector<std::string>(Globals.ProjectList.begin() + 4, Globals.ProjectList.end()), c.After)
        << c.Sources.size();
  }
  // A main file that is not .PAS is refused with a message, and the previous main file stays.
  EXPECT_FALSE(SetMainFile(dir / "lib.asm"));
  EXPECT_EQ(ProjectState.MainFileName, main);
  ASSERT_EQ(window.Recorder.MessageBoxes.size(), 1u);
  EXPECT_EQ(window.Recorder.MessageBoxes[0].Text, "The main file type must be of type \".PAS\"");
}

// Files inside the project folder are stored relative to it and the program's library modules
// by name, so a project folder copied elsewhere, or opened by a program installed elsewhere,
// still names its files.
TEST_F(ProjectFileTest, AProjectStoresItsFilesSoThatItCanMove) {
  TTempDir program;
  program.Write("Lib/Runtime.Asm", "");
  program.Write("Default/Extra.Asm", "");
  const std::string savedExeDir = ExeDir();
  // SetExeDir points the program folder at a temporary one holding Lib/Runtime.Asm and
  // Default/Extra.Asm.
  SetExeDir(program.Path());
  dir.Write("proj/Main.pas", "");
  dir.Write("proj/sub/Io.asm", "");
  dir.Write("proj/Extra.Asm", ""); // the project's own file of a library module's name
  Globals.ProjectList = {"P", dir / "proj/", "Standard Targets", "m8.inc", dir / "proj/Main.pas",
                         dir / "proj/sub/Io.asm", program / "Lib/Runtime.Asm", program / "Default/Extra.Asm",
                         "/other/place/x.asm"};
  ProjectState.MainFileName = dir / "proj/Main.pas";
  // The project's own files are saved relative, Lib's Runtime.Asm by its bare name, and both
  // Default/Extra.Asm and the outside file in full. [Sources] still ends with its marker.
  ASSERT_TRUE(SaveProject({{dir / "proj/sub/Io.asm", 3}, {program / "Lib/Runtime.Asm", 5}}, 0));
  const TIniFile saved(dir / "proj/P.Prj");
  EXPECT_EQ(saved.ReadString("General", "MainFileName", ""), "Main.pas");
  const std::vector<std::string> sources = {"Main.pas", "sub/Io.asm", "Runtime.Asm", program / "Default/Extra.Asm",
                                            "/other/place/x.asm", "Undefined"};
  for (size_t i = 0; i < sources.size(); ++i)
    EXPECT_EQ(saved.ReadString("Sources", "Source" + std::to_string(i + 1), ""), sources[i]);
  EXPECT_EQ(saved.ReadString("Editor", "Source1", ""), "sub/Io.asm");
  EXPECT_EQ(saved.ReadString("Editor", "Source2", ""), "Runtime.Asm");

  // The folder moved: every name leads to the files in the new place.
  std::filesystem::rename(dir / "proj", dir / "moved");
  TProjectPages pages;
  // After the folder is renamed, relative names resolve against its new place, and Runtime.Asm
  // resolves against the program's Lib folder.
  ASSERT_TRUE(LoadProject(dir / "moved/P.Prj", &pages));
  ASSERT_EQ(pages.Pages.size(), 2u);
  EXPECT_EQ(pages.Pages[0].FileName, dir / "moved/sub/Io.asm");
  EXPECT_EQ(pages.Pages[1].FileName, program / "Lib/Runtime.Asm");
  EXPECT_EQ(FindMainFile(), dir / "moved/Main.pas");
  // FindProjectFile resolves a stored source name in the same way.
  EXPECT_EQ(FindProjectFile(Globals.ProjectList[5]), dir / "moved/sub/Io.asm");

  // Save As into another folder keeps naming the same files.
  SetProjectFileName(dir / "copy/P.prj");
  // Names relative to the old folder become full paths, since they no longer lie under the new
  // folder. The library name stays bare, and the main file name becomes full too.
  EXPECT_EQ(Globals.ProjectList[4], dir / "moved/Main.pas");
  EXPECT_EQ(Globals.ProjectList[6], "Runtime.Asm");
  EXPECT_EQ(ProjectState.MainFileName, dir / "moved/Main.pas");
  SetExeDir(savedExeDir);
}

// Project files written with full names, on another system or by a program installed in another
// folder, still load: "\\" is a separator, and a name that leads nowhere is taken by its file
// name from the project folder or the library.
TEST_F(ProjectFileTest, OldProjectFilesWithFullNamesStillLoad) {
  TTempDir program;
  program.Write("Lib/Runtime.Asm", "");
  const std::string savedExeDir = ExeDir();
  SetExeDir(program.Path());
  dir.Write("Main.pas", "");
  dir.Write("sub/Io.asm", "");
  // Backslashes act as separators. Full names from elsewhere resolve by file name to this project
  // folder, and sub\Io.asm keeps its subfolder. The old install's Runtime.Asm is found in the
  // library, and /gone/Unknown.asm, found nowhere, is kept as written.
  dir.Write("Old.prj", CrLf({"[General]", "MainFileName=C:\\Work\\Old\\MAIN.PAS", "[Sources]",
                             "Source1=C:\\Work\\Old\\Main.pas", "Source2=sub\\Io.asm",
                             "Source3=/usr/share/old-install/Lib/Runtime.Asm", "Source4=/gone/Unknown.asm",
                             "Source5=Undefined", "[Editor]", "Source1=/home/someone/Old/Main.pas",
                             "Source2=C:\\Work\\Old\\sub\\Io.asm", "Source3=Undefined"}));
  TProjectPages pages;
  ASSERT_TRUE(LoadProject(dir / "Old.prj", &pages));
  EXPECT_EQ(std::vector<std::string>(Globals.ProjectList.begin() + 4, Globals.ProjectList.end()),
            (std::vector<std::string>{"Main.pas", "sub/Io.asm", "Runtime.Asm", "/gone/Unknown.asm"}));
  ASSERT_EQ(pages.Pages.size(), 2u);
  // Editor pages resolve the same way, so both old full paths lead to files in this project
  // folder.
  EXPECT_EQ(pages.Pages[0].FileName, dir / "Main.pas");
  EXPECT_EQ(pages.Pages[1].FileName, dir / "sub/Io.asm");
  EXPECT_EQ(FindMainFile(), dir / "Main.pas");
  SetExeDir(savedExeDir);
}
