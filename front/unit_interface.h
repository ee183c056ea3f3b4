#pragma once
// The interface file (".QBI") of a unit: its INTERFACE part re-rendered as Pascal text, which
// modules that use the unit read back as source. The text is collected while the interface is
// parsed and reaches the disk only when the whole unit compiled: it is written to a temporary
// file that then replaces the previous interface file, so a failed compile leaves the last good
// one in place.

#include <cstdint>
#include <string>
#include <vector>

struct TUnitInterfaceState {
  bool InterfaceOpen = false;    // the interface part is being written
  uint16_t InterfaceColumn = 0;  // characters on the current line
  std::string InterfaceFileName; // project folder + unit name + ".QBI"
  std::vector<std::string> Lines;// finished lines
  std::string CurrentLine;       // the line being written
  bool Pending = false;          // text waits for a successful compile
};

extern TUnitInterfaceState UnitInterface;

// Forgets any interface text of an earlier compile.
void ResetUnitInterface();
// Starts the interface text of the unit being compiled (at INTERFACE).
void OpenInterfaceFile(const std::string& fileName);
// Ends the interface part (at IMPLEMENTATION, on an error, or when a unit never reached
// IMPLEMENTATION); the text stays pending until CommitInterfaceFile.
void CloseInterfaceFile();
// Writes the pending text to a temporary file and puts it in place of the interface file.
// Called once the compile has succeeded; raises EFileError when the file cannot be written.
void CommitInterfaceFile();
// Drops the pending text (a compile that failed).
void DiscardInterfaceFile();

// Whether pieces written now reach the interface text: a unit's interface part is being
// compiled, and not the interface file of a unit it uses. A declaration asks once, at its start:
// the symbol read after the last declaration of a used interface comes from the unit's own
// text, and what the declaration still writes then is no part of the unit's interface.
bool WritingInterface();
// Appends a piece to the current line, starting a new line first when the piece would take it
// past 255 characters; an empty piece ends the line.
void WriteInterface(const std::string& s);
// Writes s as a line of its own.
void WriteInterfaceLn(const std::string& s);
