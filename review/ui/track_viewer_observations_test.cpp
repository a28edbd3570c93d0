// The Track Viewer's observation commands on the snapshots of a dataset the test writes: the
// text panel, "Add Observations", "Fast Follow", "View Orbit..." and digest2 through stand-ins
// of the helper.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>

#include "foundation/paths.h"
#include "reports/observatory_list.h"
#include "reports/ui/existing_observations_dlg.h"
#include "reports/ui/label_ades_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/auto_run_done_file.h"
#include "review/dataset_folders.h"
#include "review/dataset_navigator_settings.h"
#include "review/ui/track_viewer_fixture.h"
#include "satellites/ui/report_iod_dlg.h"
#include "tests/iod_checker.h"
#include "tests/menu_choice.h"
#include "tests/modal_answer.h"
#include "tests/report_text.h"

namespace {

using namespace platform::ui;
using Fixture = varnu::test::TrackViewerFixture;
using varnu::test::CrLfLines;
using varnu::test::ReadText;

constexpr int kPermIdEdit = 1287, kProvIdEdit = 1288, kTrkSubEdit = 1290, kNoIncrement = 1867;

std::vector<std::string> NonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text + "\n") {
    if (c == '\r' || c == '\n') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

// The lines between the IOD marker and the end marker of the written report.
std::vector<std::string> IodLines() {
  std::vector<std::string> iod;
  bool inside = false;
  for (const std::string& line :
       CrLfLines(ReadText(DataFolderFile("/observations_iod_format.txt")))) {
    if (line == "------ end ------") break;
    if (inside) iod.push_back(line);
    if (line == "------ IOD Lines ------") inside = true;
  }
  return iod;
}

void WriteScript(const std::filesystem::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), 0755);
}

struct ObservationsFixture : Fixture {
  ObservationsFixture() {
    AddRow(2, 4);
    AddRow(7, 3);
    WriteSnapshot(2, "C");
    WriteSnapshot(7, "ABCACBC");
  }
  void SelectTrack(int track) {
    if (!viewer) Select();
    for (int r = 0; r < viewer->List().GetItemCount(); ++r)
      viewer->List().SetItemState(
          r, viewer->List().RowAt(r)->trackNumber == track ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
  CObsListADESDlg* List() { return program.window.ObsList(); }
};

// Track 7 reads t00006: only its C records, each under the tracklet id C00007.
TEST(TrackViewerObservationsUiTest, PanelShowsTheCRecordsOfTrackSevenAsC00007) {
  ObservationsFixture f;
  f.Select();
  const std::vector<std::string> first = NonEmptyLines(f.viewer->PanelText());
  ASSERT_EQ(first.size(), 1u) << f.viewer->PanelText();
  EXPECT_NE(first[0].find("C00002"), std::string::npos) << first[0];
  f.viewer->ShowTrack(7);  // the panel follows the selected row, the first when none
  f.SelectTrack(7);
  f.viewer->ShowTrackObservations();
  const std::vector<std::string> lines = NonEmptyLines(f.viewer->PanelText());
  ASSERT_EQ(lines.size(), 3u) << f.viewer->PanelText();
  for (const std::string& line : lines) {
    EXPECT_EQ(line.size(), 80u);
    EXPECT_EQ(line.substr(5, 7), "C00007 ") << line;
  }
  std::filesystem::remove(f.TrackFolder(7) + "/observations.obs");
  f.viewer->ShowTrackObservations();
  EXPECT_EQ(f.viewer->PanelText(), "Unable to load observations for this track.");
  EXPECT_EQ(f.Boxes(), std::vector<std::string>{});
}

// The designation window's values go with the C records into the ADES list.
TEST(TrackViewerObservationsUiTest, AddObservationsPutsTheCRecordsIntoTheAdesList) {
  ObservationsFixture f;
  f.SelectTrack(7);
  std::string proposedPermID = "?", proposedTrkSub;
  const int opened = varnu::test::AnswerModal<CLabelADESDlg>(
      *f.viewer, CTrackViewerDlg::kAddObservations, [&](CLabelADESDlg& l) {
        proposedPermID = l.GetDlgItemText(kPermIdEdit);
        proposedTrkSub = l.GetDlgItemText(kTrkSubEdit);
        l.SetDlgItemText(kTrkSubEdit, "MYID001");
        l.SendCommand(1002);
      });
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(proposedPermID, "");
  EXPECT_FALSE(proposedTrkSub.empty());  // the dialog's own proposal
  ASSERT_NE(f.List(), nullptr);
  ASSERT_EQ(f.List()->Records().size(), 3u);
  for (const ObsRecord& r : f.List()->Records()) {
    EXPECT_EQ(FieldText(r.trkSub), "MYID001");
    EXPECT_EQ(r.known, 0);
  }
  // Cancel adds nothing.
  varnu::test::AnswerModal<CLabelADESDlg>(*f.viewer, CTrackViewerDlg::kAddObservations,
                                          [](CLabelADESDlg& l) { l.SendCommand(1041); });
  EXPECT_EQ(f.List()->Records().size(), 3u);
  // The key A in the list opens the same window; with Alt it does not.
  auto* tree = qobject_cast<QTreeWidget*>(f.viewer->List().GetWidget());
  ASSERT_NE(tree, nullptr);
  for (const bool alt : {false, true}) {
    int opened = 0;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = dynamic_cast<CLabelADESDlg*>(CWnd::FromWidget(w)); dlg && dlg->IsModal()) {
          ++opened;
          dlg->SendCommand(1041);
        }
    });
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_A, alt ? Qt::AltModifier : Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_EQ(opened, alt ? 0 : 1) << alt;
  }
}

