// Generates the benchmark inputs and times whole processes of ours against their peers, in turn
// (ours, peer, ours, peer ...), so that both meet the same moments of a shared machine:
//
//   perf_benchmark build [lines] [runs]     headless_build build of an N-line module against
//                                            GNU avr-as + avr-ld + avr-objcopy -O ihex
//   perf_benchmark fit [routines]           a Pascal program of N routines built as a project:
//                                            fitting attempts and build time / compile time
//   perf_benchmark compile [routines] [runs] [blocks] headless_build compile against fpc -Mtp
//   perf_benchmark line [statements] [numbers] [terms] [runs]  headless_build compile of
//                                            programs whose statements, table of numbers or
//                                            expression stand on one line, against the same
//                                            text on a line per statement, number or term
//   perf_benchmark all                      the four, 5 runs each: build of 200000 lines, fit
//                                            of 145 and of 260 routines, compile of 360
//                                            routines in 3 blocks, lines of 20000 statements,
//                                            of 16000 numbers and of 3000 terms
//   perf_benchmark pascal ROUTINES FILE [BLOCKS] writes the generated Pascal program (for profiling)
//   perf_benchmark asm LINES FILE           writes the generated module in our syntax
//
// Times are medians of the runs (at least 5); memory is the peak resident set (wait4's
// ru_maxrss) of the largest process of each side. headless_build is taken from beside this
// program, with its Lib/ and Default/ folders, and run from a copy of them whose Lib/ also holds
// BENCHCHIP.inc: the ATmega328P without a flash end (the GNU linker gets a 1024K text region)
// and with 64 KB of data memory, since the programs measured are larger than any chip's flash
// that compiled code may run on (128 KB), which a build refuses: the build only warns that it
// could not check the code image's size.

#include "tools/generated_programs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct TProcessCost {
  bool Ok = true;
  double Seconds = 0;
  long PeakKb = 0;  // the largest ru_maxrss of the processes
};

// Runs the programs one after another, each waited for; stops at the first failure. Standard
// output goes to `outputFile` when one is named (else to /dev/null).
TProcessCost RunPrograms(const std::vector<std::vector<std::string>>& programs, const std::string& outputFile = "") {
  TProcessCost cost;
  const auto start = std::chrono::steady_clock::now();
  for (const auto& args : programs) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = outputFile.empty() ? "/dev/null" : outputFile;
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      cost.Ok = false;
      break;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      cost.Ok = false;
      break;
    }
    cost.PeakKb = std::max(cost.PeakKb, usage.ru_maxrss);
  }
  cost.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return cost;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct TComparison {
  bool Ok = true;
  double Ours = 0;  // median seconds
  double Peer = 0;
  double OursBest = 0;  // fastest run: on a shared machine the least disturbed one
  double PeerBest = 0;
  long OursKb = 0;
  long PeerKb = 0;
};

