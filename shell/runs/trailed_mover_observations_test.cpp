// Trailed movers as a user's run reports them: the fast tracker's run (F8) over plate-solved
// frames of three movers that trail 5, 20 and 40 px per exposure at SNR 20, and the synthetic
// tracker's track of the 20 px one, made into observations; each reported place against astropy's
// sky place of the trail's middle at the reported mid-exposure, and against the frame's noise:
// an ideal fit of the drawn trail to the same pixels misses the truth by 0.08" (1 sigma) along a
// 5 px trail, 0.21" along 20 px and 0.33" along 40 px, so that a bound of 0.5" on every single
// frame is beyond SNR 20 for the longer trails and each place is held to 3 sigma instead; each
// magnitude against the sum of the trail's light in the trail aperture's rectangle on the same
// frames, within 0.1 on one frame and 0.1 / sqrt(n) on n (the sky and the comparison stars leave
// 0.02-0.03 mag of noise on one frame).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/time_conversions.h"
#include "imagemodel/img_frame.h"
#include "review/trailed_mover_night.h"
#include "shell/runs/observation_job_start.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"
#include "tracker/recording_main_window.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/track_reduction.h"
#include "tracker/track_slice_test_set.h"

namespace {

using varnu::test::TrailedMover;
using Night = varnu::test::TrailedMoverNight;

// The main dialog over the night's frames after the fast tracker's run (F8), its catalog the
// stars.
struct RunOverNight {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  FakeImageSet set;
  CSkyloomDlg main;
  RecordingMainWindow window{main};

  explicit RunOverNight(const Night& night) {
    main.imageSet = &set;
    main.trackerSettings2.minimumImageRuleOff = 1;
    set.SetFiles(night.paths, Night::kSide, Night::kSide);
    main.runMode = 22;
    EXPECT_EQ(main.StartProcessing(true), "");
    window.WaitForRunEnd();
    main.starCatalog.settings.valid = true;
    main.starCatalog.stars = night.Catalog();
    main.starCatalog.RebuildLists();
  }

  // The track whose first hit lies on the mover's trail of that frame.
  const FastTrackRecord* TrackOf(const TrailedMover& m) const {
    for (const FastTrackRecord& t : main.fastTracks) {
      const PixelPosition c = m.Middle(t.HitImage[0]);
      if (t.HitCount >= 3 && std::hypot(t.HitX[0] - c.x, t.HitY[0] - c.y) < m.length / 2 + 3)
        return &t;
    }
    return nullptr;
  }

  // The synthetic tracker's best track within 30 px of the mover's first trail, searched as a
  // slice thread searches the loaded set, between 19 and 24 "/min at position angles 275 to 285.
  std::optional<TrackRecord> SyntheticTrackOf(const TrailedMover& m) {
    TrackerParams& p = main.trackerParams;
    p = SmallSearch();
    p.RateStart = 2.0;
    p.LimitSpeed = p.LimitPA = 1;
    p.SpeedMin = 19.0;
    p.SpeedMax = 24.0;
    p.PAMin = 275.0;
    p.PAMax = 285.0;
    ImgFrame& first = *main.FirstFrame();
    first.minThreshold = 70;
    const std::unique_ptr<ImgFrame> slice = first.Clone();
    slice->TrackSlice(-1, 1);
    std::optional<TrackRecord> best;
    const PixelPosition start = m.Middle(0);
    for (const DetectionRecord& d : slice->detections) {
      if (std::hypot(d.X - start.x, d.Y - start.y) > 30.0) continue;
      const TrackRecord t = TrackFromDetection(d);
      if (!best || CompareTracksByQualityDesc(t, *best)) best = t;
    }
    return best;
  }

  ObsRecordList Observe(const TrackRecord& t, int parts) {
    ObservationJobRequest request;
    request.track = &t;
    request.observations = parts;
    request.trkSub = "TR0001";
    const auto job = VerifyTrack::CreateObservationJob(main, nullptr, main.FirstFrame(), request);
    return job ? job->measure.results : ObsRecordList{};
  }

