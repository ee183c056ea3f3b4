// Times a whole build of one generated module of plain instruction lines (every pass, the ROM
// and HEX files) against GNU avr-as assembling the same instructions, in one run.
//
//   asm_benchmark [lines [runs]]      (200000 lines, best of 3 runs by default)
//
// Each run starts one process of ours (three builds, its best kept) and one avr-as, in turn.
//
// The code image holds 256000 bytes, so the module starts over at address 0 (ORG 0) every
// 100000 instructions; avr-as gets the instructions alone.

#include "assembler/assembler_state.h"
#include "assembler/build_driver.h"
#include "platform/file_names.h"
#include "platform/globals.h"
#include "platform/window_services.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Keeps the message panel's lines for a report after a failed build.
class TQuietWindow : public TConsoleWindowServices {
public:
  std::vector<std::string> Lines;
  void AddMessage(const std::string& line) override { Lines.push_back(line); }
  void ShowMessageBox(TMessageBoxKind, const std::string& text) override { Lines.push_back(text); }
};

struct TInstruction {
  std::string Ours;
  std::string Gnu;
};

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// A mix of one-word instructions with varied registers and constants; both spellings are
// built from the same fields.
TInstruction MakeInstruction(size_t i) {
  const int rd = static_cast<int>(i % 32);
  const int rr = static_cast<int>((i * 7 + 3) % 32);
  const int hi = 16 + static_cast<int>(i % 16);
  const int k = static_cast<int>((i * 37) & 0xFF);
  const int io = static_cast<int>((i * 5) % 64);
  char ours[64];
  char gnu[64];
  switch (i % 12) {
  case 0:
    std::snprintf(ours, sizeof ours, "\tLDI R%d,%d", hi, k);
    std::snprintf(gnu, sizeof gnu, "\tldi r%d,%d", hi, k);
    break;
  case 1:
    std::snprintf(ours, sizeof ours, "\tMOV R%d,R%d", rd, rr);
    std::snprintf(gnu, sizeof gnu, "\tmov r%d,r%d", rd, rr);
    break;
  case 2:
    std::snprintf(ours, sizeof ours, "\tADD R%d,R%d", rd, rr);
    std::snprintf(gnu, sizeof gnu, "\tadd r%d,r%d", rd, rr);
    break;
  case 3:
    std::snprintf(ours, sizeof ours, "\tSUBI R%d,$%02X", hi, k);
    std::snprintf(gnu, sizeof gnu, "\tsubi r%d,0x%02X", hi, k);
    break;
  case 4:
    std::snprintf(ours, sizeof ours, "\tINC R%d", rd);
    std::snprintf(gnu, sizeof gnu, "\tinc r%d", rd);
    break;
  case 5:
    std::snprintf(ours, sizeof ours, "\tEOR R%d,R%d", rd, rr);
    std::snprintf(gnu, sizeof gnu, "\teor r%d,r%d", rd, rr);
    break;
  case 6:
    std::snprintf(ours, sizeof ours, "\tANDI R%d,%d", hi, k);
    std::snprintf(gnu, sizeof gnu, "\tandi r%d,%d", hi, k);
    break;
  case 7:
    std::snprintf(ours, sizeof ours, "\tOUT %d,R%d", io, rd);
    std::snprintf(gnu, sizeof gnu, "\tout %d,r%d", io, rd);
    break;
  case 8:
    std::snprintf(ours, sizeof ours, "\tIN R%d,%d", rd, io);
    std::snprintf(gnu, sizeof gnu, "\tin r%d,%d", rd, io);
    break;
  case 9:
    std::snprintf(ours, sizeof ours, "\tCP R%d,R%d", rd, rr);
    std::snprintf(gnu, sizeof gnu, "\tcp r%d,r%d", rd, rr);
    break;
  case 10:
    std::snprintf(ours, sizeof ours, "\tSWAP R%d", rd);
    std::snprintf(gnu, sizeof gnu, "\tswap r%d", rd);
    break;
  default:
    std::snprintf(ours, sizeof ours, "\tNOP");
    std::snprintf(gnu, sizeof gnu, "\tnop");
    break;
  }
  return {ours, Lower(gnu)};
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs a program and waits for it; its exit status, or -1 when it could not be started.
int RunProgram(const std::vector<std::string>& args) {
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Builds the project BENCH in `folder` `builds` times in this process, as the window program
// builds again and again; the best time, or a negative number after a failed build (its
// messages printed).
double TimeOurBuilds(const std::string& folder, int builds) {
  TQuietWindow window;
  SetWindowServices(&window);
  Globals.ProjectList = {"BENCH", folder, "Standard Targets", "ATmega328P.inc", "BENCH.ASM"};
  Globals.OutputFileName = "BENCH";
  Globals.Options = TOptionFlags{};
  double best = 1e9;
  for (int build = 0; build < builds; ++build) {
    window.Lines.clear();
    const auto start = std::chrono::steady_clock::now();
    LinkProject();
    best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
    if (AssemblerPass.AsmErrorRaised || !FileExists(folder + "BENCH.HEX")) {
      for (const std::string& line : window.Lines)
        std::printf("  %s\n", line.c_str());
      best = -1;
      break;
    }
  }
  SetWindowServices(nullptr);
  return best;
}

} // namespace

int main(int argc, char** argv) {
  // One side of a run: asm_benchmark --ours FOLDER BUILDS writes its best time to FOLDER/ours.time.
  if (argc == 4 && std::string(argv[1]) == "--ours") {
    const std::string folder = argv[2];
    const double best = TimeOurBuilds(folder, std::max(1, std::atoi(argv[3])));
    std::ofstream(folder + "ours.time") << best;
    return best < 0 ? 1 : 0;
  }
  const size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quillon_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream ours(dir / "BENCH.ASM", std::ios::binary);
    std::ofstream gnu(dir / "bench.s", std::ios::binary);
    for (size_t i = 0; i < count; ++i) {
      if (i % 100000 == 0 && i > 0) ours << "\tORG 0\r\n";
      const TInstruction instruction = MakeInstruction(i);
      ours << instruction.Ours << "\r\n";
      gnu << instruction.Gnu << "\n";
    }
  }
  const std::string folder = IncludeTrailingSeparator(dir.string());

  // Each run starts one process of each side in turn, so that both meet the same moments of a
  // shared machine (whose cores differ in speed from one moment to the next). Our process
  // builds three times and keeps its best, as the window program builds again and again. Each
  // side's best run counts: the machine's noise only ever adds time.
  double ours = 1e9;
  double gnu = 1e9;
  bool built = true;
  int gnuStatus = 0;
  for (int run = 0; run < runs && built && gnuStatus == 0; ++run) {
    built = RunProgram({"/proc/self/exe", "--ours", folder, "3"}) == 0;
    double time = -1;
    std::ifstream(folder + "ours.time") >> time;
    built = built && time >= 0;
    if (built)
      ours = std::min(ours, time);
    const auto start = std::chrono::steady_clock::now();
    gnuStatus = RunProgram({"avr-as", "-mmcu=atmega328p", "-o", (dir / "bench.o").string(), (dir / "bench.s").string()});
    gnu = std::min(gnu, Seconds(std::chrono::steady_clock::now() - start));
  }

  std::printf("%zu instruction lines, best of %d runs\n", count, runs);
  std::printf("Quillon build (all passes, ROM and HEX): %.3f s%s\n", ours, built ? "" : "  (FAILED)");
  std::printf("avr-as (object file):                    %.3f s%s\n", gnu, gnuStatus == 0 ? "" : "  (FAILED)");
  if (gnu > 0) std::printf("ratio Quillon / avr-as:                  %.2f\n", ours / gnu);
  std::filesystem::remove_all(dir);
  return built && gnuStatus == 0 ? 0 : 1;
}
