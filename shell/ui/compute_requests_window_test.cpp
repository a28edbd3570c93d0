// The program's compute-request engine against the loopback service: an orbit without owner
// opens the Orbit Computation window, whose Recompute goes back to the engine; an image-set
// ephemeris reaches the image manager by 32838 and is attached to its entries.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "foundation/binary_io.h"
#include "foundation/ops_path.h"
#include "imagemodel/ephemeris_sources.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "orbits/compute_request_engine.h"
#include "orbits/fake_compute_service.h"
#include "orbits/find_orb_config.h"
#include "orbits/local_find_orb_run.h"
#include "orbits/orbit_result_file.h"
#include "orbits/orbit_result_fixture.h"
#include "orbits/result_file_fixture.h"
#include "orbits/ui/find_orb_handler_dlg.h"
#include "orbits/ui/find_orb_online_result_dlg.h"
#include "orbits/ui/find_orb_view_elements_dlg.h"
#include "orbits/ui/orbital_elements_dlg.h"
#include "reports/ui/existing_observations_dlg.h"
#include "review/ui/auto_run_dlg.h"
#include "review/ui/auto_run_outputs.h"
#include "shell/ui/test_program.h"
#include "tests/find_orb_standin.h"
#include "tests/menu_choice.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"
#include "tools/ui/session_planner_dlg.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/viewer_session_fixture.h"

namespace {

using varnu::test::FitsCardText;
using varnu::test::FitsHeaderBytes;
using varnu::test::ImageCards;

// Tied to the image that LoadOneImage writes: its start is 1709258400 and half of its 60 s adds
// 30. A change of DATE-OBS or EXPTIME there needs a change here.
constexpr double kMidTime = 1709258430.0;  // 2024-03-01 02:00:30 UTC, mid-exposure of the image

// The same helpers pack the answers in this test process and are handed to the engine of each
// program under test.
const ZipHelpers kZip{.folder = varnu::test::BinDir() + "/bin/000_misc"};

// What the service answers: the packed result file.
std::string PackedResult(const varnu::test::TempDir& files,
                         const std::vector<unsigned char>& bytes) {
  // The names are fixed, so a second call with the same folder uses the same two files. What an
  // earlier call returned is a copy in memory and does not change with them.
  const auto plain = files.path() / "result.dat", packed = files.path() / "result.dat.gz";
  varnu::test::WriteFileBytes(plain, bytes);
  // EXPECT, because the ASSERT macros need a function that returns void.
  EXPECT_TRUE(ZipFile(plain.string(), packed.string(), true, {}, kZip));
  const auto gz = varnu::test::ReadFileBytes(packed);
  return std::string(gz.begin(), gz.end());
}

// Gives the main window an active observatory, which each test does before its first request. The
// code Z99 is the one that kRows and the observation lines carry.
void SetObservatory(CSkyloomDlg& main) {
  main.activeObservatoryFlag = true;
  main.observatory.mpcCode = "Z99";
  main.observatory.latitude = 45.5;
  main.observatory.longitude = 10.25;
}

// Three rows 0.05 days, or 72 minutes, apart. The tests count on exactly three, in the lists of
// the orbit windows and in the residuals of the text form.
const std::vector<varnu::test::ResidualRow> kRows = {
    {2460400.25, "Z99", 150.0, 20.0, 0.1, 0.2},
    {2460400.30, "Z99", 150.01, 20.01, 0.2, 0.1},
    {2460400.35, "Z99", 150.02, 20.02, -0.3, 0.0},
};

// Each line is 80 characters and a line feed, so the lines start at 0, 81 and 162. The text form
// test cuts the string at these offsets, so a change of length breaks it.
constexpr const char* kObservationLines =
    "     K24A01B  C2024 04 01.75000 10 00 00.00 +20 00 00.0          18.5 V      Z99\n"
    "     K24A01B  C2024 04 01.80000 10 00 01.00 +20 00 01.0          18.5 V      Z99\n"
    "     K24A01B  C2024 04 01.85000 10 00 02.00 +20 00 02.0          18.5 V      Z99\n";

// One image of 60 s from 02:00:00 in the image manager.
void LoadOneImage(Program& p, const varnu::test::TempDir& files) {
  // Returns void so that ASSERT can be used. A failed ASSERT ends this helper and not the test
  // that called it.
  CImageManagerDlg* manager = p.window.ImageManager();
  ASSERT_NE(manager, nullptr);
  const auto image = files.path() / "img0.fits";
  // The start and the exposure are the cards that matter here: 02:00:00 plus half of 60 s is
  // kMidTime, the time of the point in EphemerisBlock.
  varnu::test::WriteFileBytes(
      image, FitsHeaderBytes(ImageCards(16, 8, 8,
                                        {FitsCardText("DATE-OBS", "'2024-03-01T02:00:00'"),
                                         FitsCardText("EXPTIME", "60")})));
  ASSERT_TRUE(manager->AddFiles(manager->GetSafeHwnd(), 0, {image.string()}, false));
  // Adding goes on after AddFiles has returned. The wait keeps the event loop running, for up to a
  // minute, until the manager reports that it is done; before that the list may lack its row.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->IsAdding(); }, 60000));
}

// The ephemeris block of one point whose right ascension is ra, at kMidTime.
std::vector<unsigned char> EphemerisBlock(double ra);

// Sends one orbit request straight to the engine, then disables a row in the window that opens and
// recomputes from there. That must give a second upload and a second window beside the first.
TEST(ComputeRequestsUiTest, OrbitWithoutOwnerOpensItsWindowAndRecomputes) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir files;
  varnu::test::FakeComputeService service;
  // Directs the orbit service to the loopback server. The file is written before the program is
  // created, and the temporary stream has closed it by then.
  std::ofstream(data.path() / "service_hosts.txt") << "orbit_service=" << service.Url() << "\n";
  const auto& rows = kRows;
  // The service gives this same answer to both requests, so the recomputed window also shows an
  // orbit of three rows; what tells the two requests apart is the number of uploads.
  service.result = PackedResult(
      files,
      varnu::test::ResultFileBytes({.blocks = {varnu::test::OrbitResultBlock("K24A01B", rows)}}));
  const auto observations = files.path() / "submit_findorb.txt";
  std::ofstream(observations) << kObservationLines;

