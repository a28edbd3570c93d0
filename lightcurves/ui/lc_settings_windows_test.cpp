// The lightcurve's Graph Settings, Legend Options and Modify G Value windows, opened from its
// menus: each change shows in the plot at once, OK keeps it, Cancel gives the plot its old state.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "lightcurves/ui/circumstances_dlg.h"
#include "lightcurves/ui/lc_graph_settings_dlg.h"
#include "lightcurves/ui/legend_options_dlg.h"
#include "lightcurves/ui/lightcurve_test_windows.h"
#include "lightcurves/ui/modify_g_value_dlg.h"
#include "lightcurves/ui/period_search_dlg.h"
#include "lightcurves/ui/period_tools.h"
#include "reports/obs_file.h"
#include "tests/template_checks.h"

namespace {

using namespace varnu::test;
using GS = CLCGraphSettingsDlg;

// A failed ASSERT here ends this helper alone, not the calling test. The enabled check matters
// because a click on a disabled button would pass silently and the caller would then fail on a
// less telling line.
void Click(platform::ui::CWnd& window, int id) {
  auto* button = qobject_cast<QAbstractButton*>(window.GetDlgItem(id)->GetWidget());
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  // On the box itself: a check or radio button takes clicks on its mark and text only.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

TEST(LcSettingsWindowsUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  for (int id : {495, 894, 616}) ExpectTemplateTextsFit(id);
}

// Follows one interval through a change of unit, then checks that Cancel goes back to the plot's
// record at opening and not to the one in the file.
TEST(LcSettingsWindowsUiTest, GraphSettingsTimeIntervalInTheUnitAndCancelRestores) {
  Windows w;
  CLightcurveDlg* lc = w.Open();
  ASSERT_NE(lc, nullptr);
  ASSERT_EQ(lc->Display().timeUnit, 2);
  const std::int32_t titleAtOpening = lc->Graph().titleFontSize;
  // The file holds another title size than the plot has.
  LightcurveGraphSettings stored = lc->Graph();
  // The two sizes must differ, otherwise the check after Cancel could not tell which record was
  // restored.
  stored.titleFontSize = titleAtOpening + 5;
  SaveGraphSettings(stored);

  ChooseMenuItem(*lc, "&Graph", "&Settings");
  CLCGraphSettingsDlg* g = lc->GraphSettingsWindow();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetDlgItemText(GS::kUnitLabel), "hours");
  EXPECT_FALSE(g->GetDlgItem(GS::kTime)->IsWindowEnabled());
  // The interval edit is disabled until its check is set, so this click has to come before the
  // typing.
  Click(*g, GS::kTimeCheck);
  EXPECT_TRUE(lc->Graph().timeFixedIntervalOn);
  Type(*g, GS::kTime, "0.25");
  // The typed 0.25 hours is stored in days, so it is divided by 24; switching to minutes then
  // shows the same interval as 0.25 * 60 = 15.000.
  EXPECT_DOUBLE_EQ(lc->Graph().timeFixedInterval, 0.25 / 24);
  ChooseMenuItem(*lc, "&Time", "&Minutes");
  EXPECT_EQ(g->GetDlgItemText(GS::kTime), "15.000");
  EXPECT_EQ(g->GetDlgItemText(GS::kUnitLabel), "minutes");

  // Row 10 of the title size list stands for 10 + 8 = 18.
  Choose(*g, 1365, 10);
  EXPECT_EQ(lc->Graph().titleFontSize, 18);
  Click(*g, 1204);
  EXPECT_EQ(lc->Graph().showTitle, 0);
  PressButton(*g, "Cancel");
  EXPECT_EQ(lc->GraphSettingsWindow(), nullptr);
  // Neither the chosen 18 nor the file's titleAtOpening + 5 may remain.
  EXPECT_EQ(lc->Graph().titleFontSize, titleAtOpening);
  EXPECT_EQ(lc->Graph().showTitle, 1);
  EXPECT_FALSE(lc->Graph().timeFixedIntervalOn);
}

// Checks both sides of the length limit: 512 characters are refused with the window still open,
// 511 are saved.
TEST(LcSettingsWindowsUiTest, GraphSettingsOkRefusesALongTitleThenKeepsTheRecord) {
  Windows w;
  CLightcurveDlg* lc = w.Open();
  ASSERT_NE(lc, nullptr);
  ChooseMenuItem(*lc, "&Graph", "&Settings");
  CLCGraphSettingsDlg* g = lc->GraphSettingsWindow();
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->GetDlgItem(GS::kLabel)->IsWindowEnabled());
  Click(*g, GS::kCustom);
  EXPECT_EQ(lc->Graph().labelSource, 1);
  Type(*g, GS::kLabel, "(433) Eros");
  // The plot type stands before the custom label until the "Include plot type" check is cleared,
  // which is why the prefix is gone after the next click.
  EXPECT_EQ(lc->Plot().Title().ComposeText(lc->Graph()), "Raw Plot: (433) Eros");
  Click(*g, GS::kPlotType);
  EXPECT_EQ(lc->Plot().Title().ComposeText(lc->Graph()), "(433) Eros");
  // Setting the text directly sends no key, so the live plot is not updated and OnOK is the code
  // that meets the long label.
  g->SetDlgItemText(GS::kLabel, std::string(512, 'x'));
  PressButton(*g, "OK");
  EXPECT_EQ(w.boxes.boxes().back().text, "Title cannot exceed 511 characters");
  ASSERT_EQ(lc->GraphSettingsWindow(), g);
  g->SetDlgItemText(GS::kLabel, std::string(511, 'y'));
  // Row 2 with base 0 stores 2, the dashed lines.
  Choose(*g, 1831, 2);
  PressButton(*g, "OK");
  EXPECT_EQ(lc->GraphSettingsWindow(), nullptr);
  LightcurveGraphSettings saved;
  ASSERT_TRUE(LoadGraphSettings(saved));
  EXPECT_EQ(saved.customLabel, std::string(511, 'y'));
  EXPECT_EQ(saved.labelSource, 1);
  EXPECT_EQ(saved.omitPlotType, 1);
  EXPECT_EQ(saved.horizontalLines, 2);
  // The whole record is compared, so a field that reached the file but not the plot, or the
  // reverse, also fails here.
  EXPECT_EQ(saved, lc->Graph());
}

