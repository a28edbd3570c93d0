#pragma once
// The speed at which an injected target moves a given number of pixels per exposure of a set
// of image files.

#include <span>
#include <string>

// Arcseconds per minute from the first file's plate solution and size and the median exposure
// (EXPTIME, else EXPOSURE) of all files; 0 without a plate solution or an exposure.
double DefaultInjectedSpeed(std::span<const std::string> paths, double pixelsPerExposure);
