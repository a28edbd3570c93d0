#pragma once
// Series of reprojected DECam images: their median reference pixel, their alignment onto one
// large canvas (<folder>_a/REG_<name>), and the time keywords copied from the compressed
// files into the files derived from them.

#include <string>
#include <utility>
#include <vector>

#include "legacy/decam_settings.h"

struct DecamCanvasSize {
  int width = 29000;
  int height = 26000;
};

// The files of the image's folder that take part (the image itself, or all with process all)
// whose name passes the test, in name order.
std::vector<std::string> DecamSeriesFiles(const DecamSettings& settings, bool compressed);

// The upper median of the folder's integer CRPIX1 and CRPIX2.
std::pair<int, int> GetMedianCrpix(const DecamSettings& settings, const DecamLog& log);

// The source pixel that lands on canvas (0, 0).
std::pair<int, int> DecamAlignmentShift(int crpix1, int crpix2, int width, int height,
                                        int medianCrpix1, int medianCrpix2, DecamCanvasSize size);

bool AlignDecamImage(const std::string& path, const std::string& outPath, int index, int count,
                     const DecamSettings& settings, DecamCanvasSize size, const DecamLog& log);
void AlignDecamImages(const DecamSettings& settings, const DecamLog& log,
                      DecamCanvasSize size = {});

// <name>.fits.fz gives <name>m4.fits.
std::string DerivedDecamFile(const std::string& compressedPath);
void InsertDecamTimeKeywords(const DecamSettings& settings, const DecamLog& log);
