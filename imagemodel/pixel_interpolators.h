#pragma once
// Interpolation of 16-bit images and float grids at fractional positions, as the resampling
// operations use them per output pixel. Pixel (x, y) of an image lies at y * width + x.
// Positions further than 1e9 from the origin (or not a number) read nothing and give 0.

#include <cstdint>
#include <span>

inline constexpr std::int32_t kLanczosTableSize = 4096;

// The four pixels around (x, y); pixels outside the image are left out without renormalising.
double SampleBilinearUShort(std::span<const std::uint16_t> pixels, std::int32_t width,
                            std::int32_t height, double x, double y);
double SampleBilinearFloat(std::span<const float> values, std::int32_t width, std::int32_t height,
                           double x, double y);
double SampleBilinearUInt(std::span<const std::uint32_t> values, std::int32_t width,
                          std::int32_t height, double x, double y);

float CatmullRom(float p0, float p1, float p2, float p3, float t);

// Catmull-Rom over the 4 x 4 pixels around (x, y); 0 within two pixels of the edges.
double SampleBicubicUShort(std::span<const std::uint16_t> pixels, std::int32_t width,
                           std::int32_t height, double x, double y);

// The Lanczos kernel of order a over the distances -(a + 1) to a + 1, table.size() entries.
void BuildLanczosTable(std::span<float> table, std::int32_t a);

// Lanczos of order a over the (2a + 1) x (2a + 1) pixels around (x, y) with the table of
// BuildLanczosTable; negative lobes are damped once their share exceeds ringing. 0 to 65535.
double SampleLanczosUShort(std::span<const std::uint16_t> pixels, std::int32_t width,
                           std::int32_t height, double x, double y, std::span<const float> table,
                           std::int32_t a, float ringing);

// The result of SampleLanczosUShort from its sums of the positive and the negative terms
// (values and weights, the negative ones as magnitudes).
double LanczosFromSums(double sp, double wp, double sn, double wn, float ringing);
