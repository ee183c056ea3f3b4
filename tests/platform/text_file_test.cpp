#include "platform/file_names.h"
#include "platform/file_writer.h"
#include "platform/text_file.h"
#include "platform/window_services.h"
#include "support/recording_window_services.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>

#include <fstream>

TEST(TextFile, Cp1252WithCrLfRoundTripsByteExact) {
  TTempDir dir;
  const std::string original = "PROGRAM P;\r\n{ \x80 \xE9 \x9F \xFF }\r\n\r\n\tBEGIN END.\r\n";
  dir.Write("a.pas", original);
  const TTextLines lines = LoadTextFile(dir / "a.pas");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "");
  SaveTextFile(dir / "b.pas", lines);
  EXPECT_EQ(dir.Read("b.pas"), original);
}

TEST(TextFile, EveryLineEndStyleEndsALine) {
  const TTextLines lines = SplitTextContents("a\rb\nc\r\nd");
  EXPECT_EQ(lines, (TTextLines{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitTextContents("x\r\n"), TTextLines{"x"});
  EXPECT_TRUE(SplitTextContents("").empty());
}

TEST(TextFile, ByteOrderMarksAreHonoured) {
  struct Case {
    const char* name;
    std::string bytes;
    TTextLines expected;
  };
  const Case cases[] = {
      {"utf8", "\xEF\xBB\xBF" "caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\x80\r\nx", {"caf\xE9 \x80 ?", "x"}},
      {"utf16le", std::string("\xFF\xFE" "A\0\xAC\x20\n\0B\0", 10), {"A\x80", "B"}},
      {"utf16be", std::string("\xFE\xFF\0A\x20\xAC\0\n\0B", 10), {"A\x80", "B"}},
      {"utf16 surrogate", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), {"?"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SplitTextContents(c.bytes), c.expected) << c.name;
}

TEST(TextFile, MissingFileRaisesErrorNamingIt) {
  try {
    LoadTextFile("/nonexistent/Missing.PAS");
    FAIL();
  } catch (const EFileError& e) {
    EXPECT_EQ(e.FileName, "/nonexistent/Missing.PAS");
  }
}

// A folder has no contents and opening a pipe waits for a writer that may never come: every
// reader is refused at once, with the name and what stands there, whichever name case it uses.
TEST(TextFile, WhatIsNotARegularFileIsRefusedNamingIt) {
  TTempDir dir;
  std::filesystem::create_directory(dir / "Folder.pas");
  ASSERT_EQ(mkfifo((dir / "Pipe.pas").c_str(), 0600), 0);
  const struct {
    std::string Name;
    const char* Reason;
  } cases[] = {
      {dir / "Folder.pas", "it is a folder, not a file"},
      {dir / "PIPE.PAS", "it is a pipe, not a file"},
  };
  for (const auto& c : cases) {
    for (const auto& read : {+[](const std::string& n) { LoadTextFile(n); },
                             +[](const std::string& n) { LoadBinaryFile(n); }}) {
      try {
        read(c.Name);
        ADD_FAILURE() << c.Name << " was read";
      } catch (const EFileError& e) {
        EXPECT_EQ(e.FileName, c.Name);
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + c.Name + ": " + c.Reason);
      }
    }
  }
  EXPECT_EQ(NonFileKind(dir / "Missing.pas"), "");
  dir.Write("Plain.pas", "x");
  EXPECT_EQ(NonFileKind(dir / "PLAIN.PAS"), "");
}

TEST(TextFile, CodePageConversionAtTheWindowBoundary) {
  EXPECT_EQ(Cp1252ToUtf8("\x80\xE9"), "\xE2\x82\xAC\xC3\xA9");
  EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC\xC3\xA9"), "\x80\xE9");
}

TEST(FileNames, ResolveIgnoresCaseOfEachComponent) {
  TTempDir dir;
  dir.Write("Lib/X.INC", "x");
  EXPECT_EQ(ResolveFileName(dir / "lib/x.inc"), dir / "Lib/X.INC");
  EXPECT_EQ(ResolveFileName(dir.Path() + "lib\\x.inc"), dir / "Lib/X.INC");
  EXPECT_TRUE(FileExists(dir / "LIB/x.Inc"));
  EXPECT_TRUE(DirectoryExists(dir / "lib"));
  EXPECT_FALSE(FileExists(dir / "lib"));
  // A missing component keeps the spelling asked for.
  EXPECT_EQ(ResolveFileName(dir / "lib/New/y.asm"), dir / "Lib/New/y.asm");
}

TEST(FileNames, SpellingOfResolvedNamesIsTheSameWithKeptListings) {
  TTempDir dir;
  dir.Write("Lib/X.INC", "x");
  dir.Write("Lib/Sub/y.asm", "y");
  const std::string cases[] = {"lib/x.inc", "Lib/X.INC", "Lib//X.INC", "./Lib/X.INC", "lib/sub/../X.inc",
                               "LIB/SUB/Y.ASM", "lib/New/y.asm", "Lib/X.INC/z", "lib/", "Lib", "nothing"};
  for (const std::string& name : cases) {
    const std::string alone = ResolveFileName(dir / name);
    const TFileNameLookupScope scope;
    EXPECT_EQ(ResolveFileName(dir / name), alone) << name;
    EXPECT_EQ(ResolveFileName(dir / name), alone) << name << " (listing kept)";
  }
  EXPECT_EQ(ResolveFileName(dir / "lib/sub/../x.inc"), dir / "Lib/Sub/../X.INC");
}

TEST(FileNames, AFileCreatedWhileListingsAreKeptIsFound) {
  TTempDir dir;
  dir.Write("Lib/X.INC", "x");
  const TFileNameLookupScope scope;
  // Written by this program: found in its own spelling at once.
  EXPECT_FALSE(FileExists(dir / "lib/out.rom"));
  SaveTextFile(dir / "Lib/OUT.ROM", {"r"});
  EXPECT_EQ(ResolveFileName(dir / "lib/out.rom"), dir / "Lib/OUT.ROM");
  // Written by another program: the folder's modification time tells (set back first, so that
  // the new file's time differs whatever the clock's resolution).
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir / "Lib").c_str(), old, 0), 0);
  EXPECT_FALSE(FileExists(dir / "lib/other.hex"));
  std::ofstream(dir / "Lib/Other.HEX") << "h";
  EXPECT_EQ(ResolveFileName(dir / "lib/other.hex"), dir / "Lib/Other.HEX");
}

