#pragma once
// Labels of a build (state in AsmLabels, assembler_state.h). Labels belong to the module that
// defines them; GLOBAL/PUBLIC export a name, EXT/EXTERN/IMPORT import one, and a use of an
// imported name is resolved through GlobalLabelList to the exporting module's entry. Pass 1
// enters every label; later passes update the values and count every change.

#include <cstdint>
#include <string>

// Defines or updates a label of the current module (line labels, equates, device equates, EXT).
void DefineLabel(std::string name, int32_t value, bool isExternal);
// Exports a name of the current module (pass 1).
void DefineGlobalLabel(std::string name);

// The value of a name in an expression of the current module: "$" is the location counter,
// local labels are qualified, externals resolve through the global list; the entry is marked
// Referenced. An undefined name from pass 2 on sets AsmLine.UndefinedPending.
int32_t ResolveLabelValue(const std::string& name);

// The LabelTable index of a name in a module's list, or -1.
int32_t FindModuleLabel(int moduleNumber, const std::string& name);

// Slot moduleNumber of ModuleLabelLists gets an empty list (pass 1 of the module); False when the
// number has no slot.
bool CreateModuleLabelList(int moduleNumber);
// Frees the lists of modules 1..MaxModuleNumber (end of a build).
void FreeModuleLabelLists();

// The name qualified by the last global label when it begins with the local-label character.
std::string QualifyLocalLabel(const std::string& name);

// EXT, EXTERN, IMPORT and GLOBAL, PUBLIC, registered by RegisterLabelHandlers.
void RegisterLabelHandlers();
void AsmDirectiveEXT();
void AsmDirectiveGLOBAL();
