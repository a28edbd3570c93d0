// The lightcurve's Data Settings and Observing Circumstances windows with a stand-in for the
// lightcurve that records what it is given.

#include <gtest/gtest.h>

#include <QTest>

#include "lightcurves/ui/circumstances_dlg.h"
#include "lightcurves/ui/lc_data_settings_dlg.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

using namespace varnu::test;

// Needs a data directory of its own, like the other tests here, so that files left by earlier runs
// cannot change what the windows show.
TEST(LcSideWindowsUiTest, TemplatesFit) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(CLCDataSettingsDlg::kTemplate);
  ExpectTemplateTextsFit(CCircumstancesDlg::kTemplate);
}

// Runs two windows in turn: the first is refused on OK and then cancelled, the second is accepted
// and saved.
TEST(LcSideWindowsUiTest, DataSettingsApplyLiveAndCancelRestores) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  // The factor, count and minutes all differ from the defaults 3.000, 3 and 8.000, so the checks
  // below show that the window does not display the caller's record.
  const LcDataSettings current{0, 1, 1.5, 5, 2.0};
  std::vector<LcDataSettings> applied;
  auto dlg = std::make_unique<CLCDataSettingsDlg>(
      nullptr, current, [&](const LcDataSettings& s) { applied.push_back(s); });
  ASSERT_TRUE(dlg->Create());
  dlg->ShowWindow(platform::ui::SW_SHOW);
  // Without a file the window shows the defaults, whatever the lightcurve uses.
  EXPECT_EQ(dlg->GetDlgItemText(CLCDataSettingsDlg::kFactor), "3.000");
  EXPECT_EQ(dlg->GetDlgItemText(CLCDataSettingsDlg::kSamples), "3");
  EXPECT_EQ(dlg->GetDlgItemText(CLCDataSettingsDlg::kMaxDelta), "8.000");
  EXPECT_TRUE(dlg->IsDlgButtonChecked(CLCDataSettingsDlg::kExclude));
  // Filling the edits while opening must not count as a change.
  EXPECT_TRUE(applied.empty());
  dlg->SetDlgItemText(CLCDataSettingsDlg::kFactor, "2.5");
  ASSERT_FALSE(applied.empty());
  EXPECT_EQ(applied.back().outlierFactor, 2.5);
  PressButton(*dlg, "Combine samples");
  EXPECT_EQ(applied.back().combineSamples, 1);
  // With combining on, a count of 1 is refused, and the refusal must leave no file behind.
  dlg->SetDlgItemText(CLCDataSettingsDlg::kSamples, "1");
  PressButton(*dlg, "OK");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Number of samples to combine must be 2 or more");
  EXPECT_TRUE(dlg->IsWindow());
  EXPECT_FALSE(std::filesystem::exists(data.path() / "lc_data_settings.dat"));
  PressButton(*dlg, "Cancel");
  // Cancel hands back the record given to the constructor, although the window never displayed it.
  EXPECT_EQ(applied.back(), current);

  // A new window starts from the defaults again, since the first one saved nothing; combining is
  // therefore off and the same count of 1 passes.
  dlg = std::make_unique<CLCDataSettingsDlg>(
      nullptr, current, [&](const LcDataSettings& s) { applied.push_back(s); });
  ASSERT_TRUE(dlg->Create());
  dlg->ShowWindow(platform::ui::SW_SHOW);
  dlg->SetDlgItemText(CLCDataSettingsDlg::kMaxDelta, "-1");  // combining is off: accepted
  dlg->SetDlgItemText(CLCDataSettingsDlg::kSamples, "1");
  PressButton(*dlg, "OK");
  EXPECT_EQ(boxes.boxes().size(), 1u);
  LcDataSettings saved;
  ASSERT_TRUE(LoadLcDataSettings(saved));
  EXPECT_EQ(saved.combineMinutes, -1.0);
  EXPECT_EQ(saved.samplesToCombine, 1);
  // What was applied last and what was stored have to be the same record.
  EXPECT_EQ(applied.back(), saved);
}

// The window gets its data through callbacks that read these locals, so changing period and
// calling ShowCircumstances is enough to update the text.
TEST(LcSideWindowsUiTest, CircumstancesFollowTheLightcurve) {
  ScopedDataDir data;
  std::vector<PhotoEntry> entries(2);
  entries[0].phase = 4.2;
  entries[1].phase = 7.9;
  std::optional<PeriodSearchResult> period;
  CCircumstancesDlg dlg(
      nullptr,
      [&] {
        std::vector<const PhotoEntry*> out;
        for (const PhotoEntry& e : entries) out.push_back(&e);
        return out;
      },
      [&] { return period; });
  ASSERT_TRUE(dlg.Create());
  EXPECT_NE(dlg.Text().GetWindowText().find("4.2,7.9"), std::string::npos);
  EXPECT_NE(dlg.Text().GetWindowText().find("0.00000000"), std::string::npos);
  // A period of 0.25 days is 6 hours, which is the "6.000" looked for below.
  period = PeriodSearchResult{0.25, 0.0001, 3, 0.0, 0.3, 2.0};
  dlg.ShowCircumstances();
  EXPECT_NE(dlg.Text().GetWindowText().find("6.000"), std::string::npos);
  EXPECT_TRUE(SaveWindowShot(*dlg.GetWidget(), "observing_circumstances"));
}

}  // namespace
