#pragma once
// The standard-star measurement files of the generate-transforms window: one measurement a
// line, "%f,%i,%s,%f,%f,%f,%f,%f,%f,%f,%f" (time, image, band, position, magnitudes, errors,
// SNR, peak); and the standard magnitude a star gives for the band a user chose.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "photometry/standard_fields.h"
#include "photometry/std_mag_pairs.h"

std::string MeasurementFileText(std::span<const TransformMeasurement> measurements);
// Lines of 11 fields, and of 10 with peak 4000; others are skipped. Runs of commas are one.
std::vector<TransformMeasurement> ParseMeasurementFile(std::string_view text);

struct StandardMagnitude {
  double mag = -99.0;
  double err = -99.0;
  int band = 0;  // the band the measurement is stored with: the one chosen
};
// The star's magnitude and error in band (0 to 9) and the band the measurement records.
StandardMagnitude StandardMagnitudeOf(const StandardStar& star, int band);
