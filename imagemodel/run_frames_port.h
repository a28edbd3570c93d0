#pragma once
// The loaded run as engines read it: its frames, the device that holds them, the image set
// they came from, and how they were loaded and are saved.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ComputeChoicePort;
class ComputeDevice;
class ImageSetPort;
class RunStatusPort;
class StarCatalogPort;
class ImgFrame;
struct FitsScaleOptions;
struct FitsWriteOptions;

class RunFramesPort {
 public:
  RunFramesPort() = default;
  RunFramesPort(const RunFramesPort&) = delete;
  RunFramesPort& operator=(const RunFramesPort&) = delete;

  virtual std::vector<std::unique_ptr<ImgFrame>>& RunFrames() = 0;
  virtual const std::vector<std::unique_ptr<ImgFrame>>& RunFrames() const = 0;
  // Null without frames.
  virtual ImgFrame* FirstFrame() const = 0;
  // Null when the run has no device.
  virtual ComputeDevice* RunDevice() const = 0;
  // Null until the image manager is installed.
  virtual ImageSetPort* RunImageSet() const = 0;
  virtual void GetDatasetTiming(double& medianExposure, double& medianInterval) = 0;
  virtual FitsScaleOptions ActiveScaleOptions() const = 0;
  virtual FitsWriteOptions ActiveWriteOptions() const = 0;
  virtual int RunMode() const = 0;
  // The processing flags: 1 calibration, 2 the subset processor.
  virtual int CalibrationMode() const = 0;
  // Which frame's time a stack takes (the stacking settings' reference).
  virtual int StackReferenceTime() const = 0;
  virtual std::int32_t ViewerKsIterations() const = 0;
  virtual float ViewerKsKappa() const = 0;
  // prepare(worker, index) runs on the saving thread before frame index is saved; false stops
  // the save. threads 0: as many as the processors.
  virtual bool SaveProcessedImages(bool removeWcs, const std::function<bool(int, int)>& prepare,
                                   int threads) = 0;
  // A device of the run's compute options for an image loaded on its own.
  virtual std::unique_ptr<ComputeDevice> NewStandAloneDevice() const = 0;
  // The frame reads the run's settings as the run's own frames do.
  virtual void AdoptFrame(ImgFrame& frame) const = 0;
  // The run's other ports, for code that holds only a frame's owner.
  virtual const RunStatusPort& Status() const = 0;
  virtual const ComputeChoicePort* ComputeChoice() const = 0;
  // Null while the run has no loaded star catalog to offer.
  virtual const StarCatalogPort* LoadedCatalog() const = 0;

 protected:
  ~RunFramesPort() = default;
};
