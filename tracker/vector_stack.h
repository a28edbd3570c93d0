#pragma once
// One motion vector on the compute engine: the count map, the above-background stack over the
// median and spread stacks, and the detector image (buffer 20).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "compute/count_limits.h"
#include "tracker/device_motion_planes.h"
#include "tracker/motion_group_rows.h"

class ComputeBuffer;
class ComputeEngine;
struct MotionArrays;

constexpr std::int32_t kDetectorImageId = 20;

// (int)(minThreshold / 200.0 x 100.0): half the frame's minimum threshold.
std::uint16_t VectorCountThreshold(std::uint16_t minThreshold);

// The per-motion chain of one tracking run. The count map goes through a table of the median
// and spread stacks, built on the first motion and kept while the stacks stay the engine's; on
// the device the table's marks and op 5's quotients are made once for every motion. The stacks
// and frames must not change in place while the object lives.
class VectorStack {
 public:
  explicit VectorStack(ComputeEngine& engine) : engine_(engine) {}

  // Runs the stacking operations for the motion arrays the engine holds; the detector image's
  // host copy, or empty when an operation failed.
  std::span<const std::uint16_t> Run(std::uint16_t minThreshold);

  // How many motions RunBatch takes at once on this set; 1 where the motions go one by one
  // through Run (on a device, or when a batch's images would take too much memory).
  std::int32_t BatchSize() const;
  // The detector images of the motions, in their order, each as Run would give it: on the
  // processor each motion goes through RunGroup on the next free worker. Empty when a stack is
  // missing. The images stay until the next batch.
  std::vector<std::span<const std::uint16_t>> RunBatch(std::span<const MotionArrays* const> motions,
                                                       std::uint16_t minThreshold);

  // Whether a run's motions go through PrepareGroups and RunGroup: on the processor.
  bool QueuesMotions() const;
  // Builds what every motion of a run reads at this threshold; false where the motions go
  // through Run or a stack is missing. RunGroup may then run on any number of workers at once,
  // each with its own rows, until the stacks or the threshold change.
  bool PrepareGroups(std::uint16_t minThreshold);
  // A few motions stacked together on the calling thread, their detector hits to sink.
  void RunGroup(MotionGroupRows& rows, std::span<const MotionArrays* const> motions,
                DetectorRowSink& sink) const;

 private:
  bool BuildCountTable(std::uint16_t threshold, bool bytes = true);
  bool CountOnCpu();
  bool CountOnDevice();
  ComputeBuffer* ClearedDetector();

  ComputeEngine& engine_;
  CountLimits limits_;
  DeviceMotionPlanes planes_;
  MotionGroupInput group_;
  std::vector<std::vector<std::uint16_t>> batch_;  // the detector images of a batch
  std::vector<std::unique_ptr<MotionGroupRows>> lanes_;
};

// One motion on its own (the table is built for it alone).
std::span<const std::uint16_t> StackVector(ComputeEngine& engine, std::uint16_t minThreshold);
