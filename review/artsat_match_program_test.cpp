#include "review/artsat_match_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "foundation/binary_io.h"
#include "foundation/ops_path.h"
#include "satellites/tle_store.h"
#include "satellites/tle_test_lines.h"
#include "tests/test_support.h"

#include "imagemodel/img_frame.h"
#include "tests/run_ports_double.h"

namespace review {
namespace {

constexpr double kStart = 1.75e9;

struct Program {
  Program() {
    for (int k = 0; k < 3; ++k) {
      auto frame = std::make_unique<ImgFrame>();
      frame->SetObsTime(kStart + 100.0 * k);
      frame->SetExposure(20.0);
      main.runFrames.push_back(std::move(frame));
    }
    main.observatory.longitude = 70.5;
    main.observatory.lonHemisphere = 1;  // west
    main.observatory.latitude = 30.25;
    main.observatory.latHemisphere = 1;  // south
    main.observatory.height = 2200.0;
    main.observatory.timing.dateObsReference = 0;  // header times mark the start
  }
  ArtSatMatchContext Context(const FixedObservation& fixed = {}) {
    ArtSatMatchSettings settings;
    ArtSatMatchSettings::SetDefaults(settings);
    return ProgramArtSatContext(main, main, main, fixed, settings);
  }
  varnu::test::RunPortsDouble main;
};

TEST(ArtSatMatchProgramTest, TimesAndObserverComeFromTheFramesAndTheObservatory) {
  Program p;
  p.main.activeObservatoryFlag = true;
  const ArtSatMatchContext c = p.Context();
  EXPECT_EQ(c.referenceTime, kStart + 110.0);  // the middle frame's mid-exposure
  EXPECT_EQ(c.matchTime, kStart + 110.0);
  ASSERT_TRUE(c.observer);
  EXPECT_EQ(c.observer->longitude, -70.5);
  EXPECT_EQ(c.observer->latitude, -30.25);
  EXPECT_EQ(c.observer->height, 2200.0);
  FastTrackRecord track;
  track.HitImage[0] = 2;
  EXPECT_EQ(c.trackTime(track), kStart + 210.0);
  track.HitImage[0] = 7;  // no such frame
  EXPECT_EQ(c.trackTime(track), kStart + 110.0);
}

TEST(ArtSatMatchProgramTest, WithoutObservatoryThereIsNoReferenceTime) {
  Program p;
  const ArtSatMatchContext c = p.Context();
  EXPECT_FALSE(c.referenceTime);
  EXPECT_FALSE(c.observer);
  EXPECT_EQ(c.missingReferenceText, "Please specify observatory settings.");
}

TEST(ArtSatMatchProgramTest, FixedObservationsReplaceFramesAndObservatory) {
  Program p;
  FixedObservation fixed;
  fixed.active = true;
  fixed.observer = {12.0, 48.0, 500.0};
  fixed.time1 = kStart + 5000.0;
  const ArtSatMatchContext c = p.Context(fixed);
  EXPECT_EQ(c.referenceTime, fixed.time1);
  EXPECT_EQ(c.matchTime, fixed.time1);
  EXPECT_EQ(c.observer->latitude, 48.0);
  FastTrackRecord track;
  EXPECT_EQ(c.trackTime(track), fixed.time1);
}

TEST(ArtSatMatchProgramTest, PropagatorSourceSendsTheFlaggedStoreEntries) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  // A closed loopback port: the request files are written, the upload fails.
  std::ofstream(data.path() / "service_hosts.txt") << "orbit_service=http://127.0.0.1:9\n";
  sat_test::TleFields f;
  std::vector<TLERecord> store;
  const std::string set = "0 ISS\r\n" + sat_test::Line1(f) + "\r\n" + sat_test::Line2(f);
  ASSERT_EQ(AddTleToStore(store, set, ""), AddTleOutcome::kAdded);
  ASSERT_EQ(AddTleToStore(store, set, ""), AddTleOutcome::kAdded);
  store[1].artSatMatch = 1;
  SaveTleList(store);

  Program p;
  p.main.activeObservatoryFlag = true;
  ArtSatMatchSettings settings;
  ArtSatMatchSettings::SetDefaults(settings);
  settings.useTlePropagator = 1;
  settings.useTavrel = 0;
  ArtSatRequest request;
  request.times = {kStart};
  std::string failure;
  EXPECT_FALSE(ProgramArtSatContext(p.main, p.main, p.main, {}, settings)
                   .computePositions(request, failure));
  EXPECT_FALSE(failure.empty());  // the run's last line
  const auto sent = ReadWholeFile(GetOpsPath("requested-objects.dat"), 1 << 20);
  ASSERT_TRUE(sent);
  EXPECT_EQ(std::string(sent->begin(), sent->end()), "101\r\n101\r\n100\r\n" + set + "\r\n");
}

TEST(ArtSatMatchProgramTest, SettingsGiveTheTolerancesInTheirOrder) {
  ArtSatMatchSettings settings;
  ArtSatMatchSettings::SetDefaults(settings);
  EXPECT_EQ(ArtSatTolerancesOf(settings), kDefaultArtSatTolerances);
  settings.otherMaxAlongTrack = 450.0;
  settings.manualMaxDeltaPa = 0.0;
  const ArtSatTolerances t = ArtSatTolerancesOf(settings);
  EXPECT_EQ(t[5], 450.0);
  EXPECT_EQ(t[9], 0.0);
}

}  // namespace
}  // namespace review
