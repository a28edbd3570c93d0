// The Photometry Sets window's object data as a user sets it: "Custom mag offset" moving the
// selected sets' offset, and "Apply object data" running the orbit-program stand-in without
// holding the window, every entry of the selected sets getting its distances and light-time
// corrected time; "Reset object data" takes them away again.
#include <gtest/gtest.h>

#include <QTest>
#include <fstream>

#include "astrometry/zip_file.h"
#include "foundation/ui/progress_dlg.h"
#include "orbits/compute_request_engine.h"
#include "orbits/fake_compute_service.h"
#include "orbits/find_orb_config.h"
#include "orbits/mpcorb.h"
#include "orbits/mpcorb_line.h"
#include "orbits/mpcorb_line_fixture.h"
#include "orbits/result_file_fixture.h"
#include "photometry/element_ephemeris.h"
#include "photometry/ui/apply_object_dlg.h"
#include "photometry/ui/photo_mag_offset_dlg.h"
#include "photometry/ui/photometry_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/find_orb_standin.h"
#include "tests/list_context_menu.h"
#include "tests/menu_choice.h"
#include "tests/modal_answer.h"
#include "tests/obs_record_fixtures.h"
#include "tests/template_checks.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

using namespace varnu::test;
using platform::ui::LVIS_SELECTED;

ZipHelpers Zip() {
  return {.folder = BinDir() + "/bin/000_misc"};
}

// What the service answers: the packed result file.
std::string PackedResult(const TempDir& files, const std::vector<unsigned char>& bytes) {
  const auto plain = files.path() / "result.dat", packed = files.path() / "result.dat.gz";
  WriteFileBytes(plain, bytes);
  EXPECT_TRUE(ZipFile(plain.string(), packed.string(), true, {}, Zip()));
  const auto gz = ReadFileBytes(packed);
  return std::string(gz.begin(), gz.end());
}

constexpr int kPhotometryAnalysis = 33109;

ObsRecord At(int minute, double mag) {
  ObsRecord r = SampleObsRecord("433", "1898 DQ", "");
  r.timeFirst = static_cast<double>(MakeTime64Utc(2024, 1, 14, 3, minute, 0));
  r.timeLast = r.timeFirst + 60;
  r.mag = mag;
  return r;
}

struct Sets {
  Sets() {
    p.main.activeObservatoryFlag = true;
    p.main.observatory.mpcCode = "H06";
    p.main.starCatalog.settings.valid = true;
    p.window.SendCommand(kPhotometryAnalysis);
    sets = p.window.Photometry();
    if (!sets) return;
    sets->AddObservations(std::vector<ObsRecord>{At(0, 15.0), At(10, 15.1), At(20, 15.2)}, true);
    sets->AddObservations(std::vector<ObsRecord>{At(30, 14.0), At(40, 14.1)}, true);
    sets->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    sets->List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  }
  ScopedDataDir data;
  TempDir findOrb;
  MessageBoxRecorder boxes;
  Program p;
  CPhotometryDlg* sets = nullptr;
};

// "Apply Object Data": Eros found by name and chosen.
void ChooseEros(ModalAnswers& answers) {
  answers.Next<CApplyObjectDlg>([](CApplyObjectDlg& dlg) {
    dlg.SetDlgItemText(1325, "eros");
    dlg.SendCommand(1124);
    dlg.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dlg.SendCommand(1002);
  });
}

TEST(PhotometryObjectDataUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(CPhotoMagOffsetDlg::kTemplate);
}

