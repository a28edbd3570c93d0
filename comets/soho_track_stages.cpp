/*
 * Builds candidate tracks from pairs of detections in neighbouring frames, rejects those that
 * don't hold up over the whole stack, and scores the rest. Survivors are sorted, merged where they
 * share detections, and cut to the requested number. SohoRunTrackStages runs these steps in order
 * and finally overwrites the caller's frames with a mask of the kept positions. The score combines
 * how well the motion fits with penalties taken from a table for the month.
 */
#include "comets/soho_track_stages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/printf_text.h"

namespace {

// Merging compares tracks pair by pair, so this cap bounds it to 1225 pairs.
constexpr std::size_t kMostTracksBeforeMerging = 50;

struct Interval {
  double lo, hi;
};

// The lists have opposite senses: falling inside a radial or direction interval costs score, while
// falling outside the sectors or the speed range does.
struct MonthRules {
  std::vector<Interval> radial;     // penalised ratios
  std::vector<Interval> direction;  // penalised directions
  std::vector<int> sectors;         // allowed
  Interval speed;                   // allowed pixels per hour
};

constexpr double kLow = -1e9, kHigh = 1e9;

// Twelve entries in calendar order, indexed by the zero-based month, so their order must not
// change. Built once, on the first call.
const std::vector<MonthRules>& Months() {
  static const std::vector<MonthRules> months = {
      {{{-0.8, -0.2}, {0.7, kHigh}},
       {{-110, 10}, {110, kHigh}},
       {3, 4, 6, 7, 8, 11, 13, 14, 15},
       {34.7, 97.7}},
      {{{-0.7, -0.25}, {0.2, kHigh}},
       {{-135, -10}, {55, 140}},
       {0, 1, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 15},
       {34.7, 97.7}},
      {{{-0.85, -0.12}, {0, kHigh}},
       {{kLow, -150}, {-110, 20}, {55, kHigh}},
       {0, 1, 3, 4, 12, 15},
       {68.9, 97.7}},
      {{{-0.8, 0.1}, {0.4, kHigh}}, {{kLow, -150}, {-110, 20}, {80, kHigh}}, {1, 15}, {45, 83}},
      {{{-0.72, 0.73}}, {{kLow, -140}, {-95, 40}, {110, 165}}, {1, 2, 3, 13, 14, 15}, {37.6, 65.1}},
      {{{kLow, -0.92}, {-0.72, kHigh}},
       {{kLow, -110}, {-55, 65}, {130, kHigh}},
       {3, 7, 12, 13},
       {33, 52}},
      {{{-0.8, 0}, {0.5, kHigh}},
       {{kLow, -80}, {-30, 105}, {143, kHigh}},
       {3, 7, 12, 14, 15},
       {40, 90}},
      {{{0.1, 0.7}, {0.9, kHigh}},
       {{kLow, -140}, {-110, -45}, {-10, 95}, {175, kHigh}},
       {0, 4, 7, 11, 12, 15},
       {34.7, 97.7}},
      {{{-0.8, -0.2}, {0.1, kHigh}},
       {{kLow, -50}, {-30, 127}, {150, 168}, {179, kHigh}},
       {3, 7, 12, 13, 15},
       {77, 100}},
      {{{-0.8, 0.05}, {0.3, kHigh}},
       {{kLow, -70}, {-30, 116}, {145, kHigh}},
       {3, 7, 12, 13, 15},
       {59, 90}},
      {{{-0.72, kHigh}}, {{kLow, -100}, {-45, 87}, {138, kHigh}}, {1, 2, 3, 13, 14, 15}, {43, 75}},
      {{{kLow, -0.93}, {-0.72, kHigh}},
       {{kLow, -130}, {-75, 47}, {110, kHigh}},
       {1, 4, 15},
       {44, 83}},
  };
  return months;
}

bool InAny(const std::vector<Interval>& intervals, double v) {
  return std::any_of(intervals.begin(), intervals.end(),
                     [v](const Interval& i) { return v >= i.lo && v <= i.hi; });
}

std::int32_t Round(double v) {
  return static_cast<std::int32_t>(std::trunc(v + 0.5));
}

void MatchAllFrames(const SohoDetections& d, SohoTrack& track, SohoTrack::Pass pass) {
  // Starts at the seed's frame and wraps round: with eight frames and seed frame 5 the order is 5,
  // 6, 7, 0 to 4. In the first pass each new match adds a sample that later frames predict from,
  // so matching spreads out from the seed.
  const std::size_t n = d.times.size();
  for (std::size_t k = 0; k < n; ++k)
    track.MatchFrame(d, (static_cast<std::size_t>(track.seedFrame) + k) % n, pass);
}

bool PassesSecondPass(const SohoTrack& track, std::size_t frames) {
  // Three close matches and one near match pass with six frames but fail with eight, where five
  // matches are needed.
  if (track.closeMatches < 3) return false;
  const std::int32_t matched = track.closeMatches + track.nearMatches;
  return matched >= (frames > 6 ? 5 : 4);
}

// Drops the smallest and largest size and sums the rest, up to 100: sizes 3, 9, 12 and 40 give 21
// and so 0.21. With two sizes or fewer the result is 0, and writing the bound as i + 1 keeps an
// empty list from wrapping round.
double SizeTerm(std::vector<std::int32_t> sizes) {
  std::sort(sizes.begin(), sizes.end());
  double sum = 0.0;
  for (std::size_t i = 1; i + 1 < sizes.size(); ++i) sum += sizes[i];
  return std::min(sum, 100.0) / 100.0;
}

void SortByScore(std::vector<SohoTrack>& tracks) {
  // Stable, so tracks with equal scores keep their order and the cuts that follow are repeatable.
  std::stable_sort(tracks.begin(), tracks.end(),
                   [](const SohoTrack& a, const SohoTrack& b) { return a.score > b.score; });
}

std::size_t SharedDetections(const SohoTrack& a, const SohoTrack& b) {
  std::size_t shared = 0;
  for (std::int64_t x : a.detections)
    shared += static_cast<std::size_t>(std::count(b.detections.begin(), b.detections.end(), x));
  return shared;
}

void MergeDuplicates(const SohoSearch& search, std::vector<SohoTrack>& tracks, std::size_t frames) {
  // The number of shared detections that makes two tracks duplicates, held between 3 and 5. Eight
  // frames at a fraction of 0.5 need 4.
  auto k = static_cast<std::size_t>(
      std::trunc(std::min(5.0, static_cast<double>(frames) * search.duplicateFraction)));
  k = std::max<std::size_t>(k, 3);
  for (std::size_t a = 0; a < tracks.size(); ++a) {
    if (tracks[a].merged) continue;
    // The list arrives sorted best first, so the higher-scored track of a pair survives and
    // absorbs the other's positions. Both need one position per frame.
    for (std::size_t b = a + 1; b < tracks.size(); ++b) {
      if (SharedDetections(tracks[a], tracks[b]) < k) continue;
      tracks[b].merged = true;
      for (std::size_t i = 0; i < frames; ++i) {
        tracks[a].positions[i].first += tracks[b].positions[i].first;
        tracks[a].positions[i].second += tracks[b].positions[i].second;
      }
      ++tracks[a].mergeCount;
    }
  }
  // Erased only after the loops, which rely on indices staying put.
  std::erase_if(tracks, [](const SohoTrack& t) { return t.merged; });
}

}  // namespace

