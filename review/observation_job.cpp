#include "review/observation_job.h"

#include "astrometry/catalog_bands.h"
#include "astrometry/star_catalog_port.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/run_status_port.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"

namespace {

double FirstFrameFwhm(const ImgFrame& first) {
  double fwhm = 0.0;
  if (const FitsFile* header = first.header(); !header || !header->GetDouble("T_FWHM", fwhm))
    return 0.0;
  return fwhm;
}

void FillRequest(const RunFramesPort& frames, const StarCatalogPort& catalog,
                 const RunStatusPort& status, ObservationJob& job,
                 const ObservationJobRequest& request) {
  TrackObservationJob& m = job.measure;
  m.track = request.track;
  m.fastTrack = request.fastTrack;
  m.measureStack = request.track ? TrackStampMeasure(*job.first, *request.track, job.context,
                                                     frames.StackReferenceTime(), m.frameSolutions)
                                 : TrackStackMeasure{};
  m.referenceStack =
      request.referenceBuffers ? ZeroMotionReferenceStack(*job.first, job.reference) : nullptr;
  m.observationCount = request.observations;
  m.permID = request.permID;
  m.provID = request.provID;
  m.trkSub = request.trkSub;
  m.known = request.known;
  m.peakSearchRadius = catalog.StarSearchRadius();
  const StarCatalog& stars = catalog.RunStarCatalog();
  m.band = static_cast<std::int16_t>(GetCatalogBandForImage(job.context.catalogSettings, stars, 0));
  m.band2 = static_cast<std::int16_t>(
      GetCatalogBand2ForImage(job.context.catalogSettings, stars.owner, 0));
  m.logErrors = status.IsAutoRunActive() || status.IsScriptRunActive();
}

}  // namespace

namespace VerifyTrack {

std::unique_ptr<ObservationJob> NewObservationJob(ObservationContext context,
                                                  GivenCompStars compStars, ImgFrame& first,
                                                  const RunFramesPort& frames,
                                                  const StarCatalogPort& catalog) {
  auto job = std::make_unique<ObservationJob>();
  job->context = std::move(context);
  job->first = &first;
  job->compStars = std::move(compStars);
  TrackObservationJob& m = job->measure;
  m.context = &job->context;
  m.catalog = &catalog.RunStarCatalog();
  m.compStars = job->compStars.refs();
  m.slots = first.frameSlots();
  m.width = first.width();
  m.height = first.height();
  m.median = {first.GetMedianStack(), m.width, m.height};
  m.frameSolutions = FramePlateSolutions(frames.RunFrames());
  m.fwhm = FirstFrameFwhm(first);
  return job;
}

std::unique_ptr<ObservationJob> MeasureObservationJob(std::unique_ptr<ObservationJob> job,
                                                      const ObservationJobRequest& request,
                                                      const RunFramesPort& frames,
                                                      const StarCatalogPort& catalog,
                                                      RunStatusPort& status) {
  if (!catalog.RunStarCatalog().settings.valid) {
    status.ShowInfo(kCatalogSettingsOutdated);
    return nullptr;
  }
  FillRequest(frames, catalog, status, *job, request);
  AddTrackObservations(job->measure);
  return job;
}

std::string SnapshotObservationsPath(std::string_view trackFilePath, std::int32_t savedNumber) {
  const bool crossMatched = trackFilePath.find("-cm.trk") != std::string_view::npos;
  return PrintfText(
      crossMatched ? "%s/tracks-cm/t%05i/observations.obs" : "%s/tracks/t%05i/observations.obs",
      GetDirectoryPart(trackFilePath).c_str(), savedNumber);
}

}  // namespace VerifyTrack
