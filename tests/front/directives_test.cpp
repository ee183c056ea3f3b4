/*
 * Tests how the scanner handles directives met between symbols: switch settings given as +, - or a
 * word, errors for bad arguments, assembly text passed to the output, variable sharing, and
 * conditional compilation. Each case loads its source with Source and reads with GetSymbol, which
 * consumes the directives and returns the first real symbol. SetUp is called again for each case
 * because directive, reader and table state carry over between reads.
 */
#include "support/scanner_fixture.h"

namespace {

class TDirectiveTest : public TScannerTest {};


TEST_F(TDirectiveTest, SwitchStates) {
  struct TCase {
    const char* source;
    std::function<bool()> holds;
  } cases[] = {
      {"{#B+} x", [] { return Directives.LooseTypecasts; }},
      {"{#B+}{#b-} x", [] { return !Directives.LooseTypecasts; }},
      {"{#K+} x", [] { return Directives.DynamicVars && !Directives.DynamicVarsPrev; }},
      {"{#K+}{#K PREV} x", [] { return !Directives.DynamicVars; }},
      {"{#K+}{#K+}{#K-}{#K prev} x", [] { return Directives.DynamicVars; }},
      {"{#L-} x", [] { return !Directives.ScopedNames; }},
      {"{#L+anything} x", [] { return Directives.ScopedNames; }},
      {"{#R-} x", [] { return !Directives.RegTrack; }},
      {"{#X CODE} x", [] { return !Directives.ConstInData && Directives.ConstInDataPrev; }},
      {"{#X code}{#X PREV} x", [] { return Directives.ConstInData; }},
      {"{#x  Data} x", [] { return Directives.ConstInData; }},
  };
  // Each source ends in x, so once GetSymbol has consumed the directives the symbol must be X.
  // PREV restores only the value before the last change, so +, +, -, PREV leaves K on. L accepts
  // any text after its +.
  for (const TCase& c : cases) {
    SetUp();
    Source({c.source});
    GetSymbol();
    EXPECT_EQ(Describe(), "ident:X") << c.source;
    EXPECT_TRUE(c.holds()) << c.source;
  }
}

TEST_F(TDirectiveTest, Errors) {
  struct TCase {
    const char* source;
    Err error;
  } cases[] = {
      {"{#K+ }", Err::ExpectedCodeDataOrPrev},
      {"{#K}", Err::ExpectedCodeDataOrPrev},
      {"{#B on}", Err::ExpectedCodeDataOrPrev},
      {"{#R}", Err::ExpectedCodeDataOrPrev},
      {"{#X ROM}", Err::ExpectedCodeDataOrPrev},
      {"{#E}", Err::ExpectedCodeDataOrPrev},
      {"{#L +}", Err::InvalidDirective},
      {"{#L}", Err::InvalidDirective},
      {"{#S }", Err::InvalidDirective},
      {"{#S W}", Err::UndefinedIdentifier},
      {"{#S N}", Err::ExpectedVariable},
      {"{#Q}", Err::InvalidDirective},
      {"{#C DEFINE A}{#C DEFINE A}", Err::MultipleDefinition},
      {"{#C FOO}", Err::InvalidWord},
      {"{#C IFDEFINED}", Err::InvalidWord},
      {"{#C}", Err::InvalidWord},
  };
  // N is declared as a level-1 constant, so S N fails as not a variable while S W fails as
  // undefined. For B, E, K, R and X, a blank after the sign, a missing argument or an unknown word
  // are all errors.
  for (const TCase& c : cases) {
    SetUp();
    OpenLevelOne();
    Declare("N", ikConstant, tyByte, 10);
    Source({c.source, "x"});
    EXPECT_EQ(ErrorShown([] { GetSymbol(); }), Msg(c.error)) << c.source;
  }
  // Word arguments are limited to 250 characters.
  SetUp();
  Source({"{#X " + std::string(251, 'D') + "}"});
  EXPECT_EQ(ErrorShown([] { GetSymbol(); }), Msg(Err::ExpectedCodeDataOrPrev));
  SetUp();
  Source({"{#C DEFINE " + std::string(251, 'A') + "}"});
  EXPECT_EQ(ErrorShown([] { GetSymbol(); }), Msg(Err::InvalidWord));
  SetUp();
  // Here the name runs to 300 characters and the closing brace never comes; the error expected is
  // InvalidDirective.
  Source({"{#S " + std::string(300, 'A')});
  EXPECT_EQ(ErrorShown([] { GetSymbol(); }), Msg(Err::InvalidDirective));
}

TEST_F(TDirectiveTest, AssemblyLines) {
  // E+ and E- each emit an EXLPM line, P copies the text after its letter unchanged with its
  // blanks, and an empty P emits nothing.
  Source({"{#E+}{#P  ldi r16,1}{#P}{#e -} x"});
  GetSymbol();
  EXPECT_EQ(AsmLines(), (std::vector<std::string>{"\tEXLPM +", "  ldi r16,1", "\tEXLPM -"}));
  EXPECT_EQ(CodeGen.InstrCount, 2);
}

TEST_F(TDirectiveTest, Sharing) {
  OpenLevelOne();
  const uint16_t share = Declare("BUF", ikVariable, tyTShare, 0);
  // Lower-case buf still finds BUF; S- ends sharing when the second GetSymbol reaches it.
  Source({"{#S buf} x {#S-} y"});
  GetSymbol();
  EXPECT_TRUE(Directives.SharingActive);
  EXPECT_TRUE(Directives.ShareFirstPending);
  EXPECT_EQ(Directives.ShareVariable, share);
  GetSymbol();
  EXPECT_FALSE(Directives.SharingActive);
}

TEST_F(TDirectiveTest, ConditionalCompilation) {
  struct TCase {
    const char* name;
    std::vector<std::string> source;
    std::vector<std::string> symbols;
  } cases[] = {
      {"true branch only",
       {"{#C DEFINE A}{#C IFDEFINED A} x {#C ELSE} y {#C ENDIF} z"},
       {"ident:X", "ident:Z"}},
      {"else branch", {"{#C IFDEFINED A} x {#C ELSE} y {#C ENDIF} z"}, {"ident:Y", "ident:Z"}},
      {"not defined", {"{#C DEFINE a}{#C IFNOTDEFINED A} x {#C ENDIF} z"}, {"ident:Z"}},
      {"no nesting: the first endif ends all skipping",
       {"{#C DEFINE A}{#C IFDEFINED B} x {#C IFDEFINED A} y {#C ENDIF} z {#C ENDIF} w"},
       {"ident:Z", "ident:W"}},
      {"skip over lines", {"{#C IFDEFINED B}", "x 'str' 1.5", "{#C ENDIF}", "z"}, {"ident:Z"}},
      {"define inside a skipped branch", {"{#C IFDEFINED B}{#C DEFINE C}{#C ENDIF}{#C IFDEFINED C} x {#C ENDIF} z"},
       {"ident:Z"}},
  };
  // Names are matched regardless of case, so DEFINE a makes IFNOTDEFINED A false. Conditionals do
  // not nest, and a DEFINE inside a skipped branch has no effect.
  for (const TCase& c : cases) {
    SetUp();
    std::vector<std::string> source = c.source;
    // The final . leaves source after the last expected symbol, so the reads do not hit the end.
    source.push_back(".");
    Source(source);
    EXPECT_EQ(Symbols(c.symbols.size()), c.symbols) << c.name;
  }
}

TEST_F(TDirectiveTest, SkippedBranchChangesNoState) {
  OpenLevelOne();
  const uint16_t share = Declare("BUF", ikVariable, tyTShare, 0);
  // Every directive inside the false branch is ignored, including an include of a file that does
  // not exist.
  Source({"{#S BUF}{#C IFDEFINED Q}{#S-}{#K+}{#X CODE}{#E+}{#P nop}{#I nofile.pas}{#L-}{#C ENDIF} x"});
  GetSymbol();
  EXPECT_EQ(Describe(), "ident:X");
  EXPECT_TRUE(Directives.SharingActive);
  EXPECT_EQ(Directives.ShareVariable, share);
  EXPECT_FALSE(Directives.DynamicVars);
  EXPECT_TRUE(Directives.ConstInData);
  EXPECT_TRUE(Directives.ScopedNames);
  EXPECT_TRUE(AsmLines().empty());
}

TEST_F(TDirectiveTest, SkippedTextMustStillBeSymbols) {
  // Skipped text is still scanned: an illegal character or an invalid directive inside it is
  // reported, and reaching the end inside the branch gives UnterminatedConditional.
  Source({"{#C IFDEFINED Q} ? {#C ENDIF} x"});
  EXPECT_EQ(ErrorReading(), Msg(Err::IllegalCharacter));
  SetUp();
  Source({"{#C IFDEFINED Q} x", "y"});
  EXPECT_EQ(ErrorReading(), Msg(Err::UnterminatedConditional));
  SetUp();
  Source({"{#C IFDEFINED Q} {#L x} {#C ENDIF}"});
  EXPECT_EQ(ErrorReading(), Msg(Err::InvalidDirective));
}

TEST_F(TDirectiveTest, ManyConsecutiveFalseBranchesDoNotNest) {
  std::vector<std::string> source;
  // Twenty thousand false branches in a row, each closed by its own ENDIF, must still let the
  // reader reach Z.
  for (int i = 0; i < 20000; ++i)
    source.push_back("{#C IFDEFINED Q} a {#C ENDIF}");
  source.push_back("z");
  Source(source);
  GetSymbol();
  EXPECT_EQ(Describe(), "ident:Z");
}

} // namespace
