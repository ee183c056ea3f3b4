/*
 * Runs whole compiles of small modules and checks their headings (LINK, PLACECONST, then PROGRAM,
 * PROCEDURE or UNIT), the lines written before the code, and what a failed compile leaves behind.
 * The fixture writes a device file named TEST before each test, and Device rewrites that same file
 * when a test needs CPU constants. CompileText expects the reported code size to equal the code
 * generator's instruction count. CompileError presets that size to -1, so it can check that a
 * failed compile reports no size and writes no .ASM file. Body drops the EXTERN and GLOBAL blocks
 * so that cases compare only the first lines of the code part.
 */
#include "compiler/compile_entry.h"

#include "front/asm_output.h"
#include "front/compile_errors.h"
#include "front/compiler_tables.h"
#include "front/directives.h"
#include "front/source_reader.h"
#include "platform/file_names.h"
#include "platform/file_writer.h"
#include "platform/globals.h"
#include "platform/text_file.h"
#include "support/compile_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

class TCompileEntryTest : public TCompileFixture {
protected:
  // Every test starts from a device file with no CPU constants; a test that needs some calls
  // Device again, which overwrites that one file.
  void SetUp() override {
    TCompileFixture::SetUp();
    Device({});
  }

  // The device definition file with the given CPU constants.
  void Device(const std::vector<std::string>& cpuConstants) {
    // Each line is closed by CR LF, and the given lines follow .CPUDEF; Device({".EQU
    // CONSTSECTIONADDR = $2000"}) gives a three-line file.
    std::string text = ".DEVICE TEST\r\n.CPUDEF\r\n";
    for (const std::string& line : cpuConstants)
      text += line + "\r\n";
    exe.Write("Lib/TEST.INC", text);
  }

  // Compiles the text as fileName; returns the saved assembly lines.
  std::vector<std::string> CompileText(const std::string& text, const std::string& fileName = "prog.pas") {
    const std::vector<std::string> lines = Compile(fileName, text);
    // A successful compile must report as its code size the instruction count the code generator
    // holds once the compile is over.
    EXPECT_EQ(codeSize, CodeGen.InstrCount);
    return lines;
  }

  // The message that ended a compile of the text; a failed compile reports no sizes and leaves
  // no assembly file.
  std::string CompileError(const std::string& text, const std::string& fileName = "prog.pas") {
    // A real size can never be -1, so if -1 is still there after the compile, no size was
    // reported.
    codeSize = -1;
    const std::string error = ErrorOf(fileName, text);
    // An empty message means the compile succeeded; returning "(no error)" makes that plain in a
    // failed EXPECT_EQ against a message.
    if (error.empty())
      return "(no error)";
    EXPECT_EQ(codeSize, -1);
    // ChangeFileExt turns prog.pas into prog.ASM in the project folder; a failed compile must not
    // have created that file.
    EXPECT_FALSE(FileExists(ChangeFileExt(project / fileName, ".ASM")));
    return error;
  }

  // The lines after the EXTERN and GLOBAL blocks, each closed by an empty line.
  static std::vector<std::string> Body(const std::vector<std::string>& lines) {
    // The heads are tried in this order, EXTERN and then GLOBAL, and each is skipped only if the
    // current line starts with it. For {" EXTERN A", "", " GLOBAL @P", "", "\tCODE"} the result is
    // {"\tCODE"}.
    auto it = lines.begin();
    for (const char* head : {" EXTERN ", " GLOBAL "}) {
      if (it != lines.end() && it->rfind(head, 0) == 0) {
        // If no empty line closes the block, the iterator stays at the end and the body comes back
        // empty.
        it = std::find(it, lines.end(), "");
        if (it != lines.end())
          ++it;
      }
    }
    return std::vector<std::string>(it, lines.end());
  }
};

