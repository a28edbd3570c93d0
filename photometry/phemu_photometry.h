#pragma once
// Mutual-event photometry: a target measured against a fixed sky level from a region drawn
// beside it and a reference against its own annulus, both followed from image to image by their
// brightest pixel; the settings file, the folder's file list in time order, the batches, the
// measuring passes and the CSV text.

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "astrometry/aperture_measurement.h"
#include "improc/pixel_frame.h"
#include "improc/sky_background_settings.h"
#include "reports/obs_record.h"

inline constexpr std::int32_t kPhemuSettingsVersion = 0x1ffff;
inline constexpr std::size_t kPhemuSettingsBytes = 8264;

struct PhemuSettings {
  double maxBatchGb = 2.0;
  bool processAll = false;
  std::int32_t searchRadius = 10;
};
std::vector<unsigned char> EncodePhemuSettings(const PhemuSettings& settings);
// Defaults unless the bytes are a version 0x1ffff file.
PhemuSettings DecodePhemuSettings(std::span<const unsigned char> file);
PhemuSettings LoadPhemuSettings();
bool SavePhemuSettings(const PhemuSettings& settings);

struct PhemuPoint {
  bool set = false;
  std::int32_t x = 0, y = 0;
};
struct PhemuSkyRegion {
  bool set = false;
  std::int32_t x0 = 0, y0 = 0, width = 0, height = 0;
};
struct PhemuMarks {
  PhemuPoint target, reference;
  PhemuSkyRegion sky;
  std::int32_t referenceImage = -1;
};

// The refusal of Generate Measurements, in its order; none when the run may start.
std::optional<std::string> ValidatePhemuInputs(const PhemuSettings& settings,
                                               const PhemuMarks& marks);
// Images of width x height that fit the batch size; at least 1.
std::int32_t PhemuImagesPerBatch(double maxBatchGb, std::int32_t width, std::int32_t height);

struct PhemuFileRecord {
  std::string path;
  double obsTime = 0.0;
  bool processed = false;
  std::int32_t index = 0;
};
// The FITS files of folder (extension or fit, fits, fts) of the given size, in time order. None
// when the folder cannot be read. Files that are not FITS are left out.
std::optional<std::vector<PhemuFileRecord>> InitPhemuFileList(std::string_view folder,
                                                              std::string_view extension,
                                                              std::int32_t width,
                                                              std::int32_t height);
// Up to count unprocessed records below first (direction -1, nearest first) or above last (+1).
std::vector<std::size_t> SelectPhemuBatch(std::span<const PhemuFileRecord> files,
                                          std::int32_t first, std::int32_t last, int direction,
                                          std::int32_t count);

struct PhemuTrack {
  std::int32_t markedX = 0, markedY = 0, x = 0, y = 0;
  static PhemuTrack At(const PhemuPoint& p) { return {p.x, p.y, p.x, p.y}; }
};

struct PhemuFrame {
  PixelFrame pixels;
  double obsTime = 0.0;
  double exposure = 0.0;
  std::int32_t index = 0;  // in the loaded set
};

struct PhemuSetup {
  ApertureSettings aperture;
  SkyBackgroundSettings sky;
  std::int32_t searchRadius = 10;
  double gain = 1.0;
  double pixelScale = 0.0;  // of the first loaded frame
  PhemuSkyRegion region;
};

struct PhemuResult {
  double obsTime = 0.0;
  double refFlux = 0.0, targetFlux = 0.0, refSnr = 0.0, targetSnr = 0.0, sky = 0.0;
  double refX = 0.0, refY = 0.0, targetX = 0.0, targetY = 0.0;
  std::int32_t image = 0;
};

struct PhemuOutcome {
  std::vector<PhemuResult> results;
  std::vector<ObsRecord> target, reference;
  std::int32_t lostImages = 0;  // images skipped because a star's search window left them
};

// The region moved with the target, sparsely sampled for large areas; the median.
double PhemuSkyLevel(const PixelFrame& frame, const PhemuSkyRegion& region, const PhemuTrack& t);

// Moves both tracks to their brightest pixels and measures; false, with nothing added and the
// tracks where they were, when a search window lies wholly off the image.
bool MeasurePhemuImage(const PhemuSetup& setup, const PhemuFrame& frame, PhemuTrack& target,
                       PhemuTrack& reference, PhemuOutcome& out);

struct PhemuTracks {
  PhemuTrack target, reference;
};
struct PhemuPairs {
  PhemuTracks backward, forward;
};
// The reference image, then backwards to the first and forwards to the last image.
PhemuPairs MeasurePhemuLoaded(const PhemuSetup& setup, std::span<const PhemuFrame> frames,
                              const PhemuMarks& marks, PhemuOutcome& out,
                              const std::atomic<bool>& abort);
// A batch in its direction with that direction's pair, updated in place.
void MeasurePhemuBatch(const PhemuSetup& setup, std::span<const PhemuFrame> frames, int direction,
                       PhemuPairs& pairs, PhemuOutcome& out, const std::atomic<bool>& abort);

std::string PhemuCsvText(std::span<const PhemuResult> results);
