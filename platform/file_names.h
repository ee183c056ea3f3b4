#pragma once
// File names as the system uses them: "\" read as a separator, and every lookup made without
// regard to the case of each path component ("Lib" and "lib", ".ASM" and ".Asm").

#include <string>

// "\" becomes "/".
std::string NormalizeSeparators(const std::string& path);

// The path of the existing file or folder whose components match `path` ignoring case. Where a
// component does not exist, it and the rest stay as given, so writing to the result creates the
// file with the spelling asked for, while an existing file in another case is written in place.
std::string ResolveFileName(const std::string& path);

// While one of these is open (a build), the folders searched for a name in another case are
// read once and their listings kept: a folder is read again when it changed. Files created,
// renamed or removed by this program must be announced with NoteFolderChanged.
class TFileNameLookupScope {
public:
  TFileNameLookupScope();
  ~TFileNameLookupScope();
  TFileNameLookupScope(const TFileNameLookupScope&) = delete;
  TFileNameLookupScope& operator=(const TFileNameLookupScope&) = delete;
};
void NoteFolderChanged();

bool FileExists(const std::string& path);      // a regular file, any case
// What stands at the path (any case) when it is something other than a regular file ("a
// folder", "a pipe", ...), which has no contents to read; "" for a regular file or nothing.
std::string NonFileKind(const std::string& path);
bool DirectoryExists(const std::string& path); // a folder, any case
// Creates the folder (and its parents) unless one exists in any case.
void ForceDirectories(const std::string& path);
// Removes the file when it exists in any case; true when one was removed.
bool DeleteFileAnyCase(const std::string& path);

// Folder part with its trailing separator ("" when the name has none).
std::string ExtractFilePath(const std::string& fileName);
// Name after the last separator.
std::string ExtractFileName(const std::string& fileName);
// Extension with its dot, as written ("" when there is none).
std::string ExtractFileExt(const std::string& fileName);
// Replaces (or appends) the extension; newExt includes its dot.
std::string ChangeFileExt(const std::string& fileName, const std::string& newExt);
// Adds a trailing separator unless there is one.
std::string IncludeTrailingSeparator(const std::string& folder);
// An absolute version of fileName (relative names against the current folder).
std::string ExpandFileName(const std::string& fileName);

// ASCII-only case helpers (letters a to z and A to Z; other bytes unchanged).
std::string UpperCase(const std::string& text);
std::string LowerCase(const std::string& text);
bool SameText(const std::string& a, const std::string& b);

// The name of the program's own folder in the user's cache and configuration folders.
inline constexpr char ProgramFolderName[] = "quillon";

// The user's cache folder for this program with a trailing separator: $XDG_CACHE_HOME (when it
// is an absolute name), else ~/.cache, then ProgramFolderName. Not created here.
std::string UserCacheDir();

// The program folder with a trailing separator: the running executable's folder unless a test
// pointed it elsewhere.
const std::string& ExeDir();
void SetExeDir(const std::string& folder);