  // Declared after the data folder and the service, so it is destroyed before them, and a request
  // that is still running at the end finds both in place.
  Program p;
  SetObservatory(p.main);
  p.main.ComputeRequests().SetZipHelpers(kZip);
  auto request = std::make_unique<ComputeRequest>();
  request->observationFile = observations.string();
  // No owner is set in the request, so the result goes to a window of its own, and this flag asks
  // for that window.
  request->openResult = true;
  ASSERT_TRUE(p.main.ComputeRequests().StartOnlineOrbitRequest(std::move(request)));
  p.main.ComputeRequests().Wait();
  // The end of the request and the opening of the window are two steps: after Wait the main thread
  // still has to serve its events, which qWaitFor does for up to ten seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.window.OrbitResults().size() == 1; }, 10000));
  CFindOrbOnlineResultDlg* first = p.window.OrbitResults()[0];
  EXPECT_EQ(first->List().GetItemCount(), 3);
  EXPECT_EQ(first->Origin().sequenceNumber, 0);

  // The Disable command works on the selected rows, so the middle one is selected first.
  first->List().SetItemState(1, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  first->SendCommand(33838);  // Disable
  first->SendCommand(33835);  // Recompute
  p.main.ComputeRequests().Wait();
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.window.OrbitResults().size() == 2; }, 10000));
  EXPECT_EQ(p.window.OrbitResults()[1]->Origin().sequenceNumber, 0);
  // ASSERT, because the next line reads the second upload and would be out of range without it.
  ASSERT_EQ(service.uploads.size(), 2u);
  // In these tests 400 is the type of an orbit request; 100, 101 and 102 are those of an ephemeris
  // for the image set, the planner and the viewer.
  EXPECT_EQ(service.uploads[1].Field("req_type"), "400");
  // Other message boxes are allowed here; one with the caption Error fails the test and shows its
  // text.
  for (const auto& box : boxes.boxes()) EXPECT_NE(box.caption, "Error") << box.text;
}

