#include "shell/runs/merge_images_run.h"

#include "improc/express_mode_port.h"
#include "improc/merge_images.h"
#include "improc/progress_log.h"
#include "shell/skyloom_dlg.h"
#include "tracker/run_completion.h"

bool MergeImages(CSkyloomDlg& main, bool save, const MergeOptions* options) {
  if (main.expressMode && main.expressMode->AbortRequested()) return false;
  if (!MergeRunFrames(main, main, main.mergeRequest, options)) return false;
  if (save) SendProgressLog(main, "Saving images...");
  SendProgressLog(main, "Merge process complete.");
  if (save) {
    main.removeWcsOnSave = false;
    main.runActive = false;
    StartFinishThread(main);
  }
  return true;
}
