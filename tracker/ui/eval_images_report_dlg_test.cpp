// The Image Evaluation Report as the main window keeps it: the evaluation's messages 32832
// open it and hand it the result sets, the way the evaluation thread sends them.

#include "tracker/ui/eval_images_report_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imagemodel/image_manager_entry.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/ui/qt_color.h"
#include "shell/ui/test_program.h"
#include "tests/list_context_menu.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"
#include "tracker/synthetic_fits_set.h"

namespace {

using namespace platform::ui;
using namespace varnu::test;

constexpr unsigned kMsgEvalImages = 32832;
constexpr COLORREF kWhite = 0xFFFFFF;

// The values of one category of a set.
struct Values {
  // Defaults that pass the match and shift limits written below, so a test names just the fields
  // its case is about.
  double match = 100.0, residual = 0.0, fwhm = 2.5, snr = 30.0, mag = 17.25;
  int count = 40;
};

EvalResult Category(const Values& v) {
  EvalResult r;
  r.matchPercent = v.match;
  r.medianResidual = v.residual;
  r.medianFwhm = v.fwhm;
  r.medianSnr = v.snr;
  r.limitMag = v.mag;
  r.matchCount = v.count;
  return r;
}

EvalResultSet Set(int index, const Values& total, const Values& inner, const Values& outer) {
  EvalResultSet s;
  s.total = Category(total);
  s.inner = Category(inner);
  s.outer = Category(outer);
  s.index = index;
  return s;
}

// The same values serve as total, inner and outer, for tests that do not tell the three apart.
EvalResultSet Set(int index, const Values& all) {
  return Set(index, all, all, all);
}

// The evaluation settings file with these limits and SNR, the rest at their defaults.
void WriteEvalSettings(const std::filesystem::path& data, double targetSnr) {
  // A 4-byte word followed by a 120-byte block, all zero until filled. The offsets below count
  // from the start of the block, hence the 4 added to each.
  std::vector<unsigned char> b(4 + 120, 0);
  Put<std::int32_t>(b, 0, 0x20001);
  // The values in the tests are picked around these numbers. A match of 40 lies between 25 and 60
  // and shows as a warning, while 10 lies below 25 and fails; a shift of 0.8 lies between 0.5 and
  // 1.1 and warns, while 2.0 fails.
  const double limits[] = {1.2, 1.8, 60.0, 25.0, 0.5, 1.1};
  // Six doubles of 8 bytes fill block offsets 0 to 47, ending right where the single bytes of the
  // next loop begin.
  for (int k = 0; k < 6; ++k) Put<double>(b, 4 + 8 * k, limits[k]);
  for (int k = 48; k <= 52; ++k) Put<std::uint8_t>(b, 4 + k, 1);
  Put<std::int32_t>(b, 4 + 56, 3);
  Put<double>(b, 4 + 64, targetSnr);
  WriteFileBytes(data / "settings_eval_images.dat", b);
}

// The program with a set of plate-solved images in the image manager.
struct Evaluation {
  // The order of these members matters: they are destroyed in reverse, so the program goes before
  // the directories that hold its files.
  ScopedDataDir data;
  TempDir dir;
  Program p;

