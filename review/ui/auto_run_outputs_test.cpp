// What an automatic run leaves in its output folder, through the main window on a loaded,
// plate-solved set of the observation test field.

// Before Qt, whose keywords are macros.
#include "review/observation_job.h"

#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/orbit_record.h"
#include "foundation/printf_text.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "reports/obs_file.h"
#include "reports/observation_test_field.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/auto_run_done_file.h"
#include "review/dataset_ephemeris_file.h"
#include "review/dataset_folders.h"
#include "review/post_run_chain.h"
#include "review/track_csv_export.h"
#include "review/ui/auto_run_dlg.h"
#include "review/ui/auto_run_outputs.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "review/ui/viewed_test_field_set.h"
#include "review/verify_track_settings.h"
#include "shell/ui/test_program.h"
#include "tests/mpc80_checker.h"
#include "tests/test_support.h"
#include "tracker/eval_images_settings.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/track_file.h"

namespace {

namespace fs = std::filesystem;
using Field = varnu::test::ObservationTestField;
using varnu::test::ReadFileBytes;
using varnu::test::WriteFileBytes;
constexpr int kFrames = 3;
constexpr double kObjectX = 200.8, kObjectY = 140.3;

std::string ReadText(const fs::path& path) {
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(text.substr(from, at - from));
  return lines;
}

// The field with an uncatalogued still object as three plate-solved FITS frames in the
// folder "obs", loaded through the image manager, with three tracks on the object (the second
// matched with a known object).
struct RunSet {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir root;
  std::string images = root.str() + "/obs";
  varnu::test::MessageBoxRecorder boxes;
  Field field;
  OrbitRecord eros;
  Program program;
  CAutoRunDlg& dlg = *program.window.AutoRun();

  RunSet() {
    fs::create_directories(images);
    field.AddGrid(3);
    field.Draw(kObjectX, kObjectY, Field::FluxOf(14.0));
    field.Render();
    const auto paths = varnu::test::WriteTestFieldFrames(images, field, kFrames);
    varnu::test::ViewTestFieldSet(program, paths, field.catalog.stars);
    eros.numberText = "(433)";
    eros.name = "Eros";
    for (int i = 0; i < 3; ++i) {
      TrackRecord t;
      t.X = static_cast<int>(kObjectX);
      t.Y = static_cast<int>(kObjectY);
      t.RateX = t.RateY = t.RateXEnd = t.RateYEnd = 1e9;
      t.Quality = 3.0 - i;
      First().tracks.push_back(t);
    }
    First().tracks[1].knownObject = &eros;
    First().tracks[1].knownObjectDistance = 0.5;
    dlg.Settings().tracksToVerify = 2;
    dlg.Settings().skipSnapshots = true;
  }
  ~RunSet() {
    program.main.autoRunActive = false;
    program.main.ResetProcessing();
  }

  ImgFrame& First() { return *program.main.runFrames[0]; }
  fs::path Output() const { return dlg.OutputFolder(); }
  std::string Log() const {
    const fs::path log = data.path() / "auto_run" / "log_varnu.txt";
    return fs::exists(log) ? ReadText(log) : std::string();
  }
  bool Logged(const std::string& line) const {
    return Log().find("]: " + line + "\r\n") != std::string::npos;
  }
  // As the stage thread calls it: off the main thread, which keeps handling messages.
  void CreateObservationsFromWorker() {
    std::atomic<bool> done{false};
    std::thread stage([&] {
      CreateObservations(dlg);
      done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 120000));
    stage.join();
  }
};

TEST(AutoRunOutputsUiTest, OutputFolderBesideTheImagesAndItsCleanUp) {
  RunSet s;
  ASSERT_EQ(s.program.main.runFrames.size(), std::size_t(kFrames));
  EXPECT_TRUE(CreateOutputDirectory(s.dlg));
  EXPECT_EQ(s.dlg.OutputFolder(), s.images + "_o");
  ASSERT_TRUE(fs::is_directory(s.Output()));
  EXPECT_TRUE(CreateTrackDirectory(s.dlg, false));
  EXPECT_TRUE(CreateTrackDirectory(s.dlg, true));
  EXPECT_TRUE(fs::is_directory(s.Output() / "tracks"));
  EXPECT_TRUE(fs::is_directory(s.Output() / "tracks-cm"));

  // A second run: files and folders go, what links point to stays.
  const fs::path outside = s.root.path() / "keep.txt";
  WriteFileBytes(outside, {'k'});
  WriteFileBytes(s.Output() / "done.txt", {'x'});
  fs::create_directories(s.Output() / "tracks" / "t00001");
  WriteFileBytes(s.Output() / "tracks" / "t00001" / "observations.obs", {'o'});
  fs::create_symlink(outside, s.Output() / "link.txt");
  fs::create_directory_symlink(s.root.path(), s.Output() / "linked-folder");
  EXPECT_TRUE(CleanOutputDirectory(s.dlg));
  EXPECT_TRUE(fs::is_directory(s.Output()));
  EXPECT_TRUE(fs::is_empty(s.Output()));
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::exists(s.images + "/img000.fits"));

