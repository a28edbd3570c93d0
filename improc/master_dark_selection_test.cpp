/*
 * Runs SelectMasterDark on small FITS files written to a temporary folder and compares the chosen
 * path, covering both ranking keys, the fallback cards, ties and files that must be skipped.
 */
#include "improc/master_dark_selection.h"

#include <gtest/gtest.h>

#include "improc/calibration_test_files.h"

namespace {

using caltest::FitsSpec;
using caltest::WriteFits;
using varnu::test::TempDir;

// The default width matches the size searched for; a width of 21 makes a file unsuitable.
struct Dark {
  const char* name;
  std::vector<std::string> cards;
  int width = 20;
};

TEST(SelectMasterDark, NearestExposureThenNearestTemperature) {
  struct Case {
    const char* what;
    std::vector<Dark> darks;
    const char* expected;  // nullptr: none
  } cases[] = {
      {"exposure first",
       {{"d30.fit", {"EXPTIME=30.0", "CCD-TEMP=-10.0"}},
        {"d60a.fit", {"EXPTIME=60.0", "CCD-TEMP=-20.0"}},
        {"d60b.fit", {"EXPTIME=60.0", "CCD-TEMP=-11.0"}}},
       "d60b.fit"},
      {"EXPOSURE and SET-TEMP stand in; no temperature counts as 999 away",
       {{"a.fits", {"EXPOSURE=60.0"}}, {"b.FTS", {"EXPOSURE=60.0", "SET-TEMP=500.0"}}},
       "b.FTS"},
      {"equal keys: the first by name",
       {{"y.fit", {"EXPTIME=60.0"}}, {"x.fit", {"EXPTIME=60.0"}}},
       "x.fit"},
      {"other sizes, other extensions and no exposure are skipped",
       {{"wide.fit", {"EXPTIME=60.0"}, 21},
        {"dark.png", {"EXPTIME=60.0"}},
        {"noexp.fit", {"CCD-TEMP=-10.0"}},
        {"far.fit", {"EXPTIME=5.0"}}},
       "far.fit"},
      {"nothing fits", {{"wide.fit", {"EXPTIME=60.0"}, 21}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder per case keeps the darks of one case out of the next.
    TempDir dir;
    for (const Dark& d : c.darks) {
      FitsSpec s;
      s.width = d.width;
      s.cards = d.cards;
      WriteFits(dir.str() + "/" + d.name, s);
    }
    std::string chosen;
    // In the first case d60b.fit wins with keys 0 and 1 against 0 and 10 for d60a.fit; in the
    // second, b.FTS is 510 away, less than 999.
    const bool found = SelectMasterDark(dir.str(), chosen, 60.0, -10.0, 20, 15);
    EXPECT_EQ(found, c.expected != nullptr);
    if (c.expected) {
      EXPECT_EQ(chosen, dir.str() + "/" + c.expected);
    }
  }
}

}  // namespace
