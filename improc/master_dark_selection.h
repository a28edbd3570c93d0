#pragma once
// The FITS files of a masters folder and the choice of the dark that suits a light.

#include <string>
#include <string_view>
#include <vector>

#include "imagemodel/fits_file.h"

struct MasterCandidate {
  std::string path;
  FitsFile header;
};

// The files of folder whose extension is fit, fits or fts (any case), whose header reads and
// whose NAXIS1 and NAXIS2 are width and height, in name order.
std::vector<MasterCandidate> ListMasterCandidates(std::string_view folder, int width, int height);

// EXPTIME, else EXPOSURE; false without either.
bool ReadHeaderExposure(const FitsFile& header, double& out);

// The nearest exposure, then the nearest CCD-TEMP (else SET-TEMP, else 999 degrees away); among
// equals the first in name order. False when no file of the folder fits.
bool SelectMasterDark(std::string_view folder, std::string& out, double exposure,
                      double temperature, int width, int height);
