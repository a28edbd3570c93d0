#pragma once
// What a slice of the tracker's search reads of its run: the search parameters, this node's
// share of the motions, the pause, the shared progress and the status it reports to.

#include <cstdint>
#include <span>

#include "foundation/run_status_port.h"

class TrackingProgress;
struct TrackerParams;

// The status window's bar as the run last set it.
struct ShownProgressBar {
  int high = 100;
  int position = 0;
};

class TrackerRunContext {
 public:
  TrackerRunContext() = default;
  TrackerRunContext(const TrackerRunContext&) = delete;
  TrackerRunContext& operator=(const TrackerRunContext&) = delete;

  virtual const RunStatusPort& SliceStatus() const = 0;
  virtual const TrackerParams& SearchParams() const = 0;
  virtual int SearchReferenceTime() const = 0;
  // -1 outside a node's share of a cluster run.
  virtual std::int32_t NodeIndex() const = 0;
  virtual std::int32_t NodeCount() const = 0;
  virtual std::span<const std::uint16_t> NodeShares() const = 0;
  // Paused and not aborted.
  virtual bool IsSearchPaused() const = 0;
  virtual std::int64_t PausedSeconds() const = 0;
  virtual ShownProgressBar ShownBar() const = 0;
  // Counts the motions of all slices of the run.
  virtual TrackingProgress& SearchProgress() const = 0;
  // The threshold evaluation's time of a slice while it runs.
  virtual void StartSliceTiming(std::int32_t slice) const = 0;
  virtual void StopSliceTiming(std::int32_t slice) const = 0;

 protected:
  ~TrackerRunContext() = default;
};
