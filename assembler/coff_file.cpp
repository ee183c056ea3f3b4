/*
 * Puts the COFF debug file together in memory. Small helpers write little-endian 16- and 32-bit
 * fields into zero-filled 18-byte records, and the AddCoff functions append those records to the
 * parts held in AsmCoff, counting them as they go. BuildCoffFile then lays out the headers, the
 * padded code image, the line table, the symbol and variable records and the string table. Last,
 * it patches the header offsets that are known only once the layout is done.
 */
#include "assembler/coff_file.h"

#include "assembler/asm_errors.h"
#include "assembler/assembler_state.h"
#include "base/line_text.h"
#include "base/string_conversion.h"
#include "platform/globals.h"

#include <algorithm>
#include <array>
#include <ctime>

// Shared by every function here. OpenCoffFiles and DiscardCoffFiles reset it whole, so counts and
// parts always start together.
TAsmCoffState AsmCoff;

namespace {

using TRecord = std::array<uint8_t, CoffRecordSize>;

void Put16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void Append32(std::vector<uint8_t>& bytes, uint32_t value) {
  uint8_t field[4];
  Put32(field, value);
  bytes.insert(bytes.end(), field, field + 4);
}

void AppendRecord(std::vector<uint8_t>& bytes, const TRecord& record) {
  bytes.insert(bytes.end(), record.begin(), record.end());
}

TRecord SymbolRecord(const std::string& name, int32_t value, int16_t section, uint16_t symType,
                     uint8_t storageClass, uint8_t auxCount) {
  std::string converted;
  StrToShortString(name + '\0', converted);
  // bytes.size() is the name's length plus one, so a 7-character name (8 bytes) still fits the
  // record's 8-byte name field.
  const std::string bytes = converted.substr(1);  // the name and its terminator
  TRecord record{};
  if (bytes.size() > 8) {
    // Bytes 0 to 3 stay zero to mark a string-table name. The offset counts the table's 4-byte
    // length field, so the first long name lands at offset 4.
    Put32(&record[4], static_cast<uint32_t>(AsmCoff.StringFile.size() + 4));
    AsmCoff.StringFile.insert(AsmCoff.StringFile.end(), bytes.begin(), bytes.end());
  } else {
    std::copy(bytes.begin(), bytes.end(), record.begin());
  }
  Put32(&record[8], static_cast<uint32_t>(value));
  Put16(&record[12], static_cast<uint16_t>(section));
  Put16(&record[14], symType);
  record[16] = storageClass;
  record[17] = auxCount;
  return record;
}

// A section header: name, physical and virtual address, size, raw data, relocation and line
// number offsets, relocation and line number counts, flags.
void PutSectionHeader(uint8_t* at, const char* name, uint32_t size, uint32_t rawData,
                      uint16_t lineCount, uint32_t flags) {
  // The name is copied without its terminator. The header bytes were zeroed beforehand, which pads
  // it, and the addresses at 8 and 12 stay 0.
  std::copy(name, name + std::char_traits<char>::length(name), at);
  Put32(at + 16, size);
  Put32(at + 20, rawData);
  Put16(at + 34, lineCount);
  Put32(at + 36, flags);
}

// Days from 1 January 1970 to the given civil date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counting years from March puts a leap day at the end of the year. Tracing 1970-01-01: y=1969,
  // era=4, yoe=369, doy=306, doe=135080, and 4*146097+135080-719468 gives 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

} // namespace

void OpenCoffFiles() {
  // A new final pass must not inherit records or counts from an earlier build.
  DiscardCoffFiles();
  AsmCoff.FilesOpen = true;
}

void CloseCoffFiles() { AsmCoff.FilesOpen = false; }

void DiscardCoffFiles() { AsmCoff = TAsmCoffState{}; }

int32_t AddCoffSymbol(const std::string& name, int32_t value, int16_t section, uint16_t symType,
                      uint8_t storageClass, uint8_t auxCount) {
  AppendRecord(AsmCoff.SymbolFile, SymbolRecord(name, value, section, symType, storageClass, auxCount));
  // Post-increment, so the returned index is the one the new record occupies: 0 for the first.
  return AsmCoff.SymbolCount++;
}

void AddCoffVariable(const std::string& name, int32_t value, int16_t section, uint16_t symType,
                     uint8_t storageClass, uint8_t auxCount) {
  AppendRecord(AsmCoff.VariableFile, SymbolRecord(name, value, section, symType, storageClass, auxCount));
  ++AsmCoff.VariableCount;
}

int32_t AddCoffAux(int32_t line, int32_t filePos, uint16_t number) {
  TRecord record{};
  Put32(&record[4], static_cast<uint32_t>(line));
  // This is the field that AppendCoffSymbols rebases when it holds a position marked with
  // CoffLinePositionMark.
  Put32(&record[8], static_cast<uint32_t>(filePos));
  Put16(&record[12], number);
  AppendRecord(AsmCoff.SymbolFile, record);
  return AsmCoff.SymbolCount++;
}

