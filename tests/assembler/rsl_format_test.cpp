#include "asm_build_fixture.h"

#include "assembler/labels.h"
#include "assembler/rsl_format.h"

using TRslFormat = TAsmBuildFixture;
using asm_test::SeenTokens;
using asm_test::TSeenToken;

TEST(ParseRslField, ReadsOneTaggedFieldAndKeepsQuotedPartsWhole) {
  struct TCase {
    const char* Line;
    char Tag;
    const char* Data;
    size_t PosAfter;
  } cases[] = {
      {"<\\TAB>", 'T', "AB", 7},
      {"xx<\\D3><\\T1>", 'D', "D3", 8},
      {"<\\T'A>B'>", 'T', "'A>B'", 10},
      {"<\\T'<'>", 'T', "'<'", 8},
      {"<\\T'IT''S'>", 'T', "'IT'S'", 12},
      {"<\\T''''>", 'T', "'''", 9},
      {"<\\T'open", 'T', "'open", 9},
      {"<x>", 0, "", 2},
      {"no field", 0, "", 9},
  };
  for (const TCase& c : cases) {
    size_t pos = 1;
    TRslField field;
    std::string text;
    ParseRslField(c.Line, pos, field, text);
    EXPECT_EQ(field.DataType, c.Tag) << c.Line;
    EXPECT_EQ(field.Data, c.Data) << c.Line;
    EXPECT_EQ(pos, c.PosAfter) << c.Line;
  }
}

TEST_F(TRslFormat, OperandsReadInLaterPassesAreTheTokensThatPassOneRead) {
  struct TCase {
    const char* Line;
    std::vector<TSeenToken> Tokens;
  } cases[] = {
      {"L2: DB 1,2,3 ; three", {{"1", true}, {"2", true}, {"3", false}}},
      {"\tDB 'A>B','<'", {{"'A>B'", true}, {"'<'", false}}},
      {"\tDB 'It''s',''''", {{"'It's'", true}, {"'''", false}}},
      {"\tDB 'x;y<\\N>' ;c", {{"'x;y<\\N>'", false}}},
      {"\tDB LOOP + 1 , 2", {{"LOOP+1", false}, {"2", false}}},
  };
  for (const TCase& c : cases) {
    SeenTokens.clear();
    AssembleLines({"LOOP:", c.Line}, 1);
    ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << c.Line << ": " << FirstMessage();
    EXPECT_EQ(SeenTokens, c.Tokens) << c.Line;
    SaveTextFile(Dir / "MAIN.RSL", AssemblerPass.RslLines.Lines());
    SeenTokens.clear();
    AssembleLines(LoadTextFile(Dir / "MAIN.RSL"), 2);
    ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << c.Line << ": " << FirstMessage();
    EXPECT_EQ(SeenTokens, c.Tokens) << c.Line;
  }
}

TEST_F(TRslFormat, EveryPassOfABuildReadsTheTokensThatPassOneRead) {
  // The later passes keep the fields of the records that they read: the final pass must get
  // the same tokens from them as the validation pass got from the text, for plain records and
  // for those whose values differ from their spelling.
  WriteLines("MAIN.ASM", {"LOOP: DB 1,2,3 ; three", "\tDB 'A>B','<'", "\tDB 'It''s',''''",
                          "\tDB 'x;y<\\N>' ;c", "\tDB LOOP + 1 , 2"});
  const std::vector<TSeenToken> once = {
      {"1", true},      {"2", true},   {"3", false},  {"'A>B'", true},        {"'<'", false},
      {"'It's'", true}, {"'''", false}, {"'x;y<\\N>'", false}, {"LOOP+1", false}, {"2", false}};
  SetProject({"MAIN.ASM"});
  LinkProject();
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << FirstMessage();
  ASSERT_GE(MessageIndex("Code creation phase"), 0);
  std::vector<TSeenToken> threePasses;
  for (int pass = 0; pass < 3; ++pass)
    threePasses.insert(threePasses.end(), once.begin(), once.end());
  EXPECT_EQ(SeenTokens, threePasses);
}

