// The debug outputs ask only for lines beside the code: the source echoed as comments
// (IncludePAS), the "line" and "File" markers of the symbol file (WriteSym) and the "COFF_"
// lines of the COFF file (COFFEnabled). A compile with them must write the code of the compile
// without them, also where those lines fall between the lines that a peephole or a look-back of
// the code generator inspects: a source line ends inside a designator, between a comparison and
// its jump, after a string constant or after an interrupt routine's return.

#include "support/compile_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines_t = std::vector<std::string>;

class DebugOutputCode : public TCompileFixture {
protected:
  // The assembly text of a compile with the given options, without the comment lines in the
  // first column and the debug lines.
  Lines_t Code(const std::string& source, bool includePas, bool writeSym, bool coff = false) {
    Globals.Options.IncludePAS = includePas;
    Globals.Options.WriteSym = writeSym;
    Globals.Options.COFFEnabled = coff;
    Lines_t code;
    for (const std::string& line : Compile("p.pas", source))
      if (line.rfind(";", 0) != 0 && line.rfind("\tline ", 0) != 0 && line.rfind("\tFile ", 0) != 0 &&
          line.rfind("\tCOFF_", 0) != 0)
        code.push_back(line);
    return code;
  }
};

TEST_F(DebugOutputCode, EchoedSourceAndMarkersLeaveTheCodeAsItIs) {
  struct TCase {
    const char* Behaviour;
    const char* Source;
  } cases[] = {
      {"a comparison and the jump on its result, comment lines between (jump fusion)",
       "PROGRAM P;\nVAR a, c: BYTE; w: WORD;\nBEGIN\n  IF (a < c)\n  { why }\n  THEN a := 1;\n"
       "  WHILE (w <> 1000)\n  { why }\n  DO w := w + 1\nEND.\n"},
      {"an interrupt routine whose INTERRUPT_EXIT comment lines follow (no second return)",
       "PROGRAM P;\nVAR n: BYTE;\nPROCEDURE Tick;\nBEGIN\n  INTERRUPT_ENTRY;\n  n := n + 1;\n"
       "  INTERRUPT_EXIT;\n  { done }\n  { really }\nEND;\nBEGIN\n  n := 0\nEND.\n"},
      {"a string constant stored with comment lines before the store (copy from program memory)",
       "PROGRAM P;\nVAR s: STRING[10];\nBEGIN\n  s := 'abc'\n  { the constant }\n  ;\n  s := 'x'\nEND.\n"},
      {"a literal loaded again after a store through a pointer (the remembered load)",
       "PROGRAM P;\nVAR x: BYTE; p: ^BYTE;\nBEGIN\n  p^ := 7;\n  x := 7\nEND.\n"},
      {"the first lines of a module, while the text is still short (push/pop elimination)",
       "PROGRAM P;\nVAR n: BYTE;\nPROCEDURE Q;\nBEGIN\n  n := 0;\n  WHILE n < 2 DO\n    n := n + 1\nEND;\n"
       "BEGIN\n  Q\nEND.\n"},
      {"designators and operands that span lines (address sharing, push/pop elimination, repeated loads)",
       "PROGRAM P;\nTYPE TR = RECORD x, y: INTEGER END;\nVAR A: ARRAY[1..5] OF TR; i, j: BYTE; n: INTEGER;\n"
       "BEGIN\n  A[i + 1].x := A[i + 1]\n    .y + 1;\n  n := A[i + 1].x\n    + A[j].y;\n  A[j].y := n\n"
       "    * 3;\n  i := j\n    + 1\nEND.\n"},
  };
  for (const TCase& c : cases) {
    const Lines_t plain = Code(c.Source, false, false);
    EXPECT_EQ(Code(c.Source, true, false), plain) << c.Behaviour << ": IncludePAS";
    EXPECT_EQ(Code(c.Source, false, true), plain) << c.Behaviour << ": WriteSym";
    EXPECT_EQ(Code(c.Source, true, true, true), plain) << c.Behaviour << ": with the COFF file too";
  }
}

} // namespace