// A local orbit program that hangs: the run's abort stops it, and so does the end of the
// program, each with the helper it started and long before the time limit.
TEST(ComputeRequestsUiTest, AHangingLocalFindOrbStopsAtTheAbortAndWithTheProgram) {
  // Everything is built anew in each round, since the second round destroys the program to stop
  // the run.
  for (const bool abort : {true, false}) {
    SCOPED_TRACE(abort ? "abort" : "program ends");
    varnu::test::ScopedDataDir data;
    varnu::test::MessageBoxRecorder boxes;
    varnu::test::TempDir files, program;
    const auto exe = varnu::test::InstallFindOrbStandin(program.path(), "fo_modified", 131075);
    std::ofstream(program.path() / "standin_hang");
    // Thirty minutes is far more than the ten allowed below, so a run that ends in time cannot
    // have been ended by this limit.
    std::ofstream(data.path() / kFindOrbSettingsFile) << "local_run_limit_minutes=30\n";
    // In this mode the request started below runs the local program, although the method is named
    // for the online service; no service is set up in this test.
    ASSERT_TRUE(SaveFindOrbConfig({.localPath = exe.string(), .mode = kFindOrbLocal}));
    const auto observations = files.path() / "submit_findorb.txt";
    std::ofstream(observations) << kObservationLines;

    // Held by pointer so that the second round can end the program in the middle of the test with
    // reset.
    auto p = std::make_unique<Program>();
    SetObservatory(p->main);
    p->main.ComputeRequests().SetZipHelpers(kZip);
    auto request = std::make_unique<ComputeRequest>();
    request->observationFile = observations.string();
    ASSERT_TRUE(p->main.ComputeRequests().StartOnlineOrbitRequest(std::move(request)));
    // The run's log lines reach the main thread, which keeps serving them meanwhile.
    std::vector<int> pids;
    // The condition also stores the process ids it finds. They are needed after the stop, when the
    // processes can no longer be looked up as hanging ones.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !(pids = varnu::test::HangingStandinPids(program.path())).empty(); }, 120000));
    // Taken after the processes were seen running, so the time measured is that of the stop and
    // not of the start.
    const auto stopping = std::chrono::steady_clock::now();
    if (abort) {
      p->main.RequestAbortFromWindow();
      // Waits with the event loop running until the engine is no longer busy; the Wait after it
      // then has nothing long to wait for.
      EXPECT_TRUE(QTest::qWaitFor([&] { return !p->main.ComputeRequests().Busy(); }, 600000));
      p->main.ComputeRequests().Wait();
    } else {
      // There is no abort in this round: the program's destructor has to end the run by itself.
      p.reset();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::minutes(10));
    // Looks at each process seen hanging, so a helper that outlives the orbit program fails the
    // test as well.
    for (int pid : pids) EXPECT_TRUE(varnu::test::ProcessEnded(pid)) << pid;
  }
}

std::vector<unsigned char> EphemerisBlock(double ra) {
  return varnu::test::EphemerisPointsBlock({{kMidTime, ra}});
}

std::vector<unsigned char> EphemerisResult(double ra) {
  return varnu::test::ResultFileBytes(
      {.kind = kOnlineResultEphemeris, .blocks = {EphemerisBlock(ra)}});
}

// The way of an ephemeris without any orbit window: the target goes to the engine, the answer
// comes back for the image set, and the image manager shows its value in the list.
TEST(ComputeRequestsUiTest, ImageSetEphemerisIsAttachedByTheImageManager) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir files;
  varnu::test::FakeComputeService service;
  std::ofstream(data.path() / "service_hosts.txt") << "orbit_service=" << service.Url() << "\n";
  service.result = PackedResult(files, EphemerisResult(77.0));

  Program p;
  SetObservatory(p.main);
  LoadOneImage(p, files);
  CImageManagerDlg* manager = p.window.ImageManager();

  auto target = std::make_unique<TargetElements>();
  // The kind decides where the answer goes and, as the upload below shows, the type of request
  // that is sent.
  target->kind = kTargetImageSet;
  target->orbit.name = "[K24A01A][][]";
  p.main.ComputeRequests().SetZipHelpers(kZip);
  ASSERT_TRUE(p.main.ComputeRequests().StartOnlineRequestThreadEx(std::move(target)));
  p.main.ComputeRequests().Wait();
  // Column 12 holds the right ascension with six decimals, so the 77.0 of the answer has to appear
  // as 77.000000. The value gets there through the event loop, hence the wait.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return manager->list().GetItemText(0, 12) == "77.000000"; }, 10000));
  ASSERT_EQ(service.uploads.size(), 1u);
  EXPECT_EQ(service.uploads[0].Field("req_type"), "100");
  EXPECT_EQ(service.uploads[0].Field("num_jd"), "1");  // one image, no grid
  EXPECT_TRUE(boxes.boxes().empty());
}

