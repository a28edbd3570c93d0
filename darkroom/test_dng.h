#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace darkroom {

// A small uncompressed 16-bit CFA DNG for tests.
struct TestDng {
  int width = 32;
  int height = 24;
  std::string make = "SONY";
  std::string model = "Test Camera";
  std::array<std::uint8_t, 4> cfaPattern{0, 1, 1, 2};  // 0 red, 1 green, 2 blue
  std::vector<std::uint16_t> pixels;                   // width x height, row by row
  std::string dateTime = "2021:03:04 05:06:07";
  std::array<std::uint32_t, 2> exposure{1, 2};  // numerator, denominator
  std::array<std::uint32_t, 2> fNumber{4, 1};
  std::array<std::uint32_t, 2> focalLength{50, 1};
  std::uint16_t iso = 800;
  std::vector<double> colorMatrix;  // ColorMatrix1, nine values; none when empty
};

std::vector<std::uint8_t> TestDngBytes(const TestDng& dng);
bool WriteTestDng(const std::string& path, const TestDng& dng);

}  // namespace darkroom
