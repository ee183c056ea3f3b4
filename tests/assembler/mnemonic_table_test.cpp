#include "assembler/line_assembler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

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

// Every name has a handler of its own; only the synonym directives share one (EXTERN and IMPORT
// are EXT, PUBLIC is GLOBAL). A line of the list left without its handler, or naming a
// neighbour's, would refuse or misassemble that name's lines.
TEST(MnemonicTable, EveryNameHasItsOwnHandlerButTheSynonyms) {
  ResetAsmHandlers();
  const std::map<int32_t, int32_t> synonymOf = {{mnEXTERN, mnEXT}, {mnIMPORT, mnEXT}, {mnPUBLIC, mnGLOBAL}};
  std::map<TAsmHandler, int32_t> firstUser;
  for (int32_t id = 0; id < MnemonicCount; ++id) {
    const TAsmHandler handler = AsmHandlerTable[static_cast<size_t>(id)];
    EXPECT_NE(handler, nullptr) << AsmMnemonicTable[static_cast<size_t>(id)];
    const int32_t user = firstUser.emplace(handler, id).first->second;
    const auto synonym = synonymOf.find(id);
    const int32_t expected = synonym == synonymOf.end() ? id : synonym->second;
    EXPECT_STREQ(AsmMnemonicTable[static_cast<size_t>(user)], AsmMnemonicTable[static_cast<size_t>(expected)])
        << AsmMnemonicTable[static_cast<size_t>(id)];
  }
}