std::vector<SohoTrack> SohoSeedTracks(const SohoSearch& search, const SohoDetections& d) {
  std::vector<SohoTrack> tracks;
  for (std::size_t m = 0; m + 1 < d.times.size(); ++m) {
    const double dt = d.times[m + 1] - d.times[m];
    // Seconds per pixel run opposite to speed, so the slow limit gives the shortest step. With dt
    // of 720 s and limits of 100 and 36 s per pixel, steps of 7.2 to 20 pixels are accepted.
    const double nearest = dt / search.slowSecondsPerPixel,
                 farthest = dt / search.fastSecondsPerPixel;
    const SohoCellGrid& from = d.grids[m];
    const SohoCellGrid& to = d.grids[m + 1];
    for (const auto& cell : from.cells)
      for (const auto& [x1, y1] : cell)
        for (std::int32_t r = y1 / kSohoTile - 1; r <= y1 / kSohoTile + 1; ++r)
          for (std::int32_t c = x1 / kSohoTile - 1; c <= x1 / kSohoTile + 1; ++c) {
            if (r < 0 || c < 0 || r >= to.rows || c >= to.columns) continue;
            for (const auto& [x2, y2] : to.Cell(c, r)) {
              const double dist = std::hypot(x2 - x1, y2 - y1);
              if (dist < nearest || dist > farthest) continue;
              SohoTrack t;
              t.seedFrame = static_cast<std::int32_t>(m);
              t.seedX = x1;
              t.seedY = y1;
              // Only the second pixel is stored. The first pass finds the first one again, because
              // extrapolating back by dt from this sample lands on it.
              t.detections.push_back(SohoStackIndex(d, static_cast<std::int32_t>(m + 1), x2, y2));
              t.AddSample(d.times[m + 1], dt, x2 - x1, y2 - y1, x2, y2);
              tracks.push_back(std::move(t));
            }
          }
  }
  return tracks;
}