  // The folder of the set's images is never emptied, nor are its sub-folders.
  fs::create_directories(s.images + "/notes");
  WriteFileBytes(s.images + "/notes/n.txt", {'n'});
  s.dlg.OutputFolder() = s.images;
  EXPECT_FALSE(CleanOutputDirectory(s.dlg));
  EXPECT_TRUE(fs::exists(s.images + "/img000.fits"));
  EXPECT_TRUE(fs::exists(s.images + "/notes/n.txt"));

  s.dlg.OutputFolder() = s.root.str() + "/missing_o";
  EXPECT_FALSE(CleanOutputDirectory(s.dlg));
  EXPECT_TRUE(s.Logged("CleanOutputDirectory: FindFirstFile(...) returned INVALID_HANDLE_VALUE"));
}

TEST(AutoRunOutputsUiTest, SaveTracksWritesTheThreeListsAsTrackFilesAndCsv) {
  RunSet s;
  s.dlg.Settings().tracksToVerify = 3;
  CreateOutputDirectory(s.dlg);
  EXPECT_FALSE(SaveTracks(s.dlg));  // no navigator
  EXPECT_TRUE(s.Logged("SaveTracks: Failed to save track file '" + s.dlg.OutputFolder() +
                       "/track_list_all.trk'"));
  ASSERT_NE(s.program.window.OpenTrackNavigator(), nullptr);

  struct Case {
    bool trackFileJob;
    int cap;
    const char* suffix;
  } cases[] = {{false, 3, ""}, {true, 2, "-cm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    s.dlg.State().trackFileJob = c.trackFileJob;
    s.dlg.Settings().tracksToVerify = c.cap;
    ASSERT_TRUE(SaveTracks(s.dlg)) << s.Log();
    // Of the first cap tracks: all, the one with Eros, the others.
    const std::vector<int> expected[] = {{0, 1, 2}, {1}, {0, 2}};
    const char* lists[] = {"all", "only_known", "only_unknown"};
    for (int l = 0; l < 3; ++l) {
      std::vector<int> rows;
      for (int i : expected[l])
        if (i < c.cap) rows.push_back(i);
      const fs::path trk = s.Output() / (std::string("track_list_") + lists[l] + c.suffix + ".trk");
      TrackFile file;
      std::string error;
      ASSERT_TRUE(file.Load(trk.string(), error, -1)) << trk << error;
      ASSERT_EQ(file.tracks.size(), rows.size()) << trk;
      for (std::size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(file.tracks[k].Quality, 3.0 - rows[k]) << trk;
      const fs::path csv =
          s.Output() / (std::string("tracks_ascii_") + lists[l] + c.suffix + ".csv");
      const std::vector<std::string> lines = Lines(ReadText(csv));
      ASSERT_EQ(lines.size(), rows.size() + 1) << csv;
      EXPECT_EQ(lines[0], "track_no,calcSpeed,calcPA,obj_num,obj_name,obj_dist,X,Y,qual,conf");
      for (std::size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(lines[k + 1].find("\"(433)\"") != std::string::npos, rows[k] == 1)
            << lines[k + 1];
    }
  }
  EXPECT_FALSE(fs::exists(s.Output() / "track_list_all-cm-cm.trk"));
  // No temporary file of the rewrites is left behind.
  for (const auto& entry : fs::directory_iterator(s.Output()))
    EXPECT_TRUE(entry.path().extension() == ".trk" || entry.path().extension() == ".csv")
        << entry.path();
}

// A list that cannot be written (a folder stands where it goes) is the one named, a track list
// with the system's reason; the lists before it are written. In a command-line run stage 8 then
// ends the program with code 1 and the name on standard error.
TEST(AutoRunOutputsUiTest, AListThatCannotBeSavedIsNamedAndEndsTheRun) {
  const struct {
    const char* blocked;
    const char* line;
    const char* lineEnd;
    const char* written;  // a list written before it
  } cases[] = {
      {"track_list_only_known.trk", "SaveTracks: Could not write '", "': Is a directory",
       "track_list_all.trk"},
      {"tracks_ascii_only_unknown.csv", "SaveTracks: Failed to save CSV file '", "'",
       "tracks_ascii_only_known.csv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blocked);
    RunSet s;
    CreateOutputDirectory(s.dlg);
    ASSERT_NE(s.program.window.OpenTrackNavigator(), nullptr);
    const fs::path blocked = s.Output() / c.blocked;
    fs::create_directories(blocked / "inside");
    s.program.main.autoRunActive = true;
    testing::internal::CaptureStderr();
    platform::PostMessage(s.dlg.GetSafeHwnd(),
                          platform::MakeMessage(review::kMsgAutoRunStage, 8, 0));
    const bool failed =
        QTest::qWaitFor([&] { return s.Logged("HandleSaveTracks: Failed to save tracks"); }, 60000);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(failed) << s.Log();
    const std::string line = c.line + blocked.string() + c.lineEnd;
    EXPECT_TRUE(s.Logged(line)) << s.Log();
    EXPECT_NE(errors.find(line), std::string::npos) << errors;
    EXPECT_NE(errors.find("HandleSaveTracks: Failed to save tracks"), std::string::npos);
    EXPECT_EQ(s.program.window.ExitCode(), 1);
    EXPECT_TRUE(fs::is_regular_file(s.Output() / c.written));
    EXPECT_TRUE(fs::exists(blocked / "inside"));
  }
}

TEST(AutoRunOutputsUiTest, CreateObservationsCapsAtTracksToVerifyAndFilesTheCSet) {
  RunSet s;
  EXPECT_EQ(GetNumTracksAvailable(s.dlg), 3);
  s.CreateObservationsFromWorker();
  CObsListADESDlg* list = s.program.window.ObsList();
  ASSERT_NE(list, nullptr);
  // Each track's list is emptied after it is filed; the run list keeps the C sets of the first
  // two tracks, the matched track under its designation.
  EXPECT_TRUE(list->Records().empty());
  const ObsRecordList& run = list->RunRecords();
  ASSERT_EQ(run.size(), 6u) << s.Log();
  for (std::size_t k = 0; k < run.size(); ++k) {
    SCOPED_TRACE(k);
    const bool second = k >= 3;
    EXPECT_EQ(FieldText(run[k].trkSub), second ? "C00001" : "C00000");
    EXPECT_EQ(run[k].known, second ? 1 : 0);
    EXPECT_EQ(FieldText(run[k].permID), second ? "433" : "");
    EXPECT_EQ(run[k].firstIndex, int(k % 3));
    EXPECT_NEAR(run[k].x, kObjectX, 0.3);
    EXPECT_NEAR(run[k].y, kObjectY, 0.3);
  }
  EXPECT_TRUE(s.boxes.boxes().empty()) << s.boxes.boxes()[0].text;
}

// The track-file job files the same under the "-cm" names.
TEST(AutoRunOutputsUiTest, AnActiveRunFilesEachTracksObservationsAndItsReports) {
  for (const bool cm : {false, true}) {
    SCOPED_TRACE(cm);
    const std::string suffix = cm ? "-cm" : "";
    RunSet s;
    s.program.main.autoRunActive = true;
    s.program.main.activeObservatoryFlag = true;
    s.program.main.observatory.mpcCode = "W34";
    s.dlg.Settings().skipSnapshots = cm;
    s.dlg.State().trackFileJob = cm;
    CreateOutputDirectory(s.dlg);
    CreateTrackDirectory(s.dlg, cm);
    s.CreateObservationsFromWorker();
    // Each measured track's folder holds its A, B and C sets.
    for (int t = 0; t < 3; ++t) {
      const fs::path obs =
          s.Output() / ("tracks" + suffix) / PrintfText("t%05i", t) / "observations.obs";
      ASSERT_EQ(fs::exists(obs), t < 2) << obs << "\n" << s.Log();
      if (t == 2) continue;
      int stamps = 0;
      for (const auto& entry : fs::directory_iterator(obs.parent_path()))
        stamps += entry.path().extension() == ".png" ? 1 : 0;
      EXPECT_EQ(stamps > 0, !cm) << "the verify window saves the stamps unless skipped";
      ObsRecordList filed;
      ASSERT_TRUE(ReadObsFile(obs.string(), s.program.main.starCatalog, filed, true));
      std::vector<std::string> trkSubs;
      for (const ObsRecord& r : filed) trkSubs.emplace_back(FieldText(r.trkSub));
      const std::string n = PrintfText("%05i", t);
      EXPECT_EQ(trkSubs,
                (std::vector<std::string>{"A" + n, "B" + n, "B" + n, "C" + n, "C" + n, "C" + n}));
    }
    EXPECT_EQ(fs::exists(s.Output() / "tracks"), !cm);
    const fs::path report = s.Output() / ("generated_obs_all" + suffix + ".txt");
    ASSERT_TRUE(fs::exists(report)) << s.Log();
    const std::string all = ReadText(report);
    for (const char* trkSub : {"C00000", "C00001"})
      EXPECT_NE(all.find(trkSub), std::string::npos) << all;
    for (const char* trkSub : {"A00000", "B00000", "C00002"})
      EXPECT_EQ(all.find(trkSub), std::string::npos) << all;
    const auto problems = mpc80::CheckReport(all, true);
    EXPECT_TRUE(problems.empty()) << problems.front() << "\n" << all;
    int observations = 0;
    for (const std::string& line : Lines(all)) observations += line.size() == 80 ? 1 : 0;
    EXPECT_EQ(observations, 6) << all;
    EXPECT_FALSE(s.Logged("CreateObservations(1): Unable to instantiate ObsListADES dialog"));
  }
}

// The fast tracker's list: its window writes the track files, the CSV lists come with its
// header, and each measured track files all of its hits as the C set.
TEST(AutoRunOutputsUiTest, FastTrackerOutputs) {
  RunSet s;
  s.dlg.Settings().bits = (s.dlg.Settings().bits & ~kAutoRunBitSynthetic) | kAutoRunBitFast;
  ASSERT_FALSE(s.dlg.UsesSyntheticTracker());
  for (int i = 0; i < 3; ++i) {
    FastTrackRecord t;
    t.HitCount = kFrames;
    for (int k = 0; k < kFrames; ++k) {
      t.HitImage[k] = k;
      t.HitX[k] = static_cast<float>(kObjectX);
      t.HitY[k] = static_cast<float>(kObjectY);
    }
    t.StartX = static_cast<int>(kObjectX);
    t.StartY = static_cast<int>(kObjectY);
    t.Rate = 0.5f;
    t.PA = 90.0f;
    s.program.main.fastTracks.push_back(t);
  }
  s.program.main.fastTracks.back().KnownMatch = &s.eros;
  EXPECT_EQ(GetNumTracksAvailable(s.dlg), 3);
  CreateOutputDirectory(s.dlg);
  EXPECT_FALSE(SaveTracks(s.dlg));  // no results window
  ASSERT_NE(s.program.window.OpenFastTrackerResults(), nullptr);
  ASSERT_TRUE(SaveTracks(s.dlg)) << s.Log();
  // Of the first two: none matched.
  const std::pair<const char*, std::size_t> lists[] = {
      {"all", 2}, {"only_known", 0}, {"only_unknown", 2}};
  for (const auto& [list, count] : lists) {
    TrackFile file;
    std::string error;
    const fs::path trk = s.Output() / (std::string("track_list_") + list + ".trk");
    ASSERT_TRUE(file.Load(trk.string(), error, -1)) << trk << error;
    EXPECT_EQ(file.fastTracks.size(), count) << trk;
    const auto lines = Lines(ReadText(s.Output() / (std::string("tracks_ascii_") + list + ".csv")));
    ASSERT_EQ(lines.size(), count + 1) << list;
    EXPECT_EQ(lines[0], "track_no,calcSpeed,calcPA,obj_num,obj_name,obj_dist,X,Y,score,conf");
  }

  s.CreateObservationsFromWorker();
  CObsListADESDlg* list = s.program.window.ObsList();
  ASSERT_NE(list, nullptr);
  const ObsRecordList& run = list->RunRecords();
  ASSERT_EQ(run.size(), std::size_t(2 * kFrames)) << s.Log();
  for (std::size_t k = 0; k < run.size(); ++k) {
    EXPECT_EQ(FieldText(run[k].trkSub), k < kFrames ? "C00000" : "C00001") << k;
    EXPECT_NEAR(run[k].x, kObjectX, 0.5) << k;
  }
}

TEST(AutoRunOutputsUiTest, DoneFileFromTheRunsFirstFrameOrItsFirstImage) {
  RunSet s;
  s.program.main.trackListMetadata = TrackFileMetadata{};
  s.program.main.trackListMetadata->runTime = 90;
  s.dlg.State().trackerStarted = true;
  SaveDoneFile(s.dlg);  // the folder comes with it
  EXPECT_EQ(s.dlg.OutputFolder(), s.images + "_o");
  EXPECT_TRUE(s.Logged("SaveDoneFile: Creating output directory..."));
  EXPECT_TRUE(s.Logged("SaveDoneFile: 'done.txt' file saved OK"));
  const std::vector<std::string> loaded = Lines(ReadText(s.Output() / "done.txt"));
  ASSERT_GE(loaded.size(), 10u);
  EXPECT_EQ(loaded[0], "Autorun complete.");
  EXPECT_EQ(loaded[1], "Track time: 1.50 minutes (90 seconds)");
  EXPECT_EQ(loaded[2], PrintfText("DATE_OBS=%f", s.First().obsTime()));
  EXPECT_EQ(loaded[9], "PROC_TIME=90");
  EXPECT_EQ(loaded.size(), 10u)
      << "no LIM_MAG, PLT_RES or FWHM line (nothing evaluated), no OBSERVER, TAR_NAME or T_OBS_ID";

  // An evaluation of the run's first image fills them.
  s.program.main.evalHeaderNumbers = EvalHeaderNumbers{s.First().path(), 2.5, 0.3, 18.25};
  SaveDoneFile(s.dlg);
  const std::vector<std::string> evaluated = Lines(ReadText(s.Output() / "done.txt"));
  ASSERT_EQ(evaluated.size(), 13u);
  EXPECT_EQ(std::vector(evaluated.begin() + 10, evaluated.end()),
            (std::vector<std::string>{"LIM_MAG=18.250000", "PLT_RES=0.300000", "FWHM=2.500000"}));
  s.program.main.evalHeaderNumbers.reset();

  // Without loaded frames the first image gives the same frame lines; the tracker did not run.
  s.program.main.FreeRunFrames();
  s.program.main.runFrames.clear();
  s.dlg.State().trackerStarted = false;
  SaveDoneFile(s.dlg);
  const std::vector<std::string> again = Lines(ReadText(s.Output() / "done.txt"));
  ASSERT_EQ(again.size(), loaded.size());
  EXPECT_EQ(again[1], "Track time: Not applicable.");
  EXPECT_EQ(again[2], loaded[2]);
  // The file's own plate: 1 arcsec per pixel at (150, 20).
  auto number = [](const std::string& line) { return std::stod(line.substr(line.find('=') + 1)); };
  EXPECT_NEAR(number(again[3]), Field::width / 60.0, 0.05) << again[3];
  EXPECT_NEAR(number(again[6]), 150.0, 0.01) << again[6];
  EXPECT_NEAR(number(again[7]), 20.0, 0.01) << again[7];
  EXPECT_NEAR(number(again[8]), 1.0, 0.001) << again[8];
  EXPECT_EQ(again[9], "PROC_TIME=0");

  // The observatory in force goes with its id and its site.
  s.program.main.activeObservatoryFlag = true;
  s.program.main.observatory.uniqueId = 1000;
  s.program.main.observatory.mpcCode = "G96";
  s.program.main.observatory.longitude = 110.7889;
  s.program.main.observatory.lonHemisphere = 1;
  s.program.main.observatory.latitude = 32.4425;
  s.program.main.observatory.height = 2790.0;
  SaveDoneFile(s.dlg);
  const review::DatasetEntry read = review::LoadDatasetEntry(s.Output().string());
  EXPECT_EQ(read.observatoryId, 1000);
  const std::optional<review::NightSite> site = read.site.Site();
  ASSERT_TRUE(site);
  EXPECT_EQ(site->code, "G96");
  EXPECT_NEAR(site->eastLongitude, -110.7889, 1e-6);
  EXPECT_NEAR(site->northLatitude, 32.4425, 1e-6);
  EXPECT_NEAR(site->height, 2790.0, 1e-6);

  SaveDoneCmFile(s.dlg);
  EXPECT_TRUE(fs::exists(s.Output() / "done-cm.txt"));
  EXPECT_EQ(fs::file_size(s.Output() / "done-cm.txt"), 0u);
}

TEST(AutoRunOutputsUiTest, ZeroMotionStackIsTheSetsMedian) {
  RunSet s;
  SaveStackZeroMotion(s.dlg);  // no output folder yet: nothing written
  CreateOutputDirectory(s.dlg);
  SaveStackZeroMotion(s.dlg);
  EXPECT_TRUE(s.Logged("SaveStackZeroMotion: Zero-motion stack saved OK")) << s.Log();
  ComputeDevice device;
  ASSERT_TRUE(device.Init(std::uint64_t(Field::width) * Field::height * 2, 1, Field::width,
                          Field::height, true));
  ImgFrame written;
  written.AttachDevice(&device);
  ASSERT_EQ(written.LoadFits((s.Output() / "zero-motion.fits").string(), 0), ImgFrame::kLoaded);
  EXPECT_EQ(written.bitpix(), 16);
  ASSERT_EQ(written.pixels().size(), s.field.pixels.size());
  EXPECT_TRUE(std::equal(written.pixels().begin(), written.pixels().end(), s.field.pixels.begin()));
  written.Release();

  s.program.main.FreeRunFrames();
  s.program.main.runFrames.clear();
  SaveStackZeroMotion(s.dlg);
  EXPECT_TRUE(s.Logged("SaveStackZeroMotion: Reference image is NULL (images not loaded)"));
}

EphemerisList Points(double t0) {
  EphemerisList points(4);
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i].values[kEphTime] = t0 + 120.0 * double(i);
    points[i].values[kEphRa] = 150.0 + 0.001 * double(i);
    points[i].values[kEphPixelX] = 10.0 + double(i);
    points[i].inField = kEphInside;
  }
  return points;
}

TEST(AutoRunOutputsUiTest, DatasetEphemeridesAreSavedAndRestoredBesideATrackFile) {
  RunSet s;
  CImageManagerDlg& manager = *s.program.window.ImageManager();
  const double t0 = s.First().obsTime();
  const fs::path saved = s.root.path() / "saved";
  fs::create_directories(saved);
  const std::string trackFile = (saved / "track_list_all.trk").string();

  // A file of another kind is ignored.
  std::vector<unsigned char> other = review::EncodeDatasetEphemerides(Points(t0));
  varnu::test::Put(other, 0, std::int32_t{0x20000});
  WriteFileBytes(saved / "saved-dataset-ephem.dat", other);
  RestoreDatasetEphemerides(s.program.main, trackFile);
  EXPECT_TRUE(manager.ephemerides().points.empty());

  WriteFileBytes(saved / "saved-dataset-ephem.dat", review::EncodeDatasetEphemerides(Points(t0)));
  RestoreDatasetEphemerides(s.program.main, trackFile);
  ASSERT_EQ(manager.ephemerides().points.size(), 4u);
  EXPECT_EQ(manager.ephemerides().points[2].values, Points(t0)[2].values);
  // Each image gets the point nearest in time.
  ASSERT_EQ(manager.entries().size(), std::size_t(kFrames));
  for (std::size_t k = 0; k < manager.entries().size(); ++k) {
    const auto& entry = *manager.entries()[k];
    ASSERT_NE(entry.ephemeris, nullptr) << k;
    EXPECT_NEAR(entry.ephemeris->time(), entry.obsTime, 61.0) << k;
  }

  // Saved only while a run is active, through the output folder it creates.
  SaveDatasetEphemerides(s.dlg);
  EXPECT_TRUE(s.dlg.OutputFolder().empty());
  s.program.main.autoRunActive = true;
  SaveDatasetEphemerides(s.dlg);
  ASSERT_FALSE(s.dlg.OutputFolder().empty());
  EXPECT_EQ(ReadFileBytes(s.Output() / "saved-dataset-ephem.dat"),
            review::EncodeDatasetEphemerides(Points(t0)));
}

// Loading the run's track file with its images (run mode 10) gives the set its ephemerides back.
TEST(AutoRunOutputsUiTest, ATrackFileLoadedWithItsImagesGetsItsEphemeridesBack) {
  RunSet s;
  CreateOutputDirectory(s.dlg);
  ASSERT_NE(s.program.window.OpenTrackNavigator(), nullptr);
  ASSERT_TRUE(SaveTracks(s.dlg)) << s.Log();
  const EphemerisList points = Points(s.First().obsTime());
  WriteFileBytes(s.Output() / "saved-dataset-ephem.dat", review::EncodeDatasetEphemerides(points));
  const std::string trackFile = (s.Output() / "track_list_all.trk").string();
  s.program.main.loadedWithTrackFile = true;  // as the menu command sets it
  s.program.main.LoadTracksWithImages(&trackFile);
  CImageManagerDlg& manager = *s.program.window.ImageManager();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return s.program.main.runMode == 10 && !s.program.main.runActive &&
               !manager.ephemerides().points.empty();
      },
      60000))
      << s.program.main.runMode << " " << s.program.main.runActive << " "
      << manager.ephemerides().points.size() << " " << manager.entries().size() << " "
      << (s.boxes.boxes().empty() ? "" : s.boxes.boxes()[0].text) << s.Log();
  ASSERT_EQ(manager.ephemerides().points.size(), points.size());
  EXPECT_EQ(manager.ephemerides().points.back().values, points.back().values);
  EXPECT_EQ(s.program.main.FirstFrame()->tracks.size(), 2u);  // the saved list's cap
}

