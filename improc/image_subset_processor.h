#pragma once
// Bins, crops and tiles every image of the run into 16-bit FITS files, one folder per tile
// position; inside an automatic run it can start one further instance per tile folder.

#include <cstdint>
#include <set>
#include <string>

class CSkyloomDlg;

// The main dialog keeps one for the program's life; an empty output folder is derived from the
// first image's folder and then kept.
struct SubsetProcessor {
  std::string outputFolder;
  std::int32_t width = 0, height = 0;  // 0: not fixed
  std::int32_t cropTop = 0, cropRight = 0, cropBottom = 0, cropLeft = 0;
  bool percent = false;
  std::int32_t bin = 1;  // 1..4
  std::int32_t horizontalDivisions = 1, verticalDivisions = 1;
};

// The cut of an image of width x height: tile size and the origin of the cut.
struct SubsetGeometry {
  int tileWidth = 0, tileHeight = 0;
  int x0 = 0, y0 = 0;
};
SubsetGeometry ComputeSubsetGeometry(const SubsetProcessor& record, int width, int height);

// The run over the main dialog's frames; folders (when given) receives every tile folder. With
// finish set (the run thread) it ends the run itself.
void RunImageSubsets(CSkyloomDlg& main, SubsetProcessor& record, std::set<std::string>* folders,
                     bool finish);