// Works in an order where each step needs the one before, with the cheaper rejections first. The
// track is modified even when the result is false, so a rejected one must be dropped.
bool SohoEvaluateTrack(const SohoSearch& search, const SohoDetections& d, SohoTrack& track) {
  const std::size_t n = d.times.size();
  MatchAllFrames(d, track, SohoTrack::Pass::kFirst);
  if (track.detections.size() < 4) return false;
  // Replaces the seed's sample and those measured from predictions with steps between actual
  // detections before the second pass judges the fit.
  track.RebuildSamples(d);
  MatchAllFrames(d, track, SohoTrack::Pass::kSecond);
  if (!PassesSecondPass(track, n)) return false;
  track.MeasureResiduals(d);
  // A single jump of more than 7 pixels from the extrapolated path rejects the track.
  if (track.residualsOver7 > 0) return false;
  const auto start = track.PositionAt(d, track.firstFrame, track.firstTime);
  const auto end = track.PositionAt(d, track.lastFrame, track.lastTime);
  track.startX = Round(start.first), track.startY = Round(start.second);
  track.endX = Round(end.first), track.endY = Round(end.second);
  track.positions.clear();
  // Fills frames without a detection by extrapolation, so positions has an entry for each frame,
  // as merging and marking expect.
  for (std::size_t i = 0; i < n; ++i) {
    const auto p = track.PositionAt(d, static_cast<std::int32_t>(i), d.times[i]);
    track.positions.emplace_back(Round(p.first), Round(p.second));
  }
  track.ComputeGeometry();
  // Must come after the geometry, which supplies direction, sector, speed and month, and before
  // the minimum score is tested.
  SohoScoreTrack(search, track, n);
  if (track.IsEdgeArtefact(d.size.width, d.size.height)) return false;
  if (search.minScore > track.score) return false;
  // The seed limits applied again, now to the speed from start to end; 36 s per pixel becomes 100
  // pixels per hour.
  return track.speed <= 3600.0 / search.fastSecondsPerPixel &&
         track.speed >= 3600.0 / search.slowSecondsPerPixel;
}

void SohoScoreTrack(const SohoSearch& search, SohoTrack& t, std::size_t frames) {
  // Weights small residuals most; those of 5 to 7 pixels add nothing. Eight detections in eight
  // frames leave six residuals, so even a perfect fit reaches only 24 / 32 = 0.75.
  t.fitScore =
      (4.0 * t.residualsTo1 + 3.0 * t.residualsTo2 + 2.0 * t.residualsTo3 + t.residualsTo5) /
      (4.0 * static_cast<double>(frames));
  if (t.month >= 0 && t.month < 12) {
    const MonthRules& rules = Months()[static_cast<std::size_t>(t.month)];
    t.radialPenalty = InAny(rules.radial, t.radialRatio);
    t.directionPenalty = InAny(rules.direction, t.direction);
    t.sectorPenalty =
        std::find(rules.sectors.begin(), rules.sectors.end(), t.sector) == rules.sectors.end();
    t.speedPenalty = t.speed < rules.speed.lo || t.speed > rules.speed.hi;
  } else {
    // An unknown month takes the four table penalties together, which multiplies the score by
    // about 0.29.
    t.radialPenalty = t.directionPenalty = t.sectorPenalty = t.speedPenalty = true;
  }
  const auto& windows = search.directionWindows[std::clamp(t.sector, 0, kSohoSectors - 1)];
  // A sector with no windows is penalised too, since none_of is true for an empty list.
  t.windowPenalty = std::none_of(windows.begin(), windows.end(), [&](const auto& w) {
    return t.direction >= w.first && t.direction <= w.second;
  });
  // The weights add up to 1, and the detection count stops helping at 20. A fit of 0.75, a size
  // term of 0.21 and eight detections give 0.6 + 0.021 + 0.04 = 0.661, and one radial penalty
  // brings that to about 0.43.
  t.score = 0.1 * SizeTerm(t.sizes) + 0.8 * t.fitScore +
            0.1 * std::min<double>(static_cast<double>(t.detections.size()), 20.0) / 20.0;
  if (t.radialPenalty) t.score *= 0.65;
  if (t.directionPenalty) t.score *= 0.65;
  if (t.sectorPenalty) t.score *= 0.8;
  if (t.speedPenalty) t.score *= 0.85;
  if (t.windowPenalty) t.score *= 0.9;
  if (t.residualsTo7 > 0) t.score *= 0.5;
  // Halves the score of tracks whose typical step hardly changes row, in either direction.
  if (std::abs(t.medianStepY) < 2) t.score *= 0.5;
}

