#include "review/observation_job.h"

#include "astrometry/catalog_bands.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/img_frame.h"
#include "shell/main_dialog_progress.h"
#include "shell/main_dialog_run_state.h"
#include "shell/main_dialog_stacking.h"
#include "shell/main_dialog_star_catalog.h"
#include "shell/skyloom_dlg.h"

namespace {

double FirstFrameFwhm(const ImgFrame& first) {
  double fwhm = 0.0;
  if (const FitsFile* header = first.header(); !header || !header->GetDouble("T_FWHM", fwhm))
    return 0.0;
  return fwhm;
}

std::unique_ptr<ObservationJob> NewJob(CSkyloomDlg& main, ImgFrame& first) {
  auto job = std::make_unique<ObservationJob>();
  job->context = ObservationContextFrom(main, main, main, main);
  job->first = &first;
  if (const MainWindowPort* window = main.GetWindow())
    job->compStars = GivenCompStars(window->ActiveCompStars());
  TrackObservationJob& m = job->measure;
  m.context = &job->context;
  m.catalog = &shell::RunStarCatalog(main);
  m.compStars = job->compStars.refs();
  m.slots = first.frameSlots();
  m.width = first.width();
  m.height = first.height();
  m.median = {first.GetMedianStack(), m.width, m.height};
  m.frameSolutions = FramePlateSolutions(main.runFrames);
  m.fwhm = FirstFrameFwhm(first);
  return job;
}

void FillRequest(CSkyloomDlg& main, ObservationJob& job, const ObservationJobRequest& request) {
  TrackObservationJob& m = job.measure;
  m.track = request.track;
  m.fastTrack = request.fastTrack;
  m.measureStack = request.track
                       ? TrackStampMeasure(*job.first, *request.track, job.context,
                                           shell::StackReferenceTime(main), m.frameSolutions)
                       : TrackStackMeasure{};
  m.referenceStack =
      request.referenceBuffers ? ZeroMotionReferenceStack(*job.first, job.reference) : nullptr;
  m.observationCount = request.observations;
  m.permID = request.permID;
  m.provID = request.provID;
  m.trkSub = request.trkSub;
  m.known = request.known;
  m.peakSearchRadius = shell::StarSearchRadius(main);
  m.band = static_cast<std::int16_t>(
      GetCatalogBandForImage(job.context.catalogSettings, shell::RunStarCatalog(main), 0));
  m.band2 =
      static_cast<std::int16_t>(GetCatalogBand2ForImage(job.context.catalogSettings, &main, 0));
  m.logErrors = shell::IsAutoRunActive(main) || shell::IsScriptRunActive(main);
}

}  // namespace

namespace VerifyTrack {

std::unique_ptr<ObservationJob> CreateObservationJob(CSkyloomDlg& main,
                                                     std::unique_ptr<ObservationJob> job,
                                                     ImgFrame* first,
                                                     const ObservationJobRequest& request) {
  if (!job) {
    if (!first) return nullptr;
    job = NewJob(main, *first);
  }
  if (!shell::RunStarCatalog(main).settings.valid) {
    shell::ShowInfo(main, kCatalogSettingsOutdated);
    return nullptr;
  }
  FillRequest(main, *job, request);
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