// Runs the same observations twice through the text form: first the form keeps the orbit and
// passes its elements on, then its button opens the orbit window.
TEST(ComputeRequestsUiTest, TextFormComputesTheOrbitOfItsObservations) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir files;
  varnu::test::FakeComputeService service;
  std::ofstream(data.path() / "service_hosts.txt") << "orbit_service=" << service.Url() << "\n";
  // The result carries the orbit's one-line elements.
  std::vector<unsigned char> elements;
  // The line ends in a plain line feed here and has to arrive in the custom element file with CR
  // LF.
  varnu::test::AppendTaggedFile(elements, kMpcFormatTag, "K24A01B 17.5  0.15 elements\n");
  service.result = PackedResult(
      files, varnu::test::ResultFileBytes(
                 {.blocks = {varnu::test::OrbitResultBlock("K24A01B", kRows)}, .tail = elements}));
  Program p;
  SetObservatory(p.main);
  p.main.ComputeRequests().SetZipHelpers(kZip);
  CExistingObservationsDlg* form = p.window.OpenExistingObservations();
  ASSERT_NE(form, nullptr);
  form->SetDlgItemText(CExistingObservationsDlg::kTextControl, kObservationLines);

  // Without the show-result flag the form keeps the orbit itself and adds its elements to the
  // custom element file, which the elements window then shows.
  ASSERT_TRUE(form->ComputeOrbit(false));
  p.main.ComputeRequests().Wait();
  // Nothing in the test opens this window; it must appear as a result of the finished request.
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.window.OrbitalElements() != nullptr; }, 10000));
  EXPECT_EQ(form->Orbit().residuals.size(), 3u);
  const auto custom = varnu::test::ReadFileBytes(data.path() / "MPCORB.CUSTOM");
  EXPECT_EQ(std::string(custom.begin(), custom.end()), "K24A01B 17.5  0.15 elements\r\n");
  // The orbit window must stay closed in this first pass, which also makes the count of one after
  // the button meaningful.
  EXPECT_TRUE(p.window.OrbitResults().empty());
  // Saved with CR LF line ends and without the last one.
  const auto submitted = varnu::test::ReadFileBytes(data.path() / "submit_findorb.txt");
  // Three pieces of 80 characters with two CR LF between them, 244 bytes in all. The pieces leave
  // out the line feeds of the source text.
  EXPECT_EQ(std::string(submitted.begin(), submitted.end()),
            std::string(kObservationLines, 80) + "\r\n" + std::string(kObservationLines + 81, 80) +
                "\r\n" + std::string(kObservationLines + 162, 80));

  form->SendCommand(1312);  // Compute Orbit
  p.main.ComputeRequests().Wait();
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.window.OrbitResults().size() == 1; }, 10000));
  EXPECT_EQ(p.window.OrbitResults()[0]->List().GetItemCount(), 3);
  // One upload for the call above and one for the button.
  EXPECT_EQ(service.uploads.size(), 2u);
  for (const auto& box : boxes.boxes()) EXPECT_NE(box.caption, "Error") << box.text;
}

// The orbit service answering the orbit of the observation file night.txt, and the program
// with one image in its image manager.
struct OrbitSession {
  // The order of the members matters: the folders, the service and the environment variable are
  // set up before the program and outlive it, since the last member is destroyed first.
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir files;
  varnu::test::FakeComputeService service;
  std::filesystem::path observations = files.path() / "night.txt";
  varnu::test::ShortTempDir runtime;  // where Find_Orb instances register
  varnu::test::ScopedEnv runtimeDir{"XDG_RUNTIME_DIR", runtime.str().c_str()};
  // Optional, so that the constructor's body can write the host file and the observations before
  // the program is created.
  std::optional<Program> p;

  OrbitSession() {
    std::ofstream(data.path() / "service_hosts.txt") << "orbit_service=" << service.Url() << "\n";
    service.result =
        PackedResult(files, varnu::test::ResultFileBytes(
                                {.blocks = {varnu::test::OrbitResultBlock("K24A01B", kRows)}}));
    std::ofstream(observations) << kObservationLines;
    p.emplace();
    SetObservatory(p->main);
    p->main.ComputeRequests().SetZipHelpers(kZip);
    LoadOneImage(*p, files);
  }
};

