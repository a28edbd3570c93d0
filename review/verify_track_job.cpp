#include "review/verify_track_job.h"

#include "astrometry/catalog_bands.h"
#include "astrometry/star_catalog_port.h"
#include "foundation/run_status_port.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"

void FillVerifyTrackJob(TrackObservationJob& job, const RunFramesPort& frames,
                        const StarCatalogPort& catalog, const RunStatusPort& status,
                        ImgFrame& first, const ObservationContext& context,
                        const TrackRecord& track) {
  const StarCatalog& stars = catalog.RunStarCatalog();
  job.context = &context;
  job.catalog = &stars;
  job.slots = first.frameSlots();
  job.width = first.width();
  job.height = first.height();
  job.median = {first.GetMedianStack(), job.width, job.height};
  job.track = &track;
  job.frameSolutions = FramePlateSolutions(frames.RunFrames());
  job.measureStack =
      TrackStampMeasure(first, track, context, frames.StackReferenceTime(), job.frameSolutions);
  job.peakSearchRadius = catalog.StarSearchRadius();
  if (const FitsFile* header = first.header()) header->GetDouble("T_FWHM", job.fwhm);
  job.band = static_cast<std::int16_t>(GetCatalogBandForImage(context.catalogSettings, stars, 0));
  job.band2 =
      static_cast<std::int16_t>(GetCatalogBand2ForImage(context.catalogSettings, stars.owner, 0));
  job.logErrors = status.IsAutoRunActive() || status.IsScriptRunActive();
}
