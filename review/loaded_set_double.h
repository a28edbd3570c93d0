#pragma once
// For the engine tests: a loaded set's frames, star catalog, observatory and run status as the
// main dialog gives them, without the main dialog. Progress-log lines sent to it are kept; its
// information boxes go to the message box layer.

#include <memory>
#include <string>
#include <vector>

#include "astrometry/star_catalog.h"
#include "astrometry/star_catalog_port.h"
#include "foundation/run_messages.h"
#include "foundation/run_status_port.h"
#include "imagemodel/fits_pixel_reader.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_writer.h"
#include "imagemodel/run_frames_port.h"
#include "improc/sky_background_settings.h"
#include "photometry/aperture_measurement.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "reports/active_observatory.h"
#include "reports/camera_timing.h"
#include "reports/observatory.h"
#include "reports/observatory_port.h"

class LoadedSetDouble final : public RunFramesPort,
                              public RunStatusPort,
                              public StarCatalogPort,
                              public ObservatoryPort,
                              public platform::MessageTarget {
 public:
  LoadedSetDouble() : handle_(platform::RegisterTarget(this)) {}
  ~LoadedSetDouble() override { platform::UnregisterTarget(handle_); }

  std::vector<std::unique_ptr<ImgFrame>>& RunFrames() override { return runFrames; }
  const std::vector<std::unique_ptr<ImgFrame>>& RunFrames() const override { return runFrames; }
  ImgFrame* FirstFrame() const override {
    return runFrames.empty() ? nullptr : runFrames.front().get();
  }
  ComputeDevice* RunDevice() const override { return nullptr; }
  ImageSetPort* RunImageSet() const override { return imageSet; }
  void GetDatasetTiming(double& medianExposure, double& medianInterval) override {
    medianExposure = medianInterval = 0.0;
  }
  FitsScaleOptions ActiveScaleOptions() const override { return {}; }
  FitsWriteOptions ActiveWriteOptions() const override { return {}; }
  int RunMode() const override { return 0; }
  int CalibrationMode() const override { return 0; }
  int StackReferenceTime() const override { return stackReferenceTime; }
  std::int32_t ViewerKsIterations() const override { return 0; }
  float ViewerKsKappa() const override { return 0.0f; }
  bool SaveProcessedImages(bool, const std::function<bool(int, int)>&, int) override {
    return false;
  }

  void SetStatusText(std::string_view) const override {}
  void SetProgressStatus(std::string_view, int, int) const override {}
  void SetProgressRange(int, int) const override {}
  void SetProgressPos(int) const override {}
  bool IsAbortRequested() const override { return false; }
  bool IsProgressCancelled() const override { return false; }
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

  StarCatalog& RunStarCatalog() override { return starCatalog; }
  const StarCatalog& RunStarCatalog() const override { return starCatalog; }
  std::int32_t StarSearchRadius() const override { return starSearchRadius; }
  const SkyBackgroundSettings& SkyBackground() const override { return skyBackground; }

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
    if (m.id == MSG_PROGRESS_LOG && m.text) logLines.push_back(*m.text);
    return 0;
  }

  std::vector<std::unique_ptr<ImgFrame>> runFrames;
  ImageSetPort* imageSet = nullptr;
  int stackReferenceTime = 1;
  StarCatalog starCatalog{nullptr};
  std::int32_t starSearchRadius = 2;
  SkyBackgroundSettings skyBackground;
  Observatory observatory;
  bool activeObservatoryFlag = false;
  DatasetObservatoryChoice datasetObservatory;
  std::vector<std::string> logLines;

 private:
  platform::WindowHandle handle_;
};
