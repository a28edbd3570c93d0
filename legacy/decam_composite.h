#pragma once
// "Create Composite": the detector files of one exposure (<root>/<detector>/<file>) joined into
// one mosaic in the geometry of the DECam focal plane, <root>/combined/<file>, after their sky
// backgrounds were brought to a common level.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imagemodel/fits_file.h"
#include "legacy/decam_settings.h"

struct DecamDetector {
  std::string name;  // upper case
  double column = 0, row = 0;
  double columnAdjustment = 0, rowAdjustment = 0;  // units of 4 unbinned pixels
  std::vector<std::uint16_t> pixels;               // empty: no data for this exposure
  int width = 0, height = 0;
  double background = 0;
  std::optional<FitsFile> header;
};

// The 62 science detectors in layout order.
std::vector<DecamDetector> InitDetectorLayout();

struct DecamCanvas {
  std::vector<std::uint16_t> pixels;
  int width = 0, height = 0;
};

// The detector's pixels of a 16-bit file, physical values; false leaves it empty.
bool ReadDetectorImage(const std::string& path, DecamDetector& detector);
// Brings each present detector to the median background of the present detectors.
void NormalizeDetectorBackgrounds(std::vector<DecamDetector>& layout, const DecamLog& log);
void PlaceDetectors(const std::vector<DecamDetector>& layout, int bin, bool instCal,
                    DecamCanvas& canvas, const DecamLog& log);
DecamCanvas CropCanvas(const DecamCanvas& canvas, double cropPercent);

// One exposure of the folder of one detector; false when nothing was written.
bool CreateCombineImage(const DecamSettings& settings, std::vector<DecamDetector>& layout,
                        const std::string& folder, const std::string& fileName,
                        const DecamLog& log);
// The thread body: the chosen file, or every FITS file of its folder with process all.
void CreateDecamComposites(const DecamSettings& settings, std::vector<DecamDetector>& layout,
                           const DecamLog& log);
