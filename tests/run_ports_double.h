#pragma once
// For tests of engines: the run's frames, star catalog, observatory and status as the main
// dialog gives them, without the main dialog. It shows boxes as the main dialog does outside
// automatic runs, keeps the progress-log lines and the messages sent to its window, and clicks
// Cancel of the generic progress window once the position was set cancelAfter times. A test may
// give answer to see every message delivered and to answer it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "astrometry/aperture_measurement.h"
#include "astrometry/star_catalog.h"
#include "astrometry/star_catalog_port.h"
#include "compute/compute_device.h"
#include "foundation/run_messages.h"
#include "foundation/run_status_port.h"
#include "imagemodel/fits_pixel_reader.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_writer.h"
#include "imagemodel/run_frames_port.h"
#include "improc/sky_background_settings.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "reports/active_observatory.h"
#include "reports/camera_timing.h"
#include "reports/observatory.h"
#include "reports/observatory_port.h"
#include "tests/progress_window_record.h"

namespace varnu::test {

class RunPortsDouble final : public RunStatusPort,
                             public RunFramesPort,
                             public StarCatalogPort,
                             public ObservatoryPort,
                             public platform::MessageTarget,
                             public ProgressWindowRecord {
 public:
  RunPortsDouble() : handle_(platform::RegisterTarget(this)) {}
  ~RunPortsDouble() override { platform::UnregisterTarget(handle_); }

  void SetStatusText(std::string_view text) const override { statusText = text; }
  void SetProgressStatus(std::string_view text, int, int) const override { statusText = text; }
  void SetProgressRange(int, int) const override {}
  void SetProgressPos(int) const override {}
  bool IsAbortRequested() const override { return abortRequested; }
  bool IsProgressCancelled() const override { return CancelClicked(); }
  void ShowInfo(std::string_view text) override {
    platform::MessageBox(handle_, text, "Info", platform::MB_OK);
  }
  int OnProgressLogLine(std::string_view text, int) override {
    logLines.emplace_back(text);
    return 0;
  }
  platform::WindowHandle GetSafeHwnd() const override { return handle_; }
  void PostToWindow(unsigned id, platform::WPARAM wParam, platform::LPARAM lParam) const override {
    platform::PostMessage(handle_, platform::MakeMessage(id, wParam, lParam));
  }
  bool IsAutoRunActive() const override { return false; }
  bool IsScriptRunActive() const override { return false; }

  std::vector<std::unique_ptr<ImgFrame>>& RunFrames() override { return runFrames; }
  const std::vector<std::unique_ptr<ImgFrame>>& RunFrames() const override { return runFrames; }
  ImgFrame* FirstFrame() const override {
    return runFrames.empty() ? nullptr : runFrames.front().get();
  }
  ComputeDevice* RunDevice() const override { return runDevice.get(); }
  ImageSetPort* RunImageSet() const override { return imageSet; }
  void GetDatasetTiming(double& medianExposure, double& medianInterval) override {
    medianExposure = 0.0;
    medianInterval = 0.0;
  }
  FitsScaleOptions ActiveScaleOptions() const override { return scale; }
  FitsWriteOptions ActiveWriteOptions() const override { return {}; }
  int RunMode() const override { return 0; }
  int CalibrationMode() const override { return 0; }
  int StackReferenceTime() const override { return stackReferenceTime; }
  std::int32_t ViewerKsIterations() const override { return 0; }
  float ViewerKsKappa() const override { return 0.0f; }
  bool SaveProcessedImages(bool, const std::function<bool(int, int)>&, int) override {
    return false;
  }
  std::unique_ptr<ComputeDevice> NewStandAloneDevice() const override {
    return std::make_unique<ComputeDevice>();
  }
  void AdoptFrame(ImgFrame&) const override {}
  const RunStatusPort& Status() const override { return *this; }
  const ComputeChoicePort* ComputeChoice() const override { return nullptr; }
  const StarCatalogPort* LoadedCatalog() const override { return this; }

  StarCatalog& RunStarCatalog() override { return starCatalog; }
  const StarCatalog& RunStarCatalog() const override { return starCatalog; }
  std::int32_t StarSearchRadius() const override { return starSearchRadius; }
  const SkyBackgroundSettings& SkyBackground() const override { return sky; }

  const Observatory* ActiveObservatory() const override {
    return activeObservatoryFlag ? &observatory : nullptr;
  }
  ObservationTiming ActiveTiming() const override {
    return activeObservatoryFlag ? ToObservationTiming(observatory.timing) : ObservationTiming{};
  }
  const DatasetObservatoryChoice& DatasetObservatory() const override { return datasetObservatory; }
  bool IsStackedSet() const override { return false; }
  ApertureSettings Aperture() const override { return {}; }
  std::int32_t MeasurementRadius() const override { return 0; }

  platform::LRESULT HandleMessage(platform::Message& m) override {
    messageIds.push_back(m.id);
    if (m.id == MSG_PROGRESS_LOG && m.text) logLines.push_back(*m.text);
    Take(m);
    return answer ? answer(m) : 0;
  }

  std::unique_ptr<ComputeDevice> runDevice;
  std::vector<std::unique_ptr<ImgFrame>> runFrames;
  StarCatalog starCatalog{this, this};
  ImageSetPort* imageSet = nullptr;
  FitsScaleOptions scale;
  SkyBackgroundSettings sky;
  std::int32_t starSearchRadius = 2;
  int stackReferenceTime = 1;
  Observatory observatory;
  bool activeObservatoryFlag = false;
  DatasetObservatoryChoice datasetObservatory;
  bool abortRequested = false;
  mutable std::string statusText;
  std::vector<std::string> logLines;
  std::vector<unsigned> messageIds;  // of every message delivered
  std::function<platform::LRESULT(platform::Message&)> answer;

 private:
  platform::WindowHandle handle_;
};

}  // namespace varnu::test
