#pragma once
// Cards that a FITS file saved from the view gets beyond its first frame's header.

#include "imagemodel/img_frame_writer.h"
#include "imagemodel/save_fits_options.h"

class WCSSolution;

// CDELT1/2 and CROTA1/2 (degrees) from the plate solution's CD matrix.
void SetPlateScaleCards(FitsExtraCards& cards, const WCSSolution& solution);

// The exposure the options choose: kept, dropped (first image) or replaced by the custom value;
// nothing is added where no exposure was written.
void ApplyExposureChoice(FitsExtraCards& cards, const SaveFitsOptions& options);
