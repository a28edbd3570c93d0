/*
 * Takes the place of the program in plug-in tests, with no window and no real work behind it. A
 * test sets the public fields that the calls answer from, runs a script, then reads what the calls
 * recorded. Since scripts may run on a worker thread, the recording calls take a lock, and several
 * also signal a condition that a test can wait on.
 */
#pragma once
// A PluginServices for tests: records log lines and boxes, counts task posts, and serves a
// fixed image set and viewer image.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>

#include "comets/cobs_submission.h"
#include "plugins/plugin_services.h"
#include "plugins/plugin_waiter.h"
#include "tracker/script_run_params.h"

class TestPluginServices : public PluginServices {
 public:
  void Log(std::string_view text) override {
    std::lock_guard lock(mutex_);
    logLines.emplace_back(text);
    changed_.notify_all();
  }
  void MessageBox(std::string_view text, std::string_view caption) override {
    std::lock_guard lock(mutex_);
    boxes.emplace_back(std::string(caption) + ": " + std::string(text));
  }
  void PostUiTasks() override {
    std::lock_guard lock(mutex_);
    ++posts;
    changed_.notify_all();
  }
  // The list only grows, as removal does nothing, so a test can still reach a waiter after its
  // component has removed it.
  void AddWaiter(const std::shared_ptr<PluginWaiter>& w) override { waiters.push_back(w); }
  void RemoveWaiter(const std::shared_ptr<PluginWaiter>&) override {}
  bool SelectObservatory(int id, std::optional<std::string_view> code,
                         std::optional<std::u16string_view>) override {
    // Id 7 is accepted with any code, and code "C51" with any id; everything else is refused.
    return id == 7 || (code && *code == "C51");
  }
  // The call may not return, so it leaves by an exception, which lets the test process live on.
  [[noreturn]] void Exit() override { throw std::runtime_error("exit"); }
  int ImageCount() override { return static_cast<int>(paths.size()); }
  std::vector<std::string> ImagePaths() override { return paths; }
  PluginStepResult LoadImages() override { return {true, "Success"}; }
  bool SaveImages(bool) override { return true; }
  void Cleanup() override {}
  void ResetFileList(bool) override {}
  bool AddOutput() override { return false; }
  PluginStepResult RunTracker(bool synthetic, const ScriptRunParams& p, PluginWaiter&) override {
    std::lock_guard lock(mutex_);
    // Copies the record, so later changes to params do not alter what the test sees of this run.
    trackerParams = p;
    lastSynthetic = synthetic;
    return {true, "Tracker completed."};
  }
  PluginStepResult RunTrackerStep(std::string_view step, const ScriptRunParams& p,
                                  PluginWaiter&) override {
    std::lock_guard lock(mutex_);
    trackerParams = p;
    return {true, std::string(step)};
  }
  int TrackCount(bool) override { return 0; }
  // Hands out the live record without locking; the caller has to guard it.
  ScriptRunParams& RunParams() override { return params; }
  // The one optional decides three answers: whether the viewer is open, which pixels it shows and
  // whether known objects load.
  bool ViewerOpen() override { return viewer.has_value(); }
  std::pair<int, int> Crosshair() override { return crosshair; }
  void ResetView() override {}
  std::optional<ViewerPixels> DisplayedPixels() override { return viewer; }
  void ShowPixels(const ViewerPixels& image) override {
    std::lock_guard lock(mutex_);
    // Kept apart from viewer, so showing an image neither opens the viewer nor changes the pixels
    // it reports.
    shown = image;
  }
  ImageStepResult RunImageStep(const ImageStepRequest& request) override {
    std::lock_guard lock(mutex_);
    imageRequests.push_back(request);
    changed_.notify_all();
    return imageResult;
  }
  void OpenViewer(PluginWaiter&) override {}
  bool LoadKnownObjects(const std::string& csvPath, PluginWaiter&) override {
    std::lock_guard lock(mutex_);
    knownObjectsCsv = csvPath;
    return viewer.has_value();
  }
  bool AttachEphemeris(PluginWaiter&) override { return false; }
  bool FramesLoaded() override { return framesLoaded; }
  std::string ExecutablePath() override { return exe; }
  void SendHostMessage(std::string_view name, int id, std::string_view text) override {
    std::lock_guard lock(mutex_);
    // Joined with bars for easy comparison: name "P", id 5 and text "x" become "P|5|x".
    hostMessages.push_back(std::string(name) + "|" + std::to_string(id) + "|" + std::string(text));
    changed_.notify_all();
  }

  std::optional<CometCobsValues> CometWindowCobsValues() override { return cometValues; }
  void PostCobsSubmission(std::shared_ptr<CobsObservation> observation) override {
    std::lock_guard lock(mutex_);
    // Runs with the lock held, so the callback must not call Lines, Log or another locking member:
    // the mutex is not recursive. Without a callback the observation is dropped.
    if (postCobs) postCobs(std::move(observation));
    changed_.notify_all();
  }

  // Waits (up to a minute) until pred holds, checked on every change.
  template <typename Pred>
  bool WaitFor(Pred pred) {
    std::unique_lock lock(mutex_);
    // pred also runs under the lock and must read the fields directly, since calling Lines there
    // would lock twice. The result is false if the minute passes first.
    return changed_.wait_for(lock, std::chrono::minutes(1), [&] { return pred(); });
  }
  std::vector<std::string> Lines() {
    // Returns a copy made under the lock, so the caller can compare it while a script goes on
    // logging.
    std::lock_guard lock(mutex_);
    return logLines;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> logLines, boxes, hostMessages;
  int posts = 0;
  std::vector<std::shared_ptr<PluginWaiter>> waiters;
  std::vector<std::string> paths;
  ScriptRunParams params;
  ScriptRunParams trackerParams;
  bool lastSynthetic = false;
  std::optional<ViewerPixels> viewer;
  std::optional<ViewerPixels> shown;
  std::pair<int, int> crosshair{0, 0};
  bool framesLoaded = true;
  std::string exe;
  std::vector<ImageStepRequest> imageRequests;
  ImageStepResult imageResult;
  std::string knownObjectsCsv;
  std::optional<CometCobsValues> cometValues;
  std::function<void(std::shared_ptr<CobsObservation>)> postCobs;
};
