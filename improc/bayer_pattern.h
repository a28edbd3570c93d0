#pragma once
// Which 2 x 2 colour cell a debayer run takes for a frame: the one the settings name, else the
// frame's BAYERPAT card, else RGGB.

#include <cstdint>
#include <string>
#include <vector>

class FitsFile;

// Pattern code 1-8; a specified code (not 0) comes back unchanged. With log, the lines that
// explain the choice are appended to it.
std::int32_t GetBayerPattern(std::int32_t specified, const FitsFile& header,
                             std::vector<std::string>* log);
