#include "plugins/ui/program_plugin_services.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/paths.h"
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "plugins/plugin_registry.h"
#include "reports/active_observatory.h"
#include "shell/image_set_port.h"
#include "shell/plugin_waiter.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "tracker/stack_images.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

template <typename F>
auto OnMain(F work) {
  using R = decltype(work());
  if constexpr (std::is_void_v<R>) {
    platform::RunOnMainThread(work);
  } else {
    R result{};
    platform::RunOnMainThread([&] { result = work(); });
    return result;
  }
}

}  // namespace

void ProgramPluginServices::Log(std::string_view text) {
  const std::string line(text);
  OnMain([&] { main_.OnProgressLogLine(line, kLogBitStamp); });
}

void ProgramPluginServices::MessageBox(std::string_view text, std::string_view caption) {
  platform::MessageBox(main_.GetSafeHwnd(), text, caption,
                       platform::MB_OK | platform::MB_ICONINFORMATION);
}

void ProgramPluginServices::PostUiTasks() {
  platform::PostMessage(main_.GetSafeHwnd(), platform::MakeMessage(MSG_PLUGIN_UI_TASKS));
}

void ProgramPluginServices::AddWaiter(const std::shared_ptr<PluginWaiter>& waiter) {
  OnMain([&] { main_.pluginWaiters.push_back(waiter); });
}

void ProgramPluginServices::RemoveWaiter(const std::shared_ptr<PluginWaiter>& waiter) {
  OnMain([&] { std::erase(main_.pluginWaiters, waiter); });
}

bool ProgramPluginServices::SelectObservatory(int id, std::optional<std::string_view> code,
                                              std::optional<std::u16string_view> label) {
  const std::optional<std::string> c = code ? std::optional<std::string>(*code) : std::nullopt;
  const std::optional<std::u16string> l =
      label ? std::optional<std::u16string>(*label) : std::nullopt;
  return OnMain([&] {
    const bool found = SelectActiveObservatory(id, c, l);
    if (found) main_.OnObservatoryChanged();
    return found;
  });
}

void ProgramPluginServices::Exit() {
  std::fflush(nullptr);
  std::_Exit(0);
}

int ProgramPluginServices::ImageCount() {
  return OnMain(
      [&] { return main_.imageSet ? static_cast<int>(main_.imageSet->RunEntries().size()) : 0; });
}

std::vector<std::string> ProgramPluginServices::ImagePaths() {
  return OnMain([&] {
    std::vector<std::string> paths;
    if (main_.imageSet)
      for (const RunImageEntry& e : main_.imageSet->RunEntries()) paths.push_back(e.path);
    return paths;
  });
}

bool ProgramPluginServices::RunEnded() {
  return !main_.runActive.load() && main_.slices.AllDone() && !main_.trackStage.Busy() &&
         !main_.mergeStage.Busy() && !main_.finishThread.Busy();
}

PluginStepResult ProgramPluginServices::LoadImages() {
  const std::string refusal = OnMain([&] {
    if (main_.runActive.load()) return std::string("Processing already in progress.");
    main_.runMode = -1;
    return main_.StartProcessing(false);
  });
  if (!refusal.empty()) return {false, refusal};
  platform::WaitUntil([&] { return !main_.runActive.load(); });
  const bool loaded = OnMain([&] { return main_.FirstFrame() != nullptr; });
  return loaded ? PluginStepResult{true, "Success"} : PluginStepResult{false, main_.loadError};
}

bool ProgramPluginServices::SaveImages(bool removeWcs) {
  return OnMain([&] {
    const bool ok = main_.SaveProcessedImages(removeWcs);
    main_.removeWcsOnSave = false;
    return ok;
  });
}

void ProgramPluginServices::Cleanup() {
  OnMain([&] { main_.SetProcessingComplete(true); });
}

void ProgramPluginServices::ResetFileList(bool clearList) {
  OnMain([&] {
    if (main_.ExpressChainInStep()) return;
    main_.ResetProcessing();
    if (clearList && main_.imageSet) main_.imageSet->ClearList();
  });
}

bool ProgramPluginServices::AddOutput() {
  return false;
}

