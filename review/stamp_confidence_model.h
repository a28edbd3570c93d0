#pragma once
// The confidence model of the navigator's computation: each track's stamp stacks and features
// with the built-in scores, and the outside classifier over every computed track.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "imagemodel/wcs_solution.h"
#include "review/track_confidence.h"

class CConfig;
class ImgFrame;

namespace review {

class StampConfidenceModel : public TrackConfidenceModel {
 public:
  // Main thread, before the workers start. first: the set's first frame while the computation
  // runs; referenceTime: the motion stacks' reference-time choice (0 first image, 1 mean, 2
  // last); autoRunActive: the classifier's stored model choice may be overridden by the
  // automatic run's overrides; frameSolutions: the frames' own plate solutions, along whose sky
  // the stacks are cut (empty: the pixel grid).
  void Prepare(ImgFrame* first, std::int32_t referenceTime, bool autoRunActive,
               const CConfig* overrides = nullptr, std::vector<WCSSolution> frameSolutions = {});

  std::unique_ptr<Worker> NewWorker(const ConfidenceWorkerRecord& record) override;
  std::optional<std::vector<double>> ClassifySvm(std::span<const TrackFeatures> records) override;

 private:
  ImgFrame* first_ = nullptr;
  std::int32_t referenceTime_ = 1;
  bool autoRunActive_ = false;
  const CConfig* overrides_ = nullptr;
  std::vector<WCSSolution> frameSolutions_;
};

}  // namespace review