TEST(FileNames, WritingAnExistingNameInAnotherCaseWritesThatFile) {
  TTempDir dir;
  dir.Write("PROG.ASM", "old");
  SaveTextFile(dir / "prog.asm", {"new"});
  EXPECT_EQ(dir.Read("PROG.ASM"), "new\r\n");
  EXPECT_FALSE(std::ifstream(dir / "prog.asm").good());
}

TEST(TextFile, RewritingAFileLeavesOnlyTheNewBytes) {
  // Files are written over their old contents: a shorter text or image must not keep the old
  // tail, a longer one must grow, an empty one must end up empty.
  TTempDir dir;
  const std::string longText(100000, 'x');
  SaveTextFile(dir / "a.rsl", {longText, longText});
  SaveTextFile(dir / "a.rsl", {"ab", "c"});
  EXPECT_EQ(dir.Read("a.rsl"), "ab\r\nc\r\n");
  SaveTextFile(dir / "a.rsl", {longText});
  EXPECT_EQ(dir.Read("a.rsl"), longText + "\r\n");
  SaveTextFile(dir / "a.rsl", {});
  EXPECT_EQ(dir.Read("a.rsl"), "");
  const std::vector<uint8_t> big(70000, 0xAA);
  SaveBinaryFile(dir / "a.rom", big);
  SaveBinaryFile(dir / "a.rom", std::vector<uint8_t>{1, 2, 3});
  EXPECT_EQ(dir.Read("a.rom"), "\x01\x02\x03");
}

TEST(TextFile, AFileThatCannotBeWrittenRaisesErrorNamingIt) {
  TTempDir dir;
  dir.Write("sub/x", "");
  try {
    SaveTextFile(dir / "sub", {"a"});
    FAIL();
  } catch (const EFileError& e) {
    EXPECT_EQ(e.FileName, dir / "sub");
  }
}

TEST(FileNames, NameParts) {
  EXPECT_EQ(ExtractFilePath("C:\\work\\prog.pas"), "C:\\work\\");
  EXPECT_EQ(ExtractFileName("/a/b/prog.pas"), "prog.pas");
  EXPECT_EQ(ExtractFileExt("/a.b/prog"), "");
  EXPECT_EQ(ExtractFileExt("prog.Asm"), ".Asm");
  EXPECT_EQ(ChangeFileExt("/a.b/prog", ".ASM"), "/a.b/prog.ASM");
  EXPECT_EQ(ChangeFileExt("prog.pas", ".ASM"), "prog.ASM");
  EXPECT_TRUE(SameText("Lib", "LIB"));
  EXPECT_FALSE(SameText("\xE9", "\xC9")); // only ASCII letters fold
}

