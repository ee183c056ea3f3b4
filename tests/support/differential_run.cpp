#include "support/differential_run.h"

#include "platform/file_names.h"
#include "support/headless_driver.h"
#include "support/simavr_harness.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <utility>

extern char** environ;

namespace {

// Reads a file that may be missing ("" then).
std::string ReadIfThere(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

std::string Numbered(const std::vector<std::string>& lines) {
  std::ostringstream text;
  for (size_t i = 0; i < lines.size(); ++i)
    text << (i + 1) << ": " << lines[i] << "\n";
  return text.str();
}

struct TSpawnResult {
  bool Ran = false;       // the program started and ended by itself
  int ExitCode = -1;
  std::string Problem;    // why it did not run or end
};

// Starts a program without a shell, its standard output and error going to outputFile, and
// waits for it up to timeout; a program still running then is killed.
TSpawnResult Spawn(const std::vector<std::string>& arguments, const std::string& outputFile,
                   std::chrono::seconds timeout) {
  TSpawnResult result;
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    result.Problem = "cannot start " + arguments[0];
    return result;
  }

  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid)
      break;
    if (done < 0) {
      result.Problem = "lost " + arguments[0];
      return result;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.Problem = arguments[0] + " did not end in time";
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!WIFEXITED(status)) {
    result.Problem = arguments[0] + " was ended by a signal";
    return result;
  }
  result.Ran = true;
  result.ExitCode = WEXITSTATUS(status);
  return result;
}

// SysUtils gives the host the conversion routines both sides know: INTTOSTR, STRTOINT and
// STRTOINTDEF.
const std::vector<std::string> HostPrelude = {
    "USES SysUtils;",
    "TYPE WrString = STRING[255];",
    "PROCEDURE WrCh(c: CHAR); BEGIN Write(c) END;",
    "PROCEDURE WrB(x: BYTE); BEGIN Write(x, #10) END;",
    "PROCEDURE WrSI(x: SHORTINT); BEGIN Write(x, #10) END;",
    "PROCEDURE WrW(x: WORD); BEGIN Write(x, #10) END;",
    "PROCEDURE WrI(x: INTEGER); BEGIN Write(x, #10) END;",
    "PROCEDURE WrL(x: LONGINT); BEGIN Write(x, #10) END;",
    "PROCEDURE WrC(x: CHAR); BEGIN Write(x, #10) END;",
    "PROCEDURE WrS(x: WrString); BEGIN Write(x, #10) END;",
    "PROCEDURE WrBool(x: BOOLEAN); BEGIN IF x THEN Write('TRUE', #10) ELSE Write('FALSE', #10) END;",
};

// UART0 sends by polling: wait for an empty data register (UDRE0), then write it. The main
// program turns the transmitter on at double speed with the rate register at 0, so that a
// character costs the simulator few cycles. Numbers go through one string parameter, the only
// large cell the prelude takes from the 2 KB of RAM.
const std::vector<std::string> TargetPrelude = {
    "TYPE WrString = STRING[255];",
    "PROCEDURE WrCh(c: CHAR);",
    "BEGIN",
    "  REPEAT UNTIL (_UCSR0A AND $20) <> 0;",
    "  _UDR0 := c",
    "END;",
    "PROCEDURE WrS(x: WrString);",
    "VAR n: BYTE;",
    "BEGIN",
    "  n := 0;",
    "  WHILE n < LENGTH(x) DO BEGIN n := n + 1; WrCh(x[n]) END;",
    "  WrCh(#10)",
    "END;",
    "PROCEDURE WrB(x: BYTE); BEGIN WrS(INTTOSTR(x)) END;",
    "PROCEDURE WrSI(x: SHORTINT); BEGIN WrS(INTTOSTR(x)) END;",
    "PROCEDURE WrW(x: WORD); BEGIN WrS(INTTOSTR(x)) END;",
    "PROCEDURE WrI(x: INTEGER); BEGIN WrS(INTTOSTR(x)) END;",
    "PROCEDURE WrL(x: LONGINT); BEGIN WrS(INTTOSTR(x)) END;",
    "PROCEDURE WrC(x: CHAR); BEGIN WrCh(x); WrCh(#10) END;",
    "PROCEDURE WrBool(x: BOOLEAN); BEGIN IF x THEN WrS('TRUE') ELSE WrS('FALSE') END;",
};

