/*
 * Drives the calculators as a user would: Open picks a menu item and finds the window, then the
 * tests set fields, press buttons by their captions and compare the field texts. Records are saved
 * in the test's data directory, which is set up before the program, so a reopened window shows
 * what was really written. The last test checks the dialog templates alone.
 */
#include "tools/ui/calculator_dlgs.h"

#include <gtest/gtest.h>

#include <QTest>

#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ChooseMenuItem;
using varnu::test::PressButton;

// May return null after a failed expectation, as a fatal assertion is not possible in a function
// that returns a value; the callers assert before using the result.
CCalcDlg* Open(Program& p, const char* item, int command) {
  ChooseMenuItem(p.window, "&Calculators", item);
  CCalcDlg* dlg = p.window.Calculator(command);
  EXPECT_NE(dlg, nullptr) << item;
  if (dlg) {
    EXPECT_TRUE(dlg->IsWindowVisible()) << item;
  }
  return dlg;
}

TEST(CalculatorsUiTest, TimeAndCoordinateCalculatorsFromTheMenu) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  CCalcDlg* airmass = Open(p, "Airmass", 33569);
  ASSERT_NE(airmass, nullptr);
  for (const auto& [altitude, shown] :
       {std::pair{"90", "1.000000"}, std::pair{"30", "1.993154"}, std::pair{"0", "38.749399"}}) {
    airmass->SetDlgItemText(1001, altitude);
    PressButton(*airmass, "Calculate");
    EXPECT_EQ(airmass->GetDlgItemText(1002), shown);
  }
  // Taken after the last accepted altitude, so that equal bytes below show that the refused -1
  // wrote nothing.
  const auto saved = varnu::test::ReadFileBytes(data.path() / "settings_calc_airmass.dat");
  airmass->SetDlgItemText(1001, "-1");
  PressButton(*airmass, "Calculate");
  EXPECT_EQ(varnu::test::BoxTexts(boxes), "Error: Object altitude must be >= 0 degrees\n");
  EXPECT_EQ(varnu::test::ReadFileBytes(data.path() / "settings_calc_airmass.dat"), saved);

  CCalcDlg* date = Open(p, "Date", 33570);
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->GetDlgItemText(1001), "2022");
  PressButton(*date, "Convert Regular Format");
  EXPECT_EQ(date->GetDlgItemText(1010), "2459653.131551");
  EXPECT_EQ(date->GetDlgItemText(1009), "14.631551");
  // The shown JD, read back, carries its six decimals only.
  PressButton(*date, "Convert JD");
  // 0.631551 of a day is 54566.006 s, that is 15:09:26.006; the 0.006 s comes from rounding the
  // Julian date.
  EXPECT_EQ(date->GetDlgItemText(1004), "15");
  EXPECT_EQ(date->GetDlgItemText(1006), "26.006385");

  CCalcDlg* names = Open(p, "Designation", 33571);
  ASSERT_NE(names, nullptr);
  // Emptied first, so that the number can only come from unpacking.
  names->SetDlgItemText(1004, "");
  PressButton(*names, "Unpack");
  EXPECT_EQ(names->GetDlgItemText(1004), "134034");

  CCalcDlg* sub = Open(p, "Submission Time", 33567);
  ASSERT_NE(sub, nullptr);
  // The first line has exactly the eight characters needed. The text in parentheses is too short,
  // so the whole second line counts, and its seven characters are too few as well.
  sub->SetDlgItemText(1325, "00000000\r\n(short)");
  PressButton(*sub, "Compute Submission Time");
  EXPECT_EQ(sub->GetDlgItemText(1377),
            "[1800-01-01T00:00: 0.000] 00000000\n[Invalid identifier] (short)\n");

  // A second command replaces the window; its field comes back from the file.
  ChooseMenuItem(p.window, "&Calculators", "Airmass");
  ASSERT_NE(p.window.Calculator(33569), nullptr);
  // Zero was the last accepted altitude; neither the initial value 90 of the loop nor the refused
  // -1 may appear.
  EXPECT_EQ(p.window.Calculator(33569)->GetDlgItemText(1001), "0.000000");
}

TEST(CalculatorsUiTest, ImagingAndCometCalculatorsFromTheMenu) {
  varnu::test::ScopedDataDir data;
  Program p;
  CCalcDlg* scale = Open(p, "Plate Scale", 33568);
  ASSERT_NE(scale, nullptr);
  PressButton(*scale, "Calculate");
  EXPECT_EQ(scale->GetDlgItemText(1003), "0.825200");

  CCalcDlg* exposure = Open(p, "Optimal Exposure Time", 32817);
  ASSERT_NE(exposure, nullptr);
  EXPECT_EQ(exposure->GetDlgItemText(1005), "Ready.");
  PressButton(*exposure, "Refresh Output");
  EXPECT_NE(exposure->GetDlgItemText(1005).find("60 x 120.0 sec exposures"), std::string::npos);

  CCalcDlg* velocity = Open(p, "Velocity Units", 33573);
  ASSERT_NE(velocity, nullptr);
  PressButton(*velocity, "Convert Speed/PA to Motion (X/Y)");
  EXPECT_EQ(velocity->GetDlgItemText(1007), "-241.713");
  // This button reads 1005 and 1006, not the results just shown in 1007 and 1008, so the speed
  // belongs to the motion loaded at opening and is no round trip.
  PressButton(*velocity, "Convert Motion (X/Y) to Speed/PA");
  EXPECT_EQ(velocity->GetDlgItemText(1009), "2.213707");

  CCalcDlg* comet = Open(p, "Comet Af(rho)", 33829);
  ASSERT_NE(comet, nullptr);
  EXPECT_EQ(comet->GetDlgItemText(1009), "3848");
  EXPECT_EQ(comet->GetDlgItemText(1010), "201");
  EXPECT_EQ(comet->GetDlgItemText(1011), "77");
  comet->SetDlgItemText(1002, "11.77");
  PressButton(*comet, "Update");
  // One magnitude brighter: 2.512 times the Af(rho).
  char brighter[32];
  // The unrounded value is multiplied and only then rounded; starting from the shown 201 could
  // miss by a unit.
  std::snprintf(brighter, sizeof brighter, "%.0f",
                2.512 * ComputeAfRho(16.764, 1.377, 0.633, -27.09, 12.77, 1.27).afRho);
  EXPECT_EQ(comet->GetDlgItemText(1010), brighter);
  ChooseMenuItem(p.window, "&Calculators", "Comet Af(rho)");
  ASSERT_NE(p.window.Calculator(33829), nullptr);
  // Update saved the record, so the new window reads 11.77 from the file and shows it with three
  // decimals.
  EXPECT_EQ(p.window.Calculator(33829)->GetDlgItemText(1002), "11.770");
}

}  // namespace

namespace {

TEST(CalculatorsUiTest, TextsFitTheirControls) {
  varnu::test::ScopedDataDir data;
  // The template ids passed by the eleven constructors; a new calculator has to be added here to
  // be checked.
  for (int id : {666, 668, 670, 672, 258, 212, 620, 140, 759, 674, 750}) {
    SCOPED_TRACE(id);
    varnu::test::ExpectTemplateTextsFit(id);
  }
}

}  // namespace
