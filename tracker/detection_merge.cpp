#include "tracker/detection_merge.h"

#include <string>
#include <thread>
#include <vector>

#include "imagemodel/img_frame.h"
#include "tracker/slice_set.h"

void MergeDetections(const SliceSet& slices, const RunStatusPort& status, ImgFrame& first,
                     bool tracking) {
  ClearDetectionList(first.detections);
  const std::vector<SliceRecord*> records = slices.Records();
  const int count = static_cast<int>(records.size());
  if (tracking) {
    status.SetStatusText("Merging detections...");
    for (int i = 0; i < count; ++i) {
      status.SetStatusText("Merging detections (" + std::to_string(i + 1) + "/" +
                           std::to_string(count) + ")");
      if (const ImgFrame* f = records[i]->frame.get())
        first.detections.insert(first.detections.end(), f->detections.begin(), f->detections.end());
    }
  }
  status.SetStatusText("Clean up...");
  {
    std::vector<std::jthread> releases;
    for (SliceRecord* r : records)
      releases.emplace_back([r] {
        if (r->frame) r->frame->Release();
        r->frame.reset();
      });
  }
  status.SetStatusText("Waiting...");
}
