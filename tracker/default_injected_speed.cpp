#include "tracker/default_injected_speed.h"

#include <cmath>
#include <vector>

#include "imagemodel/fits_file.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/wcs_loader.h"
#include "improc/list_statistics.h"

double DefaultInjectedSpeed(std::span<const std::string> paths, double pixelsPerExposure) {
  if (paths.empty()) return 0.0;
  ImgFrame first;
  FitsFile header;
  std::int32_t naxis1 = 0, naxis2 = 0;
  if (!LoadWCSFromFITS(first.plateSolution(), paths.front()) ||
      !header.Read(paths.front(), false) || !header.GetInt("NAXIS1", naxis1) ||
      !header.GetInt("NAXIS2", naxis2))
    return 0.0;
  first.SetSize(naxis1, naxis2);
  first.SetPlateSolutionValid(true);
  first.UpdatePlateGeometry();
  std::vector<double> exposures;
  for (const std::string& path : paths) {
    double exposure = 0.0;
    first.ReadExposure(path, exposure);
    exposures.push_back(exposure);
  }
  const double median = MedianOfList(exposures);
  // Without an exposure there is no speed of one pixel per exposure.
  if (!(median > 0.0)) return 0.0;
  const double perSecond = pixelsPerExposure / median;
  return 60.0 * first.pixelScale() * std::sqrt(perSecond * perSecond + 1e-24);
}
