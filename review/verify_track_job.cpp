#include "review/verify_track_job.h"

#include "astrometry/catalog_bands.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/img_frame.h"
#include "shell/main_dialog_run_state.h"
#include "shell/main_dialog_stacking.h"
#include "shell/main_dialog_star_catalog.h"
#include "shell/skyloom_dlg.h"

void FillVerifyTrackJob(TrackObservationJob& job, CSkyloomDlg& main, ImgFrame& first,
                        const ObservationContext& context, const TrackRecord& track) {
  job.context = &context;
  job.catalog = &shell::RunStarCatalog(main);
  job.slots = first.frameSlots();
  job.width = first.width();
  job.height = first.height();
  job.median = {first.GetMedianStack(), job.width, job.height};
  job.track = &track;
  job.frameSolutions = FramePlateSolutions(main.runFrames);
  job.measureStack =
      TrackStampMeasure(first, track, context, shell::StackReferenceTime(main), job.frameSolutions);
  job.peakSearchRadius = shell::StarSearchRadius(main);
  if (const FitsFile* header = first.header()) header->GetDouble("T_FWHM", job.fwhm);
  job.band = static_cast<std::int16_t>(
      GetCatalogBandForImage(context.catalogSettings, shell::RunStarCatalog(main), 0));
  job.band2 = static_cast<std::int16_t>(GetCatalogBand2ForImage(context.catalogSettings, &main, 0));
  job.logErrors = shell::IsAutoRunActive(main) || shell::IsScriptRunActive(main);
}
