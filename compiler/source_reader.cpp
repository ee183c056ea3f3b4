/*
 * Resets the shared Reader state: ResetReaderForSource clears the per-source flags, counters and
 * stored lines, and ResetSourceReader returns the character position, include nesting, pushback
 * and interface flag to their start.
 */
#include "compiler/source_reader.h"

TReaderState Reader;

void ResetReaderForSource() {
  Reader.CancelRequested = false;
  Reader.SourceEnded = false;
  Reader.LinesCompiled = 0;
  Reader.SourceLineIndex = 0;
  Reader.SourceLines.clear();
}

void ResetSourceReader() {
  Reader.LineLength = 0;
  Reader.CharIndex = 0;
  Reader.CurrentChar = ' ';
  Reader.IncludeDepth = 0;
  Reader.EolBlankPending = true;
  Reader.PushbackText.clear();
  Reader.MainLineNumber = 0;
  Reader.ReadingInterfaces = false;
  for (TIncludeFile& entry : Reader.IncludeFiles)
    entry.IncludeErrorLine = 0;
}
