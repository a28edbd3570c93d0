#pragma once
// Run mode 20 and command-line mode 15: one comma-separated sources file per image of the run.

#include <optional>
#include <span>
#include <string>

#include "astrometry/star_measurement.h"

class CSkyloomDlg;

// "flux,is_saturated,sky,x,y" and one row per star, every line ended by CR LF.
std::string FormatSourcesFile(std::span<const StarMeasurement> stars);
// "<folder>/sources_img%04i.txt" of image number (from 1).
std::string SourcesFilePath(const std::string& folder, int imageNumber);

// Over the run's loaded frames in order; false when a file could not be written (after the
// "Unable to open output directory for writing" box).
bool RunSourceExtraction(CSkyloomDlg& main);

// Fills the main dialog's request from "program 15 downsample mode images output" and starts
// adding the image folder; the message when it could not.
std::optional<std::string> HandleCmdLine_SourceExtract(CSkyloomDlg& main);
