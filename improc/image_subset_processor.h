#pragma once
// Bins, crops and tiles every image of the run into 16-bit FITS files, one folder per tile
// position.

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>

class RunFramesPort;
class RunStatusPort;

// The main dialog keeps one for the program's life; an empty output folder is derived from the
// first image's folder and then kept.
struct SubsetProcessor {
  std::string outputFolder;
  // The output folder a run derived; only that one is emptied before its first image. A folder
  // the user named keeps what it holds.
  std::string derivedFolder;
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

// Tile (j, i) of a width x height image binned by bin: each output pixel is the truncated mean
// of its bin x bin source block, positions outside the image counting 0. tile holds
// tileWidth x tileHeight values.
void BinSubsetTile(std::span<const std::uint16_t> source, int width, int height,
                   const SubsetGeometry& geometry, int bin, int j, int i,
                   std::span<std::uint16_t> tile);

// The folder of tile (j, i): the output folder itself for a single tile, else the output folder
// followed by "<j>x<i>".
std::string SubsetTileFolder(const SubsetProcessor& record, int j, int i);

// Every image of the run's set tiled; folders (when given) receives every tile folder. stop is
// asked between images. False when the run must end as failed: the tiles do not fit in memory,
// a tile could not be written or stop said so.
bool WriteImageSubsets(const RunFramesPort& frames, const RunStatusPort& status,
                       SubsetProcessor& record, std::set<std::string>* folders,
                       const std::function<bool()>& stop);