  explicit Evaluation(int images, double targetSnr = 10.0) {
    // The program member already exists when this runs, so the limits reach the report only if the
    // settings are read after construction; a test must not start an evaluation before this point.
    WriteEvalSettings(data.path(), targetSnr);
    if (images == 0) return;
    const auto files = WriteSyntheticFits(dir.str(), {.frames = images, .size = 32});
    CImageManagerDlg* manager = p.window.ImageManager();
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor. A failure here is reported and the test goes on.
    EXPECT_TRUE(manager->AddFiles(manager->GetSafeHwnd(), 0, files, true));
    // The rows may appear after AddFiles has returned, so the event loop has to run until the list
    // holds one row for each image. Tests that use Entry or the manager's selection rely on these
    // rows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Manager().GetItemCount() == images; }, 60000));
  }
  // A first message parameter of 0 begins an evaluation and opens a fresh report; Publish sends
  // the same message with 1 and attaches a result set.
  void Start() { platform::SendMessage(p.window.GetSafeHwnd(), platform::MakeMessage(32832, 0)); }
  void Publish(EvalResultSet set) {
    platform::Message m = platform::MakeMessage(kMsgEvalImages, 1);
    // The set travels as a shared pointer inside the message, so the receiver can keep it alive on
    // its own.
    m.data = std::make_shared<EvalResultSet>(std::move(set));
    platform::SendMessage(p.window.GetSafeHwnd(), std::move(m));
  }
  // A whole evaluation: first image, later images, stacked image, summary.
  void Run(const std::vector<EvalResultSet>& sets) {
    Start();
    for (const EvalResultSet& s : sets) Publish(s);
  }
  // Dereferences without a check, so call this, List or Text only while a report is open. Tests
  // for a missing report ask the window for the pointer instead.
  CEvalImagesReportDlg& Report() { return *p.window.EvalImagesReport(); }
  CMyListCtrlEvalImg& List() { return Report().List(); }
  CMyListCtrlImgMgr& Manager() { return p.window.ImageManager()->list(); }
  ImgMgrEntry& Entry(int row) { return *Manager().EntryOfRow(row); }
  std::string Text() {
    std::string text = Report().Text().GetWindowText();
    // Carriage returns are dropped so that expected texts can be written with plain newlines.
    std::erase(text, '\r');
    return text;
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int r = 0; r < List().GetItemCount(); ++r) rows.push_back(List().GetItemText(r, 0));
    return rows;
  }
  std::vector<int> ManagerSelection() {
    std::vector<int> rows;
    for (int r = 0; r < Manager().GetItemCount(); ++r)
      if (Manager().GetItemState(r, LVIS_SELECTED)) rows.push_back(r);
    return rows;
  }
  // Sets the state of each row, on or off, so the selection afterwards is exactly the given rows
  // whatever was selected before.
  void SelectReportRows(const std::vector<int>& rows) {
    for (int r = 0; r < List().GetItemCount(); ++r)
      List().SetItemState(r, std::count(rows.begin(), rows.end(), r) ? LVIS_SELECTED : 0,
                          LVIS_SELECTED);
  }
};

bool Bold(const QTextCharFormat& f) {
  return f.fontWeight() >= QFont::Bold;
}

TEST(EvalImagesReportUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(691);
}

