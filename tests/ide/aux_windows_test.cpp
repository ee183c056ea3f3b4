// The symbols, memory-map and listing windows: the symbol search, the map of a real build's
// segments (drawn and measured) and the listing's double click.
#include "tests/ide/window_fixture.h"

#include "assembler/build_driver.h"
#include "ide/aux_windows.h"
#include "support/recording_window_services.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>

#include <algorithm>

namespace {

// Swaps the window's input query and message box for lambdas. Each query is recorded as
// "caption|prompt" and each message as its text. The query answers with answer, and returns false,
// as Cancel does, when answer is empty.
class SymbolsWindowTest : public ::testing::Test {
protected:
  SymbolsWindowTest() {
    symbols.InputQuery = [this](const QString& caption, const QString& prompt, QString& value) {
      queries.push_back((caption + "|" + prompt).toStdString());
      if (answer.empty())
        return false;
      value = QString::fromStdString(answer);
      return true;
    };
    symbols.ShowMessage = [this](const QString& text) { messages.push_back(text.toStdString()); };
  }

  TSymbolsWindow symbols;
  std::string answer; // empty: Cancel
  std::vector<std::string> queries;
  std::vector<std::string> messages;
};

// The search text is upper-cased: "start" is reported as "START" not found while the memo is
// empty.
TEST_F(SymbolsWindowTest, SearchSelectsTheSymbolOrSaysItIsNotFound) {
  EXPECT_EQ(symbols.windowTitle().toStdString(), "Symbols");
  EXPECT_TRUE(symbols.PlusMemo1->isReadOnly());
  EXPECT_EQ(symbols.SpeedButton1->toolTip().toStdString(), "Find a symbol");

  answer = "start";
  symbols.SpeedButton1->click();
  EXPECT_EQ(queries, std::vector<std::string>{"Symbol Search|Enter symbol to search for..."});
  EXPECT_EQ(messages, std::vector<std::string>{"\"START\" not found"}) << "the empty memo";

  // Only the first search added a message; here START on block 1 is selected even though the caret
  // was at the end and Start2 comes later.
  symbols.PlusMemo1->setPlainText("0000 MAIN\n0010 START\n0020 LOOP\n0030 Start2");
  QTextCursor end = symbols.PlusMemo1->textCursor();
  end.movePosition(QTextCursor::End);
  symbols.PlusMemo1->setTextCursor(end); // the search starts at the top, not at the caret
  symbols.SpeedButton1->click();
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(symbols.PlusMemo1->textCursor().selectedText().toStdString(), "START");
  EXPECT_EQ(symbols.PlusMemo1->textCursor().blockNumber(), 1);

  // On Cancel no message is added and the earlier selection stays.
  answer = "";
  symbols.SpeedButton1->click(); // Cancel: nothing moves, nothing is said
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(symbols.PlusMemo1->textCursor().selectedText().toStdString(), "START");
}

// The map of the ranges left by a real build of a small assembly project.
class MapViewTest : public ::testing::Test {
protected:
  // Points the program folder at a temporary exe/ whose device include sets RAMSTART to $60, where
  // the data ranges start, and clears the segment state left by other builds.
  void SetUp() override {
    savedExeDir_ = ExeDir();
    SetExeDir(dir / "exe/");
    dir.Write("exe/Lib/DEVICE.INC", ".DEVICE TESTCHIP\r\n.IODEF\r\n.EQU PORTB = $18\r\n.CPUDEF\r\n.EQU RAMSTART = $60\r\n");
    AsmSegments = TAsmSegmentState{};
  }
  // Restores the program folder and clears the segments so later tests do not see this build's
  // ranges.
  void TearDown() override {
    SetExeDir(savedExeDir_);
    AsmSegments = TAsmSegmentState{};
  }

  // Lines are joined with CRLF into MAIN.ASM, the project list names the project, folder, target
  // set, device include and source, and the build must record the merge-complete message.
  void Build(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
      text += line + "\r\n";
    dir.Write("MAIN.ASM", text);
    Globals.ProjectList = {"PROJ", dir.Path(), "Standard Targets", "DEVICE.INC", "MAIN.ASM"};
    Globals.OutputFileName = "PROJ";
    LinkProject();
    const auto& m = scope.Recorder.Messages;
    ASSERT_NE(std::find(m.begin(), m.end(), "Code merging complete. No Errors"), m.end());
  }

  // Collects, in layout order, each text drawn at column x as "text@y".
  static std::vector<std::string> TextsAt(const TMapLayout& layout, int x) {
    std::vector<std::string> texts;
    for (const TMapText& t : layout.Texts)
      if (t.X == x)
        texts.push_back(t.Text + "@" + std::to_string(t.Y));
    return texts;
  }

