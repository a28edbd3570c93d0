// The Heliocentric Elements window: the stored record shown and stored again, the form that
// decides the request's fields, and the checks of the windows an ephemeris is for.

#include "orbits/ui/find_orb_view_elements_dlg.h"

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "platform/ui/shell_open.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

// These ids are sent through SendCommand, so the tests also cover the handlers set up in
// RegisterCommands.
constexpr int kAttachDataset = 33093, kAttachPlanner = 33833, kAttachViewer = 33839,
              kAttachPhotometry = 33834, kDocumentation = 34120;

// The links read the members through this at the time of the call, so a test may change them
// before or after Open. For the same reason a Window must stay where it was made and not be copied
// or moved.
struct Window {
  Window() {
    EphemerisLinks& e = links;
    e.startEphemeris = [this](EphemerisRequest r) { requests.push_back(std::move(r)); };
    e.imageCount = [this] { return images; };
    e.hasSessionPlanner = [this] { return planner; };
    e.plannerRange = [this] { return range; };
    e.hasImageViewer = [this] { return viewer; };
    e.hasPhotometry = [this] { return photometry; };
    e.selectPhotometrySets = [this] { return sets; };
  }
  // May be called again to reopen the window on the same data folder. It returns a reference, so
  // it has to use EXPECT_TRUE: ASSERT_TRUE works only in functions returning void.
  CFindOrbViewElementsDlg& Open() {
    dlg = std::make_unique<CFindOrbViewElementsDlg>(links, nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(platform::ui::SW_SHOW);
    return *dlg;
  }
  void ChooseForm(int radio) {
    // Checking the button changes only its mark. The command that follows runs the handler that
    // sets the record's type, as a click would.
    dlg->CheckRadioButton(1646, 1648, radio);
    dlg->SendCommand(radio);
  }

  // The data folder comes first and dlg last, so the dialog is destroyed while the folder and the
  // members its links use still exist.
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  EphemerisLinks links;
  std::vector<EphemerisRequest> requests;
  std::size_t images = 2;
  bool planner = true, viewer = true, photometry = true;
  std::optional<PlannerTimeRange> range = PlannerTimeRange{1.7e9, 1.7e9 + 3600, 60};
  int sets = 1;
  std::unique_ptr<CFindOrbViewElementsDlg> dlg;
};

TEST(FindOrbViewElementsUiTest, TemplateTextsFit) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(kFindOrbViewElementsTemplate);
}

TEST(FindOrbViewElementsUiTest, OpensOnTheStoredRecordWithEightDecimals) {
  Window w;
  CFindOrbViewElementsDlg& dlg = w.Open();
  // Nothing is stored in the new data folder yet, so the boxes show zeros and the asteroid form is
  // chosen.
  EXPECT_EQ(dlg.GetDlgItemText(1325), "0.00000000");
  EXPECT_EQ(dlg.IsDlgButtonChecked(1646), 1);

  dlg.SetDlgItemText(1325, "0.123456789012");
  dlg.SetDlgItemText(1179, "-1.5");
  dlg.SetDlgItemText(1341, "2460390.5");
  w.ChooseForm(1648);
  // Any attach command that passes its check stores the boxes first, which is how the typed values
  // get into the settings here.
  dlg.SendCommand(kAttachDataset);
  ASSERT_EQ(w.requests.size(), 1u);
  EXPECT_EQ(LoadViewElements().e, 0.123456789012);  // stored as typed
  // The first window is closed before the second opens, so the values seen next can come only from
  // the stored record.
  w.dlg.reset();

  CFindOrbViewElementsDlg& again = w.Open();
  // The stored value has all its decimals; only the box rounds it to eight.
  EXPECT_EQ(again.GetDlgItemText(1325), "0.12345679");
  EXPECT_EQ(again.GetDlgItemText(1179), "-1.50000000");
  EXPECT_EQ(again.GetDlgItemText(1341), "2460390.50000000");
  EXPECT_EQ(again.IsDlgButtonChecked(1648), 1);
  EXPECT_EQ(again.IsDlgButtonChecked(1646), 0);
  EXPECT_TRUE(varnu::test::SaveWindowShot(*again.GetWidget(), "heliocentric_elements"));
}

