#include "assembler/rsl_format.h"

void ParseXMLField(const std::string&, uint16_t&, TXMLField& field) { field = {}; }
bool SplitRslFields(const std::string&) { return true; }
void WriteRslLine(const std::string&) {}
void AppendRslOperandField(const std::string&, bool) {}
void AssembleRslLine() {}