TEST(ShowAsmLine, TabsBecomeAtLeastOneBlankUpToTheNextMultipleOfEight) {
  TScopedRecorder rec;
  ShowAsmLine("\tLDI\tR16,1");
  ShowAsmLine("ABCDEFGH\tX");
  ShowAsmLine("ABCDEFG\tX");
  // Lines are UTF-8: a character of several bytes takes one column.
  ShowAsmLine("\xC3\x9C\xE2\x82\xAC\tX");
  EXPECT_EQ(rec.Recorder.Messages, (std::vector<std::string>{"        LDI     R16,1", "ABCDEFGH        X",
                                                             "ABCDEFG X", "\xC3\x9C\xE2\x82\xAC      X"}));
}

namespace {

// The names in a folder, hidden ones included.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Limits the size of any file this process writes, as a full disk would (the limit holds for
// root too); lifted again at the end of the scope.
class TFileSizeLimit {
public:
  explicit TFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, oldHandler_);
  }

private:
  rlimit saved_{};
  sighandler_t oldHandler_;
};

} // namespace

TEST(FileWriter, AWriteThatFailsPartWayLeavesTheOldFileAndNoTemporary) {
  TTempDir dir;
  dir.Write("MAIN.RSL", "old contents\r\n");
  ASSERT_EQ(chmod((dir / "MAIN.RSL").c_str(), 0640), 0);
  const std::string big(200000, 'x');
  {
    const TFileSizeLimit limit(100000);
    EXPECT_THROW(SaveTextFile(dir / "MAIN.RSL", {big}), EFileError);
    EXPECT_THROW(SaveBinaryFile(dir / "NEW.ROM", std::vector<uint8_t>(big.begin(), big.end())), EFileError);
  }
  EXPECT_EQ(dir.Read("MAIN.RSL"), "old contents\r\n");
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"MAIN.RSL"});
  // A complete write replaces the file and keeps its permissions.
  SaveTextFile(dir / "main.rsl", {"new"});
  EXPECT_EQ(dir.Read("MAIN.RSL"), "new\r\n");
  struct stat info {};
  ASSERT_EQ(stat((dir / "MAIN.RSL").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"MAIN.RSL"});
}

TEST(FileWriter, AFileWrittenAgainWithItsOwnBytesIsKept) {
  // Pieces of 3 bytes against files that differ from "abcdefgh" at every place a difference
  // can start: in the first piece, in a later one, at the end, in length only.
  struct TCase {
    const char* Old;
    bool Kept;
  };
  const TCase cases[] = {{"abcdefgh", true}, {"Xbcdefgh", false}, {"abcdefgX", false},
                         {"abcdefghi", false}, {"abcdefg", false}, {"", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Old);
    TTempDir dir;
    dir.Write("MAIN.RSL", c.Old);
    struct stat before {};
    ASSERT_EQ(stat((dir / "MAIN.RSL").c_str(), &before), 0);
    TWholeFileWriter writer(dir / "main.rsl", false, TWholeFileWriter::TSameContents::Keep);
    for (const char* piece : {"abc", "def", "gh"})
      writer.Write(piece);
    writer.Finish();
    EXPECT_EQ(dir.Read("MAIN.RSL"), "abcdefgh");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"MAIN.RSL"});
    struct stat after {};
    ASSERT_EQ(stat((dir / "MAIN.RSL").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino == before.st_ino, c.Kept) << "replaced files get a new inode";
  }
  // A target that may not be written is refused as before, whatever it holds, also when root,
  // who may write any file, runs the build.
  TTempDir dir;
  dir.Write("MAIN.RSL", "same");
  ASSERT_EQ(chmod((dir / "MAIN.RSL").c_str(), 0440), 0);
  EXPECT_THROW(TWholeFileWriter(dir / "MAIN.RSL", false, TWholeFileWriter::TSameContents::Keep), EFileError);
  EXPECT_THROW(TWholeFileWriter(dir / "MAIN.RSL", false, TWholeFileWriter::TSameContents::Replace), EFileError);
  EXPECT_EQ(dir.Read("MAIN.RSL"), "same");
}

