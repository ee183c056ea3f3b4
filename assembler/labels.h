#pragma once
// Labels of a build (state in AsmLabels, assembler_state.h). Labels belong to the module that
// defines them; GLOBAL/PUBLIC export a name, EXT/EXTERN/IMPORT import one, and a use of an
// imported name is resolved through GlobalLabelList to the exporting module's entry. Pass 1
// enters every label; later passes update the values and count every change.

#include <cstdint>
#include <string>

// Defines or updates a label of the current module (line labels, equates, device equates, EXT).
// `isLineLabel`: the label of a line, naming the line's address in the current segment.
void DefineLabel(std::string name, int32_t value, bool isExternal, bool isLineLabel = false);
// Called by every pseudo-jump before it reads its target: from the line's address in the
// previous pass, labels ahead are estimated with what the code before moved so far.
void BeginJumpLine();
// The form the pseudo-jump of the line takes: `needed` (0 the shortest) or the longer form it
// took earlier in the build.
uint8_t GrowOnlyJumpForm(uint8_t needed);
// Exports a name of the current module (pass 1).
void DefineGlobalLabel(std::string name);

// A relative branch out of reach is reported as soon as no fitting can bring it in reach. The
// handlers tell what may break that guarantee: an item of `segment` that may take less room
// in a later pass or that places the segment anew.
void NoteUnsteadyItem(uint8_t segment);
// Watching an operand: whether it read a value that fitting may change (a label other than
// the device's equates, or "$").
void WatchVaryingValue();
bool VaryingValueWasRead();
// IFTRUE/IFFALSE kept a block whose condition may flip in a later pass; ENDIF closed a block.
void NoteVaryingBlockKept();
void NoteBlockClosed();
// A REGNOT was met: the registers of a .PUSH or .POP may drop.
void NoteTrackingMayShrink();
// Called by a relative branch before it reads its target.
void BeginBranchOperand();
// Called by a relative branch found out of reach in a pass before the final one, after it
// emitted what it emits then: True when no fitting can bring it in reach (the caller reports
// BranchOutOfReach now). `reach`: the farthest distance forward in bytes.
bool BranchNeverReaches(int32_t reach);
// After a fitting pass: the branches whose targets lay ahead and are now known to stay out of
// reach are reported when the next pass meets them.
void SettleBranchCandidates();

// The value of a name in an expression of the current module: "$" is the location counter,
// local labels are qualified, externals resolve through the global list; the entry is marked
// Referenced. An undefined name from pass 2 on sets AsmLine.UndefinedPending.
int32_t ResolveLabelValue(const std::string& name);

// The LabelTable index of a name in a module's list, or in the device's equates when the
// module does not define it; -1 when neither has it.
int32_t FindModuleLabel(int moduleNumber, const std::string& name);

// Slot moduleNumber of ModuleLabelLists gets an empty list (pass 1 of the module); False when the
// number has no slot.
bool CreateModuleLabelList(int moduleNumber);
// Frees the lists of modules 1..MaxModuleNumber and the device's equates (end of a build).
void FreeModuleLabelLists();

// Gives the definition another value in the same pass (an equate's operand, a label moved
// behind a pad byte), counting the change against what the definition gave in the last pass.
struct TDefinitionPoint;
void RevalueDefinition(TDefinitionPoint& definition, int32_t value);
// Labels defined behind a pending data byte: `padded` when a pad byte completed it (code
// follows), so they move to the word after it; else a data byte took the place and they stay.
void SettlePendingByteLabels(bool padded);
// Forgets entry `index` among those labels (an equate gave it a value of its own).
void DropPendingByteLabel(int32_t index);

// The name qualified by the last global label when it begins with the local-label character.
std::string QualifyLocalLabel(const std::string& name);

// The handlers of EXT (also EXTERN and IMPORT) and GLOBAL (also PUBLIC).
void AsmDirectiveEXT();
void AsmDirectiveGLOBAL();
