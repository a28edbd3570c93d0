#pragma once
// One loaded image of a set: size, time, exposure, header, plate solution, its 16-bit slice of
// the set's host buffer and its own compute engine. The first frame of a set owns the slots.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imagemodel/coordinate_grids.h"
#include "imagemodel/detection_record.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/fits_pixel_reader.h"
#include "imagemodel/frame_calibration.h"
#include "imagemodel/frame_slot.h"
#include "imagemodel/img_frame_engine_args.h"
#include "imagemodel/track_reduction.h"
#include "imagemodel/wcs_solution.h"

class ComputeBuffer;
class ComputeDevice;
class ComputeEngine;
class RunFramesPort;
class TrackerRunContext;
struct DrizzleGridTask;

// One row of the filter translator.
struct FilterBandRow {
  std::string filterName;
  std::int32_t band1 = -1;
  std::int32_t band2 = -1;
};

// What loading reads from the active observatory and the filter translator.
struct ImgFrameLoadOptions {
  FitsScaleOptions scale;
  std::vector<std::string> filterKeywords = {"FILTER", "FILTERS"};
  std::vector<FilterBandRow> filterRows;
};

struct SearchBorder {
  std::int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

class ImgFrame {
 public:
  enum LoadResult : std::int32_t { kLoaded = 0, kNoHeader = 1, kBadBitpix = 2, kNoPixels = 3 };

  ImgFrame();
  ImgFrame(const ImgFrame&) = delete;
  ImgFrame& operator=(const ImgFrame&) = delete;
  ~ImgFrame();

  // The set this frame's slices live in; its host buffer must be initialised.
  void AttachDevice(ComputeDevice* device);
  void Release();
  // The header and its values, without pixels; LoadFits starts with it.
  std::int32_t LoadHeader(std::string_view path, const ImgFrameLoadOptions& options = {});
  // samples: room for the file's samples that the caller reuses from frame to frame.
  std::int32_t LoadFits(std::string_view path, std::int32_t sliceIndex,
                        const ImgFrameLoadOptions& options = {},
                        FitsSampleBuffer* samples = nullptr);
  void AllocFrameSlots(std::int32_t count);
  void SetObsTime(double seconds);
  void SetExposure(double seconds) { exposure_ = seconds; }
  // Header only; exposure() is the result, 0 when false.
  bool ReadExposure(std::string_view path, double& out);
  std::unique_ptr<ImgFrame> Clone() const;

  // Settings made before loading.
  void SetForcedSize(std::int32_t width, std::int32_t height) {
    forcedWidth_ = width;
    forcedHeight_ = height;
  }
  // The size of a frame that is not loaded from a file.
  void SetSize(std::int32_t width, std::int32_t height) {
    width_ = width;
    height_ = height;
  }
  void SetOwner(const RunFramesPort* owner) { owner_ = owner; }
  const RunFramesPort* owner() const { return owner_; }
  ComputeDevice* device() const { return device_; }
  ComputeEngine& engine() { return *engine_; }

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  std::int32_t bitpix() const { return bitpix_; }
  double obsTime() const { return obsTime_; }
  double exposure() const { return exposure_; }
  double temperature() const { return temperature_; }
  double bscale() const { return bscale_; }
  double bzero() const { return bzero_; }
  void SetScaling(double bscale, double bzero) {
    bscale_ = bscale;
    bzero_ = bzero;
  }
  std::int32_t band1() const { return band1_; }
  std::int32_t band2() const { return band2_; }
  const FitsDateParts& dateParts() const { return dateParts_; }
  const SearchBorder& searchBorder() const { return searchBorder_; }
  const std::string& path() const { return path_; }
  // Empty after Release and on clones.
  std::span<std::uint16_t> pixels() const { return pixels_; }
  std::span<std::uint16_t> bufferBase() const { return bufferBase_; }
  // Null between Release and the next load.
  FitsFile* header() { return header_.get(); }
  const FitsFile* header() const { return header_.get(); }

  std::span<FrameSlot> frameSlots() { return slots_; }
  std::span<const FrameSlot> frameSlots() const { return slots_; }

  WCSSolution& plateSolution() { return plateSolution_; }
  const WCSSolution& plateSolution() const { return plateSolution_; }
  bool plateSolutionValid() const { return plateSolutionValid_; }
  void SetPlateSolutionValid(bool valid) { plateSolutionValid_ = valid; }
  // Pixel scale, orientation and the flipped and north flags from the plate solution; all 0
  // without one.
  void UpdatePlateGeometry();
  // The plate solution of the frame's own file; false (and no solution) when it has none.
  bool LoadPlateSolution();
  double pixelScale() const { return pixelScale_; }
  double orientation() const { return orientation_; }
  bool flipped() const { return flipped_; }
  bool north() const { return north_; }

  double followX() const { return followX_; }
  double followY() const { return followY_; }
  void SetFollowed(double x, double y) {
    followX_ = x;
    followY_ = y;
  }

