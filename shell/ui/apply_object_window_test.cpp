// "Apply Object..." of the image viewer's overlay settings in the running program, with the
// orbit-program stand-in: the legacy run on a chosen object, and the orbit of observations
// asked of a running instance through the "Select FindOrb Instance" window.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "imagemodel/img_frame.h"
#include "orbits/apply_object_flow.h"
#include "orbits/find_orb_config.h"
#include "orbits/find_orb_handoffs.h"
#include "orbits/find_orb_instance_channel.h"
#include "orbits/mpcorb.h"
#include "orbits/ui/find_orb_handler_dlg.h"
#include "photometry/ui/apply_object_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/find_orb_standin.h"
#include "tests/modal_answer.h"
#include "tests/test_support.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/overlay_settings_dlg.h"

namespace {

using namespace varnu::test;

constexpr int kApplyObject = 1767, kOk = 1002, kRefresh = 1124, kNoneRegistered = 1537;
constexpr double kT0 = 1700000000.0;

// The frames' middle time as a Julian Date line, as stored with the middle-of-exposure reference.
std::string MidTimeLine() {
  char line[32];
  // The frames' times are kT0 and kT0 + 120, so their middle is kT0 + 60. 1700000060 divided by
  // 86400 and added to 2440587.5, the Julian Date of the Unix epoch, gives 2460263.426620. The
  // carriage return is expected because FirstLine cuts only at the line feed.
  std::snprintf(line, sizeof line, "%f\r", (kT0 + 60.0) / 86400.0 + 2440587.5);
  return line;
}

struct Fixture {
  Fixture() {
    exe = InstallFindOrbStandin(findOrb.path(), "find_o64", 131075);
    EXPECT_TRUE(SaveFindOrbConfig({"", exe.string(), kFindOrbLegacy}));
    p.main.activeObservatoryFlag = true;
    // With this reference the stored times already are mid-exposure, so the 30 second exposures
    // add nothing to the expected date.
    p.main.observatory.timing.dateObsReference = 1;
    for (double t : {kT0, kT0 + 120.0}) {
      auto frame = std::make_unique<ImgFrame>();
      frame->SetSize(64, 64);
      frame->SetObsTime(t);
      frame->SetExposure(30.0);
      p.main.runFrames.push_back(std::move(frame));
    }
    viewer = p.window.OpenImageViewer();
    EXPECT_NE(viewer, nullptr);
    viewer->OpenOverlaySettings();
  }
  std::string FirstLine(const char* file) const {
    // A file that can't be opened gives an empty line, which fails the comparison in the tests.
    std::ifstream in(findOrb.path() / file);
    std::string line;
    std::getline(in, line);
    return line;
  }