TEST(AutoRunOutputsUiTest, ObservationFileCopyAndLoad) {
  RunSet s;
  s.dlg.ParentFolder() = s.root.str();
  CopyObsFileToOutputDirectory(s.dlg);  // no file: nothing
  EXPECT_TRUE(s.dlg.OutputFolder().empty());
  const std::string source = s.root.str() + "/auto-run-obs-file.txt";
  const std::vector<unsigned char> text = {'C', 'K', '2', '4', '\r', '\n'};
  WriteFileBytes(source, text);
  CopyObsFileToOutputDirectory(s.dlg);
  EXPECT_EQ(ReadFileBytes(s.Output() / "saved-obs-file.txt"), text);
  EXPECT_TRUE(s.Logged("CopyObsFileToOutputDirectory: Copy OK"));
  EXPECT_EQ(ReadFileBytes(source), text);

  int outcome = -1;
  LoadObsFile(s.dlg, s.root.str() + "/none.txt", outcome);
  EXPECT_EQ(outcome, 0);
  EXPECT_TRUE(s.Logged("LoadObsFile2: No obs file in path='" + s.root.str() + "/none.txt' (OK)"));
  LoadObsFile(s.dlg, source, outcome);  // the online orbit service is the default
  EXPECT_EQ(outcome, 1);
  EXPECT_TRUE(s.Logged("LoadObsFile: This feature requires local Find_Orb."));
  ASSERT_EQ(s.boxes.boxes().size(), 1u);
  EXPECT_EQ(s.boxes.boxes()[0].caption, "Error");
  EXPECT_EQ(s.boxes.boxes()[0].text,
            "auto-run-obs-file.txt\r\nThis feature requires local Find_Orb.\r\n"
            "Navigate to Settings->Find_Orb and specify path to Local Find_Orb.");
}

}  // namespace