TEST(PhotometryObjectDataUiTest, CustomOffsetFollowsTheSliderAndTheTypedValue) {
  Sets s;
  ASSERT_NE(s.sets, nullptr);
  s.sets->List().SetItemState(1, 0, LVIS_SELECTED);
  EXPECT_NE(ChooseFromRowMenu(s.sets->List(), 0, "Custom mag offset"), "");
  CPhotoMagOffsetDlg* offset = s.sets->MagOffsetWindow();
  ASSERT_NE(offset, nullptr);
  EXPECT_EQ(offset->GetWindowText(), "Apply Magnitude Offset");
  EXPECT_EQ(offset->GetDlgItemText(CPhotoMagOffsetDlg::kEdit), "0.00");
  auto* slider = offset->Item<platform::ui::CSliderCtrl>(CPhotoMagOffsetDlg::kSlider);
  slider->SetPos(750);
  offset->OnHScroll(0, 750, slider);
  EXPECT_EQ(offset->GetDlgItemText(CPhotoMagOffsetDlg::kEdit), "2.50");
  EXPECT_EQ(s.sets->List().GetItemText(0, 2), "2.50");
  EXPECT_EQ(s.sets->List().GetItemText(1, 2), "0.00");
  // Typed beyond the slider: applied as typed, the slider at its end.
  offset->SetDlgItemText(CPhotoMagOffsetDlg::kEdit, "7.5");
  QTest::keyClick(offset->GetDlgItem(CPhotoMagOffsetDlg::kEdit)->GetWidget(), Qt::Key_End);
  EXPECT_EQ(s.sets->List().GetItemText(0, 2), "7.50");
  EXPECT_EQ(slider->GetPos(), 1000);
  offset->SetDlgItemText(CPhotoMagOffsetDlg::kEdit, "abc");
  QTest::keyClick(offset->GetDlgItem(CPhotoMagOffsetDlg::kEdit)->GetWidget(), Qt::Key_End);
  EXPECT_EQ(s.sets->List().GetItemText(0, 2), "0.00");
  // The selection of the moment takes the next change.
  s.sets->List().SetItemState(0, 0, LVIS_SELECTED);
  s.sets->List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  offset->OnSliderDoubleClick();
  slider->SetPos(400);
  offset->OnHScroll(0, 400, slider);
  EXPECT_EQ(s.sets->List().GetItemText(1, 2), "-1.00");
  EXPECT_EQ(s.sets->List().GetItemText(0, 2), "0.00");
  EXPECT_TRUE(SaveWindowShot(*offset->GetWidget(), "magnitude_offset_window"));
}

TEST(PhotometryObjectDataUiTest, ApplyObjectDataGivesEveryEntryItsDistances) {
  Sets s;
  ASSERT_NE(s.sets, nullptr);
  const auto exe = InstallFindOrbStandin(s.findOrb.path(), "find_o64", 131075);
  ASSERT_TRUE(SaveFindOrbConfig({"", exe.string(), kFindOrbLegacy}));
  std::ofstream(s.findOrb.path() / "standin_positions.txt")
      << "K24A00B 150.5 -20.25 18.5 1.5 275 0.3 1.2 45 140 -3 35 210\n";
  std::ofstream(s.findOrb.path() / "standin_distances.txt") << "0.8\n0.81\n0.82\n0.83\n0.84\n";
  OrbitRecord object;
  object.packedDesignation = "K24A00B";
  object.numberText = "(433)";
  object.name = "Eros";
  s.p.main.Mpcorb().orbits().push_back(object);

  ModalAnswers answers;
  ChooseEros(answers);
  EXPECT_NE(ChooseFromRowMenu(s.sets->List(), 0, "Apply object data"), "");
  // The window goes on while the orbit program runs.
  ASSERT_TRUE(s.sets->EphemerisRunning());
  s.sets->List().SetItemState(1, 0, LVIS_SELECTED);  // a later selection changes nothing
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.sets->EphemerisRunning(); }, 60000));
  EXPECT_EQ(BoxTexts(s.boxes), "");
  const double want[] = {0.8, 0.81, 0.82, 0.83, 0.84};
  int k = 0;
  for (const auto& set : s.sets->Session().sets)
    for (const auto& e : set->entries) {
      SCOPED_TRACE(k);
      EXPECT_DOUBLE_EQ(e->distEarth, want[k]);
      EXPECT_EQ(e->distSun, 1.2);
      EXPECT_EQ(e->hasJdLtc, 1);
      EXPECT_DOUBLE_EQ(e->jdLtc, e->jd - want[k] * 499.0 / 86400.0);
      ++k;
    }
  EXPECT_EQ(k, 5);
  EXPECT_EQ(s.sets->List().GetItemText(0, 4), "433");

  s.sets->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_NE(ChooseFromRowMenu(s.sets->List(), 0, "Reset object data"), "");
  EXPECT_EQ(s.sets->Session().sets[0]->entries[0]->hasJdLtc, 0);
  EXPECT_EQ(s.sets->Session().sets[0]->entries[0]->distEarth, 0.0);
  EXPECT_EQ(s.sets->Session().sets[1]->entries[0]->hasJdLtc, 1);
}