TEST_F(TRslFormat, LocalLabelsAreQualifiedOnceAndRestoredInLaterPasses) {
  AssembleTwoPasses({"\tLLCHAR _", "LOOP: NOP", "_1 NOP", "NEXT: NOP", "_1: DB _1"});
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << FirstMessage();
  const TTextLines rsl = LoadTextFile(Dir / "MAIN.RSL");
  ASSERT_EQ(rsl.size(), 5u);
  EXPECT_NE(rsl[1].find("<\\D1><\\TLOOP:><\\D2>"), std::string::npos);
  EXPECT_NE(rsl[2].find("<\\D1><\\TLOOP_1><\\D2>"), std::string::npos);
  EXPECT_NE(rsl[4].find("<\\D1><\\TNEXT_1><\\D2>"), std::string::npos);
  for (const char* name : {"LOOP", "LOOP_1", "NEXT", "NEXT_1"})
    EXPECT_GE(FindModuleLabel(1, name), 0) << name;
  EXPECT_EQ(AsmLabels.LabelTable[static_cast<size_t>(FindModuleLabel(1, "LOOP_1"))].Value, 2);
  EXPECT_EQ(AsmLabels.LabelTable[static_cast<size_t>(FindModuleLabel(1, "NEXT_1"))].Value, 6);
  EXPECT_FALSE(AsmLabels.LabelsChanged);
}

TEST_F(TRslFormat, DamagedRecordsReportErrorInRslWithTheirLineIndex) {
  const std::string head = "<\\D9><\\F1><\\S1>";
  std::string manyFields = head + "<\\D2>" + MnemonicField(mnDB);
  for (int i = 0; i < 13; ++i)
    manyFields += "<\\D3><\\T1>";
  struct TCase {
    std::string Record;
    const char* Detail;
  } cases[] = {
      {"<\\D9><\\D2>" + MnemonicField(mnNOP) + "<\\N><\\O>", "Missing source file number"},
      {"<\\D9><\\Fx><\\S1><\\D2>" + MnemonicField(mnNOP) + "<\\N><\\O>", "Invalid source file number"},
      {"<\\D9><\\F1><\\D2>" + MnemonicField(mnNOP) + "<\\N><\\O>", "Missing source line number"},
      {"<\\D9><\\F1><\\S1a><\\D2>" + MnemonicField(mnNOP) + "<\\N><\\O>", "Invalid source line number"},
      {head + "<\\D1><\\D2>" + MnemonicField(mnNOP) + "<\\N><\\O>", "Data field missing"},
      {head + "<\\D2><\\T140><\\N><\\O>", "Missing Mnemonic ID"},
      {head + "<\\D2><\\MNOP><\\N><\\O>", "Invalid Mnemonic ID"},
      {head + "<\\D2>" + MnemonicField(MnemonicCount) + "<\\N><\\O>", "Invalid Mnemonic ID"},
      {head + "<\\D2><\\M-1><\\N><\\O>", "Invalid Mnemonic ID"},
      {head + "<\\D2>" + MnemonicField(mnDB) + "<\\D3><\\N><\\O>", "Data field not found"},
      {manyFields + "<\\N><\\O>", "Too many fields in record of file 1 line 2"},
      // Records cut short: every record ends with its end field and its source text field.
      {head + "<\\D2>" + MnemonicField(mnNOP), "Record ends before its end field"},
      {head + "<\\D2>" + MnemonicField(mnNOP) + "<\\N>", "Record ends without its source text field"},
      {head + "<\\D2><\\M1", "Record ends inside a field"},
      {head + "<\\D2>" + MnemonicField(mnNOP) + "<\\N><\\O\tNO", "Record ends inside a field"},
      {"", "Empty record"},
      {"<\\D7><\\T><\\N><\\O>", "Invalid macro counter"},
  };
  for (const TCase& c : cases) {
    Recorder.Messages.clear();
    const std::string nop = "<\\D9><\\F1><\\S0><\\D2>" + MnemonicField(mnNOP) + "<\\N><\\O>";
    AssembleLines({nop, nop, nop, nop, c.Record}, 2);
    EXPECT_TRUE(AssemblerPass.AsmErrorRaised) << c.Record;
    EXPECT_EQ(FirstMessage(), std::string("Error in RSL on line 5: ") + c.Detail) << c.Record;
  }
  ASSERT_EQ(Recorder.Messages.size(), 3u);
  EXPECT_EQ(Recorder.Messages[1], "File: MAIN.RSL   Line #5");
  EXPECT_EQ(Recorder.Messages[2], "<\\D7><\\T><\\N><\\O>");
}