PluginStepResult ProgramPluginServices::RunTracker(bool synthetic, const ScriptRunParams& params,
                                                   PluginWaiter& waiter) {
  const char* failed = "Tracker failed";
  std::uint64_t ticket = 0;
  const bool started = OnMain([&] {
    if (!main_.FirstFrame() || !RunEnded()) return false;
    main_.scriptRunParams = params;
    main_.scriptRunParams.ScriptRunActive = true;
    main_.scriptRunActive = true;
    main_.trackerManual = 0;
    main_.runMode = synthetic ? 3 : 22;
    main_.abortRequested = false;
    main_.runAborted = false;
    ticket = waiter.Begin();
    const bool ok = StackImages(main_) && main_.trackingStarted.load();
    if (!ok) {
      main_.scriptRunParams.ScriptRunActive = false;
      main_.scriptRunActive = false;
    }
    return ok;
  });
  if (!started) return {false, failed};
  const auto limit =
      params.AutoTimeoutInMinutes > 0
          ? std::chrono::milliseconds(static_cast<long long>(params.AutoTimeoutInMinutes * 60000))
          : std::chrono::duration_cast<std::chrono::milliseconds>(kStepLimit);
  const bool ended = waiter.WaitFor(
      ticket, [this] { return RunEnded(); }, limit);
  const bool aborted = OnMain([&] {
    main_.scriptRunParams.ScriptRunActive = false;
    main_.scriptRunActive = false;
    if (!ended) main_.abortRequested = true;
    return main_.runAborted.load() || !ended;
  });
  return aborted ? PluginStepResult{false, failed} : PluginStepResult{true, "Tracker completed."};
}

PluginStepResult ProgramPluginServices::RunTrackerStep(std::string_view step,
                                                       const ScriptRunParams& params,
                                                       PluginWaiter&) {
  OnMain([&] { main_.scriptRunParams = params; });
  Log("host.tracker." + std::string(step) + " is not available in this build.");
  return {false, std::string(step) + " failed"};
}

int ProgramPluginServices::TrackCount(bool synthetic) {
  return OnMain([&] {
    if (!synthetic) return static_cast<int>(main_.fastTracks.size());
    const ImgFrame* first = main_.FirstFrame();
    return first ? static_cast<int>(first->tracks.size()) : 0;
  });
}

ScriptRunParams& ProgramPluginServices::RunParams() {
  return main_.scriptRunParams;
}

bool ProgramPluginServices::ViewerOpen() {
  return OnMain([&] { return window_.ImageViewer() != nullptr; });
}

std::pair<int, int> ProgramPluginServices::Crosshair() {
  return {0, 0};
}

void ProgramPluginServices::ResetView() {
  OnMain([&] {
    if (CImgViewerDlg* viewer = window_.ImageViewer()) viewer->SendCommand(kCmdResetView);
  });
}

std::optional<ViewerPixels> ProgramPluginServices::DisplayedPixels() {
  return OnMain([&]() -> std::optional<ViewerPixels> {
    CImgViewerDlg* viewer = window_.ImageViewer();
    const ImgFrame* first = main_.FirstFrame();
    if (!viewer || !first) return std::nullopt;
    const ShownPixels shown = viewer->GetDisplayedPixels();
    const std::size_t n = static_cast<std::size_t>(first->width()) * first->height();
    if (shown.pixels.size() < n) return std::nullopt;
    return ViewerPixels{first->width(), first->height(),
                        std::vector<std::uint16_t>(shown.pixels.begin(), shown.pixels.begin() + n)};
  });
}

void ProgramPluginServices::ShowPixels(const ViewerPixels& image) {
  OnMain([&] {
    if (CImgViewerDlg* viewer = window_.ImageViewer()) viewer->ShowExternalImage(image.pixels);
  });
}

bool ProgramPluginServices::FramesLoaded() {
  return OnMain([&] { return main_.FirstFrame() != nullptr; });
}

std::string ProgramPluginServices::ExecutablePath() {
  return GetExeFolder() + "/varnu";
}

void ProgramPluginServices::SendHostMessage(std::string_view name, int id, std::string_view text) {
  window_.Plugins().SendHostMessage(name, id, text);
}