void AddCoffFileAux(const std::string& name) {
  // Twelve characters is the longest name accepted. The zeroed record supplies the padding.
  if (name.size() >= 13) {
    LineText.AsmErrorText = "Filename too long for COFF file: " + name;
    AsmError(AsmErr::Detail);
    return;
  }
  TRecord record{};
  std::copy(name.begin(), name.end(), record.begin());
  AppendRecord(AsmCoff.SymbolFile, record);
  ++AsmCoff.SymbolCount;
}

void AddCoffLineEntry(uint32_t addressOrIndex, uint16_t line) {
  uint8_t entry[CoffLineEntrySize];
  Put32(entry, addressOrIndex);
  Put16(entry + 4, line);
  AsmCoff.LineFile.insert(AsmCoff.LineFile.end(), entry, entry + CoffLineEntrySize);
  ++AsmCoff.LineCount;
}

int32_t AppendCoffSymbols(std::vector<uint8_t>& dest, const std::vector<uint8_t>& src) {
  const size_t count = src.size() / CoffRecordSize;
  // Only a function's auxiliary record carries a marked line-file position; the bytes at the
  // same place of other records (the characters 9 to 12 of a ".file" name) stay as they are.
  size_t auxLeft = 0;
  bool functionAux = false;
  for (size_t i = 0; i < count; ++i) {
    TRecord record;
    std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(i * CoffRecordSize), CoffRecordSize,
                record.begin());
    if (auxLeft > 0) {
      --auxLeft;
      // For example, with position 12 stored as the mark plus 12 and a LineTableOffset of 500, the
      // field becomes 512. This needs LineTableOffset set before the call.
      const uint32_t field = Get32(&record[8]);
      if (functionAux && field >= CoffLinePositionMark)
        Put32(&record[8], field - CoffLinePositionMark + static_cast<uint32_t>(AsmCoff.LineTableOffset));
    } else {
      // A primary record: byte 17 gives how many auxiliary records follow it. Storage class 2
      // marks the function records whose aux positions are rebased.
      auxLeft = record[17];
      functionAux = record[16] == 2;
    }
    AppendRecord(dest, record);
  }
  return static_cast<int32_t>(count);
}

uint32_t CoffTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const int64_t days =
      DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                    static_cast<unsigned>(local.tm_mday));
  // Only the date counts, so every build on the same local day gets the same stamp.
  return static_cast<uint32_t>(days * 86400);
}

std::vector<uint8_t> BuildCoffFile(int32_t romSize, uint32_t timeStamp) {
  // The ".text" size: the next multiple of 4 above the byte count (4 more when the count is one
  // already). The image holds CodeImageSize bytes; what the size reaches beyond it is $FF, the
  // image's own fill.
  const int32_t imageBytes = std::clamp<int32_t>(romSize, 0, static_cast<int32_t>(CodeImage.size()));
  // A romSize of 10 gives 12, and a romSize of 8 also gives 12.
  const uint32_t textSize = static_cast<uint32_t>(imageBytes / 4 * 4 + 4);

  // Fields not written here stay zero, among them the optional-header size at 16.
  std::vector<uint8_t> file(CoffHeaderSize, 0);
  Put16(&file[0], CoffMagic);
  Put16(&file[2], 3);
  Put32(&file[4], timeStamp);
  Put16(&file[18], 0x00F3);
  PutSectionHeader(&file[20], ".text", textSize, CoffHeaderSize, AsmCoff.LineCount, 0x20);
  PutSectionHeader(&file[60], ".data", 0, 0, 0, 0x80);
  PutSectionHeader(&file[100], ".bss", 0, 0, 0, 0x80);

  const size_t fromImage = std::min<size_t>(textSize, CodeImage.size());
  file.insert(file.end(), CodeImage.begin(), CodeImage.begin() + static_cast<std::ptrdiff_t>(fromImage));
  // Bytes beyond the copied image are filled with $FF.
  file.resize(CoffHeaderSize + textSize, 0xFF);

  // Set before AppendCoffSymbols runs, because that function adds this offset to the marked
  // positions.
  AsmCoff.LineTableOffset = static_cast<int32_t>(file.size());
  file.insert(file.end(), AsmCoff.LineFile.begin(), AsmCoff.LineFile.end());

  const auto symbolTableOffset = static_cast<uint32_t>(file.size());
  AppendCoffSymbols(file, AsmCoff.SymbolFile);
  // Variable records follow the other symbols unchanged, with no rebasing.
  file.insert(file.end(), AsmCoff.VariableFile.begin(), AsmCoff.VariableFile.end());

  // The length field counts its own 4 bytes.
  Append32(file, static_cast<uint32_t>(AsmCoff.StringFile.size() + 4));
  file.insert(file.end(), AsmCoff.StringFile.begin(), AsmCoff.StringFile.end());

  Put32(&file[8], symbolTableOffset);
  // SymbolCount includes the auxiliary and .file records, so this total is every 18-byte record in
  // the table.
  Put32(&file[12], static_cast<uint32_t>(AsmCoff.SymbolCount + AsmCoff.VariableCount));
  // Offset 48 is the line-number pointer of the .text section header, which starts at 20.
  Put32(&file[48], static_cast<uint32_t>(AsmCoff.LineTableOffset));
  return file;
}
