#pragma once
// The xy lists clients upload: a FITS file whose first extension is a binary table of four
// big-endian floats X, Y, FLUX and BACKGROUND, with the image size in IMAGEW and IMAGEH.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace solve_service {

inline constexpr std::size_t kMaxXyRows = 131072;
inline constexpr int kMaxImageSide = 1000000;

struct XyStar {
  float x = 0;
  float y = 0;
  float flux = 0;
  float background = 0;
};

struct XyList {
  int imageWidth = 0;
  int imageHeight = 0;
  std::vector<XyStar> stars;
};

// The list, or nothing with the reason in error.
std::optional<XyList> ParseXyList(std::span<const unsigned char> bytes, std::string& error);

}  // namespace solve_service
