#pragma once
// The synthetic tracker's tracks as comma-separated text: the navigator's "Export to CSV..."
// (one file of all tracks) and the automatic run's three lists (all tracks, tracks with a known
// object, the others). Lines end with "\r\n".

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "review/track_list_rows.h"
#include "review/track_navigator_settings.h"
#include "tracker/files_written.h"
#include "tracker/track_record.h"

class RunFramesPort;
class RunStatusPort;
class ImgFrame;

namespace review {

inline constexpr const char* kTrackCsvHeader =
    "track_no,calcSpeed,calcPA,obj_num,obj_name,obj_dist,X,Y,qual,conf";
// Aperture radii of the three measurements, in pixels.
inline constexpr std::array<double, 3> kTrackCsvApertureRadii = {3.1, 5.2, 10.0};

struct TrackCsvColumns {
  bool finalPosition = false;  // X2, Y2
  bool measurements = false;   // snr1, flux1 .. snr3, flux3
};
// The interactive export takes the options always, the automatic run only with
// csvApplyToAutoRun.
TrackCsvColumns CsvColumnsFor(const TrackNavigatorSettings& settings, bool interactive);
// The header line with its "\r\n".
std::string TrackCsvHeader(TrackCsvColumns columns);

// A track as written, with its known object's texts as they were when the export began.
struct TrackCsvEntry {
  TrackRecord track;
  std::optional<KnownObjectTexts> known;
};

// What an export reads, copied on the main thread: a worker then writes it while the
// navigator's list and the known objects change.
struct TrackCsvJob {
  bool hasFirstFrame = false;
  double firstTime = 0.0;  // observation times of the set's first and last image
  double lastTime = 0.0;
  std::vector<TrackCsvEntry> tracks;
  // A clone of the first frame for the motion stacks; none without the images' pixels.
  std::unique_ptr<ImgFrame> stackFrame;
  bool interactive = false;
  // Receives "Exporting...%.1f%%" and "Export complete." while measuring.
  std::function<void(std::string)> progress;

  TrackCsvJob();
  ~TrackCsvJob();
  TrackCsvJob(TrackCsvJob&&) noexcept;
  TrackCsvJob& operator=(TrackCsvJob&&) noexcept;
};

// At most maxCount of the first frame's tracks (all when negative), in list order.
TrackCsvJob MakeTrackCsvJob(const RunFramesPort& frames, int maxCount,
                            const KnownObjectLookup& knownObject, bool interactive);

struct TrackCsvMeasurement {
  double snr = 0.0;
  double flux = 0.0;
};
// Signal-to-noise ratio and flux with each radius on the track's motion stack; none when no
// stack could be made or the track lies off it.
std::optional<std::array<TrackCsvMeasurement, 3>> MeasureTrackStack(ImgFrame& frame,
                                                                    const TrackRecord& track);

// One line without its "\r\n"; position counts from 0 within the file. Measurements that
// could not be made leave their fields empty.
std::string TrackCsvLine(const TrackCsvEntry& entry, int position, const TrackCsvJob& job,
                         TrackCsvColumns columns);

// The options come from the settings file as it is now; false when the file cannot be written.
bool WriteTrackCsv(std::string_view path, std::span<const TrackCsvEntry* const> entries,
                   const TrackCsvJob& job);

// All tracks to allPath, those with a known object to knownPath, the others to otherPath; an
// empty path is skipped. Not written without a first frame, nor from the first file that fails.
FilesWritten ExportTracksCsv(const TrackCsvJob& job, std::string_view allPath,
                             std::string_view knownPath, std::string_view otherPath);

// The first frame's tracks with OrbitRecord texts, progress to the progress log;
// the automatic run calls it with its three "tracks_ascii_*.csv" paths.
FilesWritten ExportTracksCsv(const RunFramesPort& frames, const RunStatusPort& status,
                             std::string_view allPath, std::string_view knownPath,
                             std::string_view otherPath, int maxCount, bool interactive = false);

}  // namespace review
