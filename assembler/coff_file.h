#pragma once
// The COFF debug file that AVR debuggers and simulators load: the program image as the ".text"
// section, a line-number table, a symbol table with the functions and variables the compiler
// describes, and a string table for long names. All numbers are little-endian.
//
// During the final pass the debug directives (debug_directives.h) collect the records in four
// parts, kept in memory until CreateOutputs puts the file together: the line-number entries
// (6 bytes each), the symbol and auxiliary records (18 bytes each), the variables' symbol
// records (18 bytes each, placed after the others) and the string table's names.

#include <cstdint>
#include <string>
#include <vector>

constexpr size_t CoffRecordSize = 18;
constexpr size_t CoffLineEntrySize = 6;
constexpr size_t CoffHeaderSize = 140;  // file header and the three section headers
constexpr uint16_t CoffMagic = 0x0A12;
// A file position in the line-number part is stored in a function's auxiliary record as
// position + CoffLinePositionMark and rebased to its place in the file when the file is made.
constexpr uint32_t CoffLinePositionMark = 0xFFFFFF;

struct TAsmCoffState {
  bool FilesOpen = false;              // the final pass collects records (COFFEnabled)
  std::vector<uint8_t> LineFile;       // line-number entries
  std::vector<uint8_t> SymbolFile;     // symbol and auxiliary records
  std::vector<uint8_t> VariableFile;   // the variables' symbol records
  std::vector<uint8_t> StringFile;     // the string table without its length field
  int32_t SymbolCount = 0;             // records in SymbolFile; a new record's index
  int32_t VariableCount = 0;           // records in VariableFile
  uint16_t LineCount = 0;              // line-number entries written
  int32_t FunctionLine = 0;            // source line of the current function (COFF_FN)
  std::string FunctionName;
  int32_t LineTableOffset = 0;         // where the line-number table lies in the file
};
extern TAsmCoffState AsmCoff;

// Empties the four parts and clears the counters (start of the final pass with COFFEnabled).
void OpenCoffFiles();
// The final pass has ended; the parts stay for CreateOutputs.
void CloseCoffFiles();
// Drops whatever the parts hold.
void DiscardCoffFiles();

// A symbol record in SymbolFile; returns its index. Names of 8 or more characters go to the
// string table. A name of 255 or more characters raises EShortStringConvertError.
int32_t AddCoffSymbol(const std::string& name, int32_t value, int16_t section, uint16_t symType,
                      uint8_t storageClass, uint8_t auxCount);
// The same record in VariableFile.
void AddCoffVariable(const std::string& name, int32_t value, int16_t section, uint16_t symType,
                     uint8_t storageClass, uint8_t auxCount);
// An auxiliary record (0, line, file position or 0, number, 0) in SymbolFile; returns its index.
int32_t AddCoffAux(int32_t line, int32_t filePos, uint16_t number);
// The auxiliary record of a ".file" symbol: the name (at most 12 characters) zero-padded; a
// longer name is a Detail error and writes nothing.
void AddCoffFileAux(const std::string& name);
// A line-number entry: an address, or a symbol index when line is 0.
void AddCoffLineEntry(uint32_t addressOrIndex, uint16_t line);

// Appends the symbol records of src to dest, rebasing the marked line-file positions of
// function records to line-table offset + position; returns the record count.
int32_t AppendCoffSymbols(std::vector<uint8_t>& dest, const std::vector<uint8_t>& src);

// Midnight of the current local date in seconds since 1 January 1970.
uint32_t CoffTimeStamp();
// The whole file from the header, the code image (romSize bytes, rounded up to the next
// multiple of 4 above it) and the four parts.
std::vector<uint8_t> BuildCoffFile(int32_t romSize, uint32_t timeStamp);