// As a user: an observation file loaded into the text form, its orbit computed through the
// service, one observation disabled and the orbit computed again, and the second orbit's
// ephemeris attached to the image set.
TEST(ComputeRequestsUiTest, UserComputesRecomputesAndAttachesAnOrbit) {
  // The uploads follow the user's steps: two orbit requests of type 400, then one ephemeris
  // request of type 100 from the second window.
  OrbitSession session;
  Program& p = *session.p;
  varnu::test::FakeComputeService& service = session.service;
  const varnu::test::TempDir& files = session.files;
  const auto& observations = session.observations;
  CExistingObservationsDlg* form = p.window.OpenExistingObservations();
  ASSERT_NE(form, nullptr);
  form->InsertFileText(observations.string());
  form->SendCommand(1312);  // Compute Orbit
  p.main.ComputeRequests().Wait();
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.window.OrbitResults().size() == 1; }, 10000));
  CFindOrbOnlineResultDlg* first = p.window.OrbitResults()[0];
  ASSERT_EQ(first->List().GetItemCount(), 3);

  // Selects the last of the three rows, which the next command disables before the recompute.
  first->List().SetItemState(2, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  first->SendCommand(33838);  // Disable Selected Observations
  first->SendCommand(33835);  // Recompute
  p.main.ComputeRequests().Wait();
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.window.OrbitResults().size() == 2; }, 10000));
  ASSERT_EQ(service.uploads.size(), 2u);
  EXPECT_EQ(service.uploads[0].Field("req_type"), "400");
  EXPECT_EQ(service.uploads[1].Field("req_type"), "400");

  CFindOrbOnlineResultDlg* second = p.window.OrbitResults()[1];
  // The service answers with whatever result holds at the moment, so it is changed after both
  // orbits have arrived and before the ephemeris is asked for.
  service.result = PackedResult(files, EphemerisResult(77.0));
  second->SendCommand(33093);  // Attach to Dataset
  p.main.ComputeRequests().Wait();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return p.window.ImageManager()->list().GetItemText(0, 12) == "77.000000"; }, 10000));
  ASSERT_EQ(service.uploads.size(), 3u);
  EXPECT_EQ(service.uploads[2].Field("req_type"), "100");
  EXPECT_TRUE(varnu::test::SaveWindowShot(*second->GetWidget(), "orbit_computation_recomputed"));
  for (const auto& box : session.boxes.boxes()) EXPECT_NE(box.caption, "Error") << box.text;
}

// The image manager's Ephemeris > "Attach from Find_Orb": the observation text form, whose
// orbit's ephemeris is attached to the set; with a legacy Find_Orb the instance window, aimed
// at the set.
TEST(ComputeRequestsUiTest, AttachFromFindOrbInTheImageManagerAttachesTheComputedOrbit) {
  OrbitSession session;
  Program& p = *session.p;
  CImageManagerDlg* manager = p.window.ImageManager();
  // No orbit program has been configured yet, and the menu item opens the text form. The same item
  // is chosen again below with other settings.
  varnu::test::ChooseMenuItem(*manager, "&Ephemeris", "Attach from Find_Orb");
  CExistingObservationsDlg* form = p.window.ExistingObservations();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->IsWindowVisible());
  form->InsertFileText(session.observations.string());
  varnu::test::PressButton(*form, "Compute Orbit");
  p.main.ComputeRequests().Wait();
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.window.OrbitResults().size() == 1; }, 10000));
  // Exchanged between the two requests: the orbit has been delivered, and the next question is for
  // the ephemeris.
  session.service.result = PackedResult(session.files, EphemerisResult(77.0));
  varnu::test::ChooseMenuItem(*p.window.OrbitResults()[0], "Ephemeris", "Attach to Dataset");
  p.main.ComputeRequests().Wait();
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return manager->list().GetItemText(0, 12) == "77.000000"; }, 10000));
  for (const auto& box : session.boxes.boxes()) EXPECT_NE(box.caption, "Error") << box.text;

  // The program is already running when this is saved, so the menu item has to go by the settings
  // in force when it is chosen. The path names an ordinary system program that ends at once and
  // does no orbit work.
  ASSERT_TRUE(SaveFindOrbConfig({.legacyPath = "/usr/bin/true", .mode = kFindOrbLegacy}));
  varnu::test::ChooseMenuItem(*manager, "&Ephemeris", "Attach from Find_Orb");
  CFindOrbHandlerDlg* handler = p.window.FindOrbHandler();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->GetWindowText(), "Select FindOrb Instance");
  // The window must know that it was opened for the image set.
  EXPECT_EQ(handler->TargetKind(), kInstanceTargetImageSet);
}