  // Members are built in this order, so the data folder and the environment are in place before
  // Program p is constructed, and p is destroyed before they are.
  ScopedDataDir data;
  ShortTempDir runtime;
  TempDir findOrb;
  ScopedEnv runtimeDir{"XDG_RUNTIME_DIR", runtime.str().c_str()};
  MessageBoxRecorder boxes;
  Program p;
  std::filesystem::path exe;
  CImgViewerDlg* viewer = nullptr;
};

TEST(ApplyObjectWindowUiTest, ObjectFoundInTheApplyObjectDataWindow) {
  Fixture f;
  ASSERT_NE(f.viewer, nullptr);
  // Each number in the row is different, so a value read from the wrong column shows. The first,
  // second, seventh and twelfth after the designation are expected below as 150.5, -20.25, 1.2 and
  // 210.
  std::ofstream(f.findOrb.path() / "standin_positions.txt")
      << "K24A00B 150.5 -20.25 18.5 1.5 275 0.3 1.2 45 140 -3 35 210\n";
  OrbitRecord object;
  object.packedDesignation = "K24A00B";
  object.name = "2024 AB";
  f.p.main.Mpcorb().orbits().push_back(object);
  COverlaySettingsDlg* overlay = f.viewer->OverlaySettingsWindow();
  ASSERT_NE(overlay, nullptr);
  // The callback answers the window while it is open. The lower-case text has to find the name
  // 2024 AB, and 1124 has to fill the list before row 0 can be selected and OK sent.
  const int opened = AnswerModal<CApplyObjectDlg>(*overlay, kApplyObject, [](CApplyObjectDlg& dlg) {
    dlg.SetDlgItemText(1325, "2024 ab");
    dlg.SendCommand(1124);
    dlg.List().SetItemState(0, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
    dlg.SendCommand(kOk);
  });
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(f.viewer->panels.ephemerisValid, 1);
  const ViewerInfoPanels& panels = f.viewer->panels;
  EXPECT_EQ(panels.objectRa, 150.5);
  EXPECT_EQ(panels.objectDec, -20.25);
  EXPECT_EQ(panels.sunDistance, 1.2);
  EXPECT_EQ(panels.azimuth, 210.0);
  EXPECT_EQ(f.FirstLine("requested_jd.txt"), MidTimeLine());
  EXPECT_TRUE(std::filesystem::exists(f.data.path() / "settings_chosen_object.dat"));
  EXPECT_TRUE(f.boxes.boxes().empty());
}

// The window opens before any instance has registered and says so; a started instance is
// listed on "Refresh" and asked for the viewer's ephemeris.
TEST(ApplyObjectWindowUiTest, ObservationsAreAskedOfARunningInstance) {
  Fixture f;
  ASSERT_NE(f.viewer, nullptr);
  std::ofstream(f.data.path() / "submit_findorb.txt") << "     K24A00B  C2024 01 01.00000\n";
  // "Apply from observations" is where the window starts.
  EXPECT_EQ(AnswerModal<CApplyObjectDlg>(*f.viewer->OverlaySettingsWindow(), kApplyObject,
                                         [](CApplyObjectDlg& dlg) { dlg.SendCommand(kOk); }),
            1);
  CFindOrbHandlerDlg* handler = f.p.window.FindOrbHandler();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->TargetKind(), kInstanceTargetViewer);
  EXPECT_EQ(handler->List().GetItemCount(), 0);
  EXPECT_TRUE(handler->GetDlgItem(kNoneRegistered)->IsWindowVisible());
  EXPECT_NE(handler->GetDlgItemText(kNoneRegistered).find("No Find_Orb instance has registered"),
            std::string::npos);
  EXPECT_FALSE(handler->GetDlgItem(kOk)->IsWindowEnabled());

  FindOrbInstanceChannel* channel = f.p.window.FindOrbChannel();
  ASSERT_NE(channel, nullptr);
  ASSERT_TRUE(ViewInFindOrb_Executable(f.exe.string(), channel->LaunchEnvironment()));
  // qWaitFor keeps the event loop running while the other process registers. The test for an empty
  // list comes first, as element 0 is read after it.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !channel->Instances().empty() && !channel->Instances()[0].title.empty(); },
      20000));
  handler->SendCommand(kRefresh);
  ASSERT_EQ(handler->List().GetItemCount(), 1);
  EXPECT_FALSE(handler->GetDlgItem(kNoneRegistered)->IsWindowVisible());
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return handler->List().GetItemText(0, 2) != "Unknown"; }, 20000));
  handler->List().SetItemState(0, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  handler->SendCommand(kOk);
  const ViewerInfoPanels& panels = f.viewer->panels;
  ASSERT_TRUE(QTest::qWaitFor([&] { return panels.ephemerisValid == 1; }, 20000));
  // The stand-in's first line: 10 * column in every column after the date.
  EXPECT_EQ(panels.objectRa, 10.0);
  EXPECT_EQ(panels.objectDec, 20.0);
  // Sixth and tenth columns after the date: 10 x 6 and 10 x 10.
  EXPECT_EQ(panels.phase, 60.0);
  EXPECT_EQ(panels.speed, 100.0);
  EXPECT_EQ(f.FirstLine("requested_jd.txt"), MidTimeLine());
  EXPECT_TRUE(f.boxes.boxes().empty());
  // Asks the started process to end, once nothing more is needed from it.
  channel->Send(channel->Instances()[0].id, "QUIT");
}

}  // namespace
