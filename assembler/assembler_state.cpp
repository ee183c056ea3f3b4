#include "assembler/assembler_state.h"

TAssemblerPass AssemblerPass;
TAsmLineState AsmLine;
TAsmModuleState AsmModule;
TTextLines MacroStore;
TAsmSegmentState AsmSegments;
std::vector<uint8_t> CodeImage(CodeImageSize, 0xFF);
std::vector<uint8_t> E2RomImage(E2RomImageSize, 0xFF);
TAsmLabelState AsmLabels;
