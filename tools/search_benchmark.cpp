// Times the search bar's All (replace every match over the entire scope) on a page of the real
// main window, drawn offscreen, for pages of growing size: the time must grow with the page,
// not with its square. Run by hand (not a test):
//
//   build/bin/search_benchmark [--benchmark_filter=...]
//
// The page holds `lines` lines of about 42 bytes, nine of ten with "alpha" once (so 20000 lines
// make an 844 KB file with 18000 matches), in Windows-1252 (every tenth line holds an "ä") with
// CR LF line ends; "alpha" becomes "OMEGA". The counters give the lines, the replacements and the microseconds per replacement.

#include "ide/main_window.h"
#include "ide/search_bar.h"
#include "platform/file_names.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

QTemporaryDir* Folder = nullptr; // program folder, settings and the page's file

// The page's file: lines of a Pascal program, most of them naming alpha, a few with a
// Windows-1252 letter.
std::string WritePage(int lines) {
  const std::string fileName = Folder->path().toStdString() + "/Page" + std::to_string(lines) + ".pas";
  std::ofstream out(fileName, std::ios::binary);
  char line[96];
  for (int n = 0; n < lines; ++n) {
    if (n % 10 == 9)
      std::snprintf(line, sizeof line, "  { Z\xE4hler %6d: no match on this line }\r\n", n);
    else
      std::snprintf(line, sizeof line, "  alpha := beta + %6d; { next steps }\r\n", n);
    out << line;
  }
  return fileName;
}

void ReplaceAllOverTheEntireScope(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string fileName = WritePage(lines);
  TfmNewEditor window;
  window.resize(1200, 800);
  window.show();
  if (!window.NewEditor(fileName, 1, TEditorAction::eaLoadFile)) {
    state.SkipWithError("the page could not be opened");
    return;
  }
  QApplication::processEvents();
  TSearchPanel& bar = *window.SearchPanel;
  bar.cbEntireScope->setChecked(true);
  bar.ebSearch->setText("alpha");
  bar.ebReplace->setText("OMEGA");
  QsciScintilla* editor = window.Page(0)->SynEdit();
  const QString original = editor->text();
  int replaced = 0;
  for (auto _ : state) {
    bar.bbReplaceAllClick();
    QApplication::processEvents(); // the repaint the user waits for
    state.PauseTiming();
    replaced = static_cast<int>(editor->text().count("OMEGA"));
    editor->undo();
    if (editor->text() != original)
      state.SkipWithError("one undo step did not restore the page");
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["lines"] = lines;
  state.counters["replaced"] = replaced;
  state.counters["us_per_replacement"] = benchmark::Counter(
      replaced, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
}

BENCHMARK(ReplaceAllOverTheEntireScope)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir folder;
  Folder = &folder;
  // The window's settings go to a folder of the benchmark's own, never the user's.
  qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
  qputenv("XDG_CACHE_HOME", folder.path().toLocal8Bit());
  QApplication application(argc, argv);
  SetExeDir(folder.path().toStdString() + "/");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
