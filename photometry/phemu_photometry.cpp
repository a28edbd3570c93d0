/*
 * Measures a target and a reference object through a series of images and collects fluxes,
 * observations and CSV text. FITS files of one size are listed by time, and batches are picked
 * outward from the images already loaded. Measuring starts at the reference image and goes
 * backward and forward with separate tracks, where the position found in one image is the search
 * start for the next. MeasurePhemuLoaded returns these tracks and MeasurePhemuBatch continues
 * them, so batches of one direction must be measured in turn.
 */
#include "photometry/phemu_photometry.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>

#include "astrometry/star_centroids.h"
#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "imagemodel/fits_file.h"
#include "improc/list_statistics.h"

namespace {

// Counted from the end of the version word, not from the start of the file.
constexpr std::size_t kSearchRadiusOffset = 8244;
constexpr std::int32_t kCentroidBox = 7;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Thins out large sky regions: 300 x 200 is 60000 pixels, so every second one is read, 30000
// values in all.
std::int32_t SampleStep(std::int64_t area) {
  if (area < 10000) return 1;
  if (area < 100000) return 2;
  if (area < 1000000) return 4;
  if (area < 10000000) return 8;
  if (area < 100000000) return 16;
  return 32;
}

struct StarReading {
  double flux = 0.0, snr = 0.0, x = 0.0, y = 0.0;
};

StarReading MeasureStar(const PhemuSetup& setup, const PixelFrame& frame, double sky,
                        const PhemuTrack& p) {
  // A copy, so that the sky level of one star does not carry over to the next. A level of zero or
  // more is passed on as a negative annulusGap with annulusOuter 0; a negative sky keeps the
  // annulus from the settings.
  ApertureSettings aperture = setup.aperture;
  if (sky >= 0) {
    aperture.members[0].annulusGap = -sky;
    aperture.members[0].annulusOuter = 0.0;
  }
  // The tracked pixel serves as the centre unless the centroid box holds non-zero pixels.
  StarReading r{0.0, 0.0, static_cast<double>(p.x), static_cast<double>(p.y)};
  CentroidResult centre;
  if (CentroidInBox(frame, p.x, p.y, centre, kCentroidBox).nonZeroPixels > 0) {
    r.x = centre.x;
    r.y = centre.y;
  }
  const ApertureResult m =
      aperture.members[0].shape == kCircularAperture
          ? MeasureApertureCircular(frame, aperture, setup.sky, r.x, r.y, 0, setup.gain)
          : MeasureApertureElliptical(frame, aperture, setup.sky, r.x, r.y, 0, setup.gain);
  r.flux = m.flux;
  r.snr = m.snr;
  return r;
}

ObsRecord PhemuObservation(const PhemuSetup& setup, const PhemuFrame& frame, const PhemuTrack& p,
                           const StarReading& star) {
  ObsRecord obs{};
  obs.firstIndex = obs.lastIndex = frame.index;
  obs.exposureFirst = obs.exposureLast = frame.exposure;
  obs.timeFirst = obs.timeLast = frame.obsTime;
  // The tracked whole pixel, whereas PhemuOutcome's results take the measured centre.
  obs.x = p.x;
  obs.y = p.y;
  // Flux below 1 counts as 1, which keeps the logarithm defined and gives magnitude 0; a flux of
  // 100 gives -5. The flux field keeps the unclamped value.
  obs.mag = -2.5 * std::log10(std::max(1.0, star.flux));
  // An snr of 50 gives 0.02; anything below 1 gives 1.
  obs.rmsMag = 1.0 / std::max(1.0, star.snr);
  obs.flux = star.flux;
  obs.snr = star.snr;
  obs.pixelScale = setup.pixelScale;
  obs.photAperture = (setup.aperture.members[0].semiAxisA + 0.5) * setup.pixelScale;
  obs.band = obs.band2 = obs.catalog = kObsCodeNotSet;
  return obs;
}

// Moves the track only when a pixel is found; a negative coordinate means none was.
bool FollowBrightest(const PixelFrame& frame, std::int32_t radius, PhemuTrack& t) {
  const BrightestPixel b = FindBrightestPixel(frame, radius, t.x, t.y);
  if (b.x < 0 || b.y < 0) return false;
  t.x = b.x;
  t.y = b.y;
  return true;
}

}  // namespace

std::vector<unsigned char> EncodePhemuSettings(const PhemuSettings& s) {
  ByteWriter w;
  w.Int32(kPhemuSettingsVersion);
  w.Double(s.maxBatchGb);
  w.Byte(s.processAll ? 1 : 0);
  // 9 is the double plus the flag byte already written. DecodePhemuSettings skips the same gap, so
  // the two must change together.
  w.Zeros(kSearchRadiusOffset - 9);
  w.Int32(s.searchRadius);
  w.Zeros(kPhemuSettingsBytes - kSearchRadiusOffset - 4);
  return w.Take();
}

