#pragma once
// settings_apply_transforms.dat: version word 0x20000, then the 8264-byte settings record
// (the coefficients path as UTF-16, the two switches, the source and the method).

#include <span>
#include <vector>

#include "lightcurves/transform_applier.h"

inline constexpr std::size_t kTransformSettingsBytes = 8264;

std::vector<unsigned char> TransformSettingsFileBytes(const TransformSettings& s);
// Only version 0x20000 is read; anything else gives the defaults.
TransformSettings ReadTransformSettings(std::span<const unsigned char> file);
