#include "ide/core/pascal_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One letter per byte: the class that paints it.
char Letter(TTokenClass c) {
  static const char letters[] = "acmdkhfnsiy"; // Asm Char comMent Directive Keyword Hex Float Number String Ident sYmbol
  return letters[static_cast<size_t>(c)];
}

std::string Paint(const std::vector<std::string>& lines) {
  std::string painted;
  TPascalScanState state = TPascalScanState::Normal;
  for (const std::string& line : lines) {
    std::vector<TTokenSpan> spans;
    state = ScanPascalLine(line, state, spans);
    size_t at = 0;
    for (const TTokenSpan& span : spans) {
      EXPECT_EQ(span.Start, at) << line;
      painted.append(span.Length, Letter(span.Class));
      at += span.Length;
    }
    EXPECT_EQ(at, line.size()) << line;
    painted += '|';
  }
  return painted;
}

} // namespace

TEST(PascalTokens, EveryByteGetsTheClassOfItsToken) {
  struct Case {
    std::vector<std::string> lines;
    const char* painted;
  };
  const Case cases[] = {
      {{"begin x:=1; end"}, "kkkkkyiyynyykkk|"},
      {{"Begin"}, "kkkkk|"},
      {{"a:=$FF+%101+1.5+2e3+12"}, "iyyhhhynnnnyfffyfffynn|"},
      {{"s:='it''s'+#13+#$0A;"}, "iyysssssssycccyccccy|"},
      {{"{ note } x // rest"}, "mmmmmmmmyiymmmmmmm|"},
      {{"{$I file} {#K+} {#P  cli}"}, "dddddddddydddddyaaaaaaaaa|"},
      // Comments and regions that run over lines carry on in the next one.
      {{"x { open", "still } y"}, "iymmmmmm|mmmmmmmyi|"},
      {{"(* a", "} b *) c"}, "mmmm|mmmmmmyi|"},
      {{"{*} skip", "} {*} z"}, "mmmmmmmm|mmmmmyi|"},
      {{"asm", "  ldi r16,1", "end;"}, "kkk|aaaaaaaaaaa|kkky|"},
      {{"'open string"}, "ssssssssssss|"},
      {{"\xE9\x80 x"}, "yyyi|"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Paint(c.lines), c.painted) << c.lines[0];
}
