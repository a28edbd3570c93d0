#include "viewer/poss_adjustments.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/printf_text.h"

namespace {

struct FieldRange {
  double low, high;
  double factor;  // slider units per value unit
  double offset;  // slider position of 0
  int sliderMax;
  const char* clampFormat;
};

FieldRange RangeOf(PossField field) {
  switch (field) {
    case PossField::kShiftX:
    case PossField::kShiftY:
      return {-10.0, 10.0, 100.0, 1000.0, 2000, "%.2f"};
    case PossField::kRotation:
      return {-180.0, 180.0, 10.0, 1800.0, 3600, "%.1f"};
    case PossField::kScale:
      return {0.01, 30.0, 100.0, 0.0, 1000, "%.2f"};  // scales above 10 at the right end
    case PossField::kTransparency:
      break;
  }
  return {0.0, 100.0, 10.0, 0.0, 1000, "%.1f"};
}

}  // namespace

PossEditValue ReadPossEdit(PossField field, std::string_view text) {
  const FieldRange r = RangeOf(field);
  PossEditValue out;
  out.value = std::atof(std::string(text).c_str());
  if (out.value > r.high) {
    out.value = r.high;
    out.writeBack = PrintfText(r.clampFormat, out.value);
  } else if (out.value < r.low) {
    out.value = r.low;
    // A scale typed from its first digit passes through values below the least one.
    if (field != PossField::kScale) out.writeBack = PrintfText(r.clampFormat, out.value);
  }
  return out;
}

int PossSliderMax(PossField field) {
  return RangeOf(field).sliderMax;
}

int PossSliderPosition(PossField field, double value) {
  const FieldRange r = RangeOf(field);
  return std::clamp(static_cast<int>(std::floor(value * r.factor + r.offset + 0.5)), 0,
                    PossSliderMax(field));
}

double PossSliderValue(PossField field, int position) {
  const FieldRange r = RangeOf(field);
  return std::clamp((position - r.offset) / r.factor, r.low, r.high);
}

std::string PossSliderText(PossField field, double value) {
  return PrintfText(field == PossField::kScale ? "%.2f" : "%.1f", value);
}

std::string PossRegisteredText(PossField field, double value) {
  return PrintfText(field == PossField::kRotation ? "%.1f" : "%.2f", value);
}