  ObsRecordList Observe(const FastTrackRecord& t) {
    ObservationJobRequest request;
    request.fastTrack = &t;
    request.observations = t.HitCount;
    request.trkSub = "C00001";
    const auto job = VerifyTrack::CreateObservationJob(main, nullptr, main.FirstFrame(), request);
    return job ? job->measure.results : ObsRecordList{};
  }
};

// How far the records of one mover lie from the truth of their frames: the place at the
// middle of the frames' mid-exposures, the light of one frame's trail.
struct Misses {
  std::vector<double> places;      // arcseconds
  std::vector<double> noise;       // arcseconds: the place's own error at 1 sigma
  std::vector<double> fromIdeal;   // sigmas: the place's distance from the ideal fit's
  std::vector<double> magnitudes;  // reported less true
  void Add(const Night& night, std::size_t mover, const ObsRecord& r) {
    const int first = r.firstIndex, last = r.lastIndex, frames = last - first + 1;
    const double mid = ComputeObservationMidTime(r.timeFirst, r.timeLast, r.exposureFirst,
                                                 r.exposureLast, {}, false, {});
    EXPECT_NEAR(mid - Night::kFirstStart, (first + last + 1) * Night::kExposure / 2, 0.01)
        << "frames " << first << "-" << last;
    const SkyPosition truth = night.moverSky[mover][std::size_t(first + last)];
    places.push_back(varnu::test::ArcsecBetween({r.ra, r.dec}, truth));
    // A part's ideal place is its frames' mean, their noise independent.
    double along = 0.0, across = 0.0, flux = 0.0;
    for (int k = first; k <= last; ++k) {
      const Night::IdealFit& fit = night.idealFits[mover][std::size_t(k)];
      along += fit.along / frames;
      across += fit.across / frames;
      flux += night.moverFlux[mover][std::size_t(k)] / frames;
    }
    const Night::IdealFit& fit = night.idealFits[mover][std::size_t(first)];
    const double sigmaAlong = fit.sigmaAlong / std::sqrt(frames);
    const double sigmaAcross = fit.sigmaAcross / std::sqrt(frames);
    noise.push_back(std::hypot(sigmaAlong, sigmaAcross) * Night::kScale);
    const TrailedMover& m = night.movers[mover];
    const PixelPosition at = m.Middle((first + last) / 2.0);
    const double dx = r.x - at.x, dy = r.y - at.y;
    fromIdeal.push_back(std::max(std::abs(dx * m.Cos() + dy * m.Sin() - along) / sigmaAlong,
                                 std::abs(-dx * m.Sin() + dy * m.Cos() - across) / sigmaAcross));
    magnitudes.push_back(r.mag - Night::Magnitude(flux));
  }
  double MeanMagnitude() const {
    double sum = 0.0;
    for (double m : magnitudes) sum += m;
    return sum / magnitudes.size();
  }
};

double Rms(const std::vector<double>& v) {
  double sum = 0.0;
  for (double x : v) sum += x * x;
  return std::sqrt(sum / v.size());
}

// The oracle's sums hold the light drawn, within their noise, and its fits scatter about the
// drawn middles as their noise says: it measures what the frames show.
TEST(TrailedMoverObservationsTest, TheOracleSumsTheDrawnLight) {
  const Night night;
  if (!night.HasTruth()) GTEST_SKIP() << "needs python3 with astropy";
  double squares = 0.0;
  int count = 0;
  for (std::size_t i = 0; i < night.movers.size(); ++i) {
    double sum = 0.0;
    for (double flux : night.moverFlux[i]) sum += flux;
    const double mean = sum / night.moverFlux[i].size();
    EXPECT_NEAR(mean / Night::Flux(night.movers[i]), 1.0, 0.06) << night.movers[i].length;
    for (const Night::IdealFit& fit : night.idealFits[i]) {
      squares +=
          std::pow(fit.along / fit.sigmaAlong, 2) + std::pow(fit.across / fit.sigmaAcross, 2);
      count += 2;
    }
  }
  // Chi-square per degree of freedom, 36 of them: 0.59 to 1.51 at 95 %.
  EXPECT_GT(squares / count, 0.5);
  EXPECT_LT(squares / count, 1.6);
}

// Every hit of every mover becomes an observation at its reported time where the ideal fit of
// the trail to its frame's pixels puts it (within half its noise), within 3 sigma of the trail's
// middle on the sky, 0.5" rms over all, and each magnitude within 0.1 of the trail's light.
TEST(TrailedMoverObservationsTest, FastTrackerObservationsSitOnTheTrails) {
  const Night night;
  if (!night.HasTruth()) GTEST_SKIP() << "needs python3 with astropy";
  RunOverNight run(night);
  ASSERT_TRUE(run.window.runFinished);
  std::vector<double> places;
  for (std::size_t i = 0; i < night.movers.size(); ++i) {
    const TrailedMover& m = night.movers[i];
    SCOPED_TRACE(testing::Message() << m.length << " px trail");
    const FastTrackRecord* track = run.TrackOf(m);
    ASSERT_NE(track, nullptr) << run.main.fastTracks.size() << " tracks";
    const ObsRecordList records = run.Observe(*track);
    ASSERT_EQ(records.size(), std::size_t(track->HitCount));
    Misses misses;
    for (const ObsRecord& r : records) misses.Add(night, i, r);
    for (std::size_t k = 0; k < records.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "frame " << records[k].firstIndex);
      EXPECT_LT(misses.fromIdeal[k], 0.5);
      EXPECT_LT(misses.places[k], 3 * misses.noise[k]);
      EXPECT_LT(std::abs(misses.magnitudes[k]), 0.1);
    }
    EXPECT_LT(std::abs(misses.MeanMagnitude()), 0.1);
    places.insert(places.end(), misses.places.begin(), misses.places.end());
  }
  EXPECT_LT(Rms(places), 0.5);
}