// An automatic run that finds an observation file beside its night: the local orbit program
// fits it, the orbit window attaches its ephemeris to the image set, and the run goes on.
TEST(ComputeRequestsUiTest, AutomaticRunObservationFileAttachesTheOrbitsEphemeris) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir files, program;
  const auto exe = varnu::test::InstallFindOrbStandin(program.path(), "fo_modified", 131075);
  std::ofstream(program.path() / "standin_compute.txt")
      << "block 0 orbit.bin\n100 block 0 eph.bin\n";
  // Both files hold bare blocks and not whole result files, unlike the answers of the service in
  // the other tests.
  varnu::test::WriteFileBytes(program.path() / "orbit.bin",
                              varnu::test::OrbitResultBlock("K24A01B", kRows));
  varnu::test::WriteFileBytes(program.path() / "eph.bin", EphemerisBlock(77.0));
  ASSERT_TRUE(SaveFindOrbConfig({.localPath = exe.string(), .mode = kFindOrbLocal}));
  const auto observations = files.path() / "auto-run-obs-file.txt";
  std::ofstream(observations) << kObservationLines;

  Program p;
  SetObservatory(p.main);
  p.main.ComputeRequests().SetZipHelpers(kZip);
  LoadOneImage(p, files);
  CAutoRunDlg* run = p.window.AutoRun();
  ASSERT_NE(run, nullptr);
  // Set by hand because the test calls one step of an automatic run without starting the run; it
  // is taken back once the step is done.
  p.main.autoRunActive = true;
  // A value that is not expected as an outcome, so the 2 below must have been set by LoadObsFile.
  int outcome = -1;
  LoadObsFile(*run, observations.string(), outcome);
  EXPECT_EQ(outcome, 2);
  // The state is 1 when the call returns, with the work still under way, and becomes 3 when the
  // run may go on. The loop below serves the events that carry it there.
  EXPECT_EQ(run->State().obsFileState, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return run->State().obsFileState == 3; }, 20000))
      << run->State().obsFileState;
  p.main.autoRunActive = false;
  ASSERT_EQ(p.window.OrbitResults().size(), 1u);
  // Read without a further wait: the ephemeris has to be in the list by the time the state is 3.
  EXPECT_EQ(p.window.ImageManager()->list().GetItemText(0, 12), "77.000000");
  const auto seen = varnu::test::ReadFileBytes(GetOpsPath("standin_request.txt"));
  EXPECT_EQ(std::string(seen.begin(), seen.end()), "100 0 1\ntimes 1\nobjects 1\n");
}

// The Heliocentric Elements window's Ephemeris menu, chosen as a user does.
void AttachFromHeliocentricElements(Program& p, std::string_view item) {
  // Opens the window from the main menu, picks the item and waits for the engine. Showing the
  // answer is left to the event loop, so callers still have to wait for their own window to
  // change.
  varnu::test::ChooseMenuItem(p.window, "&Tools", "Heliocentric Elements");
  ASSERT_NE(p.window.ViewElements(), nullptr);
  // Has to come before the menu item, which starts the request at once.
  p.main.ComputeRequests().SetZipHelpers(kZip);
  varnu::test::ChooseMenuItem(*p.window.ViewElements(), "Ephemeris", item);
  p.main.ComputeRequests().Wait();
}

