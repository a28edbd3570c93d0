// The "Select FindOrb Instance" window against a running stand-in instance: the list, the
// request for the image set's times and the answer handed to its target.

#include "orbits/ui/find_orb_handler_dlg.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "imagemodel/ephemeris_sources.h"
#include "orbits/find_orb_config.h"
#include "orbits/find_orb_instance_channel.h"
#include "platform/process.h"
#include "reports/observatory.h"
#include "tests/find_orb_standin.h"
#include "tests/instance_events.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

using namespace varnu::test;
using Kind = FindOrbInstanceEventKind;

constexpr int kOk = 1002, kTerminate = 1566;
constexpr double kT0 = 1700000000.0;

struct Window {
  Window() {
    std::string error;
    channel = FindOrbInstanceChannel::Open(
        ipc.path() / "ipc", [this](const FindOrbInstanceEvent& e) { events.Add(e); }, error);
    EXPECT_TRUE(channel) << error;
    exe = InstallFindOrbStandin(findOrb.path(), "find_o64", 131075);
    EXPECT_TRUE(SaveFindOrbConfig({"", exe.string(), kFindOrbLegacy}));
    links.channel = channel.get();
    links.observatory = [this] { return &site; };
    links.imageTimes = [this] { return imageTimes; };
    links.attach = [this](int kind, const std::string& path) {
      attached.emplace_back(kind, path);
      return true;
    };
    links.status = [this](std::string_view text) { statuses.emplace_back(text); };
  }
  platform::Process StartInstance() {
    platform::ProcessOptions options;
    options.workingFolder = findOrb.path();
    options.extraEnvironment = channel->LaunchEnvironment();
    const std::vector<std::string> args{"zobs.txt"};
    return platform::Process::Start(exe, args, options);
  }
  CFindOrbHandlerDlg& Open() {
    dlg = std::make_unique<CFindOrbHandlerDlg>(links, nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(platform::ui::SW_SHOW);
    return *dlg;
  }

  ScopedDataDir data;
  MessageBoxRecorder boxes;
  ShortTempDir ipc;
  TempDir findOrb;
  InstanceEvents events;
  std::unique_ptr<FindOrbInstanceChannel> channel;
  std::filesystem::path exe;
  Observatory site;
  std::vector<double> imageTimes{kT0, kT0 + 60.0, kT0 + 120.0};
  std::vector<std::pair<int, std::string>> attached;
  std::vector<std::string> statuses;
  FindOrbInstanceLinks links;
  std::unique_ptr<CFindOrbHandlerDlg> dlg;
};

TEST(FindOrbHandlerUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(kFindOrbHandlerTemplate);
}

TEST(FindOrbHandlerUiTest, ImageSetSpanningTwoMinutesAsksTheInstanceForThreeGridTimes) {
  Window w;
  ASSERT_TRUE(w.channel);
  std::ofstream(w.findOrb.path() / "standin_children.txt") << "Orbital elements: 2024 AB\n";
  platform::Process instance = w.StartInstance();
  ASSERT_TRUE(instance.started());
  ASSERT_TRUE(w.events.WaitFor(Kind::kRegistered));
  // The title and children follow the greeting.
  for (int k = 0;
       k < 200 && (w.channel->Instances().empty() || w.channel->Instances()[0].childTexts.empty());
       ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));

  CFindOrbHandlerDlg& dlg = w.Open();
  CMyListCtrlReg& list = dlg.List();
  ASSERT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(list.GetItemText(0, 0), "1");
  EXPECT_EQ(list.GetItemText(0, 1), "FIND_ORB [modified] zobs.txt");
  EXPECT_EQ(list.GetItemText(0, 2), "Unknown");
  EXPECT_EQ(list.GetItemText(0, 3), "2024 AB");
  EXPECT_FALSE(dlg.GetDlgItem(kOk)->IsWindowEnabled());
  const auto opened = w.events.WaitFor(Kind::kOpened);
  ASSERT_TRUE(opened);
  dlg.SetOpened(opened->id, opened->value);
  EXPECT_NE(list.GetItemText(0, 2).find("seconds ago"), std::string::npos);