TEST(FindOrbViewElementsUiTest, TheFormDecidesWhichBoxesReachTheRequest) {
  Window w;
  CFindOrbViewElementsDlg& dlg = w.Open();
  // Boxes of both forms are filled at once, so a value that belongs to the other form would show
  // up in the request if it were not left out.
  for (const auto& [id, text] :
       {std::pair{1324, "2460400.5"}, std::pair{1329, "2.5"}, std::pair{1330, "40"},
        std::pair{1331, "17.5"}, std::pair{1332, "0.15"}, std::pair{1333, "2.0"},
        std::pair{1334, "2460410.25"}})
    dlg.SetDlgItemText(id, text);
  // No form has been chosen yet, so this first request uses the asteroid form of a new record.
  dlg.SendCommand(kAttachDataset);
  w.ChooseForm(1647);
  dlg.SendCommand(kAttachDataset);
  ASSERT_EQ(w.requests.size(), 2u);
  const OrbitSolution& asteroid = w.requests[0].orbit;
  // No edit box holds a name, so requests from this window carry a fixed one.
  EXPECT_EQ(asteroid.name, "CustomElements");
  EXPECT_EQ(asteroid.epochJd, 2460400.5);
  EXPECT_EQ(asteroid.values[kElementM], 40.0);
  // The boxes held 2.0 and 2460410.25, yet the asteroid form sends zeros for perihelion distance
  // and time.
  EXPECT_EQ(asteroid.values[kElementQ], 0.0);
  EXPECT_EQ(asteroid.perihelionJd, 0.0);
  EXPECT_EQ(asteroid.h, 17.5);
  const OrbitSolution& comet = w.requests[1].orbit;
  // The comet form sends zeros for mean anomaly, semi-major axis and both magnitude values,
  // although their boxes still hold 40, 2.5, 17.5 and 0.15.
  EXPECT_EQ(comet.values[kElementM], 0.0);
  EXPECT_EQ(comet.values[kElementA], 0.0);
  EXPECT_EQ(comet.values[kElementQ], 2.0);
  EXPECT_EQ(comet.perihelionJd, 2460410.25);
  EXPECT_EQ(comet.h, 0.0);
  EXPECT_EQ(comet.g, 0.0);
}

TEST(FindOrbViewElementsUiTest, AttachCommandsCheckTheirWindowFirst) {
  const struct {
    const char* name;
    int command;
    std::function<void(Window&)> setup;
    const char* box;
    std::optional<std::int32_t> kind;
  } cases[] = {
      {"empty image set", kAttachDataset, [](Window& w) { w.images = 0; },
       "No images in the dataset.", std::nullopt},
      {"no planner", kAttachPlanner, [](Window& w) { w.planner = false; },
       "Session planner not opened.\r\nGo to Tools->Session Planner", std::nullopt},
      {"planner without a range", kAttachPlanner, [](Window& w) { w.range.reset(); }, nullptr,
       std::nullopt},
      {"planner", kAttachPlanner, [](Window&) {}, nullptr, kEphemerisPlanner},
      {"no viewer", kAttachViewer, [](Window& w) { w.viewer = false; }, "Image Viewer is not open",
       std::nullopt},
      {"viewer", kAttachViewer, [](Window&) {}, nullptr, kEphemerisViewer},
      {"no photometry", kAttachPhotometry, [](Window& w) { w.photometry = false; },
       "Photometry window is not open.", std::nullopt},
      {"no sets", kAttachPhotometry, [](Window& w) { w.sets = 0; },
       "No photometry sets have been selected.\r\nPlease select at least one photometry set in "
       "the Photometry window.",
       std::nullopt},
      {"photometry", kAttachPhotometry, [](Window&) {}, nullptr, kEphemerisPhotometry},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own window and data folder, so neither changed conditions nor recorded
    // requests carry over to the next.
    Window w;
    c.setup(w);
    CFindOrbViewElementsDlg& dlg = w.Open();
    dlg.SendCommand(c.command);
    if (c.box) {
      ASSERT_EQ(w.boxes.boxes().size(), 1u);
      EXPECT_EQ(w.boxes.boxes()[0].text, c.box);
      EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
      // Here the dialog itself owns the error boxes.
      EXPECT_EQ(w.boxes.boxes()[0].owner, dlg.GetSafeHwnd());
    } else {
      EXPECT_TRUE(w.boxes.boxes().empty());
    }
    // Asserted because element 0 is read below. The planner without a range expects neither a box
    // nor a request.
    ASSERT_EQ(w.requests.size(), c.kind ? 1u : 0u);
    if (!c.kind) continue;
    EXPECT_EQ(w.requests[0].kind, *c.kind);
    if (*c.kind == kEphemerisPlanner) {
      EXPECT_EQ(w.requests[0].range.stop, 1.7e9 + 3600);
      EXPECT_EQ(w.requests[0].range.step, 60);
    }
  }
}

TEST(FindOrbViewElementsUiTest, DocumentationOpensTheShippedFile) {
  Window w;
  CFindOrbViewElementsDlg& dlg = w.Open();
  std::vector<std::string> opened;
  // The handler notes the path and reports success, so no viewer is started while the test runs.
  const auto previous = platform::ui::SetShellOpenHandler([&](const std::string& path) {
    opened.push_back(path);
    return true;
  });
  dlg.SendCommand(kDocumentation);
  // The earlier handler goes back in before the check, as the one installed here refers to the
  // local list.
  platform::ui::SetShellOpenHandler(previous);
  EXPECT_EQ(opened,
            std::vector<std::string>{GetExeFolder() + "/000_misc/heliocentric_elements.pdf"});
}

}  // namespace
