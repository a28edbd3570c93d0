#pragma once
// What the main dialog asks of its window: the window work behind its services.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "astrometry/catalog_star.h"
#include "platform/messages.h"

struct ThresholdStepResult;
struct EvalThresholdsSummary;

class MainWindowPort {
 public:
  virtual ~MainWindowPort() = default;
  virtual platform::WindowHandle Handle() const = 0;
  // The shared progress log window.
  virtual bool HasProgressLog() const = 0;
  virtual void CloseProgressLog() = 0;
  virtual void ShowProgressLogLine(std::string_view text, bool stamped, bool toFront) = 0;
  virtual void BringProgressLogToFront() = 0;
  // The open window that attaches an ephemeris result of kind (message 32838); none.
  virtual platform::WindowHandle EphemerisWindow(std::int32_t /*kind*/) const { return {}; }
  // Main thread. The Julian Dates of the session planner's own rows; none without a planner
  // that lists rows of its own.
  virtual std::optional<std::vector<double>> PlannerRowJulianDates() const { return std::nullopt; }
  // Main thread. The image viewer's one ephemeris time (Julian Date); none, after its box,
  // without loaded frames.
  virtual std::optional<double> ViewerEphemerisJulianDate() { return std::nullopt; }
  // Any thread. Copies of the Active Comparison Stars, check stars included; none while the
  // list is empty or no star catalog is loaded.
  virtual std::optional<std::vector<CatalogStar>> ActiveCompStars() const { return std::nullopt; }
  // An orbit computation ended without a result.
  virtual void OrbitRequestFailed() {}
  // Cancel of the generic progress window was clicked (any thread).
  virtual bool IsProgressCancelled() const { return false; }
  virtual void RelayoutNavigationBar() = 0;
  // The observatory changed: the windows that show it or its report persons refresh.
  virtual void ShowActiveObservatory() = 0;
  // The report persons were loaded again: the viewer shows them.
  virtual void ReportParametersLoaded() {}
  // The run's status model changed (any thread; the window reads the model on its own thread).
  virtual void RunStatusChanged() {}
  // Abort and Pause of the status window (any thread).
  virtual void EnableRunButtons(bool /*abort*/, bool /*pause*/) {}
  virtual void ResetStatusWindow() {}
  // The Image Calibration and Resize Images windows close when a calibration run starts.
  virtual void CloseCalibrationWindows() {}
  // Restored, shown and brought to the foreground.
  virtual void BringMainWindowToFront() {}
  // The threshold evaluation's progress window: opened when missing, then the step shown.
  virtual void ShowEvalThresholdsStep(int /*done*/, int /*total*/) {}
  virtual void CloseEvalThresholdsProgress() {}
  // Message 32801 to the automatic-run window.
  virtual void PostToAutoRun(platform::WPARAM /*stage*/, platform::LPARAM /*result*/) {}
  // A new Detection Results window on a threshold evaluation's results in place of an open one.
  virtual void OpenEvalResults(std::span<const ThresholdStepResult> /*steps*/,
                               const EvalThresholdsSummary& /*summary*/) {}
};
