#pragma once
// The observatory of the loaded set and what it says about times and measurements.

#include <cstdint>

struct ApertureSettings;
struct DatasetObservatoryChoice;
struct Observatory;
struct ObservationTiming;

class ObservatoryPort {
 public:
  ObservatoryPort() = default;
  ObservatoryPort(const ObservatoryPort&) = delete;
  ObservatoryPort& operator=(const ObservatoryPort&) = delete;

  // Null when no observatory is active.
  virtual const Observatory* ActiveObservatory() const = 0;
  virtual ObservationTiming ActiveTiming() const = 0;
  virtual const DatasetObservatoryChoice& DatasetObservatory() const = 0;
  virtual bool IsStackedSet() const = 0;
  // A copy of the apertures of every measurement.
  virtual ApertureSettings Aperture() const = 0;
  // An object measured at an integer position is centroided in a box of twice this.
  virtual std::int32_t MeasurementRadius() const = 0;

 protected:
  ~ObservatoryPort() = default;
};
