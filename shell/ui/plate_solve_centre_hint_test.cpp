// The centre a camera writes into the first image's header reaches the plate-solve service as
// the search's centre when the window narrows the search to the header's position.

#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "astrometry/plate_solve_state.h"
#include "astrometry/plate_solve_test_service.h"
#include "astrometry/test_star_field.h"
#include "astrometry/ui/plate_solve_dlg.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace {

using namespace varnu::test;

constexpr int kSide = 256;

// A frame of scattered stars whose header carries the cards.
void WriteFrame(const std::string& path, const std::vector<std::string>& centreCards, int k) {
  std::mt19937 random(40 + k);
  std::uniform_real_distribution<double> at(12.0, kSide - 12.0), amplitude(800.0, 8000.0);
  std::vector<TestStar> stars;
  for (int i = 0; i < 60; ++i) stars.push_back({at(random), at(random), amplitude(random)});
  const TestFrame image = StarField(kSide, kSide, stars, 11 + k);
  std::vector<std::string> cards = {FitsCardText("DATE-OBS", SyntheticDate(300.0 * k)),
                                    FitsCardText("EXPTIME", "60.0")};
  cards.insert(cards.end(), centreCards.begin(), centreCards.end());
  std::vector<unsigned char> bytes = FitsHeaderBytes(ImageCards(16, kSide, kSide, cards));
  std::vector<std::uint16_t> samples;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      samples.push_back(static_cast<std::uint16_t>(image.view().At(x, y)));
  Append(bytes, FitsDataBytes(samples));
  WriteFileBytes(path, bytes);
}

// The search's fields of the upload: "downsample x use-expected x ra x dec x radius x ...".
std::vector<double> SearchFields(const std::vector<std::string>& parts) {
  std::vector<double> fields;
  for (const std::string& part : parts) {
    if (!part.starts_with("svr_info|")) continue;
    std::string text = part.substr(part.rfind('|') + 1);
    for (std::size_t at = 0; at <= text.size();) {
      const std::size_t cut = std::min(text.find('x', at), text.size());
      fields.push_back(std::strtod(text.substr(at, cut - at).c_str(), nullptr));
      at = cut + 1;
    }
  }
  return fields;
}

struct HeaderCentre {
  const char* name;
  std::vector<std::string> first;  // the first image's cards; the second image has none
  bool hinted;
  double ra, dec;
};

TEST(PlateSolveCentreHintUiTest, NarrowSearchFromTheHeaderSendsTheFirstImagesCentre) {
  const HeaderCentre cases[] = {
      {"OBJCTRA/OBJCTDEC in hours and degrees",
       {FitsCardText("OBJCTRA", "'12 30 00'"), FitsCardText("OBJCTDEC", "'-00 30 00'")},
       true,
       187.5,
       -0.5},
      {"OBJRA/OBJDEC with colons",
       {FitsCardText("OBJRA", "'06:15:36'"), FitsCardText("OBJDEC", "'+45:30:36'")},
       true,
       93.9,
       45.51},
      {"RA/DEC in degrees",
       {FitsCardText("RA", "210.25 / pointing"), FitsCardText("DEC", "-12.75")},
       true,
       210.25,
       -12.75},
      {"OBJCTRA alone falls through to RA/DEC",
       {FitsCardText("OBJCTRA", "'12 30 00'"), FitsCardText("RA", "10.5"),
        FitsCardText("DEC", "20.25")},
       true,
       10.5,
       20.25},
      {"no centre", {}, false, 0.0, 0.0},
  };
  for (const HeaderCentre& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir data;
    TempDir dir;
    MessageBoxRecorder boxes;
    ScriptedService service;
    WriteBytes((data.path() / "service_hosts.txt").string(),
               "plate_solve_service=" + service.Service().BaseUrl() + "\n");
    const std::vector<std::string> paths = {dir.str() + "/light_1.fits",
                                            dir.str() + "/light_2.fits"};
    WriteFrame(paths[0], c.first, 0);
    WriteFrame(paths[1], {FitsCardText("RA", "300.0"), FitsCardText("DEC", "60.0")}, 1);
    Program p;
    CImageManagerDlg* manager = p.window.ImageManager();
    ASSERT_TRUE(manager->AddFiles(manager->GetSafeHwnd(), 0, paths, false));
    platform::WaitUntil([&] { return !manager->IsAdding(); });

    ChooseMenuItem(p.window, "&Action", "Plate Solve Images");
    CPlateSolveDlg* dlg = p.window.PlateSolve();
    ASSERT_NE(dlg, nullptr);
    if (dlg->IsDlgButtonChecked(1356) != platform::ui::BST_CHECKED)
      PressButton(*dlg, "Narrow search to RA/Dec (reduces search time)");
    ASSERT_EQ(dlg->IsDlgButtonChecked(1356), platform::ui::BST_CHECKED);
    PressButton(*dlg, "From FITS header");
    PlateSolveState& state = p.main.EnsurePlateSolveState();
    PressButton(*dlg, "Start");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.busy; }, 60000)) << BoxTexts(boxes);
    if (state.runThread.joinable()) state.runThread.join();

    const std::vector<double> fields = SearchFields(service.uploadParts);
    ASSERT_EQ(fields.size(), 7u) << BoxTexts(boxes);
    EXPECT_EQ(fields[1], c.hinted ? 1.0 : 0.0);
    if (c.hinted) {
      EXPECT_NEAR(fields[2], c.ra, 1e-6);
      EXPECT_NEAR(fields[3], c.dec, 1e-6);
      EXPECT_GT(fields[4], 0.0);  // the window's search radius
    }
  }
}

}  // namespace
