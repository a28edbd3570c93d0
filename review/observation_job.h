#pragma once
// One observation job on the loaded set with the main dialog's settings: what the measurement
// of a track reads, owned together, and the entries that make, run and deliver it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reports/given_comp_stars.h"
#include "reports/observation_context.h"
#include "review/track_observations.h"

class CSkyloomDlg;
class ImgFrame;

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

// Measures the request's parts on the calling thread into the job's results; a job passed in
// keeps the results it has. None without a first frame or with invalid star catalog settings
// (that text goes to the main dialog's information box).
std::unique_ptr<ObservationJob> CreateObservationJob(CSkyloomDlg& main,
                                                     std::unique_ptr<ObservationJob> job,
                                                     ImgFrame* first,
                                                     const ObservationJobRequest& request);

// "<folder>/tracks/t%05i/observations.obs" beside the loaded track file ("tracks-cm" for a
// "-cm.trk" file) for the track's saved number.
std::string SnapshotObservationsPath(std::string_view trackFilePath, std::int32_t savedNumber);

}  // namespace VerifyTrack
