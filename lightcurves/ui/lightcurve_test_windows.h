#pragma once
// The Photometry Sets window with two nights of a double-peaked asteroid lightcurve loaded from a
// .pho file by its "Load...", for the lightcurve window tests.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <cstring>
#include <random>

#include "lightcurves/ui/lightcurve_dlg.h"
#include "photometry/photometry_files.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/ui/choosers.h"
#include "tests/menu_choice.h"
#include "tests/test_support.h"

namespace varnu::test {

inline constexpr double kTruthHours = 5.1234;

// Two nights of a double-peaked asteroid lightcurve, one set a night.
inline void AddTwoNights(PhotometrySession& session) {
  std::mt19937 random(11);
  std::normal_distribution<double> noise(0.0, 0.015);
  for (int night = 0; night < 2; ++night) {
    auto set = std::make_unique<PhotoSet>(night + 1);
    std::strcpy(set->metadata->filter, night == 0 ? "R" : "V");
    std::strcpy(set->metadata->mpcCode, "W84");
    const double begin = 2458786.6 + night;
    for (double t = begin; t < begin + 0.3; t += 0.003) {
      const double phase = (t - 2458786.6) / (kTruthHours / 24);
      PhotoEntry e;
      e.jd = t;
      e.magMeasured = 14.5 + 0.25 * std::cos(4 * M_PI * phase) + 0.04 * std::cos(2 * M_PI * phase) +
                      0.03 * std::sin(6 * M_PI * phase) + noise(random);
      e.magError = 0.015;
      std::strcpy(e.bandText, "R");
      set->Add(std::move(e));
    }
    session.sets.push_back(std::move(set));
  }
  session.Renumber();
}

// The Photometry Sets window with the nights loaded from a .pho file by its "Load...".
struct Windows {
  ScopedDataDir data;
  TempDir files;
  MessageBoxRecorder boxes;
  CPhotometryDlg sets{nullptr};
  explicit Windows(void (*addNights)(PhotometrySession&) = AddTwoNights) {
    EXPECT_TRUE(sets.Create());
    sets.ShowWindow(platform::ui::SW_SHOW);
    PhotometrySession nights;
    addNights(nights);
    const std::string pho = (files.path() / "two_nights.pho").string();
    EXPECT_TRUE(SaveSessionToPho(nights, pho, "two_nights", kUserPhoFileId, false).ok);
    const auto previous = platform::ui::SetChooserHandler(
        [&](const platform::ui::ChooserRequest&) { return std::optional<std::string>(pho); });
    ChooseMenuItem(sets, "&File", "Load...");
    platform::ui::SetChooserHandler(previous);
    EXPECT_EQ(sets.Session().sets.size(), nights.sets.size());
  }
  CLightcurveDlg* Open() {
    ChooseMenuItem(sets, "&Plot", "Plot &all sets");
    return sets.Lightcurve();
  }
};

// Replaces the box's text by typing it, as the user does (each key release is seen).
inline void Type(platform::ui::CWnd& window, int id, const std::string& text) {
  auto* edit = qobject_cast<QLineEdit*>(window.GetDlgItem(id)->GetWidget());
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->isEnabled());
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, QString::fromStdString(text));
}

// Picks a list entry as the user does.
inline void Choose(platform::ui::CWnd& window, int id, int index) {
  auto* combo = qobject_cast<QComboBox*>(window.GetDlgItem(id)->GetWidget());
  ASSERT_NE(combo, nullptr);
  combo->setCurrentIndex(index);
  Q_EMIT combo->activated(index);
}

}  // namespace varnu::test
