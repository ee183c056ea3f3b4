#pragma once
// Runs build/bin/headless_build the way the simulator run tests build whole programs, and
// writes project and source files in the CR LF form the editor saves.

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

// The lines joined with CR LF after each one.
inline std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

// The text in single quotes for the shell, a quote inside it too.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a shell command line of the test's own making, appends what it prints to `output` and
// returns its exit code, or -1 when it could not run.
inline int RunCommand(const std::string& command, std::string& output) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return -1;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    output.append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the driver with `arguments` (already quoted).
inline int RunDriver(const std::string& arguments, std::string& output) {
  return RunCommand("'" + std::string(QUILLON_BIN_DIR) + "/headless_build' " + arguments, output);
}