std::vector<SohoTrack> SohoReduceTracks(const SohoSearch& search, std::vector<SohoTrack> tracks,
                                        std::size_t frames) {
  // Needed before both the cut and the merge, which assume the best tracks come first.
  SortByScore(tracks);
  if (tracks.size() > kMostTracksBeforeMerging) tracks.resize(kMostTracksBeforeMerging);
  MergeDuplicates(search, tracks, frames);
  for (SohoTrack& t : tracks)
    for (auto& p : t.positions) p = {p.first / t.mergeCount, p.second / t.mergeCount};
  SortByScore(tracks);
  // A negative maxTracks counts as 0 and keeps nothing; cast directly it would become a huge
  // limit.
  if (tracks.size() > static_cast<std::size_t>(std::max(search.maxTracks, 0)))
    tracks.resize(static_cast<std::size_t>(std::max(search.maxTracks, 0)));
  return tracks;
}

void SohoMarkTracks(SohoFrames& frames, std::span<const SohoTrack> tracks) {
  for (std::size_t f = 0; f < frames.count; ++f) {
    const std::span<std::uint16_t> frame = frames.Frame(f);
    // The image is replaced by zeros and ones, so anything that needs the original pixels must
    // read them before this call.
    std::fill(frame.begin(), frame.end(), 0);
    for (const SohoTrack& t : tracks) {
      if (f >= t.positions.size()) continue;
      const auto [x, y] = t.positions[f];
      // Extrapolated positions can lie outside the image; those are skipped.
      if (x >= 0 && y >= 0 && x < frames.size.width && y < frames.size.height)
        frame[static_cast<std::size_t>(y) * frames.size.width + x] = 1;
    }
  }
}

std::vector<SohoTrack> SohoRunTrackStages(const SohoSearch& search, const SohoDetections& d,
                                          SohoFrames& frames) {
  std::vector<SohoTrack> seeds = SohoSeedTracks(search, d);
  // The message is sent only when a status callback is set and the search isn't run from the
  // command line.
  if (search.status && !search.commandLine) search.status("Reducing tracks...");
  std::vector<SohoTrack> kept;
  for (SohoTrack& t : seeds)
    if (SohoEvaluateTrack(search, d, t)) kept.push_back(std::move(t));
  kept = SohoReduceTracks(search, std::move(kept), d.times.size());
  SohoMarkTracks(frames, kept);
  return kept;
}

std::string SohoTrackLine(const SohoTrack& t, std::string_view dataset,
                          std::span<const std::string> fileNames) {
  // The month is written zero-based, and -1 when unknown.
  std::string line = std::string(dataset) + ",Kreutz" +
                     PrintfText(",%f,%f,%f,%i,%f,%i", t.fitScore, t.radialRatio, t.direction,
                                t.sector, t.speed, t.month);
  for (std::size_t i = 0; i < t.positions.size(); ++i) {
    // A position without a file name gets an empty column, so the name, x, y groups stay aligned
    // and the score remains last.
    line += "," + (i < fileNames.size() ? fileNames[i] : std::string());
    line += PrintfText(",%i,%i", t.positions[i].first, t.positions[i].second);
  }
  return line + PrintfText(",%f", t.score) + "\n";
}
