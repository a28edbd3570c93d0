#pragma once
// The xy list a plate-solve request carries: a FITS file of an empty primary unit and one
// binary table of the brightest sources (X, Y, FLUX, BACKGROUND as big-endian floats), with the
// image's size.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "astrometry/source_detection.h"

class RunStatusPort;
struct SkyBackgroundSettings;
class ImgFrame;

inline constexpr std::int32_t kReferenceXYRows = 9000;
inline constexpr std::int32_t kBatchXYRows = 300;

// One 80-column card: keyword, '=', then the value text (with its comment). A numeric or
// logical value, whose own text ends at the first blank, is moved right to end in column 30.
std::string XYHeaderCard(std::string_view keyword, std::string_view valueText, bool isString);

// The whole file for the first rowLimit sources, each row x, y, flux, background (none for a
// negative limit).
std::vector<unsigned char> EncodeXYList(std::span<const DetectedSource> sources,
                                        std::int32_t rowLimit, std::int32_t imageWidth,
                                        std::int32_t imageHeight);

// The Standard extractor at downsample into the xy list at path; found receives the number of
// sources extracted. log adds the downsample and source-count lines to the plate-solve log.
bool GenerateXYList(const RunStatusPort& status, const SkyBackgroundSettings& sky, ImgFrame& frame,
                    const std::string& path, std::int32_t downsample, bool log,
                    std::uint32_t& found, std::int32_t rowLimit);
// The same with the simplexy detector.
bool GenerateXYListExtended(const RunStatusPort& status, ImgFrame& frame, const std::string& path,
                            std::int32_t downsample, bool log, std::uint32_t& found,
                            std::int32_t rowLimit);
