#pragma once
// Intermediate modules (.RSL): one record per assembled line, each a sequence of tagged fields
// "<\" tag value ">". Pass 1 writes them; every later pass assembles from them.

#include "assembler/assembler_state.h"
#include "base/line_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads the next field at or after pos (1-based) and leaves pos after it. The field's Data views
// line, or `text` when a doubled quote in quoted text had to be read as one.
void ParseRslField(std::string_view line, size_t& pos, TRslField& field, std::string& text);
// Fills AsmLine.RslFields from line; the slot after the last field gets the tag 'X'. The fields
// view line, which must stay as it is while they are read.
// Returns false when the record is not whole: more fields before its "N" field than there are
// slots, or cut short (no "N" field, or a line that does not end with a field's ">").
bool SplitRslFields(const std::string& line);
// Appends fields + "<\N><\O" + LineText.CurrentLine + ">" to AssemblerPass.RslLines.
void WriteRslLine(const std::string& fields);
// The record of an assembled line: "<\D9><\F" fileNumber "><\S" lineIndex ">" + fields, then as
// WriteRslLine.
void WriteRslRecord(uint8_t fileNumber, uint32_t lineIndex, const std::string& fields);
// The same with `sourceText` in the O field in place of the line.
void WriteRslRecord(uint8_t fileNumber, uint32_t lineIndex, const std::string& fields,
                    const std::string& sourceText);
// Appends one operand's fields ("<\D3>" when a comma followed it, else "<\D4>", then the "T"
// field) to AsmLine.RslFieldText while AsmLine.RslLinePending is set. `spelling` is the operand
// as the source spells it: a quote inside a quoted part is doubled (''), and ParseRslField
// turns the doubled quote back into one, so the reader returns the token that pass 1 read.
// The items of a data or name list line are spread over several records of that line when
// they do not fit into one.
void AppendRslOperandField(const std::string& spelling, bool commaFollows);
// Starts the record of the source line being assembled in pass 1: mnemonic `id` and, when
// hasLabel, the label field with `label` (a final ":" included). Operands are added by
// AppendRslOperandField.
void StartRslRecord(int32_t id, bool hasLabel, std::string_view label);
// Writes the record started by StartRslRecord, with LineText.CurrentLine as its source text.
void WritePendingRslRecord(uint8_t fileNumber, uint32_t lineIndex);
// Assembles LineText.CurrentLine as a record.
void AssembleRslLine();
// Assembles record `index` of AssemblerPass.ModuleLines (copied to LineText.CurrentLine). While
// the lines are lent from the build's copy of their file, the fields read in the first pass
// that reads the record are kept with them and serve the later passes.
void AssembleRslRecord(size_t index);
// Gives LineText.CurrentLine the text of the record being assembled when it was read decoded
// (error messages show it).
void FillCurrentRecordText();