// The target name of done.txt: a packed designation becomes the provID, anything else the
// tracklet id with auto increment off; a known object's number gives the permID.
TEST(TrackViewerObservationsUiTest, DesignationProposalsFromTargetNameAndObject) {
  struct Case {
    const char* target;
    const char* number;
    const char* permID;
    const char* provID;
    const char* trkSub;  // null: the dialog's own
    bool noIncrement;
  };
  const Case cases[] = {
      {"K24A01B", "---", "", "2024 AB1", nullptr, false},
      {"NEOCP01", "---", "", "", "NEOCP01", true},
      {"", "(433)", "433", "", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    ObservationsFixture f;
    f.entry.targetName = c.target;
    f.entry.tracks[review::kListAll][1].objectNumber = c.number;
    f.SelectTrack(7);
    std::string permID, provID, trkSub;
    bool noIncrement = false;
    varnu::test::AnswerModal<CLabelADESDlg>(*f.viewer, CTrackViewerDlg::kAddObservations,
                                            [&](CLabelADESDlg& l) {
                                              permID = l.GetDlgItemText(kPermIdEdit);
                                              provID = l.GetDlgItemText(kProvIdEdit);
                                              trkSub = l.GetDlgItemText(kTrkSubEdit);
                                              noIncrement = l.IsDlgButtonChecked(kNoIncrement) != 0;
                                              l.SendCommand(1002);
                                            });
    EXPECT_EQ(permID, c.permID);
    EXPECT_EQ(provID, c.provID);
    if (c.trkSub) {
      EXPECT_EQ(trkSub, c.trkSub);
    }
    EXPECT_EQ(noIncrement, c.noIncrement);
    ASSERT_NE(f.List(), nullptr);
    ASSERT_EQ(f.List()->Records().size(), 3u);
    EXPECT_EQ(FieldText(f.List()->Records()[0].provID), c.provID);
    EXPECT_EQ(f.List()->Records()[0].known, std::string(c.number) == "---" && !*c.provID ? 0 : 1);
  }
}

// Five C observations give an IOD report of the first and the last, in the published layout,
// shown in the IOD report window.
TEST(TrackViewerObservationsUiTest, FastFollowWritesTheFirstAndLastAsIod) {
  ObservationsFixture f;
  f.entry.fastTracker = true;
  f.WriteSnapshot(7, "CACCBCC");
  f.SelectTrack(7);
  f.viewer->SendCommand(CTrackViewerDlg::kFastFollow);
  const std::vector<std::string> iod = IodLines();
  ASSERT_EQ(iod.size(), 2u) << ReadText(DataFolderFile("/observations_iod_format.txt"));
  for (const std::string& line : iod) EXPECT_EQ(iod::CheckLine(line), std::vector<std::string>{});
  // The middle of the first record's span and six minutes later (the fifth C record is the
  // seventh record).
  EXPECT_EQ(iod[0].substr(31, 6), "030530");
  EXPECT_EQ(iod[1].substr(31, 6), "031130");
  ASSERT_NE(f.program.window.ReportIod(), nullptr);
  EXPECT_EQ(f.program.window.ReportIod()->LoadedText(),
            ReadText(DataFolderFile("/observations_iod_format.txt")));
}

TEST(TrackViewerObservationsUiTest, FastFollowRefusesASyntheticTrackerDataset) {
  ObservationsFixture f;
  f.SelectTrack(7);
  f.viewer->SendCommand(CTrackViewerDlg::kFastFollow);
  EXPECT_EQ(f.Boxes(), std::vector<std::string>{
                           "This option applies only to tracks generated from Fast Tracker."});
  EXPECT_FALSE(std::filesystem::exists(DataFolderFile("/observations_iod_format.txt")));
}

// The run's observations and the track's go into the text form under the first one's
// designation.
TEST(TrackViewerObservationsUiTest, ViewOrbitCombinesTheRunAndTheTrack) {
  ObservationsFixture f;
  f.SelectTrack(2);
  std::string exported;
  ASSERT_TRUE(f.viewer->ExportTrackObservations(exported));
  std::filesystem::copy_file(exported, f.entry.path + "/saved-obs-file.txt");
  f.SelectTrack(7);
  f.viewer->SendCommand(CTrackViewerDlg::kViewOrbit);
  ASSERT_NE(f.program.window.ExistingObservations(), nullptr);
  const std::vector<std::string> lines =
      NonEmptyLines(f.program.window.ExistingObservations()->Text());
  ASSERT_EQ(lines.size(), 4u) << f.program.window.ExistingObservations()->Text();
  for (const std::string& line : lines) EXPECT_EQ(line.substr(0, 12), "     C00002 ") << line;
  EXPECT_EQ(NonEmptyLines(ReadText(DataFolderFile("/out_track_combined_obs.txt"))).size(), 4u);
}

struct Digest2Fixture : ObservationsFixture {
  varnu::test::TempDir helper;
  Digest2Fixture() {
    std::ofstream(helper.path() / "digest2.model.csv") << "model\n";
    std::ofstream(DataFolderFile("/ObsCodes.html")) << "<pre>C51</pre>\n";
    // What an earlier call left.
    std::ofstream(DataFolderFile("/out_digest2.txt")) << "STALE SCORE\n";
  }
  // With viaSetting the helper is found through "digest2=" in outside_programs.txt.
  void Use(const std::string& body, int limitMs = review::kDigest2TimeLimitMs,
           bool viaSetting = false) {
    WriteScript(helper.path() / "varnu_digest2", body);
    if (viaSetting)
      std::ofstream(DataFolderFile("/outside_programs.txt"))
          << "digest2=" << helper.str() << "/varnu_digest2\n";
    if (!viewer) Select();
    viewer->SetDigest2Location({viaSetting ? "" : helper.str()});
    viewer->SetDigest2TimeLimit(limitMs);
  }
  bool WaitDone() {
    return QTest::qWaitFor([&] { return !viewer->Digest2Running(); }, 30000) &&
           (QTest::qWait(50), true);
  }
};

// The helper named by the setting gets the four paths in order with its folder as working
// folder; its scores are appended.
TEST(TrackViewerObservationsUiTest, Digest2ScoreIsAppendedToThePanel) {
  Digest2Fixture f;
  f.Use(
      "printf '%s\\n' \"$PWD\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\n"
      "printf 'Desig.  RMS Int NEO\\nC00007 0.15 100  97\\n' > \"$4\"\n",
      review::kDigest2TimeLimitMs, true);
  f.SelectTrack(7);
  f.viewer->ShowTrackObservations();
  f.viewer->SendCommand(CTrackViewerDlg::kViewDigest2);
  ASSERT_TRUE(f.WaitDone());
  const std::string panel = f.viewer->PanelText();
  EXPECT_NE(panel.find("C00007 0.15 100  97"), std::string::npos) << panel;
  EXPECT_EQ(panel.find("STALE"), std::string::npos);
  EXPECT_EQ(
      NonEmptyLines(ReadText(f.helper.str() + "/args.txt")),
      (std::vector<std::string>{
          f.helper.str(), f.helper.str() + "/digest2.model.csv", DataFolderFile("/ObsCodes.html"),
          DataFolderFile("/out_track_obs.txt"), DataFolderFile("/out_digest2.txt")}));
  EXPECT_EQ(NonEmptyLines(ReadText(DataFolderFile("/out_track_obs.txt"))).size(), 3u);
  EXPECT_EQ(f.Boxes(), std::vector<std::string>{});
}

// A helper that hangs is killed at the limit; the panel says so instead of showing the
// previous answer.
TEST(TrackViewerObservationsUiTest, HangingDigest2IsKilledAtTheLimit) {
  Digest2Fixture f;
  f.Use("echo $$ > \"$(dirname \"$0\")/pid.txt\"\nexec sleep 600\n", 300);
  f.SelectTrack(7);
  f.viewer->SendCommand(CTrackViewerDlg::kViewDigest2);
  EXPECT_TRUE(f.viewer->Digest2Running());
  f.viewer->SendCommand(1054);  // the window answers meanwhile
  ASSERT_TRUE(f.WaitDone());
  const std::string panel = f.viewer->PanelText();
  EXPECT_NE(panel.find("RunDigest2: digest2 did not finish within 0.3 seconds and was stopped."),
            std::string::npos)
      << panel;
  EXPECT_EQ(panel.find("STALE"), std::string::npos);
  const int pid = std::stoi(ReadText(f.helper.str() + "/pid.txt"));
  EXPECT_NE(::kill(pid, 0), 0);
}

TEST(TrackViewerObservationsUiTest, Digest2NeedsTheStationListAndTheHelper) {
  {
    Digest2Fixture f;
    std::filesystem::remove(DataFolderFile("/ObsCodes.html"));
    f.Use("touch \"$(dirname \"$0\")/ran\"\n");
    f.SelectTrack(7);
    f.viewer->SendCommand(CTrackViewerDlg::kViewDigest2);
    EXPECT_FALSE(f.viewer->Digest2Running());
    EXPECT_EQ(f.Boxes(),
              std::vector<std::string>{
                  "ObsCodes.html file has not been downloaded.\r\nGo to Settings->ObsCodes"});
    EXPECT_FALSE(std::filesystem::exists(f.helper.path() / "ran"));
  }
  {
    Digest2Fixture f;
    f.Select();
    f.viewer->SetDigest2Location({f.helper.str()});
    f.SelectTrack(7);
    f.viewer->SendCommand(CTrackViewerDlg::kViewDigest2);
    ASSERT_TRUE(f.WaitDone());
    ASSERT_EQ(f.Boxes().size(), 1u);
    EXPECT_EQ(f.Boxes()[0], "RunDigest2: the digest2 helper '" + f.helper.str() +
                                "/varnu_digest2' is missing or cannot be run.");
  }
}

// The observatory list of a night observed from a roving site (id 1042) while C51 (id 1000) is
// the active observatory.
void WriteTwoSites(Fixture& f) {
  Observatory active, rover;
  SetDefaultObservatory(active);
  SetDefaultObservatory(rover);
  active.uniqueId = 1000;
  active.mpcCode = "C51";
  active.name = "Home";
  rover.uniqueId = 1042;
  rover.mpcCode = "247";
  rover.name = "Desert trip";
  rover.status = kObsStatusRoving;
  rover.longitude = 110.7889;  // west
  rover.lonHemisphere = 1;
  rover.latitude = 32.4425;
  rover.latHemisphere = 0;
  rover.height = 2790.0;
  ObservatoryList sites;
  sites.entries = {active, rover};
  sites.activeId = 1000;
  sites.nextId = 1043;
  sites.Save();
  f.program.main.observatory.uniqueId = 1000;  // C51 in force, as the fixture set it
  f.program.main.observatory.name = "Home";
}

// The key A in the track list, as a user asks for Add Observations; the designation window, when
// it opens, is answered with OK. How many opened.
int PressAInTheTrackList(Fixture& f) {
  auto* tree = qobject_cast<QTreeWidget*>(f.viewer->List().GetWidget());
  EXPECT_NE(tree, nullptr);
  if (!tree) return 0;
  int opened = 0;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dlg = dynamic_cast<CLabelADESDlg*>(CWnd::FromWidget(w)); dlg && dlg->IsModal()) {
        ++opened;
        varnu::test::PressButton(*dlg, "OK");
      }
  });
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_A);
  QApplication::processEvents();
  return opened;
}

