#pragma once
// What plug-in scripts ask of the program. The program's side runs window work on the main
// thread (blocking queued calls), so that a script's worker thread never touches a window.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/image_step_request.h"

struct CobsObservation;
struct ScriptRunParams;
class PluginWaiter;

// The outcome of a step that a script started.
struct PluginStepResult {
  bool ok = false;
  std::string text;
};

// The pixels the image viewer shows.
struct ViewerPixels {
  int width = 0, height = 0;
  std::vector<std::uint16_t> pixels;
};

// What the comet photometry window proposes for a COBS submission, by member name.
using CometCobsValues = std::vector<std::pair<std::string, std::string>>;

class PluginServices {
 public:
  virtual ~PluginServices() = default;
  // A line in the progress log; returns once it is there.
  virtual void Log(std::string_view text) = 0;
  virtual void MessageBox(std::string_view text, std::string_view caption) = 0;
  // Asks the main thread to run the components' queued tasks (message 32860).
  virtual void PostUiTasks() = 0;
  // Registers the step waiter of a component's host so the main window wakes it.
  virtual void AddWaiter(const std::shared_ptr<PluginWaiter>& waiter) = 0;
  virtual void RemoveWaiter(const std::shared_ptr<PluginWaiter>& waiter) = 0;

  virtual bool SelectObservatory(int id, std::optional<std::string_view> code,
                                 std::optional<std::u16string_view> label) = 0;
  [[noreturn]] virtual void Exit() = 0;

  // The image set.
  virtual int ImageCount() = 0;
  virtual std::vector<std::string> ImagePaths() = 0;
  // Worker thread; each returns once its work has ended.
  virtual PluginStepResult LoadImages() = 0;
  virtual bool SaveImages(bool removeWcs) = 0;
  virtual void Cleanup() = 0;
  virtual void ResetFileList(bool clearList) = 0;
  virtual bool AddOutput() = 0;

  // The trackers and the steps after them; waiter is woken by the main window's step ends.
  virtual PluginStepResult RunTracker(bool synthetic, const ScriptRunParams& params,
                                      PluginWaiter& waiter) = 0;
  virtual PluginStepResult RunTrackerStep(std::string_view step, const ScriptRunParams& params,
                                          PluginWaiter& waiter) = 0;
  virtual int TrackCount(bool synthetic) = 0;
  // The record every tracker step reads; the step updates it under the caller's lock.
  virtual ScriptRunParams& RunParams() = 0;

  // Worker thread: a processing step's engine over the loaded frames (plate solving: over the
  // set's files); returns once it has ended.
  virtual ImageStepResult RunImageStep(const ImageStepRequest& request) = 0;

  // The image viewer.
  virtual bool ViewerOpen() = 0;
  virtual std::pair<int, int> Crosshair() = 0;
  virtual void ResetView() = 0;
  virtual std::optional<ViewerPixels> DisplayedPixels() = 0;
  virtual void ShowPixels(const ViewerPixels& image) = 0;
  // Worker thread, each waiting for the main window's end of the work: the viewer opened on the
  // set, the known objects of the shown set written as CSV to csvPath, the ephemeris of the
  // record's observations file attached to the set.
  virtual void OpenViewer(PluginWaiter& waiter) = 0;
  virtual bool LoadKnownObjects(const std::string& csvPath, PluginWaiter& waiter) = 0;
  virtual bool AttachEphemeris(PluginWaiter& waiter) = 0;
  // Whether a loaded frame is there to rotate with.
  virtual bool FramesLoaded() = 0;

  // The program itself, for scripts that start further instances.
  virtual std::string ExecutablePath() = 0;
  // A page message to every open window of the plug-in (name, id).
  virtual void SendHostMessage(std::string_view name, int id, std::string_view text) = 0;

  // The comet photometry window's proposals; none when that window is not open.
  virtual std::optional<CometCobsValues> CometWindowCobsValues() = 0;
  // Posts the observation to the comet photometry window, which asks the user and sends it;
  // dropped when that window is not open. Returns at once.
  virtual void PostCobsSubmission(std::shared_ptr<CobsObservation> observation) = 0;
};