// Each heading mistake must end the compile with its own message. LINK rejects -5 and $FFFFFFFB as
// code addresses, and PLACECONST rejects -5. LINK placed after PLACECONST is not accepted either;
// the compiler then expects PROCEDURE or PROGRAM.
TEST_F(TCompileEntryTest, HeadingErrors) {
  struct TCase {
    const char* source;
    Err error;
  } cases[] = {
      {"BEGIN END.", Err::ExpectedProcedureOrProgram},
      {"FOO PROGRAM P; BEGIN END.", Err::SyntaxError},
      {"PROGRAM ; BEGIN END.", Err::ExpectedIdentifier},
      {"PROGRAM P BEGIN END.", Err::ExpectedSemicolon},
      {"LINK -5, 0 PROGRAM P; BEGIN END.", Err::ExpectedConstantOrCodeAdd},
      {"LINK $FFFFFFFB, 0 PROGRAM P; BEGIN END.", Err::ExpectedConstantOrCodeAdd},
      {"PLACECONST -5 PROGRAM P; BEGIN END.", Err::IllegalConstantOrIdentifier},
      {"LINK X, 0 PROGRAM P; BEGIN END.", Err::ExpectedConstantOrCodeAdd},
      {"LINK 5 6 PROGRAM P; BEGIN END.", Err::ExpectedComma},
      {"LINK 5, X PROGRAM P; BEGIN END.", Err::ExpectedConstantOrDataAdd},
      {"LINK 5, 6, X PROGRAM P; BEGIN END.", Err::ExpectedConstantOrDataAdd},
      {"PLACECONST X PROGRAM P; BEGIN END.", Err::IllegalConstantOrIdentifier},
      {"LINK 5, 6 FOO PROGRAM P; BEGIN END.", Err::SyntaxError},
      {"PLACECONST 5 LINK 5, 6 PROGRAM P; BEGIN END.", Err::ExpectedProcedureOrProgram},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(CompileError(c.source), Message(c.error)) << c.source;
}

// The unit name is matched against the file name without regard to case: UNIT LIB1 is accepted in
// lib1.pas and refused in other.pas.
TEST_F(TCompileEntryTest, UnitNameMustMatchTheFileName) {
  EXPECT_EQ(CompileError("UNIT LIB1; INTERFACE IMPLEMENTATION END.", "other.pas"),
            "Unit name must be same as filename");
  EXPECT_EQ(CompileError("UNIT LIB1; INTERFACE IMPLEMENTATION END.", "lib1.pas"), "(no error)");
  EXPECT_TRUE(Module.CompilingUnit);
  EXPECT_EQ(Module.ProgramName, "LIB1");
}

// The first message is the banner. The assembly opens with the EXTERN line of HeapPtr and
// _ADRCache_, and the entry label @P is made global. The table dump prog.TBL is written, and the
// code generator's output buffer is empty after the text is saved.
TEST_F(TCompileEntryTest, BannerAndEntryLabel) {
  const auto lines = CompileText("PROGRAM P; BEGIN END.");
  ASSERT_FALSE(recorder.Recorder.Messages.empty());
  EXPECT_EQ(recorder.Recorder.Messages.front(), "   Quillon AVR Windows 95/98/NT");
  EXPECT_NE(std::find(lines.begin(), lines.end(), " GLOBAL @P"), lines.end());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().rfind(" EXTERN HeapPtr,_ADRCache_", 0), 0u) << lines.front();
  EXPECT_EQ(recorder.Recorder.StatusTexts.front(), "prog.pas: 0");
  EXPECT_TRUE(FileExists(project / "prog.TBL"));
  EXPECT_TRUE(CodeGen.AsmOutput.Empty());
}

