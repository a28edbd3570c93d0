#pragma once
// The hand adjustments of the sky-survey overlay: each edit's clamping and write-back, and the
// slider positions of the values.

#include <optional>
#include <string>
#include <string_view>

enum class PossField { kShiftX, kShiftY, kRotation, kScale, kTransparency };

struct PossEditValue {
  double value = 0.0;
  std::optional<std::string> writeBack;  // the edit's new text when the value was clamped
};

// The edit's text read as a number and clamped: shifts -10..10, rotation -180..180, scale
// 0.01..30 (only the upper end written back), transparency 0..100.
PossEditValue ReadPossEdit(PossField field, std::string_view text);

// Shifts 0..2000 (value x 100 + 1000), rotation 0..3600 (x 10 + 1800), scale 0..1000 (x 100,
// so a scale above 10 puts the slider at its end), transparency 0..1000 (x 10).
int PossSliderMax(PossField field);
int PossSliderPosition(PossField field, double value);
double PossSliderValue(PossField field, int position);

// The edit text after a slider move ("%.1f", scale "%.2f").
std::string PossSliderText(PossField field, double value);
// The edit text after a registration ("%.2f", rotation "%.1f").
std::string PossRegisteredText(PossField field, double value);
