#pragma once
// The modal windows a run shows from its thread; the window shows them on the main thread and
// the run waits for the answer.

#include <cstdint>
#include <optional>
#include <string>

struct AdaptiveTrackerSettings;

struct SensitivityChoice {
  std::uint16_t minThreshold = 0;
  std::int32_t sensitivity = 50;
};

class RunDialogsPort {
 public:
  virtual ~RunDialogsPort() = default;
  // Detection sensitivity (146); nothing on Cancel.
  virtual std::optional<SensitivityChoice> RunSensitivityDialog() = 0;
  // Synthetic tracker configuration (152) over settings; false on Cancel.
  virtual bool RunAdaptiveConfig(AdaptiveTrackerSettings& settings) = 0;
  // Fast tracker configuration (774), which stores its settings itself; false on Cancel.
  virtual bool RunFastTrackerConfig() { return true; }
  // Cluster operation (238); false on Cancel.
  virtual bool RunClusterDialog() = 0;
  // A file-open chooser with the filter; nothing on Cancel.
  virtual std::optional<std::string> ChooseOpenFile(const std::string& filter) = 0;
  // The run's result windows.
  virtual void OpenTrackWindows(bool navigatorOnly) = 0;
  // The navigator's chain after an interactive run (confidence, known objects, saving).
  virtual void StartPostRunChain() {}
  // A new Fast Tracker Results window in place of an open one.
  virtual void OpenFastTrackerResults() {}
  virtual void OpenImageViewer() = 0;
  virtual void CloseRunWindows() = 0;
};