TEST_F(TRslFormat, MacroRecordsSetTheExpansionState) {
  AssembleLines({"<\\D7><\\T300><\\N><\\O X>"}, 2);
  EXPECT_TRUE(AsmModule.InMacro);
  EXPECT_EQ(AsmModule.MacroCounter, 300);
  // A label inside an expansion is refused in later passes too.
  AssembleLines({"<\\D7><\\T1><\\N><\\O>", "<\\D1><\\TX><\\D5><\\N><\\O>"}, 2);
  EXPECT_EQ(FirstMessage(), "Labels not permitted inside Macros");
  Recorder.Messages.clear();
  AssembleLines({"<\\D7><\\T1><\\N><\\O>", "<\\D8><\\N><\\O>", "<\\D1><\\TX><\\D5><\\N><\\O>"}, 2);
  EXPECT_FALSE(AsmModule.InMacro);
}

TEST_F(TRslFormat, DecodedRecordsGiveTheFieldsTheSplitterReadsFromTheirText) {
  // Pass 1 keeps the records it writes decoded, so that the later passes need not split their
  // text. Whatever a line holds, the decoded fields must be exactly what splitting the text
  // gives; records the splitter reads by its special rules (quotes, ">" in a value, too many
  // fields) stay text.
  const TTextLines lines = {
      "LOOP: LDI R16,$25 ; load",
      "\tMOV R1,R2",
      "L2:\tDB 1,2,3",
      "\tNOP",
      "\tDB 'A>B','<'",
      "\tLDI R16,'>'",
      "\tDB LOOP + 1 , 2 ; a > b",
      "\tDB 1 ; it's",
      "\tNOP ;<\\N<\\T x",
      "\tDB 1,2,3,4,5,6,7,8,9,10,11",
      "\tDB 1,2,3,4,5,6,7,8,9,10,11,12",
  };
  AssembleLines(lines, 1);
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << FirstMessage();
  const TRslRecords& records = AssemblerPass.RslLines;
  std::vector<size_t> decodedLines;
  for (size_t i = 0; i < records.size(); ++i) {
    if (!records.FillFields(i))
      continue;
    decodedLines.push_back(i);
    std::vector<std::pair<char, std::string>> decoded;
    for (const TRslField& field : AsmLine.RslFields)
      decoded.emplace_back(field.DataType, std::string(field.Data));
    const std::string text = records[i];
    ASSERT_TRUE(SplitRslFields(text)) << text;
    for (size_t f = 0; f < AsmLine.RslFields.size(); ++f) {
      EXPECT_EQ(decoded[f].first, AsmLine.RslFields[f].DataType) << text << " field " << f;
      EXPECT_EQ(decoded[f].second, AsmLine.RslFields[f].Data) << text << " field " << f;
    }
  }
  // The plain lines, the comment without quotes or ">" and the records of the long data lines,
  // whose items are spread over records that fit.
  EXPECT_EQ(decodedLines, (std::vector<size_t>{0, 1, 2, 3, 8, 9, 10, 11, 12}));
}