// Another night's observations keep their own site: the panel gives the roving site's place
// (longitude 249.2111 east, latitude +32.4425), not the active C51; Add Observations (the key
// A) refuses to put them under the active observatory's header and says why.
TEST(TrackViewerObservationsUiTest, ANightFromAnotherSiteKeepsItsOwnSite) {
  ObservationsFixture f;
  WriteTwoSites(f);
  f.entry.observatoryKnown = true;
  f.entry.observatoryId = 1042;
  f.SelectTrack(7);
  f.viewer->ShowTrackObservations();
  const std::vector<std::string> lines = NonEmptyLines(f.viewer->PanelText());
  ASSERT_EQ(lines.size(), 6u) << f.viewer->PanelText();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(lines[i].substr(77), "247");
    if (i % 2 == 1) {
      EXPECT_NE(lines[i].find("249.2111   +32.4425    2790"), std::string::npos);
    }
  }
  EXPECT_EQ(PressAInTheTrackList(f), 0);
  EXPECT_EQ(f.Boxes(),
            std::vector<std::string>{
                "This night was observed from 247 (Desert trip), not from the active observatory "
                "C51 (Home).\r\nMake 247 the active observatory (Settings->Observatory) to add "
                "its observations to the list."});
  EXPECT_TRUE(f.List() == nullptr || f.List()->Records().empty());

  // A night whose observatory the list no longer holds says so instead.
  f.boxes.clear();
  f.entry.observatoryId = 1077;
  f.viewer->ShowTrackObservations();
  EXPECT_EQ(f.viewer->PanelText(),
            "The observatory of this night (id 1077) is not in the observatory list.\n"
            "Settings->Observatory");
}

