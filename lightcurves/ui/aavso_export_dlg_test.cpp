// Export to AAVSO as a user reaches it from the photometry sets: the window filled from the
// first set, the checks of the export, and "Export to Transformations" opening Apply Transform
// Coefficients with the written file; the edited star position is the one the airmass uses.

#include "lightcurves/ui/aavso_export_dlg.h"

#include <gtest/gtest.h>

#include <cstring>

#include "lightcurves/ui/apply_transforms_dlg.h"
#include "photometry/ui/photometry_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

using namespace varnu::test;

constexpr int kObsCode = 1325, kStarId = 1324, kChartOverride = 1652, kChartId = 1326,
              kAirmass = 1204, kRa = 1182, kDec = 1183;

// Opens the export window through the photometry window's menu, with one set of two entries. The
// data folder and the message box recorder are declared before the program, so they exist when it
// starts and outlast it.
struct Export {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  Program p;
  CPhotometryDlg* sets = nullptr;
  CAAVSOExportDlg* dlg = nullptr;

  Export() {
    sets = p.window.OpenPhotometry();
    auto set = std::make_unique<PhotoSet>(1);
    set->metadata.emplace();
    // Zeroed first, so that the text fields not filled below are empty strings.
    std::memset(&*set->metadata, 0, sizeof(AlcdefMetadata));
    std::strcpy(set->metadata->filter, "C");
    std::strcpy(set->metadata->magBand, "V");
    // The negative longitude is a western one, which the dialog stores as 120 with the east flag
    // off.
    set->metadata->obsLatitude = 48.0, set->metadata->obsLongitude = -120.0;
    set->chartId = "X12345AB";
    // Two points 0.01 day apart, at magnitudes 12.0 and 12.1.
    for (int k = 0; k < 2; ++k) {
      PhotoEntry e;
      e.jd = 2460000.5 + 0.01 * k, e.magMeasured = 12.0 + 0.1 * k, e.magError = 0.01;
      e.ra = 326.0, e.dec = 43.5;
      set->Add(std::move(e));
    }
    sets->Session().sets.push_back(std::move(set));
    ChooseMenuItem(*sets, "&File", "Export AA&VSO");
    dlg = p.window.AavsoExport();
  }
};

TEST(AavsoExportUiTest, TemplateFits) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(CAAVSOExportDlg::kTemplate);
}

TEST(AavsoExportUiTest, ExportToTransformationsOpensApplyTransformsWithTheFile) {
  Export x;
  ASSERT_NE(x.dlg, nullptr);
  EXPECT_EQ(x.dlg->GetDlgItemText(kRa), "326.000000");
  // Filter C with magnitude band V is reported as CV.
  EXPECT_EQ(x.dlg->GetDlgItemText(1180), "CV");
  // Nothing has been typed yet, so the missing observer code stops the export.
  PressButton(*x.dlg, "Export to Transformations");
  ASSERT_EQ(x.boxes.boxes().size(), 1u);
  EXPECT_EQ(x.boxes.boxes()[0].text, "Please specify the AAVSO observer code");
  x.dlg->SetDlgItemText(kObsCode, "TST01");
  x.dlg->SetDlgItemText(kStarId, "SS CYG");
  // Without the override Export would ignore the chart field, and the long identifier below would
  // never be checked.
  x.dlg->SendCommand(kChartOverride);
  // One character over the limit of 20.
  x.dlg->SetDlgItemText(kChartId, std::string(21, 'A'));
  PressButton(*x.dlg, "Export to Transformations");
  ASSERT_EQ(x.boxes.boxes().size(), 2u);
  EXPECT_EQ(x.boxes.boxes()[1].text, "Chart identifier must not exceed 20 characters");
  x.dlg->SetDlgItemText(kChartId, "X99");
  // The star position typed over the first entry's: the airmass is the edited star's.
  x.dlg->SendCommand(kAirmass);
  // Replaces the 43.5 that came from the first entry.
  x.dlg->SetDlgItemText(kDec, "-60.000000");
  EXPECT_TRUE(SaveWindowShot(*x.dlg->GetWidget(), "export_to_aavso"));
  PressButton(*x.dlg, "Export to Transformations");
  // Still the two earlier refusals: this export passed, and the route to the transformations asks
  // nothing afterwards.
  EXPECT_EQ(x.boxes.boxes().size(), 2u);

  CApplyTransformsDlg* apply = x.p.window.ApplyTransforms();
  ASSERT_NE(apply, nullptr);
  const std::string text = apply->Observations().GetWindowText();
  EXPECT_NE(text.find("#OBSCODE=TST01"), std::string::npos) << text;
  EXPECT_NE(text.find("SS CYG,2460000.500000,12.000,0.010,CV,NO,STD,na,na,na,na,"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(",na,X99,na"), std::string::npos) << text;
  EXPECT_EQ(x.dlg->Settings().dec, -60.0);
  AavsoExportSettings edited = x.dlg->Settings();
  const PhotoSet& set = *x.sets->Session().sets.front();
  const std::string expected = AavsoExtendedRecord(set, *set.entries.front(), edited, "CV", "X99");
  // The last two characters of the record are left out of the search, so only the text before them
  // has to match.
  EXPECT_NE(text.find(expected.substr(0, expected.size() - 2)), std::string::npos) << expected;
  // Putting the entry's own declination back must give another record; otherwise the match above
  // would not show which position was used.
  edited.dec = 43.5;
  EXPECT_NE(AavsoExtendedRecord(set, *set.entries.front(), edited, "CV", "X99"), expected)
      << "the position changes the airmass";
}

}  // namespace
