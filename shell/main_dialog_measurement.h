#pragma once
// The main dialog's settings of object measurements: the apertures and the centroid radius.

#include <cstdint>

#include "astrometry/aperture_measurement.h"

class CSkyloomDlg;
class FilterTable;
struct ImgFrameLoadOptions;

namespace shell {

// A copy of the shared record, taken whole while no editor replaces it.
ApertureSettings Aperture(const CSkyloomDlg& main);
// Replaces the shared record whole.
void ReplaceAperture(CSkyloomDlg& main, const ApertureSettings& settings);
// Replaces the shared record and writes aperture_settings_conf.dat; false when the file could
// not be written (the record is replaced all the same).
bool PublishAperture(CSkyloomDlg& main, const ApertureSettings& settings);
std::int32_t MeasurementRadius(const CSkyloomDlg& main);

// The keywords and translations that frame loading applies, copied.
void ApplyFilterTranslator(const CSkyloomDlg& main, ImgFrameLoadOptions& options);
void SetFilterTranslator(CSkyloomDlg& main, const FilterTable& table);

}  // namespace shell