TEST_F(TRslFormat, PassOneRecordsHoldTheLineSplitIntoItsFields) {
  // Plain records are kept decoded as they are assembled, the others become text as soon as a
  // part of them is not plain (after a label and operands already taken, or from the label on):
  // either way a record's text is the layout of its fields, and so is its source text field.
  const std::string longLabel(300, 'X');
  const TTextLines lines = {
      "\tLLCHAR _",
      "Main: ldi r16,$10 ; c",
      "_L1:\tDB 1,'A>B'",
      "\tLDI R17,A>B",
      longLabel + " NOP",
      "_L2:",
      "\tmov R1,R2",
      "\tMOV R1, R2",
      "\tNOP",
      "\tNOP ; x",
  };
  AssembleLines(lines, 1);
  ASSERT_FALSE(AssemblerPass.AsmErrorRaised) << FirstMessage();
  const std::string ldi = std::to_string(FindMnemonic("LDI"));
  const std::string db = std::to_string(FindMnemonic("DB"));
  const std::string mov = std::to_string(FindMnemonic("MOV"));
  const std::string nop = std::to_string(FindMnemonic("NOP"));
  const std::vector<std::string> expected = {
      "<\\D9><\\F1><\\S0><\\D2><\\M" + std::to_string(FindMnemonic("LLCHAR")) +
          "><\\D4><\\T_><\\N><\\O\tLLCHAR _>",
      "<\\D9><\\F1><\\S1><\\D1><\\TMAIN:><\\D2><\\M" + ldi +
          "><\\D3><\\TR16><\\D4><\\T$10><\\N><\\OMAIN: LDI R16,$10 ; C>",
      "<\\D9><\\F1><\\S2><\\D1><\\TMAIN_L1><\\D2><\\M" + db +
          "><\\D3><\\T1><\\D4><\\T'A>B'><\\N><\\O_L1:\tDB 1,'A>B'>",
      "<\\D9><\\F1><\\S3><\\D2><\\M" + ldi + "><\\D3><\\TR17><\\D4><\\TA>B><\\N><\\O\tLDI R17,A>B>",
      "<\\D9><\\F1><\\S4><\\D1><\\T" + longLabel + "><\\D2><\\M" + std::to_string(FindMnemonic("NOP")) +
          "><\\N><\\O" + longLabel + " NOP>",
      "<\\D1><\\TMAIN_L2><\\D5><\\N><\\O_L2:>",
      "<\\D9><\\F1><\\S6><\\D2><\\M" + mov + "><\\D3><\\TR1><\\D4><\\TR2><\\N><\\O\tMOV R1,R2>",
      "<\\D9><\\F1><\\S7><\\D2><\\M" + mov + "><\\D3><\\TR1><\\D4><\\TR2><\\N><\\O\tMOV R1, R2>",
      "<\\D9><\\F1><\\S8><\\D2><\\M" + nop + "><\\N><\\O\tNOP>",
      "<\\D9><\\F1><\\S9><\\D2><\\M" + nop + "><\\N><\\O\tNOP ; X>",
  };
  std::vector<std::string> records;
  std::vector<std::string> sourceFields;
  for (size_t i = 0; i < AssemblerPass.RslLines.size(); ++i) {
    records.push_back(AssemblerPass.RslLines[i]);
    if (!AssemblerPass.RslLines.FillFields(i))
      continue;
    for (const TRslField& field : AsmLine.RslFields)
      if (field.DataType == 'O')
        sourceFields.emplace_back(field.Data);
  }
  EXPECT_EQ(records, expected);
  // Lines in the bare form the compiler writes keep no copy of their text, whose field is made
  // again from the other fields.
  EXPECT_EQ(sourceFields, (std::vector<std::string>{"\tLLCHAR _", "MAIN: LDI R16,$10 ; C", "\tMOV R1,R2",
                                                    "\tMOV R1, R2", "\tNOP", "\tNOP ; X"}));
}

TEST(RslSave, ARecordWithALineBreakOfItsOwnDoesNotReadBack) {
  // The later passes take the records from memory only when the file gives the same records
  // back: a record holding a CR or LF, or a first record that begins like a byte-order mark,
  // reads back as other lines. The check counts line breaks a piece of the file at a time, so
  // the records are many and the odd one lies past the first piece.
  struct TCase {
    std::string Odd;
    size_t At;
    bool ReadsBack;
  };
  const std::string plain = "<\\D9><\\F1><\\S0><\\D2><\\M1><\\N><\\O\tNOP>";
  const std::vector<TCase> cases = {
      {plain, 0, true},
      {plain + "\r", 3000, false},
      {"\n" + plain, 2999, false},
      {"a\r\nb", 1, false},
      {"\xEF\xBB\xBF" + plain, 0, false},
      {"\xEF\xBB\xBF" + plain, 1, true},
      {"\xFF\xFE", 0, false},
  };
  TTempDir dir;
  for (const TCase& c : cases) {
    TRslRecords records;
    for (size_t i = 0; i < 4000; ++i)
      records.push_back({i == c.At ? std::string_view(c.Odd) : std::string_view(plain)});
    EXPECT_EQ(records.Save(dir / "M.RSL"), c.ReadsBack) << c.At;
    const std::string text = dir.Read("M.RSL");
    EXPECT_EQ(text.size(), 3999 * (plain.size() + 2) + c.Odd.size() + 2) << c.At;
  }
}
