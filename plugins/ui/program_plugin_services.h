#pragma once
// The program's side of the plug-in scripts: window work runs on the main thread by blocking
// queued calls, and each step waits for its own end with a time limit.

#include <chrono>
#include <functional>
#include <string>

#include "plugins/plugin_services.h"

class CSkyloomDlg;
class CSkyloomWnd;

inline constexpr unsigned MSG_PLUGIN_UI_TASKS = 32860;

class ProgramPluginServices : public PluginServices {
 public:
  ProgramPluginServices(CSkyloomDlg& main, CSkyloomWnd& window) : main_(main), window_(window) {}

  void Log(std::string_view text) override;
  void MessageBox(std::string_view text, std::string_view caption) override;
  void PostUiTasks() override;
  void AddWaiter(const std::shared_ptr<PluginWaiter>& waiter) override;
  void RemoveWaiter(const std::shared_ptr<PluginWaiter>& waiter) override;
  bool SelectObservatory(int id, std::optional<std::string_view> code,
                         std::optional<std::u16string_view> label) override;
  [[noreturn]] void Exit() override;
  int ImageCount() override;
  std::vector<std::string> ImagePaths() override;
  PluginStepResult LoadImages() override;
  bool SaveImages(bool removeWcs) override;
  void Cleanup() override;
  void ResetFileList(bool clearList) override;
  bool AddOutput() override;
  PluginStepResult RunTracker(bool synthetic, const ScriptRunParams& params,
                              PluginWaiter& waiter) override;
  PluginStepResult RunTrackerStep(std::string_view step, const ScriptRunParams& params,
                                  PluginWaiter& waiter) override;
  int TrackCount(bool synthetic) override;
  ScriptRunParams& RunParams() override;
  bool ViewerOpen() override;
  std::pair<int, int> Crosshair() override;
  void ResetView() override;
  std::optional<ViewerPixels> DisplayedPixels() override;
  void ShowPixels(const ViewerPixels& image) override;
  ImageStepResult RunImageStep(const ImageStepRequest& request) override;
  void OpenViewer(PluginWaiter& waiter) override;
  bool LoadKnownObjects(const std::string& csvPath, PluginWaiter& waiter) override;
  bool AttachEphemeris(PluginWaiter& waiter) override;
  bool FramesLoaded() override;
  std::string ExecutablePath() override;
  void SendHostMessage(std::string_view name, int id, std::string_view text) override;
  std::optional<CometCobsValues> CometWindowCobsValues() override;
  void PostCobsSubmission(std::shared_ptr<CobsObservation> observation) override;

  // How long a step may take before it counts as failed; a script's own time-out wins.
  static constexpr std::chrono::hours kStepLimit{12};

 private:
  bool RunEnded();
  // Takes the loaded frames for a step: false when none are loaded or a run is busy.
  bool BeginFrameStep();
  void EndFrameStep();
  ImageStepResult RunPlateSolve(const PlateSolveOptions& options);
  ImageStepResult RunEvaluate(const EvalImagesSettings& settings);
  // A step the main window ends: runs start on the main thread with the step flag set, then
  // waits for finished with the step limit; false when start refused.
  bool WaitForMainWindow(PluginWaiter& waiter, const std::function<bool()>& start,
                         const std::function<bool()>& finished);
  // A result window's stage: start runs on the main thread with the step flag set and says why
  // it did not start (empty when it did); the wait ends with the stage's own end.
  PluginStepResult RunStage(PluginWaiter& waiter, const std::function<std::string()>& start,
                            std::string_view done, std::string_view failed);
  std::string StartConfidence();
  std::string StartKnownObjects(const ScriptRunParams& params);
  PluginStepResult RunVerify();
  bool RunAutoRunStep(std::string_view step);
  CSkyloomDlg& main_;
  CSkyloomWnd& window_;
};