TEST(PhotometryObjectDataUiTest, AStandinThatNeverEndsIsStoppedAtTheLimit) {
  Sets s;
  ASSERT_NE(s.sets, nullptr);
  const auto exe = InstallFindOrbStandin(s.findOrb.path(), "find_o64", 131075);
  ASSERT_TRUE(SaveFindOrbConfig({"", exe.string(), kFindOrbLegacy}));
  std::ofstream(s.findOrb.path() / "standin_hang_106") << "\n";
  s.sets->findOrbLimitMs = 1000;
  OrbitRecord object;
  object.packedDesignation = "K24A00B";
  object.name = "Eros";
  s.p.main.Mpcorb().orbits().push_back(object);
  ModalAnswers answers;
  ChooseEros(answers);
  EXPECT_NE(ChooseFromRowMenu(s.sets->List(), 0, "Apply object data"), "");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.sets->EphemerisRunning(); }, 60000));
  EXPECT_EQ(BoxTexts(s.boxes), "Error: ApplyObject: Unable to invoke Find_Orb\n");
  EXPECT_EQ(s.sets->Session().sets[0]->entries[0]->hasDistances, 0);
}

// One stored ephemeris table: a point per (time, Earth distance) at the entries' times.
std::vector<unsigned char> DistanceTable(const std::vector<std::pair<double, double>>& points) {
  constexpr std::size_t kRecord = 376;
  std::vector<unsigned char> b(8 + kRecord * points.size(), 0);
  Put<std::int32_t>(b, 0, 0x1ffff);
  Put<std::int32_t>(b, 4, static_cast<std::int32_t>(points.size()));
  for (std::size_t k = 0; k < points.size(); ++k) {
    Put(b, 8 + k * kRecord + 208, points[k].second);  // Earth distance
    Put(b, 8 + k * kRecord + 216, 1.2);               // Sun distance
    Put(b, 8 + k * kRecord + 264, 35.0);              // altitude
    Put(b, 8 + k * kRecord + 312, 2440587.5 + points[k].first / 86400.0);
  }
  return b;
}

