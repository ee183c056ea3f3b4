#include "assembler/line_assembler.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(MnemonicTable, NamesAreInCharacterCodeOrderAndFoundInAnyCase) {
  for (size_t i = 1; i < AsmMnemonicTable.size(); ++i)
    EXPECT_LT(std::strcmp(AsmMnemonicTable[i - 1], AsmMnemonicTable[i]), 0) << i;
  struct TCase {
    const char* Name;
    int32_t Id;
  } cases[] = {{".CALL", mnDotCALL}, {".stw", mnDotSTW}, {"ldi", mnLDI}, {"LDI", mnLDI}, {"Wdr", mnWDR},
               {"MACRO", mnMACRO},   {"ENDMACRO", -1},   {"", -1},       {"LDI ", -1}};
  for (const TCase& c : cases)
    EXPECT_EQ(FindMnemonic(c.Name), c.Id) << c.Name;
}
