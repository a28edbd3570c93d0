#pragma once
// The prepared flats of one calibration run by filter name ("none" for a single flat file):
// each flat's 16-bit image lives on the first frame's engine under 1000 + its entry number.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "imagemodel/fits_pixel_reader.h"

class ComputeEngine;

constexpr std::int32_t kFirstFlatBufferId = 1000;
inline constexpr const char* kSingleFlatKey = "none";

struct PreparedFlat {
  std::unique_ptr<FitsPixelReader> reader;
  double meanLevel = 0.0;
  std::int32_t bufferId = 0;
  std::string path;
};

using FlatTable = std::map<std::string, PreparedFlat, std::less<>>;

// What preparing a flat needs: the engine, the masters (null when not loaded), the options and
// the light's size.
struct FlatPreparation {
  ComputeEngine& engine;
  const FitsPixelReader* bias = nullptr;
  const FitsPixelReader* dark = nullptr;
  bool subtractBiasFromDark = false;
  bool calibrateFlat = false;
  bool scaleDark = false;
  int width = 0, height = 0;
};

// The flat's 16-bit image (bias and scaled dark taken off with calibrateFlat) into the next
// buffer; the entry is added when key is new.
void PrepareFlat(FlatTable& table, std::string_view key, std::unique_ptr<FitsPixelReader> reader,
                 std::string_view path, const FlatPreparation& how);
// The first flat of folder (name order) of the light's size whose filter is filter.
bool LoadFlatForFilter(std::string_view folder, FlatTable& table, std::string_view filter,
                       const FlatPreparation& how);
// False when the file does not open or differs in size (sizeDiffers then says which).
bool LoadSingleFlat(std::string_view path, FlatTable& table, const FlatPreparation& how,
                    bool& sizeDiffers);
const PreparedFlat* FindPreparedFlat(const FlatTable& table, std::string_view filter);
void ClearFlatTable(FlatTable& table);
