/*
 * Drives the legacy windows through the main window's menu commands and checks what they show,
 * store and write. The tests work in temporary data folders and record message boxes instead of
 * showing them, so an expected text of "" means that no error was reported. Controls are addressed
 * by numeric id or by button text. Slow work is replaced by small generated images, short scripts
 * and hand-written logs whose results can be worked out in advance.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "legacy/decam_test_files.h"
#include "legacy/ui/decam_manager_dlg.h"
#include "legacy/ui/stat_collector_dlg.h"
#include "legacy/ui/track_analysis_dlg.h"
#include "review/ui/viewed_test_field_set.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tracker/cross_match_settings.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::PressButton;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DecamManagerUiTest, ExtractSegmentsFromTheMenuWindow) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir images;
  // Two small detectors with constant pixels, 900 and 90, are enough to see the exposure split
  // into one file for each.
  decam_test::Write(images.path() / "exp.fits",
                    decam_test::Exposure({{"S1", 16, 64, 48, [](int, int) { return 900.0; }, {}},
                                          {"N4", 16, 64, 48, [](int, int) { return 90.0; }, {}}}));
  Program p;
  ASSERT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(33847));
  p.window.SendCommand(33847);
  CDecamManagerDlg* dlg = p.window.DecamManager();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  // With an empty data folder these are the defaults; the crop percentage is shown with one
  // decimal.
  EXPECT_EQ(dlg->GetDlgItemText(1299), "4");
  EXPECT_EQ(dlg->GetDlgItemText(1300), "100.0");

  // No image path has been entered yet, so the operation is refused before a worker is started.
  PressButton(*dlg, "Extract Segments");
  EXPECT_EQ(varnu::test::BoxTexts(boxes), "Error: Please specify an image\n");
  dlg->SetDlgItemText(1180, (images.path() / "exp.fits").string());
  // Values just outside each range, and empty boxes, which have messages of their own. The crop
  // rows use a bin amount of 10, which is accepted, so that the crop check is reached.
  const struct {
    const char* bin;
    const char* crop;
    const char* message;
  } refused[] = {{"0", "100", "Bin amount must be between 1 and 10"},
                 {"11", "100", "Bin amount must be between 1 and 10"},
                 {"", "100", "Please specify binning amount"},
                 {"10", "0.5", "Crop percent must be between 1 and 100"},
                 {"10", "", "Please specify crop percent"}};
  for (const auto& r : refused) {
    // The recorder gathers boxes, so it is emptied for each row to compare one message at a time.
    boxes.clear();
    dlg->SetDlgItemText(1299, r.bin);
    dlg->SetDlgItemText(1300, r.crop);
    PressButton(*dlg, "Extract Segments");
    EXPECT_EQ(varnu::test::BoxTexts(boxes), "Error: " + std::string(r.message) + "\n")
        << r.bin << " " << r.crop;
  }
  boxes.clear();
  // 10 and 1 are the upper end of the bin range and the lower end of the crop range, so both
  // limits are shown to be included.
  dlg->SetDlgItemText(1299, "10");
  dlg->SetDlgItemText(1300, "1");
  PressButton(*dlg, "Extract Segments");
  // Busy() is already true when the button press returns, because the flag is set before the
  // worker starts. The wait therefore cannot end before the operation has begun.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->Busy(); }, 30000));
  EXPECT_EQ(varnu::test::BoxTexts(boxes), "");
  // Each detector gets a folder named after it under DECam, next to the source image, and the file
  // name is kept.
  EXPECT_TRUE(fs::exists(images.path() / "DECam/S1/exp.fits"));
  EXPECT_TRUE(fs::exists(images.path() / "DECam/N4/exp.fits"));
  // The settings went to the data folder before the run; a new window reads them.
  EXPECT_EQ(varnu::test::ReadFileBytes(data.path() / "decam_conf.dat").size(), 4123u);
  p.window.SendCommand(33847);
  EXPECT_EQ(p.window.DecamManager(), dlg);  // kept, shown again

  boxes.clear();
  // The CRPIX check runs before the general input check and before anything is saved, so this
  // message comes first.
  dlg->SetDlgItemText(1301, "0");
  PressButton(*dlg, "Align Images");
  EXPECT_EQ(varnu::test::BoxTexts(boxes), "Error: Please specify median CrPix1 and CrPix2\n");
}

TEST(TrackAnalysisUiTest, StatisticsConfidenceFilesAndSnapshotsFromTheMenuWindow) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir runs;
  fs::create_directories(runs.path() / "a");
  std::ofstream(runs.path() / "a/track_list_all.trk") << "x";
  const std::string results = (data.path() / "track-results.txt").string();
  // Takes the place of the counting child: it appends a complete line of eight counts and exits
  // with code 0, which makes the run count as successful.
  std::ofstream(runs.path() / "a/4") << "printf ',0,1,0,0,0,0,0,3\\r\\n' >> '" << results << "'\n";
  Program p;
  ASSERT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(33848));
  p.window.SendCommand(33848);
  CTrackAnalysisDlg* dlg = p.window.TrackAnalysis();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetDlgItemText(1760), "<empty>");

  // No tracks have been loaded, as the "<empty>" text above shows, so there is nothing to write
  // confidence files from.
  PressButton(*dlg, "Generate Confidence Files");
  EXPECT_EQ(varnu::test::BoxTexts(boxes), "Error: Unable to load object file\n");

  // The child is sh, which runs the script named "4" in the track list's folder.
  dlg->SetChildProgram("/bin/sh", 20000);
  dlg->SetDlgItemText(1324, runs.str());
  boxes.clear();
  PressButton(*dlg, "Generate Statistics");
  EXPECT_EQ(varnu::test::BoxTexts(boxes), "");
  // The path comes from the parent and the counts from the script, and together they must form one
  // line below the header.
  EXPECT_EQ(ReadText(results),
            "Track File,True.High,True.Med,True.Low,True.None,False.High,False.Med,False.Low,"
            "False.None\r\n" +
                (runs.path() / "a/track_list_all.trk").string() + ",0,1,0,0,0,0,0,3\r\n");

  // The settings file must be absent first, so that its later presence proves the click itself
  // stored the choice.
  EXPECT_FALSE(fs::exists(data.path() / "settings_cross_match.dat"));
  // A real mouse click goes through the widget, so the check box's own signal handling is tested
  // too.
  QTest::mouseClick(dlg->GetDlgItem(1385)->GetWidget(), Qt::LeftButton);
  const auto stored = LoadCrossMatchSettings();
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->followUpMode6);

  // A fresh window shows the stored folder.
  p.window.SendCommand(33848);
  // The command is sent a second time, and the folder and the check box must both come back from
  // stored settings.
  ASSERT_NE(p.window.TrackAnalysis(), nullptr);
  EXPECT_EQ(p.window.TrackAnalysis()->GetDlgItemText(1324), runs.str());
  EXPECT_EQ(p.window.TrackAnalysis()->IsDlgButtonChecked(1385), 1u);
}

}  // namespace

namespace {

TEST(LegacyWindowsUiTest, TextsFitTheirControls) {
  varnu::test::ScopedDataDir data;
  // 246 is the template of the DECam manager window.
  varnu::test::ExpectTemplateTextsFit(246);
  varnu::test::ExpectTemplateTextsFit(534);
  varnu::test::ExpectTemplateTextsFit(433);
}

}  // namespace

namespace {

TEST(StatCollectorUiTest, LoadWritesTheComparisonIntoTheDataFolder) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir dir;
  std::ofstream(dir.path() / "positions.txt") << "100,50\n";
  // A log in the layout the window reads: a heading line, then one line with position, magnitude,
  // filter, pixel position and the remaining measurements.
  std::ofstream(dir.path() / "a.log")
      << "Object 1 added manually\r\n"
      << "  12 34 56.78  -00 30 00  15.2  R  10 20  12000  3.1  25.5  0.07\r\n";
  Program p;
  ASSERT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(33849));
  p.window.SendCommand(33849);
  CStatCollectorDlg* dlg = p.window.StatCollector();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetDlgItemText(1181), "102");

  dlg->SetDlgItemText(1324, (dir.path() / "positions.txt").string());
  PressButton(*dlg, "Start");
  // Refused for lack of a main window, yet the settings file exists afterwards, so they are saved
  // before that check.
  EXPECT_EQ(varnu::test::BoxTexts(boxes), "Error: Main window not found\n");
  EXPECT_TRUE(fs::exists(data.path() / "conf_stat_collector.dat"));

  boxes.clear();
  dlg->SetDlgItemText(1480, (dir.path() / "a.log").string());
  PressButton(*dlg, "Load");
  // The missing viewer is reported, but both output files are still written from the log.
  EXPECT_EQ(varnu::test::BoxTexts(boxes), "Error: ImgViewer must be open\n");
  // The right ascension is converted to degrees: (12 + 34/60 + 56.78/3600) * 15 = 188.736583. The
  // declination -00 30 00 becomes -0.5, so the minus sign must survive although the degrees are
  // zero. The filter letter is left out.
  EXPECT_EQ(ReadText(data.path() / "test_zzz_zstats_ast.txt"),
            "188.736583,-0.500000,15.200000,10.000000,20.000000,12000.000000,3.100000,25.500000,"
            "0.070000\r\n\r\n");
  EXPECT_TRUE(fs::exists(data.path() / "test_zzz_zdeltas_ast.csv"));
}

// "Load" with the viewer on a plate-solved field: the logged object is a catalog star, measured
// by the program; its FWHM (sigma 1 pixel of 1.5"), peak pixel and sky (1000 with noise 10) fill
// the deltas line.
TEST(StatCollectorUiTest, LoadWritesTheProgramsOwnMeasurementOfTheLoggedStar) {
  using Field = varnu::test::ObservationTestField;
  varnu::test::ViewedTestField f(2, 200.8, 140.3);
  ASSERT_NE(f.program.window.ImageViewer(), nullptr);
  // The grid's first star lies within 0.4 pixels of (30.5, 30.5).
  std::uint16_t peak = 0;
  // Seven by seven pixels around the star. With its centre within 0.4 pixels of (30.5, 30.5), the
  // brightest pixel lies well inside this square.
  for (int y = 27; y <= 33; ++y)
    for (int x = 27; x <= 33; ++x)
      peak = std::max(peak, f.field.pixels[std::size_t(y) * Field::width + std::size_t(x)]);
  varnu::test::TempDir dir;
  // The logged pixel position points at the grid star, while the logged FWHM of 3.1 differs on
  // purpose from what the program should measure.
  std::ofstream(dir.path() / "a.log")
      << "Object 1 added manually\r\n"
      << "  10 00 00.00  +20 00 00  14.0  R  30.5 30.5  12000  3.1  25.5  0.07\r\n";
  f.program.window.SendCommand(33849);
  CStatCollectorDlg* dlg = f.program.window.StatCollector();
  ASSERT_NE(dlg, nullptr);
  dlg->SetDlgItemText(1480, (dir.path() / "a.log").string());
  PressButton(*dlg, "Load");
  EXPECT_TRUE(f.boxes.boxes().empty()) << f.boxes.boxes()[0].text;

  std::istringstream csv(ReadText(f.data.path() / "test_zzz_zdeltas_ast.csv"));
  std::string header, line;
  ASSERT_TRUE(std::getline(csv, header));
  ASSERT_TRUE(std::getline(csv, line)) << header;
  std::vector<double> v;
  std::istringstream cells(line);
  // std::stod throws on a cell that does not start with a number, so this also fails the test if
  // text appears among the values.
  for (std::string cell; std::getline(cells, cell, ',');) v.push_back(std::stod(cell));
  // Checked before indexing: the program's own measurements are read from the last six cells, 22
  // to 27.
  ASSERT_EQ(v.size(), 28u) << line;
  // The FWHM of a Gaussian is about 2.3548 times its sigma, so 1 pixel at 1.5 arcseconds gives
  // about 3.53.
  const double fwhm = 2.0 * std::sqrt(2.0 * std::log(2.0)) * Field::sigma * Field::scale;
  EXPECT_NEAR(v[22], fwhm, 0.6) << line;
  // The difference as a percentage of the logged value: for a measured 3.53 it is 0.43 / 3.1, or
  // about 14 percent. It is worked out from the cell itself, so the tolerance can be tight.
  EXPECT_NEAR(v[23], std::fabs(3.1 - v[22]) / 3.1 * 100.0, 1e-3) << line;
  EXPECT_NEAR(v[24], peak, 0.5) << line;
  EXPECT_NEAR(v[25], Field::sky, 3.0) << line;
  EXPECT_NEAR(v[26], 10.0, 3.0) << line;
  // Sky and noise combined as a root of squares: for 1000 and 10 this is about 1000.05.
  EXPECT_NEAR(v[27], std::hypot(v[25], v[26]), 0.01) << line;
}

}  // namespace