// A night of the active observatory goes into the list as before.
TEST(TrackViewerObservationsUiTest, ANightOfTheActiveSiteIsAddedToTheList) {
  ObservationsFixture f;
  WriteTwoSites(f);
  f.entry.observatoryKnown = true;
  f.entry.observatoryId = 1000;
  f.SelectTrack(7);
  f.viewer->ShowTrackObservations();
  for (const std::string& line : NonEmptyLines(f.viewer->PanelText()))
    EXPECT_EQ(line.substr(77), "C51") << line;
  EXPECT_EQ(PressAInTheTrackList(f), 1);
  ASSERT_NE(f.List(), nullptr);
  EXPECT_EQ(f.List()->Records().size(), 3u);
  EXPECT_EQ(f.Boxes(), std::vector<std::string>{});
}

Observatory RovingSite(int id, double eastLongitude, double latitude, double height) {
  Observatory site;
  SetDefaultObservatory(site);
  site.uniqueId = id;
  site.mpcCode = "247";
  site.name = "Trip " + std::to_string(id);
  site.status = kObsStatusRoving;
  site.longitude = eastLongitude;
  site.lonHemisphere = 0;
  site.latitude = latitude;
  site.latHemisphere = 0;
  site.height = height;
  return site;
}

void SaveSites(const std::vector<Observatory>& entries, int activeId) {
  ObservatoryList sites;
  sites.entries = entries;
  sites.activeId = activeId;
  sites.nextId = 1100;
  sites.Save();
}

