// Sources in the encodings the editor reads and writes (Windows-1252, UTF-8 with or without its
// mark, UTF-16 with its mark): characters that Windows-1252 holds compile to their bytes there,
// as the system's iconv converts them; one that it cannot hold, or a byte that is no UTF-8,
// stops the compile at its line unless it stands in a comment.
#include "support/compile_fixture.h"
#include "support/pascal_program_run.h"

#include <iconv.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The UTF-8 text in another encoding, converted by iconv; "" when it cannot be converted.
std::string Converted(const std::string& utf8, const char* encoding) {
  iconv_t cd = iconv_open(encoding, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv has no " << encoding;
    return "";
  }
  std::string in = utf8;
  std::string out(4 * in.size() + 4, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  size_t inLeft = in.size();
  size_t outLeft = out.size();
  const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (result == static_cast<size_t>(-1))
    return "";
  out.resize(out.size() - outLeft);
  return out;
}

struct TEncoding {
  const char* Name;
  const char* Iconv;
  const char* Mark;
};

const TEncoding Encodings[] = {
    {"UTF-8 without a mark", "UTF-8", ""},
    {"UTF-8 with its mark", "UTF-8", "\xEF\xBB\xBF"},
    {"UTF-16 LE", "UTF-16LE", "\xFF\xFE"},
    {"UTF-16 BE", "UTF-16BE", "\xFE\xFF"},
};

std::string Encoded(const std::string& utf8, const TEncoding& encoding) {
  return encoding.Mark + Converted(utf8, encoding.Iconv);
}

} // namespace

TEST(SourceEncodingsOnTheTarget, CharactersOfTheCodePageCompileToTheirBytes) {
  const std::string text = "\xC3\xA9\xE2\x82\xAC" "b"; // é € b
  const std::string letter = "\xC5\xB8";              // Ÿ
  const std::string bytes = Converted(text, "CP1252");
  const std::string letterByte = Converted(letter, "CP1252");
  ASSERT_EQ(bytes.size(), 3u);
  ASSERT_EQ(letterByte.size(), 1u);
  const auto program = [&](bool comments) {
    return CrLf({"LINK $0068, $0100 PROGRAM Main;", "VECTOR LONGJMP RESET;", "VAR S: STRING[5] ABSOLUTE $0300;",
                 "  C: CHAR ABSOLUTE $0310;", "BEGIN",
                 // Ω, ≠ and ✓ in comments change nothing.
                 comments ? "  { \xCE\xA9 } (* \xE2\x89\xA0 *) // \xE2\x9C\x93" : "", "  S := '" + text + "';",
                 "  C := '" + letter + "';", "{#P  cli}", "{#P  sleep}", "END."});
  };
  std::vector<std::pair<std::string, std::string>> sources = {{"Windows-1252", Converted(program(false), "CP1252")}};
  for (const TEncoding& encoding : Encodings)
    sources.push_back({encoding.Name, Encoded(program(true), encoding)});
  for (const auto& [name, source] : sources) {
    SCOPED_TRACE(name);
    TTempDir dir;
    dir.Write("Main.pas", source);
    WriteProgramProject(dir, {});
    std::string output;
    ASSERT_EQ(RunDriver("build '" + (dir / "Main.Prj") + "' 2>&1", output), 0) << output;
    const auto avr = RunBuiltProgram(dir, {name});
    ASSERT_TRUE(avr);
    EXPECT_EQ(avr->Data(0x300), 3);
    for (size_t i = 0; i < bytes.size(); ++i)
      EXPECT_EQ(avr->Data(0x301 + static_cast<uint32_t>(i)), static_cast<uint8_t>(bytes[i])) << i;
    EXPECT_EQ(avr->Data(0x310), static_cast<uint8_t>(letterByte[0]));
  }
}

class SourceEncodingsCompile : public TCompileFixture {};

TEST_F(SourceEncodingsCompile, WhatTheCodePageCannotHoldIsRefusedOutsideComments) {
  const std::string omega = "\xCE\xA9";
  const std::string refusedOmega =
      "This line holds U+03A9, which Windows-1252 cannot hold. Remove or replace it, then compile again.";
  struct TCase {
    const char* Name;
    std::string Body;    // UTF-8 lines between BEGIN and END
    std::string Error;   // "" when the source compiles
  };
  const TCase cases[] = {
      {"a string constant", "  S := '" + omega + "b';", refusedOmega},
      {"a character constant", "  S[1] := '" + omega + "';", refusedOmega},
      {"an identifier", "  S" + omega + " := 'b';", refusedOmega},
      {"an assembly directive", "{#P  ldi r16,'" + omega + "'}", refusedOmega},
      {"an ASM block", "  ASM\r\n  ldi r16,'" + omega + "'\r\n  END;", refusedOmega},
      {"comments", "  { " + omega + " } (* " + omega + " *) // " + omega + "\r\n{*} " + omega + " {*}", ""},
      {"a question mark of the text", "  S := '?';", ""},
  };
  for (const TCase& c : cases) {
    const std::string source = "PROGRAM P;\r\nVAR S: STRING[5];\r\nBEGIN\r\n" + c.Body + "\r\nEND.\r\n";
    for (const TEncoding& encoding : Encodings)
      EXPECT_EQ(ErrorOf("p.pas", Encoded(source, encoding)), c.Error) << c.Name << ", " << encoding.Name;
  }

  // A byte that is no UTF-8 in a file marked as UTF-8, in an include file too.
  const std::string malformed = "\xEF\xBB\xBF" "PROGRAM P;\r\nVAR S: STRING[5];\r\nBEGIN\r\n  S := '\xFF" "b';\r\nEND.\r\n";
  const std::string refusedByte =
      "This line holds the byte $FF, which is not UTF-8 text. Remove or replace it, then compile again.";
  EXPECT_EQ(ErrorOf("p.pas", malformed), refusedByte);
  project.Write("inc.inc", "\xEF\xBB\xBF  S := '" + omega + "';\r\n");
  EXPECT_EQ(ErrorOf("p.pas", "PROGRAM P;\r\nVAR S: STRING[5];\r\nBEGIN\r\n{#I inc.inc}\r\nEND.\r\n"), refusedOmega);
}