// "Revert Changes" goes to the built-in defaults, while Cancel goes to what the file holds; the
// saved record differs from the defaults to keep the two apart.
TEST(LcSettingsWindowsUiTest, LegendOptionsRevertShowsDefaultsAndCancelRestoresTheSaved) {
  Windows w;
  // The last member is the date format; the first is the set number flag, which is off here and on
  // in the defaults.
  const LightcurveLegendOptions kept{0, 1, 5};
  SaveLegendOptions(kept);
  CLightcurveDlg* lc = w.Open();
  ASSERT_NE(lc, nullptr);
  ASSERT_EQ(lc->LegendOptions(), kept);
  CLightcurveLegendOptionsDlg* o = lc->OpenLegendOptions();
  ASSERT_NE(o, nullptr);
  Choose(*o, CLightcurveLegendOptionsDlg::kFormat, 7);
  EXPECT_EQ(lc->LegendOptions().dateFormat, 7);
  Click(*o, CLightcurveLegendOptionsDlg::kUt);
  EXPECT_EQ(lc->LegendOptions().appendUt, 0);
  PressButton(*o, "Revert Changes");
  EXPECT_EQ(lc->LegendOptions(), LightcurveLegendOptions{});
  EXPECT_EQ(o->IsDlgButtonChecked(CLightcurveLegendOptionsDlg::kSetNumber), 1);
  PressButton(*o, "Cancel");
  EXPECT_EQ(lc->LegendOptions(), kept);
  EXPECT_EQ(lc->LegendOptionsWindow(), nullptr);

  o = lc->OpenLegendOptions();
  Choose(*o, CLightcurveLegendOptionsDlg::kFormat, 3);
  PressButton(*o, "OK");
  LightcurveLegendOptions saved;
  ASSERT_TRUE(LoadLegendOptions(saved));
  // The two flags come from the file again and only the date format is new, so nothing of the
  // cancelled session has leaked into this one.
  EXPECT_EQ(saved, (LightcurveLegendOptions{0, 1, 3}));
  const auto bytes = ReadFileBytes(w.data.path() / "settings_lightcurve_legend_options.dat");
  EXPECT_EQ(bytes.size(), 68u);
}