// The synthetic tracker finds the 20 px mover; each part of its track, one frame or the stack of
// several, is reported at the trail's middle at the part's mid time, within 0.5" and 3 sigma (a
// single frame where its ideal fit puts it), with the trail's light within 0.1 on one frame and
// 0.1 / sqrt(n) on n.
TEST(TrailedMoverObservationsTest, SyntheticTrackerObservationsSitOnTheTrail) {
  const Night night;
  if (!night.HasTruth()) GTEST_SKIP() << "needs python3 with astropy";
  RunOverNight run(night);
  const std::size_t mover = 1;
  const std::optional<TrackRecord> track = run.SyntheticTrackOf(night.movers[mover]);
  ASSERT_TRUE(track.has_value());
  for (const int parts : {1, 2, 3, 6}) {
    SCOPED_TRACE(testing::Message() << parts << " parts");
    const ObsRecordList records = run.Observe(*track, parts);
    ASSERT_EQ(records.size(), std::size_t(parts));
    Misses misses;
    for (const ObsRecord& r : records) misses.Add(night, mover, r);
    for (std::size_t k = 0; k < records.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "from frame " << records[k].firstIndex);
      if (parts == 6) {
        EXPECT_LT(misses.fromIdeal[k], 0.5);
      }
      EXPECT_LT(misses.places[k], std::min(0.5, 3 * misses.noise[k]));
      // The frames' noise averages over the part.
      const int frames = records[k].lastIndex - records[k].firstIndex + 1;
      EXPECT_LT(std::abs(misses.magnitudes[k]), 0.1 / std::sqrt(frames));
    }
    EXPECT_LT(Rms(misses.places), 0.5);
    EXPECT_LT(std::abs(misses.MeanMagnitude()), 0.1);
  }
}

}  // namespace
