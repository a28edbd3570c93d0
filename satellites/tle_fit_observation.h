#pragma once
// One observation of a satellite as the residuals and the differential correction take it.

#include <functional>
#include <string>
#include <string_view>

struct TleFitObservation {
  double jd = 0;     // UTC Julian Date
  double ra = 0;     // degrees, J2000
  double dec = 0;    // degrees, J2000
  std::string text;  // the observation's line, shown in residual lines
};

// Where the residual lines (wParam 1) and the fit's progress lines (wParam 0) go; may be empty.
using TleFitProgress = std::function<void(int wParam, std::string_view text)>;
