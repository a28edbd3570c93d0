#pragma once
// The lightcurve's data settings window's rules over the record of lc_data_settings.dat
// (LightcurveDataSettings): outlier exclusion and the combining of neighbouring samples.

#include <string>

#include "lightcurves/lightcurve_settings.h"

using LcDataSettings = LightcurveDataSettings;

// False, settings untouched, when the file is missing or of another version.
bool LoadLcDataSettings(LcDataSettings& settings);
bool SaveLcDataSettings(const LcDataSettings& settings);
// The first refusal of OK, empty when the settings may be kept.
std::string CheckLcDataSettings(const LcDataSettings& settings);
