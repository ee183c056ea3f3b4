// Sources nested far deeper than any real program: the compile must stop with an error at the
// line instead of running the stack out, also on a thread with a small stack (the window
// program compiles on its own thread).

#include "support/compile_fixture.h"

#include <pthread.h>

#include <functional>

namespace {

std::string Repeat(const std::string& text, int count) {
  std::string out;
  out.reserve(text.size() * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    out += text;
  return out;
}

// Runs `body` on a thread whose stack holds `stackBytes`.
void RunOnStack(size_t stackBytes, const std::function<void()>& body) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackBytes), 0);
  pthread_t thread;
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&body)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

struct TNestingCase {
  const char* Name;
  const char* Declarations;
  const char* First;  // the line before the nesting
  const char* Nest;   // one level, a line of its own
  const char* Inner;
  const char* Close;  // what ends one level ("" when nothing does)
};

const TNestingCase Cases[] = {
    {"parentheses", "var b: byte;", "b :=", "(", "1", ")"},
    {"compound statements", "var b: byte;", "", "begin", "b := 1", "end"},
    {"IF statements", "var b: byte;", "", "if b = 1 then", "b := 2", ""},
    {"NOT", "var f: boolean;", "f :=", "not", "true", ""},
};

// A program whose statement part nests `depth` levels, one per line.
std::string NestedProgram(const TNestingCase& c, int depth) {
  std::string text = "program p;\r\n" + std::string(c.Declarations) + "\r\nbegin\r\n" + c.First + "\r\n" +
                     Repeat(std::string(c.Nest) + "\r\n", depth) + c.Inner + "\r\n";
  if (*c.Close != '\0')
    text += Repeat(std::string(c.Close) + "\r\n", depth);
  return text + "end.\r\n";
}

class NestingDepthTest : public TCompileFixture {};

TEST_F(NestingDepthTest, DeepNestingStopsWithAnErrorAtTheLineOnASmallStack) {
  for (const TNestingCase& c : Cases) {
    const std::string source = NestedProgram(c, 30000);
    std::string error;
    RunOnStack(512 * 1024, [&] { error = ErrorOf("DEEP.PAS", source); });
    EXPECT_EQ(error, "Nesting too deep") << c.Name;
    // The line shown (before the caret line) is one of the nested lines.
    const TTextLines& messages = recorder.Recorder.Messages;
    ASSERT_GE(messages.size(), 3u) << c.Name;
    EXPECT_EQ(messages[messages.size() - 3].rfind(c.Nest, 0), 0u) << c.Name << ": " << messages[messages.size() - 3];
  }
}

TEST_F(NestingDepthTest, RealisticNestingStillCompiles) {
  for (const TNestingCase& c : Cases) {
    const std::string source = NestedProgram(c, 60);
    std::string error = "not run";
    RunOnStack(512 * 1024, [&] { error = ErrorOf("FINE.PAS", source); });
    EXPECT_EQ(error, "") << c.Name;
  }
}

} // namespace