// An address that fits is printed as five hex digits with H, and a leading 0 is added when the
// first digit is a letter (0FFFFFFFBH). An address that does not fit is printed as its symbol:
// $30000 as code becomes CODEADD, and $12345 as data becomes DATAADD. A third LINK value does not
// appear in the Link line. PLACECONST adds a CONST line and replaces CODE with CODESP, except for
// $20000, which gives plain CODE.
TEST_F(TCompileEntryTest, LinkAndConstantSectionLines) {
  struct TCase {
    const char* heading;
    std::vector<std::string> first; // first lines of the body
  } cases[] = {
      {"PROGRAM P;", {"\tCODE"}},
      {"LINK $1000, $60 PROGRAM P;", {"\tLink 01000H,00060H", "\tCODE"}},
      {"LINK CODEADD, DATAADD PROCEDURE P;", {"\tLink CODEADD,DATAADD", "\tCODE"}},
      {"LINK $30000, $60 PROGRAM P;", {"\tLink CODEADD,00060H", "\tCODE"}},
      {"LINK CODEADD, $100 PROGRAM P;", {"\tLink CODEADD,00100H", "\tCODE"}},
      {"LINK $1000, $12345 PROGRAM P;", {"\tLink 01000H,DATAADD", "\tCODE"}},
      {"LINK 5, 6, 7 PROGRAM P;", {"\tLink 00005H,00006H", "\tCODE"}},
      {"PLACECONST $1000 PROGRAM P;", {"\tCONST 01000H", "\tCODESP"}},
      {"PLACECONST $FFFFFFFB PROGRAM P;", {"\tCONST 0FFFFFFFBH", "\tCODESP"}},
      {"PLACECONST $20000 PROGRAM P;", {"\tCODE"}},
      {"LINK 0, 0 PLACECONST 0 PROGRAM P;", {"\tLink 00000H,00000H", "\tCONST 00000H", "\tCODESP"}},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> lines;
    const std::string text = std::string(c.heading) + " BEGIN END.";
    try {
      lines = CompileText(text);
    } catch (const ECompileError&) {
      ADD_FAILURE() << c.heading << ": " << recorder.Recorder.Messages.back();
      continue;
    }
    const auto body = Body(lines);
    ASSERT_GE(body.size(), c.first.size()) << c.heading;
    EXPECT_EQ(std::vector<std::string>(body.begin(), body.begin() + c.first.size()), c.first)
        << c.heading;
  }
}

// In a unit, PLACECONST writes neither the CONST line nor CODESP.
TEST_F(TCompileEntryTest, UnitWritesNoConstantSection) {
  const auto body =
      Body(CompileText("PLACECONST $1000 UNIT LIB1; INTERFACE IMPLEMENTATION END.", "lib1.pas"));
  ASSERT_FALSE(body.empty());
  EXPECT_EQ(std::count(body.begin(), body.end(), "\tCODESP"), 0);
  EXPECT_EQ(std::count(body.begin(), body.end(), "\tCONST 01000H"), 0);
}

// A CONSTSECTIONADDR constant in the device's CPU definitions sets the constant section with no
// PLACECONST in the source and is stored in Module.ConstSectionAddress. This source ends with
// "END;" instead of "END.".
TEST_F(TCompileEntryTest, DeviceFixesTheConstantSection) {
  Device({".EQU CONSTSECTIONADDR = $2000"});
  const auto body = Body(CompileText("PROGRAM P; BEGIN END;"));
  ASSERT_GE(body.size(), 2u);
  EXPECT_EQ(body[0], "\tCONST 02000H");
  EXPECT_EQ(body[1], "\tCODESP");
  EXPECT_EQ(Module.ConstSectionAddress, 0x2000);
}

TEST_F(TCompileEntryTest, ModuleMustEndWithPeriodOrSemicolon) {
  EXPECT_EQ(CompileError("PROGRAM P; BEGIN END BEGIN"), Message(Err::ExpectedPeriodOrSemicolon));
}

// The bad compile stops inside an open {#C IFDEFINED A}, after setting K and defining A. Compiling
// the good source again must give exactly the lines of its first compile, so none of that state
// may reach the next compile.
TEST_F(TCompileEntryTest, AFailedCompileLeavesNoTraceInTheNext) {
  const std::string good = "LINK 5, 6 PROGRAM P; {#K+}{#C DEFINE A} BEGIN END.";
  const auto first = CompileText(good);
  EXPECT_EQ(CompileError("LINK 5, 6 PROGRAM P; {#C DEFINE A}{#C IFDEFINED A} BEGIN", "bad.pas"),
            Message(Err::UnexpectedEndOfSource));
  EXPECT_EQ(CompileText(good), first);
}