// The end address of the data an Intel HEX file holds (data records and extended segment and
// linear address records).
uint32_t HexImageEnd(const std::string& text) {
  uint32_t base = 0;
  uint32_t end = 0;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() < 11 || line[0] != ':')
      continue;
    const auto field = [&](size_t at, size_t digits) {
      return static_cast<uint32_t>(std::stoul(line.substr(at, digits), nullptr, 16));
    };
    const uint32_t count = field(1, 2);
    const uint32_t address = field(3, 4);
    const uint32_t type = field(7, 2);
    if (type == 0)
      end = std::max(end, base + address + count);
    else if (type == 2 && line.size() >= 13)
      base = field(9, 4) << 4;
    else if (type == 4 && line.size() >= 13)
      base = field(9, 4) << 16;
  }
  return end;
}

} // namespace

std::vector<std::string> HostSource(const TDifferentialProgram& program) {
  std::vector<std::string> source = {"PROGRAM Main;"};
  source.insert(source.end(), HostPrelude.begin(), HostPrelude.end());
  source.insert(source.end(), program.Declarations.begin(), program.Declarations.end());
  source.push_back("BEGIN");
  source.insert(source.end(), program.Statements.begin(), program.Statements.end());
  source.push_back("END.");
  return source;
}

std::vector<std::string> TargetSource(const TDifferentialProgram& program, const TTargetDevice& device) {
  std::vector<std::string> source = {device.Heading + " PROGRAM Main;", "VECTOR LONGJMP RESET;"};
  source.insert(source.end(), TargetPrelude.begin(), TargetPrelude.end());
  source.insert(source.end(), program.Declarations.begin(), program.Declarations.end());
  source.push_back("BEGIN");
  source.insert(source.end(), device.Setup.begin(), device.Setup.end());
  source.push_back("  _UCSR0A := $02; _UCSR0B := $08;");
  source.insert(source.end(), program.Statements.begin(), program.Statements.end());
  // An empty statement first, so that a body ending without ";" still closes its statement.
  source.push_back("  ;{#P  cli}{#P  sleep}");
  source.push_back("END.");
  return source;
}

TSideRun RunOnHost(const std::vector<std::string>& source) {
  TSideRun run;
  TTempDir dir;
  dir.Write("main.pas", Joined(source));
  const TSpawnResult compiled =
      Spawn({"fpc", "-Mtp", "-vew", "-FE" + dir.Path(), "-FU" + dir.Path(), dir / "main.pas"}, dir / "fpc.log",
            std::chrono::seconds(120));
  if (!compiled.Ran || compiled.ExitCode != 0) {
    run.Error = "fpc failed: " + compiled.Problem + "\n" + ReadIfThere(dir / "fpc.log");
    return run;
  }
  const TSpawnResult ran = Spawn({dir / "main"}, dir / "out.txt", std::chrono::seconds(20));
  run.Output = ReadIfThere(dir / "out.txt");
  if (!ran.Ran || ran.ExitCode != 0) {
    run.Error = "the host program failed: " + ran.Problem + " exit code " + std::to_string(ran.ExitCode);
    return run;
  }
  run.Ok = true;
  return run;
}

