#pragma once
// For the cluster benchmarks: the 15-frame 1024x1024 night with a star moving one pixel a frame,
// written as 16-bit FITS files with a tangent-plane solution of 1 arcsec per pixel.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cluster/node_client.h"
#include "imagemodel/fits_file.h"

namespace cluster_bench {

namespace fs = std::filesystem;

constexpr int kFrames = 15, kSize = 1024;

inline std::string Card(const std::string& key, const std::string& value) {
  std::string c = key;
  c.resize(8, ' ');
  c += "= " + value;
  c.resize(80, ' ');
  return c;
}

// 16-bit frames: sky 1000 with noise 10, a star of peak 400 moving one pixel a frame.
inline std::vector<UploadFile> WriteNight(const fs::path& folder) {
  fs::create_directories(folder);
  std::mt19937 random(20240611);
  std::normal_distribution<double> noise(0.0, 10.0);
  std::vector<UploadFile> files;
  for (int k = 0; k < kFrames; ++k) {
    char date[64];
    std::snprintf(date, sizeof date, "'2024-03-01T20:%02d:00.000'", 2 * k);
    std::string header =
        Card("SIMPLE", "T") + Card("BITPIX", "16") + Card("NAXIS", "2") +
        Card("NAXIS1", std::to_string(kSize)) + Card("NAXIS2", std::to_string(kSize)) +
        Card("BZERO", "32768") + Card("BSCALE", "1") + Card("DATE-OBS", date) +
        Card("EXPTIME", "60.0") + Card("CTYPE1", "'RA---TAN'") + Card("CTYPE2", "'DEC--TAN'") +
        Card("CRVAL1", "150.0") + Card("CRVAL2", "20.0") + Card("CRPIX1", "512") +
        Card("CRPIX2", "512") + Card("CD1_1", "-0.000277777777778") + Card("CD1_2", "0.0") +
        Card("CD2_1", "0.0") + Card("CD2_2", "0.000277777777778");
    header += std::string("END").append(77, ' ');
    header.resize((header.size() + 2879) / 2880 * 2880, ' ');
    std::vector<unsigned char> data(static_cast<std::size_t>(kSize) * kSize * 2);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const double dx = x - (300.0 + k), dy = y - 512.0;
        const double v = 1000.0 + noise(random) + 400.0 * std::exp(-(dx * dx + dy * dy) / 2.88);
        const auto stored = static_cast<std::uint16_t>(std::lround(v) - 32768);
        const std::size_t at = (static_cast<std::size_t>(y) * kSize + x) * 2;
        data[at] = static_cast<unsigned char>(stored >> 8);
        data[at + 1] = static_cast<unsigned char>(stored & 0xff);
      }
    data.resize((data.size() + 2879) / 2880 * 2880, 0);
    const fs::path path = folder / ("img" + std::to_string(100 + k) + ".fits");
    std::ofstream out(path, std::ios::binary);
    out << header;
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    out.close();
    FitsFile fits;
    double t = 0.0;
    if (fits.Read(path.string(), false)) fits.GetObsTime(t);
    files.push_back({path.string(), path.filename().string(), t});
  }
  return files;
}

}  // namespace cluster_bench