TEST(EvalImagesReportUiTest, AOneImageEvaluationGivesItsRowsThePlateLineAndTheSummary) {
  // The SNR of 7.5 is not the fixture's default of 10, and it has to come back in the limiting
  // magnitude line as "SNR=7.5".
  Evaluation e(1, 7.5);
  const Values total{.residual = 0.42, .fwhm = 2.51, .snr = 31.2, .mag = 17.26, .count = 40};
  const Values inner{.residual = 0.31, .fwhm = 2.44, .snr = 35.06, .mag = 17.5, .count = 22};
  const Values outer{.residual = 0.57, .fwhm = 2.62, .snr = 27.4, .mag = 16.94, .count = 18};
  const Values stacked{.match = 95.5, .residual = 0.12, .fwhm = 2.3, .mag = 18.13, .count = 38};
  // The residual of the first set is the plate residual, while that of the summary is the image
  // shift. A single image has no shift, so the summary repeats its values with residual 0: the
  // total prints 0.42 on the plate line and 0.00 on the shift line.
  auto summary = [](Values v) {
    v.residual = 0.0;
    return v;
  };
  e.Run({Set(0, total, inner, outer), Set(kEvalStackedIndex, stacked),
         Set(kEvalSummaryIndex, summary(total), summary(inner), summary(outer))});

  EXPECT_EQ(e.Rows(), (std::vector<std::string>{"1", "Stacked", "Summary"}));
  // The first row shows 0.00 in its shift cells although its set holds residuals such as 0.42, as
  // those belong to the plate. A match of 95.5 is shown as 95, so the fraction is dropped rather
  // than rounded, while magnitude 17.26 is rounded to 17.3.
  const std::vector<std::vector<std::string>> cells = {
      {"1", "40", "22", "18", "100", "100", "100", "2.51", "2.44", "2.62", "17.3", "17.5", "16.9",
       "0.00", "0.00", "0.00"},
      {"Stacked", "38", "38", "38", "95", "95", "95", "2.30", "2.30", "2.30", "18.1", "18.1",
       "18.1", "0.12", "0.12", "0.12"}};
  for (int row = 0; row < 2; ++row)
    for (int c = 0; c < 16; ++c)
      EXPECT_EQ(e.List().GetItemText(row, c), cells[row][c]) << row << " " << c;
  // The plate line is written when set 0 arrives and the rest with the summary. The last line
  // takes its 18.13 from the stacked set, which therefore has to arrive before the summary.
  EXPECT_EQ(e.Text(),
            "                          Total | Inner | Outer | Description\n"
            "Plate Solution Residuals:  0.42 |  0.31 |  0.57 | [  OK  ] The plate solution is "
            "usable\n"
            "Matching Star Percentage:   100 |   100 |   100 | [  OK  ] The percentage of matching "
            "stars is within tolerance.\n"
            "             Image shift:  0.00 |  0.00 |  0.00 | [  OK  ] The median image shift is "
            "within tolerance.\n"
            "              Image FWHM:  2.51 |  2.44 |  2.62 | The full-width half maximum (FWHM) "
            "of the images, in arcseconds.\n"
            "               Image SNR: 31.20 | 35.06 | 27.40 | Median target signal-to-noise "
            "ratio (SNR).\n"
            "      Limiting magnitude: 17.26 | 17.50 | 16.94 | The magnitude of sources at "
            "SNR=7.5 (relies on star catalog settings)\n"
            "Stack limiting magnitude: 18.13 | 18.13 | 18.13 | The limiting magnitude achieved "
            "when stacking the images.\n");
  ASSERT_EQ(e.Report().Sets().size(), 3u);
  EXPECT_EQ(e.Report().Sets()[1].index, kEvalStackedIndex);
  // The stored set keeps its raw residual, though the table cell for it shows 0.00.
  EXPECT_DOUBLE_EQ(e.Report().Sets()[0].inner.medianResidual, 0.31);
}

// Three images: the first with its plate residual, two later ones and the stacked image with
// the summary's shift and match.
std::vector<EvalResultSet> ThreeImages(double plate, const Values& later) {
  return {Set(0, {.residual = plate}), Set(1, later), Set(2, later), Set(kEvalStackedIndex, later),
          Set(kEvalSummaryIndex, later)};
}

