#pragma once
// The build: LinkProject runs pass 1 over every module of the link list (writing .RSL files),
// the validation pass, fitting passes while label values change and the final code-creation
// pass, then writes the output files. Success or failure is left in AssemblerPass.AsmErrorRaised.

#include <string>

void LinkProject();
// Locates and assembles one module in the current pass.
void AssembleModule(const std::string& name);
// Adds a file of pass 1 to SourceFileList and makes its number current. False, after an error,
// when the list is full: the records keep file numbers in 8 bits. `atLine`: a line of the
// module being assembled adds it (INCLUDE), else it is the module itself.
bool AddSourceFile(const std::string& name, bool atLine);
// Whether the file lies in the program's own Lib or Default folder; `folderName` then names
// which. Their intermediate files go to the user's cache.
bool InProgramFolder(const std::string& fileName, std::string& folderName);
// The intermediate module that pass 1 writes for a module's source file: beside the source,
// except for the program's own library modules, which may lie in a folder the user cannot write
// and are shared by every user and build: theirs go to the user's cache. A module that exists
// only as an intermediate file is read where it lies.
std::string IntermediateFileOf(const std::string& fileName);
// One build or single-file assembly: a temporary folder that held the library modules'
// intermediate files (the cache could not be made) is removed at its start and end.
struct TLibraryRslScope {
  TLibraryRslScope();
  ~TLibraryRslScope();
  TLibraryRslScope(const TLibraryRslScope&) = delete;
  TLibraryRslScope& operator=(const TLibraryRslScope&) = delete;
};
// Clears the per-pass segment state (and, in pass 1, the labels of the build).
void ResetPass();
