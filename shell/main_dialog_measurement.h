#pragma once
// The main dialog's settings of object measurements: the apertures and the centroid radius.

#include <cstdint>

class CSkyloomDlg;
struct ApertureSettings;

namespace shell {

const ApertureSettings& Aperture(const CSkyloomDlg& main);
std::int32_t MeasurementRadius(const CSkyloomDlg& main);

}  // namespace shell