  TTempDir dir;
  TScopedRecorder scope;
  std::string savedExeDir_;
};

// DS 512 from 0 fills 0 to 0+512-1 = 001FFH. The addresses go at x 20, y 20 and 35, the box spans
// x 80 to 140 and y 20 to 50, and each column head sits at y 5.
TEST_F(MapViewTest, OneCodeRangeIsDrawnAsItsAddressesAndAWhiteBox) {
  Build({"\tCODE", "\tDS 512"});
  const TMapLayout layout = MapLayout(AsmSegments);
  EXPECT_EQ(TextsAt(layout, 20), (std::vector<std::string>{"00000H@20", "001FFH@35"}));
  ASSERT_EQ(layout.Boxes.size(), 1u);
  EXPECT_EQ(layout.Boxes[0].Left, 80);
  EXPECT_EQ(layout.Boxes[0].Top, 20);
  EXPECT_EQ(layout.Boxes[0].Right, 140);
  EXPECT_EQ(layout.Boxes[0].Bottom, 50);
  EXPECT_EQ(layout.Height, 50);
  for (const auto& [x, head] : std::vector<std::pair<int, std::string>>{
           {86, "Code"}, {234, "Data"}, {380, "ABS"}, {520, "CONST"}, {660, "E2"}})
    EXPECT_EQ(TextsAt(layout, x), std::vector<std::string>{head + "@5"});

  TMapView map;
  EXPECT_EQ(map.windowTitle().toStdString(), "Map View");
  // FormActivate runs before the scroll range is read, which is 70, 20 more than the layout's
  // Height of 50.
  map.FormActivate();
  EXPECT_EQ(map.VertScrollRange(), 70);
  // Inside the box is white and the outline black; Right and Bottom are not painted, and the empty
  // data column at x 221 has no white.
  const QImage image = map.Panel1->grab().toImage();
  EXPECT_EQ(image.pixelColor(81, 21), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(138, 48), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(80, 20), QColor(Qt::black)) << "the outline";
  EXPECT_EQ(image.pixelColor(139, 49), QColor(Qt::black));
  EXPECT_NE(image.pixelColor(140, 50), QColor(Qt::black)) << "the box ends before (140, 50)";
  EXPECT_NE(image.pixelColor(221, 21), QColor(Qt::white)) << "no data range";
}

// Two 2-byte NOPs make code 0 to 3, DS 16 from $60 makes data 60H to 6FH, and each ABS NOP makes
// its own two-byte row. The empty CONST column at 440 has no rows, and two ABS rows give Height
// 20+30*2 = 80.
TEST_F(MapViewTest, EverySegmentGetsItsColumnAndEmptyRangesAreSkipped) {
  Build({"\tCODE", "\tNOP", "\tDATA", "\tDS 16", "\tE2DATA", "\tDB 1,2,3", "\tABS $100", "\tNOP", "\tDATA",
         "\tCODE", "\tNOP", "\tABS $200", "\tNOP"});
  const TMapLayout layout = MapLayout(AsmSegments);
  EXPECT_EQ(TextsAt(layout, 20), (std::vector<std::string>{"00000H@20", "00003H@35"}));
  EXPECT_EQ(TextsAt(layout, 160), (std::vector<std::string>{"00060H@20", "0006FH@35"}));
  EXPECT_EQ(TextsAt(layout, 300),
            (std::vector<std::string>{"00100H@20", "00101H@35", "00200H@50", "00201H@65"}));
  EXPECT_EQ(TextsAt(layout, 580), (std::vector<std::string>{"00000H@20", "00002H@35"}));
  EXPECT_TRUE(TextsAt(layout, 440).empty());
  EXPECT_EQ(layout.Height, 80);
}

// Only the first hundred ranges are drawn, and Ranges[3] among them is empty, so 99 boxes appear
// at x 360 and Height is 20+30*99. The code boxes come first in Boxes, and a range flagged 1 is
// blue.
TEST(MapLayoutTest, ShowsAtMostTheFirstHundredRangesAndPaintsFlaggedCodeBlue) {
  TAsmSegmentState segments;
  TSegmentRangeTable& abs = segments.SegmentRanges[segABS];
  abs.Count = 101;
  for (int i = 0; i < 101; ++i)
    abs.Ranges[static_cast<size_t>(i)] = TSegmentRange{i * 4, i * 4 + 2, 0};
  abs.Ranges[3].End = abs.Ranges[3].Start; // empty: skipped, the next takes its row
  TSegmentRangeTable& code = segments.SegmentRanges[segCODE];
  code.Count = 2;
  code.Ranges[0] = TSegmentRange{0, 8, 1};
  code.Ranges[1] = TSegmentRange{8, 10, 0};
  const TMapLayout layout = MapLayout(segments);
  const auto boxesAt = [&](int x) {
    return std::count_if(layout.Boxes.begin(), layout.Boxes.end(), [x](const TMapBox& b) { return b.Left == x; });
  };
  EXPECT_EQ(boxesAt(360), 99);
  EXPECT_EQ(layout.Height, 20 + 30 * 98 + 30);
  EXPECT_TRUE(layout.Boxes[0].Blue);
  EXPECT_FALSE(layout.Boxes[1].Blue);
}

// The caret is left on the memo line "3: three", the line a double click acts on.
TEST_F(WindowTest, TheListingDoubleClickMovesTheCaretOnlyWhenConnected) {
  TfmNewEditor& w = Open();
  dir.Write("A.pas", "one\r\ntwo\r\nthree\r\n");
  ASSERT_TRUE(w.NewEditor(dir / "A.pas", 1, TEditorAction::eaLoadFile));
  TListingWindow listing;
  EXPECT_TRUE(listing.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(listing.PlusMemo1->isReadOnly());
  listing.PlusMemo1->setPlainText("1: one\n3: three");
  QTextCursor cursor = listing.PlusMemo1->textCursor();
  cursor.movePosition(QTextCursor::End);
  listing.PlusMemo1->setTextCursor(cursor);

  listing.PlusMemo1DblClick();
  EXPECT_EQ(w.Page(0)->GetLineNumber(), 1) << "nothing sets JumpsToLines: a double click does nothing";

  listing.JumpsToLines = true;
  listing.TargetEditor = w.Page(0);
  listing.TargetFileName = dir / "a.PAS";
  listing.PlusMemo1DblClick();
  EXPECT_EQ(w.Page(0)->GetLineNumber(), 3);
}

} // namespace
