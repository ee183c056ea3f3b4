#pragma once
// The CASE statement (labels collected while the branches are compiled, the dispatch table
// written after the last branch), the WITH statement and the fields of its open records, and
// the ASM statement, which copies source lines into the assembly text unchanged.

#include <cstdint>

#include "codegen/address_arithmetic.h"
#include "compiler/block_parser.h"
#include "front/symbol_reader.h"

// CASE selector OF branches [ELSE statement [";"]] END, from the word CASE on.
void ParseCaseStatement(TBlockContext& context, const TSymbolSet& fsys);
// WITH designator {"," designator} DO statement; the loop labels pass through to the statement.
void ParseWithStatement(TBlockContext& context, const TSymbolSet& fsys, uint16_t breakLabel, uint16_t continueLabel);
// ASM: the source lines after the one holding the word, up to a line containing "END;" (in any
// case) or the end of the file, go into the assembly text as they are; the statement then ends
// as if ";" had been read.
void ParseAsmStatement();

// The current identifier as a field of an open WITH record: index := the field's entry, its
// address is pushed and entered as the top operand, and the address mark stays where that
// address code began until the designator is complete. False when no open record has the field.
bool FindWithField(uint16_t& index);
// The address of the field of the record opened at withLevel, from the record's cell: pushed and
// entered as the top operand; the address mark is set there and locked until the designator is
// complete.
void LoadWithField(int withLevel, uint16_t field);
// A WITH field as a factor, from the symbol after its name: its value (or, for an array or a
// record, its address) becomes the top operand; x receives its type.
void ParseWithFieldFactor(const TSymbolSet& fsys, uint16_t fieldIndex, int withLevel, TItem& x);