// Walks through refused inputs first, with the window staying open each time, and then checks that
// an accepted value reaches the session and both files.
TEST(LcSettingsWindowsUiTest, ModifyGValueRefusesNonValuesThenSavesTheObjectData) {
  Windows w;
  CLightcurveDlg* lc = w.Open();
  ASSERT_NE(lc, nullptr);
  ChooseMenuItem(*lc, "&Magnitude", "Set custom G value...");
  ASSERT_NE(lc->ModifyGValueWindow(), nullptr);
  CModifyGValueDlg& dlg = *lc->ModifyGValueWindow();
  EXPECT_EQ(dlg.GetDlgItemText(CModifyGValueDlg::kValue), "0.150");
  // Covers zero, text that is no number, a positive value too small to count, and a negative one.
  for (const char* bad : {"0", "abc", "0.000001", "-1"}) {
    Type(dlg, CModifyGValueDlg::kValue, bad);
    PressButton(dlg, "Save");
    EXPECT_EQ(w.boxes.boxes().back().text, "Please specify a G value") << bad;
    EXPECT_EQ(lc->ModifyGValueWindow(), &dlg);
  }
  Type(dlg, CModifyGValueDlg::kValue, "0.25");
  PressButton(dlg, "Save");
  EXPECT_EQ(lc->ModifyGValueWindow(), nullptr);
  EXPECT_EQ(w.sets.Session().objectData.gSlope, 0.25);
  // Both the automatic save and the file the session came from must carry the new value. Each is
  // read into a fresh session, so the value in memory cannot hide a failed write.
  for (const std::string& path :
       {AutoSavePhoPath(), (w.files.path() / "two_nights.pho").string()}) {
    PhotometrySession read;
    PhoLoadOptions options;
    options.dontRemember = true;
    ASSERT_TRUE(LoadPhoIntoSession(read, path, ObsBandDefaults{}, options).ok) << path;
    EXPECT_EQ(read.objectData.gSlope, 0.25) << path;
  }
}

// After a second "Load..." the G change writes the second file with its own sets only.
TEST(LcSettingsWindowsUiTest, ModifyGValueWritesTheOpenFileWithItsOwnSets) {
  Windows w;
  PhotometrySession other;
  AddTwoNights(other);
  // Dropping the first set leaves one night, so the second file can be told from the first by its
  // number of sets.
  other.sets.erase(other.sets.begin());
  const std::string night = (w.files.path() / "night_two.pho").string();
  ASSERT_TRUE(SaveSessionToPho(other, night, "night_two", kUserPhoFileId, false).ok);
  const std::string first = (w.files.path() / "two_nights.pho").string();
  const std::vector<unsigned char> firstBytes = ReadFileBytes(first);
  // Answers the file chooser with the second file; the previous handler is put back right after
  // the load so that later choosers are not affected.
  const auto previous = platform::ui::SetChooserHandler(
      [&](const platform::ui::ChooserRequest&) { return std::optional<std::string>(night); });
  ChooseMenuItem(w.sets, "&File", "Load...");
  platform::ui::SetChooserHandler(previous);
  // Two sets from the first file and one from the second are now in the session together.
  ASSERT_EQ(w.sets.Session().sets.size(), 3u);

  CLightcurveDlg* lc = w.Open();
  ASSERT_NE(lc, nullptr);
  ChooseMenuItem(*lc, "&Magnitude", "Set custom G value...");
  ASSERT_NE(lc->ModifyGValueWindow(), nullptr);
  Type(*lc->ModifyGValueWindow(), CModifyGValueDlg::kValue, "0.3");
  PressButton(*lc->ModifyGValueWindow(), "Save");
  const PhoReadOutcome read = ReadPhoFile(night, ObsBandDefaults{});
  ASSERT_TRUE(read.content) << read.error;
  EXPECT_EQ(read.content->objectData->gSlope, 0.3);
  // One set and not three: the session's other sets must stay out of this file, and the first file
  // must remain byte for byte as it was.
  ASSERT_EQ(read.content->sets.size(), 1u);
  EXPECT_EQ(read.content->sets[0]->entries.size(), other.sets[0]->entries.size());
  EXPECT_STREQ(read.content->sets[0]->metadata->filter, "V");
  EXPECT_EQ(ReadFileBytes(first), firstBytes);
}

// The circumstances window stays open while the period is typed, so this checks that it is
// refreshed without being opened again.
TEST(LcSettingsWindowsUiTest, ObservingCircumstancesShowTheAppliedPeriod) {
  Windows w;
  CLightcurveDlg* lc = w.Open();
  ASSERT_NE(lc, nullptr);
  ChooseMenuItem(*lc, "&File", "Obs. Circumstances");
  CCircumstancesDlg* text = lc->CircumstancesWindow();
  ASSERT_NE(text, nullptr);
  // Makes sure the text does not already hold the number, as otherwise the later match would prove
  // nothing.
  EXPECT_EQ(text->Text().GetWindowText().find("6.0000"), std::string::npos);
  ChooseMenuItem(*lc, "P&eriod", "&Find Period...");
  CPeriodSearchDlg* search = lc->Tools().Search();
  ASSERT_NE(search, nullptr);
  Type(*search, CPeriodSearchDlg::kPeriod, "6");
  EXPECT_NE(text->Text().GetWindowText().find(" 6.0"), std::string::npos)
      << text->Text().GetWindowText();
}

}  // namespace
