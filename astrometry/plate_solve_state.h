#pragma once
// The one plate-solve run of the main dialog: its record, the per-run overrides of the stored
// settings, the abort test and the messages of the plate-solve log.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "astrometry/header_plate_scale.h"
#include "astrometry/plate_solve_pass.h"
#include "astrometry/plate_solve_service.h"

class CSkyloomDlg;
class RunFramesPort;
class RunStatusPort;
struct SkyBackgroundSettings;

// What a caller (the script interface) may change for one run; the meanings are those of the
// PlateSolveState fields of the same names.
struct PlateSolveOptions {
  double scaleLower = 0.0;
  double scaleUpper = 0.0;
  std::int32_t extractMode = 0;
  std::int32_t downsample = 0;
  std::int32_t refImageChoice = 0;
  bool onlyReference = false;  // the inverse of solveAll
  bool narrowSearch = false;   // useExpected
  double searchRadius = 0.0;
};

struct PlateSolveState {
  explicit PlateSolveState(CSkyloomDlg* owner, RunStatusPort* status = nullptr,
                           RunFramesPort* frames = nullptr,
                           const SkyBackgroundSettings* sky = nullptr)
      : owner(owner), status(status), frames(frames), sky(sky) {}
  PlateSolveState(const PlateSolveState&) = delete;
  PlateSolveState& operator=(const PlateSolveState&) = delete;
  ~PlateSolveState();

  // True when express mode's abort flag or abortRequested is set.
  bool IsAbortRequested() const;

  // Prepares a run from the stored settings (options override them); false after the box
  // that says why not. Starts no thread.
  bool Start(const PlateSolveOptions* options);
  // The run thread's body with the pass below; pass is the solving pass.
  bool Run();
  bool Run(const PlateSolvePass& pass);
  // The end of a run on the main thread; refreshWindows updates the image list and the
  // Plate Solve window.
  void OnRunFinished(const std::function<void()>& refreshWindows = {});
  // The expected position from the first image's header.
  void ReadExpectedFromHeader();
  // The plate scale from the first image's header (FOCALLEN and the pixel size), or none.
  void ReadScaleFromHeader();

  bool solveAll = false;
  std::atomic<bool> abortRequested{false};  // the only field the main thread writes mid-run
  bool solved = false;
  bool busy = false;
  std::uint32_t runThreadId = 0;
  std::thread runThread;
  std::atomic<bool> threadRunning{false};
  // Asks a running run to stop and waits for its thread while serving the main thread's
  // messages (the run sends its lines and its end there).
  void StopRun();
  std::int32_t downsample = -1;   // 1 to 10, 0 automatic
  std::int32_t extractMode = -1;  // 0 automatic, 1 Standard, 2 Extended
  double expectedRA = 0.0;        // degrees
  double expectedDec = 0.0;
  double searchRadius = 0.0;  // degrees
  bool hasExpected = false;
  bool useExpected = true;
  double scaleLower = -1.0;  // arcseconds per pixel
  double scaleUpper = -1.0;
  // The scale of the first image's header, read by Start when no caller gave bounds: a run's
  // first pass searches within kHeaderScaleMargin of it, its retry within the settings' bounds.
  std::optional<HeaderPlateScale> headerScale;
  double settingsScaleLower = -1.0;
  double settingsScaleUpper = -1.0;
  std::int32_t refImageChoice = 0;  // 0 automatic, 1 first, 2 middle, 3 last
  CSkyloomDlg* owner = nullptr;
  // The run the passes log to and whose image set they solve; null with no owner.
  RunStatusPort* status = nullptr;
  RunFramesPort* frames = nullptr;
  const SkyBackgroundSettings* sky = nullptr;  // of the Standard extractor
  // The solving pass of Run(); empty: the service of the settings.
  PlateSolvePass pass;
  // Where the run writes its solutions: empty, into the images' own files; else into copies of
  // the images made in this folder when the run begins. Start clears it.
  std::string solutionFolder;
  // Set by express mode while it runs: true when its abort flag is set.
  std::function<bool()> expressModeAborted;
  // The service password the user gave in this session; set only while no run is busy.
  std::optional<SessionPassword> servicePassword;
  // The service refused the account of an upload: the end of the run forgets the password.
  std::atomic<bool> accountRefused{false};
  // Why the last pass failed, for the run's end to say: the service that did not answer, the
  // file that could not be written. The run thread writes it before it sends its end.
  std::string failureReason;
};

// wParam of MSG_PLATE_SOLVE_LOG besides the log lines (0).
constexpr int kPlateSolveRunFinished = 5;
constexpr int kPlateSolveCloseProgress = 7;

// The end of a run to the main dialog, sent and waited for.
void SendPlateSolveRunFinished(const RunStatusPort& status);
// Asks the main dialog to close the plate-solve progress window.
void SendClosePlateSolveProgress(const RunStatusPort& status);
