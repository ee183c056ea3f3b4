#include "compiler/compile_entry.h"
#include "front/source_reader.h"
#include "front/unit_interface.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

class UnitInterfaceTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetUnitInterface();
    Module = TModuleState{};
    Module.CompilingUnit = true;
    Reader.ReadingInterfaces = false;
  }
  void TearDown() override {
    ResetUnitInterface();
    Module = TModuleState{};
  }
  TTempDir dir;
};

TEST_F(UnitInterfaceTest, PiecesWrapBeforeColumn255) {
  OpenInterfaceFile(dir / "U.QBI");
  WriteInterfaceLn("{#K-}");
  WriteInterface(std::string(250, 'a'));
  WriteInterface("bcdef"); // exactly 255: stays
  WriteInterface("g");     // 256: a new line
  WriteInterface("");
  WriteInterface(std::string(300, 'x')); // too long for any line: alone, after an empty line
  WriteInterface("y");
  CommitInterfaceFile();
  EXPECT_EQ(ReadFileBytes(dir / "U.QBI"), "{#K-}\r\n" + std::string(250, 'a') + "bcdef\r\ng\r\n\r\n" +
                                              std::string(300, 'x') + "\r\ny\r\n");
}

TEST_F(UnitInterfaceTest, NothingIsWrittenOutsideAUnitsOwnInterface) {
  OpenInterfaceFile(dir / "U.QBI");
  WriteInterfaceLn("Var");
  Reader.ReadingInterfaces = true; // a used unit's interface is being read
  WriteInterfaceLn("B:BYTE;External;");
  Reader.ReadingInterfaces = false;
  CloseInterfaceFile(); // IMPLEMENTATION
  WriteInterfaceLn("late");
  CommitInterfaceFile();
  EXPECT_EQ(ReadFileBytes(dir / "U.QBI"), "Var\r\n");

  Module.CompilingUnit = false;
  OpenInterfaceFile(dir / "P.QBI");
  WriteInterfaceLn("Var");
  EXPECT_TRUE(UnitInterface.Lines.empty());
}

TEST_F(UnitInterfaceTest, AFailedCompileLeavesThePreviousFileInPlace) {
  dir.Write("U.QBI", "{#K-}\r\nold\r\n");
  OpenInterfaceFile(dir / "U.QBI");
  WriteInterfaceLn("{#K+}");
  WriteInterface("half");
  // The compile stops with an error here: the text is dropped and the file is untouched.
  DiscardInterfaceFile();
  CommitInterfaceFile();
  EXPECT_EQ(ReadFileBytes(dir / "U.QBI"), "{#K-}\r\nold\r\n");
  EXPECT_FALSE(std::ifstream(dir / "U.QBI.tmp").good());
}

} // namespace