PhemuSettings DecodePhemuSettings(std::span<const unsigned char> file) {
  PhemuSettings s;
  // This check covers the version word and the whole body, which is why the reads below are
  // dereferenced without a test. A short file or another version gives the defaults.
  if (file.size() < 4 + kPhemuSettingsBytes) return s;
  ByteReader r(file);
  if (r.Int32() != kPhemuSettingsVersion) return s;
  s.maxBatchGb = *r.Double();
  s.processAll = *r.Byte() != 0;
  r.Skip(kSearchRadiusOffset - 9);
  s.searchRadius = *r.Int32();
  return s;
}

PhemuSettings LoadPhemuSettings() {
  const auto bytes = ReadWholeFile(DataFolderFile("/settings_phemu_photometry.dat"), 1 << 20);
  return bytes ? DecodePhemuSettings(*bytes) : PhemuSettings{};
}

bool SavePhemuSettings(const PhemuSettings& settings) {
  return WriteFileAtomic(DataFolderFile("/settings_phemu_photometry.dat"),
                         EncodePhemuSettings(settings));
}

std::optional<std::string> ValidatePhemuInputs(const PhemuSettings& s, const PhemuMarks& m) {
  if (s.searchRadius <= 0) return "Search radius must be at least 1 pixel";
  // The batch size matters only when all files are processed, so it is not checked otherwise.
  if (s.processAll && s.maxBatchGb < 0.1) return "Max size must be at least 0.1 GB";
  if (!m.target.set) return "Please set the target location.";
  if (!m.reference.set) return "Please set the reference location.";
  if (!m.sky.set) return "Please set the target sky background.";
  return std::nullopt;
}

std::int32_t PhemuImagesPerBatch(double maxBatchGb, std::int32_t width, std::int32_t height) {
  const auto budget = static_cast<std::int64_t>(maxBatchGb * 1073741824.0);
  // Two bytes per pixel, computed in 64 bits and at least 1 so the division is defined. With 1 GB
  // and 4096 x 2048 pixels an image takes 16777216 bytes and 64 fit. An image larger than the
  // budget still gives a batch of one.
  const std::int64_t image = std::max<std::int64_t>(1, std::int64_t(width) * height * 2);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(budget / image, 1, INT32_MAX));
}

std::optional<std::vector<PhemuFileRecord>> InitPhemuFileList(std::string_view folder,
                                                              std::string_view extension,
                                                              std::int32_t width,
                                                              std::int32_t height) {
  std::error_code error;
  std::filesystem::directory_iterator entries(std::filesystem::path(folder), error);
  if (error) return std::nullopt;
  const std::string wanted = Lower(extension);
  std::vector<PhemuFileRecord> files;
  for (const auto& entry : entries) {
    if (!entry.is_regular_file(error)) continue;
    std::string ext = Lower(entry.path().extension().string());
    // extension() includes the dot, while the wanted extension is compared without one.
    if (!ext.empty()) ext.erase(0, 1);
    if (ext != wanted && ext != "fit" && ext != "fits" && ext != "fts") continue;
    FitsFile header;
    const std::string path = (std::filesystem::path(folder) / entry.path().filename()).string();
    std::int32_t w = 0, h = 0;
    double time = 0.0;
    if (!header.Read(path, false) || !header.GetInt("NAXIS1", w) || !header.GetInt("NAXIS2", h))
      continue;
    // Images of another size are left out silently, as are files without readable dimensions.
    if (w != width || h != height) continue;
    header.GetObsTime(time);
    files.push_back({path, time, false, 0});
  }
  // Stable, so images with equal times keep their listing order. The indices are places in the
  // sorted list and can only be given afterwards.
  std::ranges::stable_sort(files, {}, &PhemuFileRecord::obsTime);
  for (std::size_t k = 0; k < files.size(); ++k) files[k].index = static_cast<std::int32_t>(k);
  return files;
}

// first and last bound the range already loaded and are themselves excluded. With ten unprocessed
// files, first 4, last 6 and count 2, going backward gives {2, 3} and forward {7, 8}. Processed
// files are stepped over without counting.
std::vector<std::size_t> SelectPhemuBatch(std::span<const PhemuFileRecord> files,
                                          std::int32_t first, std::int32_t last, int direction,
                                          std::int32_t count) {
  std::vector<std::size_t> batch;
  const auto n = static_cast<std::int32_t>(files.size());
  if (direction < 0) {
    for (std::int32_t k = std::min(first, n) - 1; k >= 0 && std::ssize(batch) < count; --k)
      if (!files[std::size_t(k)].processed) batch.push_back(std::size_t(k));
    // Picked nearest first but returned in list order; MeasurePhemuBatch walks a backward batch
    // from its end.
    std::ranges::reverse(batch);
  } else {
    for (std::int32_t k = std::max(last + 1, 0); k < n && std::ssize(batch) < count; ++k)
      if (!files[std::size_t(k)].processed) batch.push_back(std::size_t(k));
  }
  return batch;
}