TEST(EvalImagesReportUiTest, VerdictLinesAndTheVerdictsTheExpressModeReads) {
  struct Case {
    const char* what;
    double plate;
    Values later;
    // Lines that must occur somewhere in the text. The list need not be complete, so each case
    // names the lines it is about.
    std::vector<std::string> lines;
    EvalImagesVerdicts verdicts;
  };
  const Values small{.match = 90.0, .residual = 0.2};
  // Each case moves one quantity across a limit and leaves the others passing, so a wrong verdict
  // points at a single check. The plate residual comes from the first set, the match and shift
  // from the later ones.
  const Case cases[] = {
      {"a small shift",
       0.42,
       small,
       {"[  OK  ] The plate solution is usable",
        "[  OK  ] The percentage of matching stars is within tolerance.",
        "[  OK  ] The median image shift is within tolerance."},
       {true, true, true}},
      {"a 5 px shift",
       0.42,
       {.match = 90.0, .residual = 5.0},
       {"[FAILED] The alignment of the images is outside tolerance."},
       {true, true, false}},
      {"a plate residual past its limit",
       3.0,
       small,
       {"[FAILED] The plate solution is outside tolerance",
        "[  OK  ] The median image shift is within tolerance."},
       {false, true, true}},
      // Shifts are pixels and plate residuals arcseconds: neither is judged by the other's limit.
      {"a shift past the plate limit",
       0.42,
       {.match = 90.0, .residual = 2.5},
       {"[  OK  ] The plate solution is usable",
        "[FAILED] The alignment of the images is outside tolerance."},
       {true, true, false}},
      {"a plate residual past the shift limit",
       1.5,
       small,
       {"[  OK  ] The plate solution is usable",
        "[  OK  ] The median image shift is within tolerance."},
       {true, true, true}},
      {"too few matching stars",
       0.42,
       {.match = 20.0, .residual = 0.2},
       {"[FAILED] The percentage of matching stars is outside tolerance."},
       {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Evaluation e(3);
    // Filled in beforehand so that the check after Start proves the old verdicts are removed; an
    // optional that was empty from the outset would prove nothing.
    e.p.main.evalVerdicts = EvalImagesVerdicts{};
    e.Start();
    EXPECT_FALSE(e.p.main.evalVerdicts);  // a new evaluation has none yet
    for (const EvalResultSet& s : ThreeImages(c.plate, c.later)) e.Publish(s);
    const std::string text = e.Text();
    for (const std::string& line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << line;
    ASSERT_TRUE(e.p.main.evalVerdicts);
    // The report's own verdicts and the copy held by the main program must agree, since other code
    // reads the copy without going through the window.
    for (const EvalImagesVerdicts& v : {e.Report().Verdicts(), *e.p.main.evalVerdicts}) {
      EXPECT_EQ(v.platePassed, c.verdicts.platePassed);
      EXPECT_EQ(v.matchPassed, c.verdicts.matchPassed);
      EXPECT_EQ(v.shiftPassed, c.verdicts.shiftPassed);
    }
  }
}

TEST(EvalImagesReportUiTest, AnAbortedEvaluationKeepsTheVerdictsOfItsLastSet) {
  // A match of 70 and a shift of 0.3 pass; 20 and 5.0 fail both checks at once, so a single flag
  // per case can stand for the two verdicts.
  const Values good{.match = 70.0, .residual = 0.3}, bad{.match = 20.0, .residual = 5.0};
  struct Case {
    const char* what;
    Values second, third;
    bool passed;
  };
  // Match and shift verdicts are replaced by each later set, not accumulated: bad followed by good
  // ends as passed, good followed by bad as failed.
  const Case cases[] = {{"the last image failed", good, bad, false},
                        {"an earlier image failed", bad, good, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Evaluation e(3);
    // No stacked set and no summary are sent, which is how an aborted evaluation looks to the
    // report.
    e.Run({Set(0, {.residual = 0.42}), Set(1, c.second), Set(2, c.third)});
    EXPECT_EQ(e.Rows(), (std::vector<std::string>{"1", "2", "3"}));
    const std::string text = e.Text();
    EXPECT_NE(text.find("[  OK  ] The plate solution is usable"), std::string::npos);
    // These lines are written from the summary set, so none of them may appear without it, while
    // the plate line is already there from the first image.
    for (const char* summary : {"Matching Star Percentage", "Image shift", "Image FWHM",
                                "Image SNR", "Limiting magnitude", "Stack limiting"})
      EXPECT_EQ(text.find(summary), std::string::npos) << summary;
    ASSERT_TRUE(e.p.main.evalVerdicts);
    EXPECT_TRUE(e.p.main.evalVerdicts->platePassed);
    EXPECT_EQ(e.p.main.evalVerdicts->matchPassed, c.passed);
    EXPECT_EQ(e.p.main.evalVerdicts->shiftPassed, c.passed);
  }
}

TEST(EvalImagesReportUiTest, CellsAndValuesTakeTheColourOfTheirRange) {
  Evaluation e(2);
  // One value per range for each quantity. The match of 250 shows that a percentage above 100
  // still counts as good.
  const Values good{.match = 250.0, .residual = 0.3}, warning{.match = 40.0, .residual = 0.8},
      failed{.match = 10.0, .residual = 2.0};
  // The plate residual of 3.0 fails its own limit in the text, yet the cells of row 0 must stay in
  // the good colour.
  e.Run({Set(0, {.residual = 3.0}), Set(1, good, warning, failed),
         Set(kEvalStackedIndex, good, warning, failed),
         Set(kEvalSummaryIndex, good, warning, failed)});
  CMyListCtrlEvalImg& list = e.List();
  // The colours of an ordinary cell are read from the list itself, so the checks below do not
  // depend on the theme in use.
  const COLORREF plainBk = list.Behaviour().CellBkColor(list);
  const COLORREF plainText = list.Behaviour().CellTextColor(list);
  EXPECT_EQ(list.GetItemText(1, 4), "250");
  // Columns 4 to 6 hold the match and 13 to 15 the shift, each in the order total, inner, outer.
  for (int c : {4, 5, 6, 13, 14, 15}) {
    // The first image's residual is its plate's: never judged as a shift.
    EXPECT_EQ(list.OnGetCellBkColor(0, c), kEvalGoodColor) << c;
    EXPECT_EQ(list.OnGetCellTextColor(0, c), kWhite) << c;
  }
  // Listed in the same order as the total, inner and outer values passed above, so k picks both
  // the column and the colour it should have.
  const COLORREF ranges[] = {kEvalGoodColor, kEvalWarningColor, kEvalFailedColor};
  for (int row : {1, 2, 3})
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(list.OnGetCellBkColor(row, 4 + k), ranges[k]) << row << " match " << k;
      EXPECT_EQ(list.OnGetCellBkColor(row, 13 + k), ranges[k]) << row << " shift " << k;
      EXPECT_EQ(list.OnGetCellTextColor(row, 13 + k), kWhite);
    }
  // A sample of columns outside the match and shift groups, which take no range colour even in a
  // row whose other cells do.
  for (int c : {0, 1, 7, 10}) {
    EXPECT_EQ(list.OnGetCellBkColor(1, c), plainBk) << c;
    EXPECT_EQ(list.OnGetCellTextColor(1, c), plainText) << c;
  }

  // Each line: a 26-character label, then values of 5 characters between " | ".
  struct Look {
    const char* label;
    // Counted from the start of the label. The first value begins at 26, and 5 characters plus a
    // 3-character separator put the next ones at 34 and 42; offset 32 falls on the bar between the
    // first two. Where a value is padded, as in "  250", offset 26 is a space, so the padding must
    // carry the format as well.
    int offset;
    bool bold;
    std::optional<COLORREF> range;
  };
  const Look looks[] = {
      {"Plate Solution Residuals: ", 26, true, kEvalFailedColor},
      {"Matching Star Percentage: ", 26, true, kEvalGoodColor},
      {"Matching Star Percentage: ", 34, true, kEvalWarningColor},
      {"Matching Star Percentage: ", 42, true, kEvalFailedColor},
      {"             Image shift: ", 26, true, kEvalGoodColor},
      {"             Image shift: ", 34, true, kEvalWarningColor},
      {"             Image shift: ", 42, true, kEvalFailedColor},
      {"              Image FWHM: ", 26, true, std::nullopt},
      {"Matching Star Percentage: ", 0, false, std::nullopt},
      {"Matching Star Percentage: ", 32, false, std::nullopt},
  };
  auto* edit = qobject_cast<QTextEdit*>(e.Report().Text().GetWidget());
  // Plain text has one character for each document position, with a newline for each paragraph
  // break, so an index found here can be used directly as a cursor position.
  const QString all = edit->toPlainText();
  EXPECT_NE(all.indexOf("Matching Star Percentage:   250 |    40 |    10 | "), -1);
  for (const Look& l : looks) {
    SCOPED_TRACE(std::string(l.label) + std::to_string(l.offset));
    const int start = all.indexOf(QString::fromLatin1(l.label));
    // Fatal, because a start of -1 would make the cursor below read the format of an unrelated
    // character.
    ASSERT_GE(start, 0);
    QTextCursor at(edit->document());
    at.setPosition(start + l.offset + 1);  // the format of the character before the position
    const QTextCharFormat f = at.charFormat();
    EXPECT_EQ(Bold(f), l.bold);
    const COLORREF background = FromQColor(f.background().color());
    const COLORREF foreground = FromQColor(f.foreground().color());
    if (l.range) {
      EXPECT_EQ(background, *l.range);
      EXPECT_EQ(foreground, kWhite);
    } else {
      // A run without a range may have whatever background the theme gives, so the check only
      // rules out the three range colours and white text.
      for (COLORREF range : ranges) EXPECT_NE(background, range);
      EXPECT_NE(foreground, kWhite);
    }
  }
}

// A complete evaluation of n images with different values per image.
std::vector<EvalResultSet> Images(int n) {
  std::vector<EvalResultSet> sets;
  for (int i = 0; i < n; ++i) {
    // Values get worse with i so that a longer evaluation shows several ranges. Image 1 has match
    // 80 and shift 0.25; image 4 has match 35 and shift 1.0, both warnings, and its outer shift of
    // 1.0 * 1.3 = 1.3 fails. Image 0 stands apart, since its residual is that of the plate.
    const Values total{.match = i == 0 ? 100.0 : 95.0 - 15.0 * i,
                       .residual = i == 0 ? 0.62 : 0.25 * i,
                       .fwhm = 2.4 + 0.1 * i,
                       .snr = 42.0 - 2.0 * i,
                       .mag = 17.8 - 0.05 * i,
                       .count = i == 0 ? 120 : 120 - 9 * i};
    Values inner = total, outer = total;
    inner.count = total.count / 2;
    // Taken as the remainder so that the two parts add up to the total for odd counts too: 111
    // gives 55 and 56.
    outer.count = total.count - inner.count;
    inner.residual *= 0.8;
    outer.residual *= 1.3;
    outer.match = i == 0 ? 100.0 : total.match - 10.0;
    sets.push_back(Set(i, total, inner, outer));
  }
  Values stacked{
      .match = 104.0, .residual = 0.18, .fwhm = 2.3, .snr = 95.0, .mag = 19.1, .count = 125};
  sets.push_back(Set(kEvalStackedIndex, stacked));
  sets.push_back(
      Set(kEvalSummaryIndex,
          {.match = 65.0, .residual = 0.62, .fwhm = 2.6, .snr = 38.0, .mag = 17.7, .count = 102},
          {.match = 68.0, .residual = 0.5, .fwhm = 2.5, .snr = 41.0, .mag = 17.9, .count = 52},
          {.match = 55.0, .residual = 0.81, .fwhm = 2.7, .snr = 35.0, .mag = 17.5, .count = 50}));
  return sets;
}

TEST(EvalImagesReportUiTest, TheContextMenuFlagsTheImagesOfTheSelectedRows) {
  Evaluation e(3);
  e.Run(Images(3));
  e.SelectReportRows({1, 2, 3});  // the stacked row has no image
  EXPECT_EQ(ChooseFromRowMenu(e.List(), 1, "Flag for Removal"),
            "Flag for Removal|Clear Flags|Reset Flags for All");
  // Image 0 was not selected and must stay untouched.
  EXPECT_EQ(e.Entry(0).flags, 0);
  EXPECT_EQ(e.Entry(1).flags, kEntryFlagRemove);
  EXPECT_EQ(e.Entry(2).flags, kEntryFlagRemove);
  // The flagged colour covers the whole row, including the match and shift cells that would
  // otherwise show their range. Row 3 is the stacked image and cannot be flagged.
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(e.List().OnGetCellBkColor(1, c), kEvalFlaggedColor) << c;
    EXPECT_EQ(e.List().OnGetCellBkColor(2, c), kEvalFlaggedColor) << c;
    EXPECT_NE(e.List().OnGetCellBkColor(3, c), kEvalFlaggedColor) << c;
  }
  EXPECT_NE(e.List().OnGetCellBkColor(0, 1), kEvalFlaggedColor);
  // The image manager paints flagged rows in its own colour, and it must show the flag set from
  // the report.
  EXPECT_EQ(e.Manager().OnGetCellBkColor(2, 0), kFlaggedRowColor);

  // Clearing empties the whole flags word of the selected rows only.
  e.Entry(0).flags = 0x6;
  e.Entry(2).flags = 0x7;
  e.SelectReportRows({2});
  ChooseFromRowMenu(e.List(), 2, "Clear Flags");
  EXPECT_EQ(e.Entry(0).flags, 0x6);
  EXPECT_EQ(e.Entry(1).flags, kEntryFlagRemove);
  EXPECT_EQ(e.Entry(2).flags, 0);

  // This command ignores the selection: entry 0 still holds 0x6 and entry 1 its removal flag, and
  // both have to end at 0.
  ChooseFromRowMenu(e.List(), 0, "Reset Flags for All");
  for (int row = 0; row < 3; ++row) EXPECT_EQ(e.Entry(row).flags, 0) << row;
}

TEST(EvalImagesReportUiTest, SelectedImageRowsAreSelectedInTheImageManager) {
  Evaluation e(3);
  e.Run(Images(3));
  // Selected in the manager but not in the first case's report rows, so that case also proves that
  // an older selection is cleared.
  e.Manager().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  struct Case {
    std::vector<int> report, manager;
  };
  // With three images, report rows 3 and 4 are Stacked and Summary and select nothing. The cases
  // run on one window, so each starts from the selection the last one left, and {3, 4} has to
  // empty it.
  const Case cases[] = {
      {{1, 4}, {1}}, {{0, 2, 3}, {0, 2}}, {{3, 4}, {}}, {{0, 1, 2, 3, 4}, {0, 1, 2}}};
  for (const Case& c : cases) {
    e.SelectReportRows(c.report);
    // The report copies its selection on a timer, so the result has to be awaited with the event
    // loop running; a direct comparison would still see the old selection.
    EXPECT_TRUE(QTest::qWaitFor([&] { return e.ManagerSelection() == c.manager; }, 10000))
        << c.report.size() << " rows";
  }
}

TEST(EvalImagesReportUiTest, EachEvaluationHasANewReportAndASetWithoutOneIsDropped) {
  Evaluation e(2);
  // Sent without Start, so the set must neither open a window nor leave verdicts behind.
  e.Publish(Set(0, {}));  // no report yet
  EXPECT_EQ(e.p.window.EvalImagesReport(), nullptr);
  EXPECT_FALSE(e.p.main.evalVerdicts);

  e.Run(Images(2));
  CEvalImagesReportDlg* first = e.p.window.EvalImagesReport();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->GetWindowText(), "Image Evaluation Report");
  // Two images plus the stacked and summary rows.
  EXPECT_EQ(e.List().GetItemCount(), 4);

  // A second start replaces the report, so the pointer in first must not be used from here on;
  // List and Text look the current window up again.
  e.Start();
  EXPECT_EQ(e.List().GetItemCount(), 0);
  EXPECT_TRUE(e.Text().empty());
  // Exactly one report may be listed as open, so the earlier window has to be gone and not just
  // hidden behind the new one.
  EXPECT_EQ(std::count_if(e.p.main.OpenDialogList.begin(), e.p.main.OpenDialogList.end(),
                          [](CMyDialog* w) { return w->GetTemplateId() == 691; }),
            1);

  e.Report().DestroyWindow();  // closed by its user
  e.Publish(Set(1, {.match = 20.0}));
  EXPECT_EQ(e.p.window.EvalImagesReport(), nullptr);
  // The start above removed the earlier verdicts, and a set that arrives with no report must not
  // fill them again.
  EXPECT_FALSE(e.p.main.evalVerdicts);
}

TEST(EvalImagesReportUiTest, AFiveImageEvaluationAsItLooks) {
  Evaluation e(5);
  e.Run(Images(5));
  // Writing the entry directly tells no list about the change, so the report has to be asked to
  // repaint.
  e.Entry(3).flags = kEntryFlagRemove;
  e.List().RedrawItems();
  // Lets pending paint work finish before the window is captured.
  QCoreApplication::processEvents();
  EXPECT_EQ(e.Rows(), (std::vector<std::string>{"1", "2", "3", "4", "5", "Stacked", "Summary"}));
  EXPECT_TRUE(SaveWindowShot(*e.Report().GetWidget(), "eval_images_report_five_images"));
}

}  // namespace