// The planner's range of two hours in steps of an hour: three times asked for, and the three
// points of the answer become its rows.
TEST(ComputeRequestsUiTest, SessionPlannerEphemerisFillsThePlannersRows) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir files;
  varnu::test::FakeComputeService service;
  std::ofstream(data.path() / "service_hosts.txt") << "orbit_service=" << service.Url() << "\n";
  constexpr double kStart = 1709258400.0;  // 2024-03-01 02:00:00 UTC
  // Three points an hour apart, at the times that the planner's fields below describe.
  service.result = PackedResult(
      files, varnu::test::ResultFileBytes(
                 {.kind = kTargetPlanner,
                  .blocks = {varnu::test::EphemerisPointsBlock(
                      {{kStart, 10.0}, {kStart + 3600.0, 11.0}, {kStart + 7200.0, 12.0}})}}));
  Program p;
  SetObservatory(p.main);
  varnu::test::ChooseMenuItem(p.window, "&Tools", "Session Planner");
  CSessionPlannerDlg* planner = p.window.SessionPlanner();
  ASSERT_NE(planner, nullptr);
  // With the UTC mode on, the two field texts stand for the same times as kStart and the two hours
  // after it.
  planner->CheckDlgButton(CSessionPlannerDlg::kUtcMode, platform::ui::BST_CHECKED);
  planner->SetDlgItemText(CSessionPlannerDlg::kStartField, "2024-03-01 02:00:00");
  planner->SetDlgItemText(CSessionPlannerDlg::kStopField, "2024-03-01 04:00:00");
  // The index counts from zero, so this is the third entry, the step of an hour. From 02:00 to
  // 04:00 with both ends included that makes three times, the num_jd checked below.
  planner->Item<platform::ui::CComboBox>(CSessionPlannerDlg::kStepChoice)->SetCurSel(2);

  AttachFromHeliocentricElements(p, "Attach to Session Planner");
  ASSERT_TRUE(QTest::qWaitFor([&] { return planner->List().GetItemCount() == 3; }, 10000))
      << varnu::test::BoxTexts(boxes);
  // Degrees become hours by dividing by 15: 10 degrees are 40 minutes, and the 12 degrees of the
  // last row are 48.
  EXPECT_EQ(planner->List().GetItemText(0, 3), "00 40 00.00");  // 10 degrees
  EXPECT_EQ(planner->List().GetItemText(2, 3), "00 48 00.00");
  ASSERT_EQ(service.uploads.size(), 1u);
  EXPECT_EQ(service.uploads[0].Field("req_type"), "101");
  EXPECT_EQ(service.uploads[0].Field("num_jd"), "3");
  EXPECT_TRUE(boxes.boxes().empty()) << varnu::test::BoxTexts(boxes);
}

// The viewer asks for the middle time of its frames, and the answer's point fills its
// ephemeris panel.
TEST(ComputeRequestsUiTest, ImageViewerEphemerisFillsItsPanel) {
  varnu::test::ViewerSession session([](const std::string& folder) {
    return WriteFitsFrames(folder, std::vector<std::uint16_t>(2 * 16 * 16, 1000), {2, 16, 60.0},
                           false);
  });
  ASSERT_NE(session.viewer, nullptr);
  varnu::test::TempDir files;
  varnu::test::FakeComputeService service;
  // Here the program is already running when the host file is written; it only has to be there
  // before the request is made.
  std::ofstream(session.data.path() / "service_hosts.txt")
      << "orbit_service=" << service.Url() << "\n";
  Program& p = session.program;
  SetObservatory(p.main);
  // Half way between the start of the first frame and the end of the last. With starts at 0 and
  // 100 and an exposure of 60 that is (0 + 100 + 60) / 2 = 80.
  const double middle = (p.main.runFrames.front()->obsTime() + p.main.runFrames.back()->obsTime() +
                         p.main.runFrames.back()->exposure()) /
                        2.0;
  service.result =
      PackedResult(files, varnu::test::ResultFileBytes(
                              {.kind = kTargetViewer,
                               .blocks = {varnu::test::EphemerisPointsBlock({{middle, 33.0}})}}));

  AttachFromHeliocentricElements(p, "Attach to Image Viewer");
  const ViewerInfoPanels& panels = session.viewer->panels;
  // The panel's flag turns to 1 when the answer has been taken over, so objectRa is read after it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return panels.ephemerisValid == 1; }, 10000))
      << varnu::test::BoxTexts(session.boxes);
  EXPECT_EQ(panels.objectRa, 33.0);
  ASSERT_EQ(service.uploads.size(), 1u);
  EXPECT_EQ(service.uploads[0].Field("req_type"), "102");
  EXPECT_EQ(service.uploads[0].Field("num_jd"), "1");
  // The field arrives as text, so a small difference from the conversion is allowed. It is
  // compared with middle directly, which means that it is in the units of obsTime and not a Julian
  // date.
  EXPECT_NEAR(std::stod(service.uploads[0].Field("first_jd")), middle, 1e-3);
  EXPECT_TRUE(session.boxes.boxes().empty()) << varnu::test::BoxTexts(session.boxes);
}

}  // namespace
