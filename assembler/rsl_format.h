#pragma once
// Intermediate modules (.RSL): one record per assembled line, each a sequence of tagged fields
// "<\" tag value ">". Pass 1 writes them; every later pass assembles from them.

#include "assembler/assembler_state.h"

#include <cstdint>
#include <string>

// Reads the next field at or after pos (1-based) and leaves pos after it.
void ParseXMLField(const std::string& line, uint16_t& pos, TXMLField& field);
// Fills AsmLine.RslFields from line; the slot after the last field gets the tag 'X'.
// Returns false when the line holds more fields before its "N" field than there are slots.
bool SplitRslFields(const std::string& line);
// Appends fields + "<\N><\O" + Globals.CurrentLine + ">" to AssemblerPass.RslLines.
void WriteRslLine(const std::string& fields);
// Appends one operand's fields ("<\D3>" when a comma followed it, else "<\D4>", then the "T"
// field) to AsmLine.RslFieldText while AsmLine.RslLinePending is set. `spelling` is the operand
// as the source spells it: a quote inside a quoted part is doubled (''), and ParseXMLField
// turns the doubled quote back into one, so the reader returns the token that pass 1 read.
void AppendRslOperandField(const std::string& spelling, bool commaFollows);
// Assembles Globals.CurrentLine as a record.
void AssembleRslLine();