  list.SetItemState(0, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  EXPECT_TRUE(dlg.GetDlgItem(kOk)->IsWindowEnabled());
  SaveWindowShot(*dlg.GetWidget(), "find_orb_handler");
  dlg.SendCommand(kOk);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(w.statuses, std::vector<std::string>{"Retrieving Ephemeris Data..."});
  const auto ready = w.events.WaitFor(Kind::kEphemerisReady);
  ASSERT_TRUE(ready);
  EXPECT_EQ(ready->value, kInstanceTargetImageSet);
  dlg.AttachEphemeris(static_cast<int>(ready->value));
  ASSERT_EQ(w.attached.size(), 1u);
  EXPECT_EQ(w.attached[0].first, kInstanceTargetImageSet);
  EXPECT_EQ(w.attached[0].second, (w.findOrb.path() / "000_ephem.txt").string());
  EXPECT_EQ(w.statuses.back(), "Ready");

  EphemerisList points;
  ASSERT_TRUE(ReadEphemerisFile(w.attached[0].second, kEphSourceFindOrbText, points, {}));
  ASSERT_EQ(points.size(), 6u);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(points[k].time(), kT0 + 60.0 * k, 0.1) << k;
  EXPECT_TRUE(w.boxes.boxes().empty());

  dlg.SendCommand(kTerminate);
  EXPECT_TRUE(instance.Wait(20'000));
  EXPECT_TRUE(w.events.WaitFor(Kind::kGone));
  dlg.ListInstances();
  EXPECT_EQ(list.GetItemCount(), 0);
}

TEST(FindOrbHandlerUiTest, RequestsThatCannotBePreparedStillAsk) {
  Window w;
  ASSERT_TRUE(w.channel);
  w.imageTimes.clear();
  CFindOrbHandlerDlg& dlg = w.Open();
  const struct {
    int kind;
    const char* box;
  } cases[] = {
      {kInstanceTargetImageSet, "Please have at least one image in the dataset"},
      {kInstanceTargetPhotometry, "No photometry set available"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    w.boxes.clear();
    dlg.SetTargetKind(c.kind);
    dlg.RetrieveEphemerisData(7);
    ASSERT_EQ(w.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.boxes.boxes()[0].text, c.box);
    EXPECT_EQ(dlg.LastInstance(), 7);
    EXPECT_EQ(w.statuses.back(), "Retrieving Ephemeris Data...");
  }
  EXPECT_FALSE(std::filesystem::exists(w.findOrb.path() / "requested_jd.txt"));
}

TEST(FindOrbHandlerUiTest, TimesOfThePlannerAndTheViewer) {
  Window w;
  ASSERT_TRUE(w.channel);
  std::vector<double> rows;
  w.links.plannerRange = [] { return std::optional(PlannerTimeRange{kT0, kT0 + 1200.0, 10}); };
  w.links.plannerRowTimes = [&] { return rows; };
  w.links.viewerTime = [] { return std::optional(2460300.125); };
  CFindOrbHandlerDlg& dlg = w.Open();
  const auto requested = [&] {
    std::ifstream in(w.findOrb.path() / "requested_jd.txt");
    std::vector<double> jds;
    for (double jd; in >> jd;) jds.push_back(jd);
    return jds;
  };
  const auto jd = [](double t) { return t / 86400.0 + 2440587.5; };
  dlg.SetTargetKind(kInstanceTargetPlanner);
  dlg.RetrieveEphemerisData(1);
  auto jds = requested();
  ASSERT_EQ(jds.size(), 3u);
  EXPECT_NEAR(jds[2], jd(kT0 + 1200.0), 1e-6);
  rows = {kT0 + 7.0, kT0 + 3.0};
  dlg.RetrieveEphemerisData(1);
  jds = requested();
  ASSERT_EQ(jds.size(), 2u);
  EXPECT_NEAR(jds[0], jd(kT0 + 7.0), 1e-6);
  EXPECT_NEAR(jds[1], jd(kT0 + 3.0), 1e-6);
  dlg.SetTargetKind(kInstanceTargetViewer);
  dlg.RetrieveEphemerisData(1);
  EXPECT_EQ(requested(), std::vector<double>{2460300.125});
  EXPECT_TRUE(w.boxes.boxes().empty());
}

}  // namespace