namespace {

// The project of a target build; includePAS and writeSym are its debug outputs (the source as
// comments in the assembly text, the symbol file).
std::string TargetProject(const TTargetOptions& options, bool includePAS, bool writeSym) {
  const auto flag = [](const char* key, bool on) { return std::string(key) + "=" + (on ? "1" : "0"); };
  return CrLf({"[General]", "CPU=" + options.Device.DeviceFile, "MainFileName=Main.pas", "OutputFile=OUT",
               flag("HasFarCall", options.HasFarCall), flag("HasMult", options.HasMult),
               flag("Tiny", options.Tiny), flag("IncludePAS", includePAS), flag("WriteSym", writeSym),
               "[Sources]", "Source1=Main.pas", "Source2=Runtime.Asm", "Source3=Undefined"});
}

// The ROM image of a build of the project in `dir` with the given debug outputs; a test failure
// and "" when the build fails.
std::string ImageWithDebugOutputs(const TTempDir& dir, const TTargetOptions& options, bool includePAS,
                                  bool writeSym) {
  dir.Write("Main.Prj", TargetProject(options, includePAS, writeSym));
  std::string messages;
  if (RunDriver("build '" + (dir / "Main.Prj") + "' 2>&1", messages) != 0) {
    ADD_FAILURE() << "the build with IncludePAS=" << includePAS << " WriteSym=" << writeSym << " failed:\n"
                  << messages;
    return "";
  }
  return ReadIfThere(ResolveFileName(dir / "OUT.ROM"));
}

// The debug outputs ask only for comment and marker lines in the assembly text and a symbol
// file: every program built with them must give the image of the build without them. One build
// with both tells; only when it differs does each option alone show which changed the image.
void ExpectSameImageWithDebugOutputs(const TTempDir& dir, const TTargetOptions& options,
                                     const std::string& image) {
  if (ImageWithDebugOutputs(dir, options, true, true) == image)
    return;
  for (const auto& [includePAS, writeSym] :
       {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
    const std::string other = ImageWithDebugOutputs(dir, options, includePAS, writeSym);
    if (other == image)
      continue;
    size_t at = 0;
    while (at < std::min(image.size(), other.size()) && image[at] == other[at])
      ++at;
    ADD_FAILURE() << "the build with IncludePAS=" << includePAS << " WriteSym=" << writeSym
                  << " changes the image: " << image.size() << " bytes without them, " << other.size()
                  << " with them, first difference at byte $" << std::hex << at << std::dec;
  }
}

} // namespace

TSideRun RunOnTarget(const std::vector<std::string>& source, const TTargetOptions& options) {
  TSideRun run;
  TTempDir dir;
  dir.Write("Main.pas", CrLf(source));
  dir.Write("Main.Prj", TargetProject(options, false, false));
  std::string messages;
  if (RunDriver("build '" + (dir / "Main.Prj") + "' 2>&1", messages) != 0) {
    run.Error = "the build failed:\n" + messages;
    return run;
  }
  const std::string hexFile = ResolveFileName(dir / "OUT.hex");
  run.ImageBytes = HexImageEnd(ReadIfThere(hexFile));
  const std::string image = ReadIfThere(ResolveFileName(dir / "OUT.ROM"));
  TSimulatedAvr avr(options.Device.Mcu);
  if (!avr.Valid() || !avr.LoadFlashHex(hexFile)) {
    run.Error = avr.Error();
    return run;
  }
  const TSimulatedAvr::TRunResult result = avr.Run(options.Cycles);
  run.Output = avr.UartOutput();
  if (result != TSimulatedAvr::TRunResult::Finished) {
    std::ostringstream why;
    why << (result == TSimulatedAvr::TRunResult::Crashed ? "the program crashed" : "the program did not finish")
        << " at PC $" << std::hex << avr.ProgramCounter() << std::dec << " after " << avr.Cycles() << " cycles";
    run.Error = why.str();
    return run;
  }
  run.Ok = true;
  ExpectSameImageWithDebugOutputs(dir, options, image);
  return run;
}

TDifferentialRun RunDifferential(const TDifferentialProgram& program, const TTargetOptions& options) {
  TDifferentialRun run;
  // The two builds share nothing; the host compiler's start-up is the slow half, so it runs
  // beside the simulation.
  std::thread host([&] { run.Host = RunOnHost(HostSource(program)); });
  run.Target = RunOnTarget(TargetSource(program, options.Device), options);
  host.join();
  return run;
}

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty())
    lines.push_back(line);
  return lines;
}

} // namespace

bool ExpectSameOutput(const TDifferentialProgram& program, const TTargetOptions& options) {
  const TDifferentialRun run = RunDifferential(program, options);
  std::vector<std::string> body = program.Declarations;
  body.push_back("BEGIN");
  body.insert(body.end(), program.Statements.begin(), program.Statements.end());
  if (!run.Host.Ok) {
    ADD_FAILURE() << "host side: " << run.Host.Error << "\n" << Numbered(HostSource(program));
    return false;
  }
  if (!run.Target.Ok) {
    ADD_FAILURE() << "target side: " << run.Target.Error << "\nprinted so far:\n"
                  << run.Target.Output << "\n" << Numbered(TargetSource(program, options.Device));
    return false;
  }
  const std::vector<std::string> expected = Lines(run.Host.Output);
  const std::vector<std::string> got = Lines(run.Target.Output);
  std::ostringstream differences;
  int count = 0;
  for (size_t i = 0; i < std::max(expected.size(), got.size()); ++i) {
    const std::string want = i < expected.size() ? expected[i] : "(nothing)";
    const std::string have = i < got.size() ? got[i] : "(nothing)";
    if (want != have && ++count <= 12)
      differences << "output line " << (i + 1) << ": Free Pascal printed " << want << ", the target " << have << "\n";
  }
  if (count == 0)
    return true;
  ADD_FAILURE() << count << " lines differ\n" << differences.str() << Numbered(body);
  return false;
}

void ExpectSameOutputUnderEachFrameState(const TDifferentialProgram& program,
                                         const std::function<std::vector<std::string>(const char*)>& routines) {
  for (const char* directive : {"{#K-}", "{#K+}"}) {
    SCOPED_TRACE(directive);
    TDifferentialProgram withRoutines = program;
    const std::vector<std::string> lines = routines(directive);
    withRoutines.Declarations.insert(withRoutines.Declarations.end(), lines.begin(), lines.end());
    ExpectSameOutput(withRoutines);
  }
}
