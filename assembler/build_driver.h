#pragma once
// The build: LinkProject runs pass 1 over every module of the link list (writing .RSL files),
// the validation pass, fitting passes while label values change and the final code-creation
// pass, then writes the output files. Success or failure is left in AssemblerPass.AsmErrorRaised.

#include <string>

void LinkProject();
// Locates and assembles one module in the current pass.
void AssembleModule(const std::string& name);
// Adds a file of pass 1 to SourceFileList and makes its number current. False, after an error,
// when the list is full: the records keep file numbers in 8 bits.
bool AddSourceFile(const std::string& name);
// Whether the file lies in the program's own Lib or Default folder; `folderName` then names
// which. Their intermediate files go to the user's cache.
bool InProgramFolder(const std::string& fileName, std::string& folderName);
// Clears the per-pass segment state (and, in pass 1, the labels of the build).
void ResetPass();
