#pragma once
// The image evaluation: a repeatable sample of catalog stars measured on every loaded image and
// on their median stack, and a summary over the images. Each picture's result set goes to the
// main window with message 32832 (kind 0 once at the start, kind 1 with each set).

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "astrometry/star_catalog.h"
#include "imagemodel/wcs_solution.h"
#include "improc/pixel_frame.h"
#include "platform/stage_thread.h"
#include "tracker/eval_images_settings.h"
#include "tracker/eval_result.h"

class CSkyloomDlg;
struct EvalPicture;

inline constexpr unsigned MSG_EVAL_IMAGES_RESULT = 32832;
inline constexpr std::uintptr_t kEvalImagesStarts = 0;
inline constexpr std::uintptr_t kEvalImagesResultSet = 1;

class EvalImagesRun {
 public:
  explicit EvalImagesRun(CSkyloomDlg& main);
  ~EvalImagesRun();
  EvalImagesRun(const EvalImagesRun&) = delete;
  EvalImagesRun& operator=(const EvalImagesRun&) = delete;

  // False after a log line when the star catalog holds no star; true otherwise, also after an
  // abort. override: its limits, switches, thread count and SNR replace the stored ones.
  bool EvalImages(bool fromThread, const EvalImagesSettings* override = nullptr);
  // The pending evaluation on its own thread; false (and a log line) while one runs.
  bool StartThread();
  // A refused evaluation ends its run as a complete one does, without results, so that a
  // waiting express chain goes on.
  void AbandonRun();
  void Join() { thread_.Join(); }
  bool Running() const { return running_; }
  bool StartPending() const { return startPending_; }
  void SetStartPending(bool pending) { startPending_ = pending; }

  // The last evaluated picture (the stacked image after a complete run).
  const EvalResultSet& Current() const { return current_; }
  const std::vector<EvalResultSet>& ImageSets() const { return images_; }
  const std::optional<EvalResultSet>& Summary() const { return summary_; }
  const EvalImagesSettings& Settings() const { return settings_; }

 private:
  void EvaluateImageSet(bool fromThread, const EvalImagesSettings* override);
  bool EvaluateImages();
  void EvaluateStackedImage();
  void EvaluateSummary();
  void EvaluateFrame(std::span<const std::uint16_t> pixels, bool firstImage);
  void EvaluateStarsWorker(const EvalPicture& picture, int worker, int workers);
  // Where the reference stars lie on a later picture against the first image.
  PixelPosition OffsetFromFirstImage(const PixelFrame& pixels) const;
  void FinalizeCurrent();
  void UpdateFirstImageHeader();
  void Publish(std::int32_t index, const EvalResultSet& source);
  void LogSet(const char* label, const EvalResultSet& set);
  void Log(std::string text);
  void FinishRun();

  CSkyloomDlg& main_;
  EvalResultSet current_;
  std::vector<EvalResultSet> images_;
  std::optional<EvalResultSet> summary_;
  CatalogStarList sample_;
  std::vector<CatalogStar*> sampleOrder_;
  std::mutex currentMutex_;
  std::vector<std::uint16_t> medianStack_;
  std::int32_t width_ = 0, height_ = 0;
  EvalImagesSettings settings_;
  std::int64_t startMicros_ = 0;
  StageThread thread_;
  std::atomic<bool> running_{false}, startPending_{false};
};
