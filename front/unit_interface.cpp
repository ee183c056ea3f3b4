/*
 * Collects a unit's interface text as lines in memory and saves it only on commit.
 * OpenInterfaceFile clears earlier state and marks the text pending; WriteInterface and
 * WriteInterfaceLn append while WritingInterface holds; CloseInterfaceFile keeps any open line;
 * CommitInterfaceFile closes, then saves once; DiscardInterfaceFile drops everything.
 */
#include "front/unit_interface.h"

#include "front/module_state.h"
#include "front/source_reader.h"
#include "platform/file_names.h"
#include "platform/text_file.h"

#include <cstdio>

TUnitInterfaceState UnitInterface;

namespace {

// Pushes the current line even when it is empty, so an empty piece gives a blank line.
void EndLine() {
  UnitInterface.Lines.push_back(UnitInterface.CurrentLine);
  UnitInterface.CurrentLine.clear();
  UnitInterface.InterfaceColumn = 0;
}

} // namespace

void ResetUnitInterface() {
  UnitInterface = TUnitInterfaceState{};
}

void OpenInterfaceFile(const std::string& fileName) {
  ResetUnitInterface();
  UnitInterface.InterfaceFileName = fileName;
  UnitInterface.InterfaceOpen = true;
  UnitInterface.Pending = true;
}

void CloseInterfaceFile() {
  if (!UnitInterface.InterfaceOpen)
    return;
  UnitInterface.InterfaceOpen = false;
  // A line still open is kept as the file's last line.
  if (!UnitInterface.CurrentLine.empty())
    EndLine();
}

void CommitInterfaceFile() {
  CloseInterfaceFile();
  if (!UnitInterface.Pending)
    return;
  // Cleared before saving, so a second commit writes nothing.
  UnitInterface.Pending = false;
  SaveTextFile(UnitInterface.InterfaceFileName, UnitInterface.Lines);
}

void DiscardInterfaceFile() {
  ResetUnitInterface();
}

bool WritingInterface() {
  return Module.CompilingUnit && UnitInterface.InterfaceOpen && !Reader.ReadingInterfaces;
}

void WriteInterface(const std::string& s) {
  if (!WritingInterface())
    return;
  if (s.empty()) {
    EndLine();
    return;
  }
  // E.g. column 250 plus a 10-character piece makes 260 > 255, so the piece starts a new line at
  // column 10; a piece longer than 255 still stays whole.
  if (UnitInterface.InterfaceColumn + s.size() > 255)
    EndLine();
  UnitInterface.CurrentLine += s;
  const size_t column = UnitInterface.InterfaceColumn + s.size();
  // Clamped so the count fits uint16_t.
  UnitInterface.InterfaceColumn = static_cast<uint16_t>(column > 0xFFFF ? 0xFFFF : column);
}

void WriteInterfaceLn(const std::string& s) {
  if (!WritingInterface())
    return;
  // No width check here, unlike WriteInterface.
  UnitInterface.CurrentLine += s;
  EndLine();
}
