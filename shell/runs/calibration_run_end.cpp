/*
 * Saves the calibrated frames on the finish thread, from the stream if there is one, else from
 * memory, and then ends the run.
 */
#include "shell/runs/calibration_run_end.h"

#include "improc/calibration_stream.h"
#include "shell/skyloom_dlg.h"

void StartCalibrationSave(CSkyloomDlg& main) {
  main.finishThread.Start([&main] {
    const bool saved = main.calibrationStream
                           ? SaveStreamedFrames(main, main, *main.calibrationStream)
                           : main.SaveProcessedImages(false);
    if (!saved) return main.EndFailedCalibration();
    main.finishThread.EndBusy();  // only posts from here on
    main.FinishRun();
  });
}

void CSkyloomDlg::EndFailedCalibration() {
  // Set before the message is posted, so its handler finds the run already marked as aborted.
  runAborted = true;
  ResetStatus();
  PostToWindow(MSG_RUN_FINISHED, 0, 0);
}