TComparison Compare(const std::vector<std::vector<std::string>>& ours,
                    const std::vector<std::vector<std::string>>& peer, int runs) {
  TComparison result;
  std::vector<double> oursTimes, peerTimes;
  for (int run = 0; run < runs && result.Ok; ++run) {
    const TProcessCost a = RunPrograms(ours);
    const TProcessCost b = RunPrograms(peer);
    result.Ok = a.Ok && b.Ok;
    oursTimes.push_back(a.Seconds);
    peerTimes.push_back(b.Seconds);
    result.OursKb = std::max(result.OursKb, a.PeakKb);
    result.PeerKb = std::max(result.PeerKb, b.PeakKb);
  }
  result.Ours = Median(oursTimes);
  result.Peer = Median(peerTimes);
  result.OursBest = oursTimes.empty() ? 0 : *std::min_element(oursTimes.begin(), oursTimes.end());
  result.PeerBest = peerTimes.empty() ? 0 : *std::min_element(peerTimes.begin(), peerTimes.end());
  return result;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// One plain instruction in our spelling and in GNU's, built from the same fields: a mix of
// one-word instructions with varied registers and constants.
void MakeInstruction(size_t i, std::string& ours, std::string& gnu) {
  const int rd = static_cast<int>(i % 32);
  const int rr = static_cast<int>((i * 7 + 3) % 32);
  const int hi = 16 + static_cast<int>(i % 16);
  const int k = static_cast<int>((i * 37) & 0xFF);
  const int io = static_cast<int>((i * 5) % 64);
  char a[64];
  char b[64];
  switch (i % 12) {
  case 0: std::snprintf(a, sizeof a, "\tLDI R%d,%d", hi, k); std::snprintf(b, sizeof b, "\tldi r%d,%d", hi, k); break;
  case 1: std::snprintf(a, sizeof a, "\tMOV R%d,R%d", rd, rr); std::snprintf(b, sizeof b, "\tmov r%d,r%d", rd, rr); break;
  case 2: std::snprintf(a, sizeof a, "\tADD R%d,R%d", rd, rr); std::snprintf(b, sizeof b, "\tadd r%d,r%d", rd, rr); break;
  case 3: std::snprintf(a, sizeof a, "\tSUBI R%d,$%02X", hi, k); std::snprintf(b, sizeof b, "\tsubi r%d,0x%02X", hi, k); break;
  case 4: std::snprintf(a, sizeof a, "\tINC R%d", rd); std::snprintf(b, sizeof b, "\tinc r%d", rd); break;
  case 5: std::snprintf(a, sizeof a, "\tEOR R%d,R%d", rd, rr); std::snprintf(b, sizeof b, "\teor r%d,r%d", rd, rr); break;
  case 6: std::snprintf(a, sizeof a, "\tANDI R%d,%d", hi, k); std::snprintf(b, sizeof b, "\tandi r%d,%d", hi, k); break;
  case 7: std::snprintf(a, sizeof a, "\tOUT %d,R%d", io, rd); std::snprintf(b, sizeof b, "\tout %d,r%d", io, rd); break;
  case 8: std::snprintf(a, sizeof a, "\tIN R%d,%d", rd, io); std::snprintf(b, sizeof b, "\tin r%d,%d", rd, io); break;
  case 9: std::snprintf(a, sizeof a, "\tCP R%d,R%d", rd, rr); std::snprintf(b, sizeof b, "\tcp r%d,r%d", rd, rr); break;
  case 10: std::snprintf(a, sizeof a, "\tSWAP R%d", rd); std::snprintf(b, sizeof b, "\tswap r%d", rd); break;
  default: std::snprintf(a, sizeof a, "\tNOP"); std::snprintf(b, sizeof b, "\tnop"); break;
  }
  ours = a;
  gnu = Lower(b);
}

// The module in our syntax (CR LF lines, as the editor saves them; ORG 0 every 100000
// instructions, since the code image holds 256000 bytes) and in GNU's (the instructions alone).
void WriteModules(size_t lines, const fs::path& ours, const fs::path& gnu) {
  std::ofstream a(ours, std::ios::binary);
  std::ofstream b(gnu, std::ios::binary);
  std::string x, y;
  for (size_t i = 0; i < lines; ++i) {
    if (i % 100000 == 0 && i > 0) a << "\tORG 0\r\n";
    MakeInstruction(i, x, y);
    a << x << "\r\n";
    if (!gnu.empty()) b << y << "\n";
  }
}

size_t CountLines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

void WriteFile(const fs::path& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

std::string ReadFile(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A project for the BENCHCHIP: the main Pascal program, then `module` when one is named, then
// the runtime library. A build needs a Pascal main file, so the module's build gets an empty one.
void WriteProject(const fs::path& dir, const std::string& mainFile, const std::string& module = "") {
  std::string sources = "Source1=" + mainFile + "\r\n";
  if (!module.empty()) sources += "Source2=" + module + "\r\nSource3=Runtime.Asm\r\nSource4=Undefined\r\n";
  else sources += "Source2=Runtime.Asm\r\nSource3=Undefined\r\n";
  WriteFile(dir / "BENCH.Prj", "[General]\r\nCPU=BENCHCHIP.inc\r\nMainFileName=" + mainFile +
                                   "\r\nOutputFile=BENCH\r\n[Sources]\r\n" + sources);
}

fs::path WorkFolder(const std::string& what) {
  const fs::path dir = fs::temp_directory_path() / ("quillon_bench_" + what + "_" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

// The copy of the program folder that the benchmarks run (see the head of this file), removed
// when the benchmark ends.
struct TProgramCopy {
  fs::path Folder;
  TProgramCopy() : Folder(WorkFolder("program")) {
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    for (const char* sub : {"Lib", "Default"})
      fs::copy(bin / sub, Folder / sub, fs::copy_options::recursive);
    std::error_code ec;
    fs::create_hard_link(bin / "headless_build", Folder / "headless_build", ec);
    if (ec) fs::copy_file(bin / "headless_build", Folder / "headless_build");
    std::string device = ReadFile(Folder / "Lib" / "ATmega328P.inc");
    const std::string flashEnd = ".EQU FLASHEND = $7FFF";
    device.replace(device.find(flashEnd), flashEnd.size(), "; no FLASHEND");
    // The largest generated programs hold more variables than the chip's 2 KB of RAM.
    for (const std::string ramEnd : {".EQU RAMEND = $08FF", ".EQU XRAMEND = $08FF"})
      device.replace(device.find(ramEnd), ramEnd.size(), ramEnd.substr(0, ramEnd.size() - 5) + "$FFFF");
    WriteFile(Folder / "Lib" / "BENCHCHIP.inc", device);
  }
  ~TProgramCopy() { fs::remove_all(Folder); }
};

fs::path ProgramFolder;

std::string Headless() { return (ProgramFolder / "headless_build").string(); }

bool BenchBuild(size_t lines, int runs) {
  const fs::path dir = WorkFolder("build");
  WriteModules(lines, dir / "BENCH.Asm", dir / "bench.s");
  WriteFile(dir / "Main.pas", "PROGRAM Main;\r\nBEGIN\r\nEND.\r\n");
  WriteProject(dir, "Main.pas", "BENCH.Asm");
  const std::string s = (dir / "bench.s").string(), o = (dir / "bench.o").string();
  const std::string elf = (dir / "bench.elf").string(), hex = (dir / "bench.hex").string();
  const TComparison c = Compare({{Headless(), "build", (dir / "BENCH.Prj").string()}},
                                {{"avr-as", "-mmcu=atmega328p", "-o", o, s},
                                 {"avr-ld", "-mavr5", "--defsym=__TEXT_REGION_LENGTH__=1024K", "-o", elf, o},
                                 {"avr-objcopy", "-O", "ihex", elf, hex}},
                                runs);
  std::printf("Whole build of a %zu-line module, median of %d alternating runs\n", lines, runs);
  std::printf("  ours headless_build build : %.3f s  peak %ld KB%s\n", c.Ours, c.OursKb, c.Ok ? "" : "  (FAILED)");
  std::printf("  avr-as + avr-ld + objcopy  : %.3f s  peak %ld KB\n", c.Peer, c.PeerKb);
  if (c.Peer > 0 && c.PeerKb > 0)
    std::printf("  time ratio %.2f (target <= 1.0), memory ratio %.2f (target <= 1.0)\n", c.Ours / c.Peer,
                static_cast<double>(c.OursKb) / static_cast<double>(c.PeerKb));
  if (c.PeerBest > 0)
    std::printf("  best runs: ours %.3f s, peer %.3f s, ratio %.2f\n", c.OursBest, c.PeerBest, c.OursBest / c.PeerBest);
  fs::remove_all(dir);
  return c.Ok;
}

bool BenchFitting(size_t routines, int runs) {
  const size_t blocks = 1;
  const fs::path dir = WorkFolder("fit");
  const std::string program = GeneratedPascalProgram(routines, blocks);
  WriteFile(dir / "bench.pas", program);
  WriteProject(dir, "bench.pas");
  const fs::path log = dir / "build.log";
  const TProcessCost built = RunPrograms({{Headless(), "build", (dir / "BENCH.Prj").string()}}, log.string());
  const std::string messages = ReadFile(log);
  int attempts = 0;
  for (size_t at = messages.find("Fitting attempt "); at != std::string::npos; at = messages.find("Fitting attempt ", at + 1))
    if (messages.compare(at + 16, 9, "succeeded") != 0 && messages.compare(at + 16, 5, "ended") != 0) ++attempts;
  const TComparison c = Compare({{Headless(), "build", (dir / "BENCH.Prj").string()}},
                                {{Headless(), "compile", (dir / "bench.pas").string(), (dir / "BENCH.Prj").string()}},
                                runs);
  std::printf("Fitting: a %zu-line Pascal program of %zu routines\n", CountLines(program), routines);
  std::printf("  fitting attempts %d (target <= 6)%s\n", attempts, built.Ok ? "" : "  (BUILD FAILED)");
  if (c.Peer > 0)
    std::printf("  build %.3f s, compile %.3f s: build / compile %.1f\n", c.Ours, c.Peer, c.Ours / c.Peer);
  fs::remove_all(dir);
  return built.Ok && c.Ok;
}

bool BenchCompile(size_t routines, size_t blocks, int runs) {
  const fs::path dir = WorkFolder("compile");
  const std::string program = GeneratedPascalProgram(routines, blocks);
  WriteFile(dir / "bench.pas", program);
  WriteProject(dir, "bench.pas");
  const TComparison c = Compare({{Headless(), "compile", (dir / "bench.pas").string(), (dir / "BENCH.Prj").string()}},
                                {{"fpc", "-Mtp", "-FE" + dir.string(), (dir / "bench.pas").string()}}, runs);
  std::printf("Compile of a %zu-line Pascal program of %zu routines, median of %d alternating runs\n",
              CountLines(program), routines, runs);
  std::printf("  ours headless_build compile : %.3f s  peak %ld KB%s\n", c.Ours, c.OursKb, c.Ok ? "" : "  (FAILED)");
  std::printf("  fpc -Mtp                    : %.3f s  peak %ld KB\n", c.Peer, c.PeerKb);
  if (c.Peer > 0) std::printf("  time ratio %.2f (target <= 0.2)\n", c.Ours / c.Peer);
  fs::remove_all(dir);
  return c.Ok;
}

// A program of `count` assignments, of a typed constant table of `count` numbers, or of one
// expression of `count` terms that mix a constant with a variable, with the statements, numbers
// or terms joined by `separator`: a blank or nothing keeps them on one line, a line end puts each
// on its own.
std::string StatementsProgram(size_t count, const std::string& separator) {
  std::ostringstream p;
  p << "PROGRAM Bench;\r\nVAR L: LONGINT;\r\nBEGIN\r\n  L := 0;";
  for (size_t i = 0; i < count; ++i) p << separator << "L := L + " << (i * 37) % 1000 << ";";
  p << "\r\nEND.\r\n";
  return p.str();
}

std::string TableProgram(size_t count, const std::string& separator) {
  std::ostringstream p;
  p << "PROGRAM Bench;\r\nCONST T: ARRAY[1.." << count << "] OF WORD = (";
  for (size_t i = 0; i < count; ++i) p << (i > 0 ? "," + separator : "") << (i * 7919) % 65536;
  p << ");\r\nBEGIN\r\nEND.\r\n";
  return p.str();
}

std::string ExpressionProgram(size_t count, const std::string& separator) {
  std::ostringstream p;
  p << "PROGRAM Bench;\r\nCONST N = 3;\r\nVAR L, A: LONGINT;\r\nBEGIN\r\n  L := A";
  for (size_t i = 0; i < count; ++i) p << separator << "+N*A-" << i % 100;
  p << ";\r\nEND.\r\n";
  return p.str();
}

// Compiles the text on one line against the same text on many; reading a line must cost what
// reading its characters costs, wherever the line ends fall.
bool BenchOneLine(const std::string& what, const std::string& oneLine, const std::string& manyLines, int runs) {
  const fs::path dir = WorkFolder("line");
  WriteFile(dir / "one.pas", oneLine);
  WriteFile(dir / "many.pas", manyLines);
  WriteProject(dir, "one.pas");
  const TComparison c = Compare({{Headless(), "compile", (dir / "one.pas").string(), (dir / "BENCH.Prj").string()}},
                                {{Headless(), "compile", (dir / "many.pas").string(), (dir / "BENCH.Prj").string()}},
                                runs);
  std::printf("Compile of %s, median of %d alternating runs\n", what.c_str(), runs);
  std::printf("  on one line   : %.3f s  peak %ld KB%s\n", c.Ours, c.OursKb, c.Ok ? "" : "  (FAILED)");
  std::printf("  on %zu lines : %.3f s  peak %ld KB\n", CountLines(manyLines), c.Peer, c.PeerKb);
  if (c.Peer > 0) std::printf("  time ratio %.2f (target <= 3.0)\n", c.Ours / c.Peer);
  fs::remove_all(dir);
  return c.Ok;
}

bool BenchLines(size_t statements, size_t numbers, size_t terms, int runs) {
  bool ok = BenchOneLine(std::to_string(statements) + " statements", StatementsProgram(statements, " "),
                         StatementsProgram(statements, "\r\n  "), runs);
  ok = BenchOneLine("a table of " + std::to_string(numbers) + " numbers", TableProgram(numbers, " "),
                    TableProgram(numbers, "\r\n  "), runs) && ok;
  return BenchOneLine("an expression of " + std::to_string(terms) + " terms without blanks",
                      ExpressionProgram(terms, ""), ExpressionProgram(terms, "\r\n  "), runs) && ok;
}

size_t Number(int argc, char** argv, int index, size_t fallback) {
  return argc > index ? std::strtoul(argv[index], nullptr, 10) : fallback;
}

int Usage() {
  std::fprintf(stderr, "usage: perf_benchmark build [lines] [runs] | fit [routines] | compile [routines] [runs] [blocks]\n"
                       "       perf_benchmark line [statements] [numbers] [terms] [runs] | all\n"
                       "       perf_benchmark pascal ROUTINES FILE [BLOCKS] | asm LINES FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  if (mode == "pascal" && (argc == 4 || argc == 5)) {
    WriteFile(argv[3], GeneratedPascalProgram(Number(argc, argv, 2, 100), Number(argc, argv, 4, 1)));
    return 0;
  }
  if (mode == "asm" && argc == 4) {
    WriteModules(Number(argc, argv, 2, 1000), argv[3], "");
    return 0;
  }
  if (mode != "build" && mode != "fit" && mode != "compile" && mode != "line" && mode != "all") return Usage();
  const TProgramCopy program;
  ProgramFolder = program.Folder;
  const int runs = std::max(5, static_cast<int>(Number(argc, argv, 3, 5)));
  if (mode == "build") return BenchBuild(Number(argc, argv, 2, 200000), runs) ? 0 : 1;
  if (mode == "fit") return BenchFitting(Number(argc, argv, 2, 145), 5) ? 0 : 1;
  if (mode == "compile") return BenchCompile(Number(argc, argv, 2, 360), Number(argc, argv, 4, 3), runs) ? 0 : 1;
  if (mode == "line")
    return BenchLines(Number(argc, argv, 2, 20000), Number(argc, argv, 3, 16000), Number(argc, argv, 4, 3000),
                      std::max(5, static_cast<int>(Number(argc, argv, 5, 5)))) ? 0 : 1;
  bool ok = BenchBuild(200000, 5);
  ok = BenchFitting(145, 5) && ok;
  ok = BenchFitting(260, 5) && ok;
  ok = BenchLines(20000, 16000, 3000, 5) && ok;
  return BenchCompile(360, 3, 5) && ok ? 0 : 1;
}
