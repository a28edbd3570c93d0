#pragma once
// The confidence model of the navigator's computation: each track's stamp stacks and features
// with the built-in scores, and the outside classifier over every computed track.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "review/track_confidence.h"

class ImgFrame;

namespace review {

class StampConfidenceModel : public TrackConfidenceModel {
 public:
  // first: the set's first frame while the computation runs; referenceTime: the motion stacks'
  // reference-time choice (0 first image, 1 mean, 2 last); autoRunActive: the classifier's
  // stored model choice may be overridden.
  StampConfidenceModel(std::function<ImgFrame*()> first,
                       std::function<std::int32_t()> referenceTime,
                       std::function<bool()> autoRunActive);

  std::unique_ptr<Worker> NewWorker(const ConfidenceWorkerRecord& record) override;
  std::optional<std::vector<double>> ClassifySvm(std::span<const TrackFeatures> records) override;

 private:
  std::function<ImgFrame*()> first_;
  std::function<std::int32_t()> referenceTime_;
  std::function<bool()> autoRunActive_;
};

}  // namespace review
