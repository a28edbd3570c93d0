#pragma once
// One observation job on the loaded set: what the measurement of a track reads, owned
// together, and the entries that make and run it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reports/given_comp_stars.h"
#include "reports/observation_context.h"
#include "review/track_observations.h"

class ImgFrame;
class RunFramesPort;
class RunStatusPort;
class StarCatalogPort;

struct ObservationJob {
  ObservationContext context;
  ImgFrame* first = nullptr;
  std::vector<std::uint16_t> reference;  // the part's reference stack, "Highest Accuracy" only
  GivenCompStars compStars;              // the Active Comparison Stars when the job was made
  TrackObservationJob measure;
};

struct ObservationJobRequest {
  const TrackRecord* track = nullptr;
  const FastTrackRecord* fastTrack = nullptr;
  std::int32_t observations = 1;
  std::string permID, provID, trkSub;
  bool known = false;
  bool referenceBuffers = false;  // "Highest Accuracy" substack photometry
};

namespace VerifyTrack {

// A job on first that reads the given context and comparison stars and the loaded set's frames
// and catalog as they are now.
std::unique_ptr<ObservationJob> NewObservationJob(ObservationContext context,
                                                  GivenCompStars compStars, ImgFrame& first,
                                                  const RunFramesPort& frames,
                                                  const StarCatalogPort& catalog);

// Measures the request's parts on the calling thread into the job's results; the job keeps the
// results it has. None with invalid star catalog settings (that text goes to the information
// box).
std::unique_ptr<ObservationJob> MeasureObservationJob(std::unique_ptr<ObservationJob> job,
                                                      const ObservationJobRequest& request,
                                                      const RunFramesPort& frames,
                                                      const StarCatalogPort& catalog,
                                                      RunStatusPort& status);

// "<folder>/tracks/t%05i/observations.obs" beside the loaded track file ("tracks-cm" for a
// "-cm.trk" file) for the track's saved number.
std::string SnapshotObservationsPath(std::string_view trackFilePath, std::int32_t savedNumber);

}  // namespace VerifyTrack