TEST(FileWriter, WritingThroughALinkReplacesTheFileItPointsTo) {
  TTempDir dir;
  dir.Write("real/OUT.hex", "old");
  ASSERT_EQ(symlink((dir / "real/OUT.hex").c_str(), (dir / "OUT.hex").c_str()), 0);
  SaveTextFile(dir / "OUT.hex", {"new"});
  EXPECT_EQ(dir.Read("real/OUT.hex"), "new\r\n");
  struct stat info {};
  ASSERT_EQ(lstat((dir / "OUT.hex").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST(FileWriter, ABatchReplacesItsFilesTogetherOrNotAtAll) {
  TTempDir dir;
  dir.Write("A.ROM", "old a");
  dir.Write("A.hex", "old hex");
  {
    TFileBatch batch;
    SaveBinaryFile(dir / "A.ROM", std::vector<uint8_t>{'n', 'e', 'w'});
    // Read back within the batch (as the HEX file is made from the ROM file), in any case.
    EXPECT_EQ(LoadFileContents(dir / "a.rom"), "new");
    EXPECT_EQ(dir.Read("A.ROM"), "old a");
    TFileBatch joined;  // opened while one is open: joins it, ends nothing
    WriteFaultForTests = [](const std::string& name) { return name.find(".hex") != std::string::npos; };
    EXPECT_THROW(SaveTextFile(dir / "A.hex", {"new"}), EFileError);
    WriteFaultForTests = nullptr;
  }
  EXPECT_EQ(dir.Read("A.ROM"), "old a");
  EXPECT_EQ(dir.Read("A.hex"), "old hex");
  EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"A.ROM", "A.hex"}));
  {
    TFileBatch batch;
    SaveBinaryFile(dir / "A.ROM", std::vector<uint8_t>{'n', 'e', 'w'});
    SaveTextFile(dir / "B.SYM", {"sym"});
    batch.Commit();
  }
  EXPECT_EQ(dir.Read("A.ROM"), "new");
  EXPECT_EQ(dir.Read("B.SYM"), "sym\r\n");
  EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"A.ROM", "A.hex", "B.SYM"}));
}

// A source is decoded as the editor decodes it; what Windows-1252 cannot hold stays a "?" in
// its line, and its place and what it was are listed (a "?" of the text itself is not).
TEST(TextFile, SourcesListWhatTheCodePageCannotHold) {
  using TKind = TUnheldCharacter::TKind;
  struct TPlace {
    size_t Line, Column;
    uint32_t Code;
    TKind Kind;
    bool operator==(const TPlace&) const = default;
  };
  struct TCase {
    const char* Name;
    std::string Bytes;
    TTextLines Lines;
    std::vector<TPlace> Unheld;
  };
  const TCase cases[] = {
      {"UTF-8 with its mark", "\xEF\xBB\xBF" "a?\r\nS := '\xCE\xA9\xC3\xA9';", {"a?", "S := '?\xE9';"},
       {{1, 6, 0x3A9, TKind::Character}}},
      {"UTF-8 without a mark", "x\n'\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80'", {"x", "'\xE9\x80?'"},
       {{1, 3, 0x1F600, TKind::Character}}},
      {"Windows-1252, not UTF-8", "'\xE9\xCE'\r\n", {"'\xE9\xCE'"}, {}},
      {"UTF-16 LE", std::string("\xFF\xFE" "'\0\xA9\x03" "b\0'\0", 10), {"'?b'"}, {{0, 1, 0x3A9, TKind::Character}}},
      {"UTF-16 BE, half a pair", std::string("\xFE\xFF\0a\xD8\x3D\0b", 8), {"a?b"}, {{0, 1, 0xD83D, TKind::Utf16Unit}}},
      {"a byte that is no UTF-8", "\xEF\xBB\xBF" "a\xFF" "b\n\xC0\xAF", {"a?b", "??"},
       {{0, 1, 0xFF, TKind::Utf8Byte}, {1, 0, 0xC0, TKind::Utf8Byte}, {1, 1, 0xAF, TKind::Utf8Byte}}},
  };
  for (const TCase& c : cases) {
    const TSourceText source = SplitSourceContents(c.Bytes);
    EXPECT_EQ(source.Lines, c.Lines) << c.Name;
    std::vector<TPlace> unheld;
    for (const TUnheldCharacter& u : source.Unheld)
      unheld.push_back({u.Line, u.Column, u.Code, u.Kind});
    EXPECT_EQ(unheld, c.Unheld) << c.Name;
  }
}

// A temporary file is named so that it fits wherever its target's name fits, and a name too
// long for the file system is refused as such.
TEST(FileWriter, TemporaryNamesFitWhereTheNameFitsAndATooLongNameIsNamedSo) {
  TTempDir dir;
  for (size_t length : {240u, 245u, 251u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".TBL";
    ASSERT_NO_THROW(WriteFileWhole(dir / name, "one")) << length;
    TFileBatch batch;
    ASSERT_NO_THROW(WriteFileWhole(dir / name, "two")) << length;
    batch.Commit();
    EXPECT_EQ(dir.Read(name), "two") << length;
  }
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    ++entries;
  EXPECT_EQ(entries, 4u) << "no temporary file is left";

  const std::string tooLong = dir / (std::string(252, 'n') + ".TBL");
  for (const bool reading : {false, true}) {
    try {
      if (reading)
        LoadTextFile(tooLong);
      else
        WriteFileWhole(tooLong, "x");
      ADD_FAILURE() << "a name of 256 bytes is taken";
    } catch (const EFileError& e) {
      EXPECT_EQ(std::string(e.what()), std::string(reading ? "Cannot open file " : "Cannot write to file ") +
                                           tooLong + ": its name is too long for the file system");
    }
  }
}