// Without a local orbit program the request goes to the online service of service_hosts.txt
// with the entries' times; its answer gives each entry its point, and an answer of another
// length attaches nothing.
TEST(PhotometryObjectDataUiTest, TheOnlineServiceGivesEveryEntryItsDistances) {
  Sets s;
  ASSERT_NE(s.sets, nullptr);
  FakeComputeService service;
  std::ofstream(s.data.path() / "service_hosts.txt") << "orbit_service=" << service.Url() << "\n";
  TempDir files;
  std::vector<std::pair<double, double>> first, second;
  const double want[] = {0.8, 0.81, 0.82, 0.83, 0.84};
  for (int k = 0; k < 5; ++k) (k < 3 ? first : second).push_back({0.0, want[k]});
  service.result = PackedResult(
      files,
      ResultFileBytes({.kind = 200, .blocks = {DistanceTable(first), DistanceTable(second)}}));
  OrbitRecord object;
  object.packedDesignation = "K24A00B";
  object.numberText = "(433)";
  object.name = "Eros";
  s.p.main.Mpcorb().orbits().push_back(object);
  s.p.main.ComputeRequests().SetZipHelpers(Zip());

  ModalAnswers answers;
  ChooseEros(answers);
  EXPECT_NE(ChooseFromRowMenu(s.sets->List(), 0, "Apply object data"), "");
  s.sets->List().SetItemState(1, 0, LVIS_SELECTED);  // a later selection changes nothing
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return s.sets->Session().sets[1]->entries[1]->hasJdLtc == 1 || !s.boxes.boxes().empty();
      },
      60000))
      << BoxTexts(s.boxes) << service.uploads.size()
      << (s.p.window.ProgressLog() ? s.p.window.ProgressLog()->Log().GetWindowText() : "");
  EXPECT_EQ(BoxTexts(s.boxes), "");
  ASSERT_EQ(service.uploads.size(), 1u);
  EXPECT_EQ(service.uploads[0].Field("req_type"), "200");
  EXPECT_EQ(service.uploads[0].Field("num_jd"), "5");
  int k = 0;
  for (const auto& set : s.sets->Session().sets)
    for (const auto& e : set->entries) {
      SCOPED_TRACE(k);
      EXPECT_DOUBLE_EQ(e->distEarth, want[k]);
      EXPECT_EQ(e->distSun, 1.2);
      EXPECT_DOUBLE_EQ(e->jdLtc, e->jd - want[k] * 499.0 / 86400.0);
      ++k;
    }
  EXPECT_EQ(k, 5);

  // Four points for five entries: refused whole.
  second.pop_back();
  service.result = PackedResult(
      files,
      ResultFileBytes({.kind = 200, .blocks = {DistanceTable(first), DistanceTable(second)}}));
  s.sets->List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_NE(ChooseFromRowMenu(s.sets->List(), 0, "Reset object data"), "");
  ChooseEros(answers);
  EXPECT_NE(ChooseFromRowMenu(s.sets->List(), 0, "Apply object data"), "");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.boxes.boxes().empty(); }, 60000));
  EXPECT_EQ(s.boxes.boxes().back().text,
            "The ephemeris result holds 4 points for 5 entries; no object data was attached.");
  for (const auto& set : s.sets->Session().sets)
    for (const auto& e : set->entries) EXPECT_EQ(e->hasJdLtc, 0);
}

// Offline (the online service refuses the request) the entries get their distances, phase
// angles and bisectors from the object's elements in the known-object database, and the
// window says which source it used.
TEST(PhotometryObjectDataUiTest, OfflineTheElementDatabaseGivesEveryEntryItsGeometry) {
  Sets s;
  ASSERT_NE(s.sets, nullptr);
  FakeComputeService service;
  service.uploadStatus = 503;
  std::ofstream(s.data.path() / "service_hosts.txt") << "orbit_service=" << service.Url() << "\n";
  std::optional<OrbitRecord> eros = ParseMpcorbRecord(MpcorbLine(ErosFields()), kElementsMpcorb);
  ASSERT_TRUE(eros);
  s.p.main.Mpcorb().orbits().push_back(*eros);
  s.p.main.ComputeRequests().SetZipHelpers(Zip());

  ModalAnswers answers;
  ChooseEros(answers);
  EXPECT_NE(ChooseFromRowMenu(s.sets->List(), 0, "Apply object data"), "");
  // The service's refusal is shown, then where the ephemeris came from instead.
  ASSERT_TRUE(QTest::qWaitFor([&] { return BoxTexts(s.boxes).find("Info: ") != std::string::npos; },
                              120000))
      << BoxTexts(s.boxes);
  EXPECT_EQ(s.boxes.boxes().back().text,
            "No orbit program or online service answered: the ephemeris of Eros was computed "
            "from its elements in the known-object database (two-body) for 5 entries.");
  int k = 0;
  for (const auto& set : s.sets->Session().sets)
    for (const auto& e : set->entries) {
      SCOPED_TRACE(k++);
      const std::optional<EntryEphemeris> centre = EphemerisFromElements(*eros, e->jd, {});
      ASSERT_TRUE(centre);
      EXPECT_EQ(e->hasDistances, 1);
      EXPECT_EQ(e->hasPabl, 1);
      EXPECT_NEAR(e->distEarth, centre->distEarth, 4.3e-5);
      EXPECT_NEAR(e->distSun, centre->distSun, 1e-9);
      EXPECT_NEAR(e->phase, centre->phase, 0.01);
      EXPECT_NEAR(e->pabl, centre->pabl, 0.01);
      EXPECT_DOUBLE_EQ(e->jdLtc, e->jd - e->distEarth * 499.0 / 86400.0);
    }
  EXPECT_EQ(k, 5);
}

}  // namespace