double PhemuSkyLevel(const PixelFrame& frame, const PhemuSkyRegion& region, const PhemuTrack& t) {
  // The sky region follows the target: if it has drifted 3 pixels right since it was marked, so
  // does the region.
  const std::int64_t x0 = region.x0 + (t.x - t.markedX), y0 = region.y0 + (t.y - t.markedY);
  const std::int32_t step = SampleStep(std::int64_t(region.width) * region.height);
  std::vector<double> values;
  // Pixels outside the frame are counted too, so the sampling pattern stays fixed to the region
  // when part of it leaves the image.
  std::int64_t counter = 0;
  for (std::int64_t y = y0; y < y0 + region.height; ++y)
    for (std::int64_t x = x0; x < x0 + region.width; ++x, ++counter)
      if (counter % step == 0 && x >= 0 && y >= 0 && x < frame.width && y < frame.height)
        values.push_back(frame.At(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)));
  return QuantileOfList(values, 0.5);
}

bool MeasurePhemuImage(const PhemuSetup& setup, const PhemuFrame& frame, PhemuTrack& target,
                       PhemuTrack& reference, PhemuOutcome& out) {
  // Both objects are followed on copies. If either is lost, neither track moves, and the next
  // image is searched from the last positions where both were found.
  PhemuTrack t = target, r = reference;
  if (!FollowBrightest(frame.pixels, setup.searchRadius, t) ||
      !FollowBrightest(frame.pixels, setup.searchRadius, r)) {
    ++out.lostImages;
    return false;
  }
  target = t;
  reference = r;
  const double sky = PhemuSkyLevel(frame.pixels, setup.region, t);
  const StarReading tr = MeasureStar(setup, frame.pixels, sky, t);
  // -1 leaves the reference star with the annulus of the settings; only the target uses the marked
  // sky region.
  const StarReading rr = MeasureStar(setup, frame.pixels, -1.0, r);
  out.target.push_back(PhemuObservation(setup, frame, t, tr));
  out.reference.push_back(PhemuObservation(setup, frame, r, rr));
  out.results.push_back(
      {frame.obsTime, rr.flux, tr.flux, rr.snr, tr.snr, sky, rr.x, rr.y, tr.x, tr.y, frame.index});
  return true;
}

PhemuPairs MeasurePhemuLoaded(const PhemuSetup& setup, std::span<const PhemuFrame> frames,
                              const PhemuMarks& marks, PhemuOutcome& out,
                              const std::atomic<bool>& abort) {
  // Starts a new run by emptying out, whereas MeasurePhemuBatch appends to it.
  out = {};
  const auto start = [&] {
    return PhemuTracks{PhemuTrack::At(marks.target), PhemuTrack::At(marks.reference)};
  };
  const auto n = static_cast<std::int32_t>(frames.size());
  const std::int32_t ref = marks.referenceImage;
  PhemuPairs pairs{start(), start()};
  const auto measure = [&](std::int32_t i, PhemuTracks& tracks) {
    if (abort || i < 0 || i >= n) return;
    MeasurePhemuImage(setup, frames[std::size_t(i)], tracks.target, tracks.reference, out);
  };
  // The reference image has a track of its own that is then dropped, so both directions begin at
  // the marks.
  PhemuTracks first = start();
  measure(ref, first);
  // Results are appended as measured, not by time: five frames with reference 2 give 2, 1, 0, 3,
  // 4. The index in each result tells which image it belongs to.
  for (std::int32_t i = ref - 1; i >= 0; --i) measure(i, pairs.backward);
  for (std::int32_t i = ref + 1; i < n; ++i) measure(i, pairs.forward);
  return pairs;
}

void MeasurePhemuBatch(const PhemuSetup& setup, std::span<const PhemuFrame> frames, int direction,
                       PhemuPairs& pairs, PhemuOutcome& out, const std::atomic<bool>& abort) {
  PhemuTracks& tracks = direction < 0 ? pairs.backward : pairs.forward;
  const auto n = std::ssize(frames);
  // abort is read before each image, so stopping keeps the finished measurements and the tracks
  // that go with them.
  for (std::ptrdiff_t k = 0; k < n && !abort; ++k) {
    const auto i = static_cast<std::size_t>(direction < 0 ? n - 1 - k : k);
    MeasurePhemuImage(setup, frames[i], tracks.target, tracks.reference, out);
  }
}

std::string PhemuCsvText(std::span<const PhemuResult> results) {
  std::string text = "DateObs,TgtX,TgtY,RefX,RefY,SkyBkgnd,FluxTgt,FluxRef,Tgt/Ref\r\n";
  for (const PhemuResult& r : results)
    text += PrintfText("%f,%.1f,%.1f,%.1f,%.1f,%f,%f,%f,%f\r\n", r.obsTime, r.targetX, r.targetY,
                       r.refX, r.refY, r.sky, r.targetFlux, r.refFlux,
                       r.targetFlux / std::max(1.0, r.refFlux));
  return text;
}