// These local sizes hide the fixture's members. A source file that does not exist surfaces as
// EFileError rather than as a compile message.
TEST_F(TCompileEntryTest, MissingSourceRaisesTheFileError) {
  int32_t codeSize = 0;
  int32_t dataSize = 0;
  EXPECT_THROW(CompileFile(project / "none.pas", codeSize, dataSize), EFileError);
}

TEST_F(TCompileEntryTest, AUnitReplacesItsAssemblyTextTableDumpAndInterfaceTogether) {
  // When one of a unit's outputs cannot be written (a full disk), the others stay as the last
  // compile left them: a program compiled against the old interface must not be linked with
  // the unit's new code, where N would be 5 in the one and 6 in the other.
  const auto unit = [](int n) {
    // The two versions differ only in N, which goes both into the interface text and into the code
    // of P.
    return "UNIT U; INTERFACE CONST N = " + std::to_string(n) +
           "; VAR V: BYTE; PROCEDURE P; IMPLEMENTATION PROCEDURE P; BEGIN V := N; END; END.";
  };
  const std::vector<std::string> outputs = {"U.ASM", "U.TBL", "U.QBI"};
  const auto contents = [&] {
    std::map<std::string, std::string> files;
    for (const std::string& name : outputs)
      files[name] = ReadFileBytes(project / name);
    return files;
  };
  // Each round first compiles the N = 5 version cleanly. It then makes the write of one output
  // fail while compiling N = 6, and expects all three files to be unchanged.
  for (const std::string& failing : outputs) {
    SCOPED_TRACE(failing);
    CompileText(unit(5), "U.pas");
    const auto before = contents();
    // The hook receives the path of each file being written; it returns true only for the file
    // named in this round, and that write then fails with EFileError.
    WriteFaultForTests = [&failing](const std::string& name) { return ExtractFileName(name) == failing; };
    EXPECT_THROW(Compile("U.pas", unit(6)), EFileError);
    // Cleared before the next compile, which must be able to write every file again.
    WriteFaultForTests = nullptr;
    EXPECT_EQ(contents(), before);
    // A name starting with a dot counts as a temporary file; none may be left after the failed
    // write.
    for (const auto& entry : std::filesystem::directory_iterator(project.Path()))
      EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file is left: " << entry.path();
  }
  // Written at all, each of them is new.
  const auto before = contents();
  // With no fault set, the N = 6 compile must change all three files, and the interface text must
  // now hold "N=6;".
  CompileText(unit(6), "U.pas");
  const auto after = contents();
  for (const std::string& name : outputs)
    EXPECT_NE(after.at(name), before.at(name)) << name;
  EXPECT_NE(after.at("U.QBI").find("N=6;"), std::string::npos);
}

} // namespace

namespace {

// U1.QBI sets {#K+} and {#X Code}. After the compile, DynamicVars is false while ConstInData is
// true, so U1's switches are not left in force for the program. NONE has no interface file but
// still gets a library line. With WriteSym on, the text shows the interface file, the end of the
// include and the File marker of prog.pas.
TEST_F(TCompileEntryTest, UsedUnitInterfaceIsReadAndItsSwitchesUndone) {
  project.Write("U1.QBI", "{#K+}\r\n{#X Code}\r\n");
  Globals.Options.WriteSym = true;
  const auto lines = CompileText("PROGRAM P; USES U1, NONE; not read\r\nBEGIN END.");
  const auto has = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("\tlibrary U1"));
  EXPECT_TRUE(has("\tlibrary NONE"));
  EXPECT_TRUE(has(";Unit Interface file " + project.Path() + "U1.QBI"));
  EXPECT_TRUE(has("; End of include file U1.QBI"));
  EXPECT_TRUE(has("\tFile '" + project.Path() + "prog.pas'"));
  EXPECT_FALSE(Directives.DynamicVars);
  EXPECT_TRUE(Directives.ConstInData);
}

} // namespace
