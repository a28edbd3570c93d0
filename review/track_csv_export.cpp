#include "review/track_csv_export.h"

#include "astrometry/star_centroids.h"
#include "compute/compute_buffer.h"
#include "foundation/printf_text.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "improc/progress_log.h"
#include "photometry/aperture_measurement.h"
#include "platform/atomic_file_writer.h"
#include "review/track_positions.h"

namespace review {

namespace {

constexpr std::int32_t kMotionStackKernel = 103;
constexpr std::int32_t kStackOutput = 0;
constexpr std::int32_t kCentroidBox = 7;
constexpr double kAnnulusGap = 15.0, kAnnulusOuter = 10.0;
constexpr double kProgressStep = 3.0;

ApertureSettings CircularAperture(double radius) {
  ApertureShape shape;
  shape.semiAxisA = shape.semiAxisB = radius;
  shape.rotation = 0.0;
  shape.annulusGap = kAnnulusGap;
  shape.annulusOuter = kAnnulusOuter;
  shape.shape = kCircularAperture;
  ApertureSettings aperture;
  aperture.members = {shape, shape};
  aperture.comparisonUsesTarget = true;
  return aperture;
}

// Where the stack, referred to the middle of the first and last mid-exposure, shows the track.
FramePixel StackPosition(const TrackStart& start, std::span<const FrameSlot> slots) {
  if (slots.empty()) return {start.x, start.y};
  const auto mid = [](const FrameSlot& s) { return s.obsTime + s.exposure / 2.0; };
  const double reference = (mid(slots.front()) + mid(slots.back())) / 2.0;
  const double span = slots.back().obsTime - slots.front().obsTime;
  return BackAlongMotion(start.motion, span, mid(slots.front()) - reference, start.x, start.y);
}

std::string MeasurementFields(const std::optional<std::array<TrackCsvMeasurement, 3>>& m) {
  if (!m) return ",,,,,,";
  std::string text;
  for (const TrackCsvMeasurement& one : *m) text += PrintfText(",%.2f,%.0f", one.snr, one.flux);
  return text;
}

}  // namespace

TrackCsvJob::TrackCsvJob() = default;
TrackCsvJob::~TrackCsvJob() = default;
TrackCsvJob::TrackCsvJob(TrackCsvJob&&) noexcept = default;
TrackCsvJob& TrackCsvJob::operator=(TrackCsvJob&&) noexcept = default;

TrackCsvColumns CsvColumnsFor(const TrackNavigatorSettings& settings, bool interactive) {
  const bool applies = interactive || settings.csvApplyToAutoRun != 0;
  return {applies && settings.csvFinalPosition != 0, applies && settings.csvSnrFlux != 0};
}

std::string TrackCsvHeader(TrackCsvColumns columns) {
  std::string header = kTrackCsvHeader;
  if (columns.finalPosition) header += ",X2,Y2";
  if (columns.measurements) header += ",snr1,flux1,snr2,flux2,snr3,flux3";
  return header + "\r\n";
}

TrackCsvJob MakeTrackCsvJob(const RunFramesPort& frames, int maxCount,
                            const KnownObjectLookup& knownObject, bool interactive) {
  TrackCsvJob job;
  job.interactive = interactive;
  const ImgFrame* first = frames.FirstFrame();
  if (!first) return job;
  job.hasFirstFrame = true;
  job.firstTime = first->obsTime();
  if (const ImgFrame* last = frames.RunFrames().back().get()) job.lastTime = last->obsTime();
  if (!first->placeholder) job.stackFrame = first->Clone();
  const std::size_t count =
      maxCount < 0 ? first->tracks.size() : std::min(first->tracks.size(), std::size_t(maxCount));
  for (std::size_t i = 0; i < count; ++i) {
    const TrackRecord& track = first->tracks[i];
    job.tracks.push_back({track, knownObject ? knownObject(track) : std::nullopt});
  }
  return job;
}

std::optional<std::array<TrackCsvMeasurement, 3>> MeasureTrackStack(ImgFrame& frame,
                                                                    const TrackRecord& track) {
  const TrackStart start = TrackValues(track);
  const TrackMotion& v = start.motion;
  const ComputeBuffer* stack =
      frame.StackOnDevice(kMotionStackKernel, {}, {v.vx0, v.vy0, v.vx1, v.vy1}, {}, kStackOutput);
  if (!stack) return std::nullopt;
  const PixelFrame pixels{stack->Pixels(), stack->Width(), stack->Height()};
  if (pixels.Empty()) return std::nullopt;
  const FramePixel at = StackPosition(start, frame.frameSlots());
  const BrightestPixel peak = FindBrightestPixel(pixels, 1, at.x, at.y);
  if (peak.value < 0) return std::nullopt;
  CentroidResult centroid{peak.x + 0.5, peak.y + 0.5};
  CentroidInBox(pixels, peak.x, peak.y, centroid, kCentroidBox);
  std::array<TrackCsvMeasurement, 3> result;
  for (std::size_t i = 0; i < result.size(); ++i) {
    const ApertureResult r =
        MeasureApertureCircular(pixels, CircularAperture(kTrackCsvApertureRadii[i]),
                                SkyBackgroundSettings{}, centroid.x, centroid.y, 0);
    result[i] = {r.snr, r.flux};
  }
  return result;
}

std::string TrackCsvLine(const TrackCsvEntry& entry, int position, const TrackCsvJob& job,
                         TrackCsvColumns columns) {
  const TrackRecord& t = entry.track;
  std::string line = PrintfText("%i", position + 1);
  line += job.hasFirstFrame ? PrintfText(",%f,%f", t.speed, t.positionAngle) : ",,";
  if (entry.known)
    line += PrintfText(",\"%s\",\"%s\",%f", entry.known->number.c_str(), entry.known->name.c_str(),
                       t.knownObjectDistance);
  else
    line += ",,,";
  line += PrintfText(",%i,%i,%f,%i", t.X, t.Y, t.Quality, t.confidenceClass);
  if (columns.finalPosition) {
    const FramePixel last = TrackPositionAtLastImage(t, job.firstTime, job.lastTime);
    line += PrintfText(",%i,%i", last.x, last.y);
  }
  if (columns.measurements)
    line +=
        MeasurementFields(job.stackFrame ? MeasureTrackStack(*job.stackFrame, t) : std::nullopt);
  return line;
}

bool WriteTrackCsv(std::string_view path, std::span<const TrackCsvEntry* const> entries,
                   const TrackCsvJob& job) {
  TrackNavigatorSettings settings;
  LoadTrackNavigatorSettings(settings);
  const TrackCsvColumns columns = CsvColumnsFor(settings, job.interactive);
  AtomicFileWriter file;
  if (!file.Open(path) || !file.Write(TrackCsvHeader(columns))) return false;
  const bool report = columns.measurements && job.progress;
  double reported = 0.0;
  const auto n = static_cast<double>(entries.size());
  for (std::size_t c = 0; c < entries.size(); ++c) {
    if (!file.Write(TrackCsvLine(*entries[c], static_cast<int>(c), job, columns) + "\r\n"))
      return false;
    const double p = static_cast<double>(c) * 100.0 / n;
    if (report && (reported == 0.0 || p >= reported + kProgressStep)) {
      job.progress(PrintfText("Exporting...%.1f%%", p));
      reported = p;
    }
  }
  if (report) job.progress("Export complete.");
  return file.Commit();
}

FilesWritten ExportTracksCsv(const TrackCsvJob& job, std::string_view allPath,
                             std::string_view knownPath, std::string_view otherPath) {
  if (!job.hasFirstFrame) return {};
  std::vector<const TrackCsvEntry*> all, known, other;
  for (const TrackCsvEntry& entry : job.tracks) {
    all.push_back(&entry);
    (entry.known ? known : other).push_back(&entry);
  }
  const std::pair<std::string_view, const std::vector<const TrackCsvEntry*>*> files[] = {
      {allPath, &all}, {knownPath, &known}, {otherPath, &other}};
  return WriteEach(files,
                   [&](std::string_view path, const std::vector<const TrackCsvEntry*>& list) {
                     return WriteTrackCsv(path, list, job);
                   });
}

FilesWritten ExportTracksCsv(const RunFramesPort& frames, const RunStatusPort& status,
                             std::string_view allPath, std::string_view knownPath,
                             std::string_view otherPath, int maxCount, bool interactive) {
  TrackCsvJob job = MakeTrackCsvJob(frames, maxCount, OrbitRecordTexts, interactive);
  job.progress = [&status](std::string text) { SendProgressLog(status, std::move(text)); };
  return ExportTracksCsv(job, allPath, knownPath, otherPath);
}

}  // namespace review
