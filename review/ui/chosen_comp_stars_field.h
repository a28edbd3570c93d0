#pragma once
// Window tests of measurements against the comparison stars the user chose: the test field's
// still object between two comparison stars and two check stars, put in the Active Comparison
// Stars window opened from the viewer's menu. The check stars shine a magnitude brighter than
// their catalog says, as variable stars do: a zero point that took them in would put the object
// a magnitude too faint.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "photometry/ui/comp_stars_active_dlg.h"
#include "reports/obs_record.h"
#include "review/ui/viewed_test_field_set.h"
#include "shell/ui/skyloom_wnd.h"
#include "tests/list_context_menu.h"
#include "tests/menu_choice.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace varnu::test {

struct ChosenCompStarsField : ViewedTestField {
  static constexpr double kObjectX = 200.8, kObjectY = 140.3, kObjectMagnitude = 14.0;
  static constexpr double kChosenMagnitude = 13.5;
  struct Chosen {
    double x, y;
    bool check;
  };
  // Between the field's grid stars.
  static constexpr Chosen kChosen[] = {
      {170.5, 90.5, false}, {250.5, 210.5, false}, {250.5, 90.5, true}, {170.5, 210.5, true}};

  explicit ChosenCompStarsField(int frames)
      : ViewedTestField(frames, kObjectX, kObjectY, [](ObservationTestField& f) {
          for (const Chosen& c : kChosen)
            f.AddStar(c.x, c.y, kChosenMagnitude, kChosenMagnitude - (c.check ? 1.0 : 0.0));
        }) {}

  // The loaded catalog's star at a chosen place.
  const CatalogStar* CatalogStarAt(const Chosen& c) const {
    const SkyPosition at = ObservationTestField::Truth(c.x, c.y);
    for (const CatalogStar& star : program.main.starCatalog.stars)
      if (std::abs(star.ra - at.ra) < 1e-9 && std::abs(star.dec - at.dec) < 1e-9) return &star;
    return nullptr;
  }

  // The stars added to the Active Comparison Stars, the check stars marked from its list's menu.
  void ChooseStars() {
    CImgViewerDlg* viewer = program.window.ImageViewer();
    ASSERT_NE(viewer, nullptr);
    ChooseMenuItem(*viewer, "&Photometry", "Open Active Comp Stars");
    active = program.window.CompStarsActive();
    ASSERT_NE(active, nullptr);
    for (const Chosen& c : kChosen) {
      const CatalogStar* star = CatalogStarAt(c);
      ASSERT_NE(star, nullptr);
      ASSERT_EQ(active->AddCompStar(*star, true), 0);
      active->RefreshList();
    }
    platform::ui::CListCtrl& list = active->List();
    for (int row = 0; row < list.GetItemCount(); ++row) {
      if (!kChosen[row].check) continue;
      for (int other = 0; other < list.GetItemCount(); ++other)
        list.SetItemState(other, other == row ? platform::ui::LVIS_SELECTED : 0,
                          platform::ui::LVIS_SELECTED);
      ChooseFromRowMenu(list, row, "Set as Check Star");
    }
    // No row stays selected, so the window does not centre the viewer on one later.
    for (int row = 0; row < list.GetItemCount(); ++row)
      list.SetItemState(row, 0, platform::ui::LVIS_SELECTED);
    for (std::size_t k = 0; k < std::size(kChosen); ++k)
      ASSERT_EQ((active->Stars().entries()[k].flags & kStarCheck) != 0, kChosen[k].check) << k;
  }

  // Measured against the chosen stars alone, check stars too, with the zero point of the two
  // comparison stars.
  static void ExpectMeasuredWithChosen(const ObsRecord& r) {
    ASSERT_TRUE(r.compStars);
    ASSERT_EQ(r.compStars->size(), std::size(kChosen));
    for (std::size_t k = 0; k < std::size(kChosen); ++k) {
      const CatalogStar& used = (*r.compStars)[k];
      const SkyPosition at = ObservationTestField::Truth(kChosen[k].x, kChosen[k].y);
      EXPECT_NEAR(used.ra, at.ra, 1e-9) << k;
      EXPECT_NEAR(used.dec, at.dec, 1e-9) << k;
      EXPECT_EQ((used.flags & kStarCheck) != 0, kChosen[k].check) << k;
      EXPECT_NEAR(used.measured[1],
                  ObservationTestField::FluxOf(kChosenMagnitude) *
                      (kChosen[k].check ? std::pow(10.0, 0.4) : 1.0),
                  0.1 * ObservationTestField::FluxOf(kChosenMagnitude))
          << k;
    }
    EXPECT_NEAR(r.mag, kObjectMagnitude, 0.1);
  }

  CCompStarsActiveDlg* active = nullptr;
};

}  // namespace varnu::test