// A night measured in another data folder, whose list also starts at id 1000 but with a site
// at 60 E 40 N, is not formatted with this folder's id 1000 at 8.5 E 47.3 N: the panel and Add
// Observations refuse until this list holds the night's own site, under any id.
TEST(TrackViewerObservationsUiTest, ANightFromAnotherDataFolderKeepsItsOwnSite) {
  ObservationsFixture f;
  const Observatory there = RovingSite(1000, 60.0, 40.0, 500.0);
  {
    varnu::test::ScopedDataDir otherFolder;
    SaveSites({there}, 1000);
    review::DoneFileValues done;
    done.observatoryId = there.uniqueId;
    done.site = review::SiteOf(there);
    ASSERT_TRUE(review::WriteDoneFile(f.entry.path + "/done.txt", done));
  }
  const review::DatasetEntry read = review::LoadDatasetEntry(f.entry.path);
  f.entry.observatoryKnown = read.observatoryKnown;
  f.entry.observatoryId = read.observatoryId;
  f.entry.site = read.site;
  const Observatory here = RovingSite(1000, 8.5, 47.3, 400.0);
  SaveSites({here}, 1000);
  f.program.main.observatory = here;
  f.SelectTrack(7);

  f.viewer->ShowTrackObservations();
  const std::string missing =
      "The observatory of this night (247 at 60.0000 E, 40.0000 N, 500 m) is not in the "
      "observatory list.\nSettings->Observatory";
  EXPECT_EQ(f.viewer->PanelText(), missing);
  EXPECT_EQ(PressAInTheTrackList(f), 0);
  ASSERT_EQ(f.Boxes().size(), 1u);
  EXPECT_EQ(f.Boxes()[0],
            "The observatory of this night (247 at 60.0000 E, 40.0000 N, 500 m) is "
            "not in the observatory list.\r\nSettings->Observatory");
  EXPECT_TRUE(f.List() == nullptr || f.List()->Records().empty());

  Observatory copied = there;
  copied.uniqueId = 1003;
  SaveSites({here, copied}, 1000);
  f.viewer->ShowTrackObservations();
  const std::vector<std::string> lines = NonEmptyLines(f.viewer->PanelText());
  ASSERT_EQ(lines.size(), 6u) << f.viewer->PanelText();
  for (std::size_t i = 1; i < lines.size(); i += 2) {
    SCOPED_TRACE(lines[i]);
    EXPECT_NE(lines[i].find("60.0000   +40.0000     500"), std::string::npos);
    EXPECT_EQ(lines[i].find("8.5000"), std::string::npos);
  }
}

}  // namespace