  // The frame's compute engine on the whole set (improc/img_frame_engine.cpp). Each method first
  // points the engine at the frame's device and slots, with the stack-shift motion filler.
  ComputeBuffer* ComputeMedianStack();
  ComputeBuffer* ComputeSpreadStack();
  // Empty without a device.
  std::span<const std::uint16_t> GetMedianStack();
  std::span<const std::uint16_t> GetSpreadStack();
  std::int32_t GetThresholdLevel(double factor);
  bool IsRotatedOver90(const ImgFrame& other) const;
  // flags: the frames taking part, all when empty; motion: the four rates. Null when the output
  // id names no buffer.
  ComputeBuffer* StackOnDevice(std::int32_t kernelId, std::span<const std::int32_t> flags,
                               const std::array<double, 4>& motion, const StackMarker& marker,
                               std::int32_t outputId);
  // False when the request is unusable or the run reported an error; the output is then not a
  // result and the input is untouched.
  bool AlignRegOnDevice(const RegistrationRequest& request);
  bool AlignWcsOnDevice(const WcsResampleRequest& request);
  bool DrizzleOnDevice(const DrizzleRequest& request);
  // On the first frame, for frame request.frameIndex (compute/img_frame_calibration.cpp): the
  // result buffer, null without a device or for an index outside the set.
  ComputeBuffer* CalibrateFrame(const FrameCalibration& request);
  // The frame's pixels after its set was re-laid out (a trim): its slice and its size.
  void SetPixelSlice(std::span<std::uint16_t> pixels, std::int32_t width, std::int32_t height);

  // Sampling grids take one sample every gridStep / gridScale pixels.
  std::int32_t gridScale = 1;
  std::int32_t gridStep = 5;
  // The coordinate grids (img_frame_grids.cpp); each false leaves no grid.
  GridSize coordinateGridSize() const;
  bool BuildSkyCoordinateGrid();
  std::optional<SkyPosition> SampleSkyCoordinateGrid(std::int32_t x, std::int32_t y) const;
  bool BuildWcsMappingGrid(const ImgFrame& reference);
  void FillDrizzleGrids(const DrizzleGridTask& task);
  CoordinateGrids grids;

  // The tracking driver on this slice's frame (tracker/track_slice.cpp): vector k of every row
  // goes to slice k mod sliceCount; slice -1 takes every vector.
  void TrackSlice(const TrackerRunContext& run, std::int32_t sliceIndex, std::int32_t sliceCount);
  void SetSearchBorder(const SearchBorder& border) { searchBorder_ = border; }

  // Results of the run: this frame's detections, and on the first frame its tracks.
  DetectionList detections;
  TrackList tracks;

  // Tracker settings of the run.
  std::uint16_t staticThreshold = 0;
  std::uint16_t minThreshold = 0;
  std::int32_t sensitivity = 50;
  std::int16_t detectionThreshold = 0;
  std::int16_t thresholdLevel = 0;

  // Output settings.
  bool keepExtension = false;
  std::string outputFolder;
  std::string outputPrefix = "s_";
  bool savingEnabled = false;
  bool debayered = false;
  bool calstatWanted = false;
  bool biasApplied = false;
  bool darkApplied = false;
  bool flatApplied = false;
  bool placeholder = false;
  double backgroundLevel = 0.0;
  double cachedBackground = 0.0;
  // From the catalog thread's zero-point pass.
  double zeroPoint = 0.0;
  double zeroPointSpread = 0.0;

 private:
  void ResetLoaded();
  void ReadHeaderValues(const ImgFrameLoadOptions& options);
  void ReadFilterBands(const ImgFrameLoadOptions& options);
  bool CopyPixels(const FitsPixelReader& reader);
  void MarkSixteenBit();
  bool AttachEngine(std::span<const std::int32_t> flags, std::int32_t threads);
  void ReleaseEngine();

  std::int32_t forcedWidth_ = -1;
  std::int32_t forcedHeight_ = -1;
  std::unique_ptr<ComputeEngine> engine_;
  std::int32_t band1_ = -1, band2_ = -1;
  double pixelScale_ = 0.0;
  double orientation_ = 0.0;
  bool flipped_ = false;
  bool north_ = false;
  double bzero_ = 0.0;
  double bscale_ = 1.0;
  WCSSolution plateSolution_;
  bool plateSolutionValid_ = false;
  const RunFramesPort* owner_ = nullptr;
  SearchBorder searchBorder_;
  double followX_ = 0.0, followY_ = 0.0;
  double temperature_ = 0.0;
  double exposure_ = 0.0;
  FitsDateParts dateParts_;
  double obsTime_ = 0.0;
  std::int32_t width_ = 0, height_ = 0, bitpix_ = 0;
  std::vector<FrameSlot> slots_;
  std::span<std::uint16_t> pixels_;
  std::span<std::uint16_t> bufferBase_;
  ComputeDevice* device_ = nullptr;
  std::string path_;
  std::unique_ptr<FitsFile> header_ = std::make_unique<FitsFile>();
};

// The observation time of a file's header; out 0 and false without a date.
bool GetFitsFileTime(std::string_view path, double& out);
