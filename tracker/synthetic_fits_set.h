#pragma once
// For the run tests: a synthetic set written as 16-bit FITS files with a TAN plate solution at
// 1 arcsec per pixel, one DATE-OBS per frame and 60 s exposures unless told otherwise, and an
// image-set stand-in that lists them.

#include <cstdio>
#include <string>
#include <vector>

#include "imagemodel/fits_test_files.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_frame.h"
#include "tests/test_support.h"
#include "tracker/track_slice_test_set.h"

inline std::string SyntheticDate(double seconds) {
  const int s = static_cast<int>(seconds);
  char text[64];
  std::snprintf(text, sizeof text, "'2024-03-01T%02d:%02d:%02d.000'", 20 + s / 3600, s / 60 % 60,
                s % 60);
  return text;
}

// The frames of square planes of side size (frame after frame), how often they were taken,
// and the files' width and height (0: size; pixels beyond the planes are 1000).
struct FitsFramesLayout {
  int frames = 0, size = 0;
  double interval = 120.0;
  int width = 0, height = 0;
  double ra = 150.0, dec = 20.0;  // degrees at the plate's reference pixel
  std::vector<std::pair<std::string, std::string>> cards = {};  // more cards: key, value
  std::string degreesPerPixel = "0.000277777777778";
  double start = 0.0;      // seconds of the first frame after 20:00
  double exposure = 60.0;  // seconds
};

// One file per frame, "img000.fits" on, in folder. BITPIX -32 stores each value plus a quarter.
inline std::vector<std::string> WriteFitsFrames(const std::string& folder,
                                                const std::vector<std::uint16_t>& pixels,
                                                const FitsFramesLayout& spec,
                                                bool plateSolved = true, int bitpix = 16) {
  using namespace varnu::test;
  const int width = spec.width == 0 ? spec.size : spec.width;
  const int height = spec.height == 0 ? spec.size : spec.height;
  std::vector<std::string> paths;
  for (int k = 0; k < spec.frames; ++k) {
    std::vector<std::string> more = {
        FitsCardText("DATE-OBS", SyntheticDate(spec.start + spec.interval * k)),
        FitsCardText("EXPTIME", std::to_string(spec.exposure))};
    if (bitpix == 16)
      more.insert(more.begin(), {FitsCardText("BZERO", "32768"), FitsCardText("BSCALE", "1")});
    for (const auto& [key, value] : spec.cards) more.push_back(FitsCardText(key, value));
    if (plateSolved) {
      for (auto [key, value] :
           std::vector<std::pair<const char*, std::string>>{{"CTYPE1", "'RA---TAN'"},
                                                            {"CTYPE2", "'DEC--TAN'"},
                                                            {"CRVAL1", std::to_string(spec.ra)},
                                                            {"CRVAL2", std::to_string(spec.dec)},
                                                            {"CRPIX1", std::to_string(width / 2)},
                                                            {"CRPIX2", std::to_string(height / 2)},
                                                            {"CD1_1", "-" + spec.degreesPerPixel},
                                                            {"CD1_2", "0.0"},
                                                            {"CD2_1", "0.0"},
                                                            {"CD2_2", spec.degreesPerPixel}})
        more.push_back(FitsCardText(key, value));
      // A third-order distortion whose terms are all zero: the plain tangent plane.
      for (const char* set : {"A", "B", "AP", "BP"})
        for (const char* term : {"_0_2", "_1_1", "_2_0", "_0_3", "_1_2", "_2_1", "_3_0"})
          more.push_back(FitsCardText(std::string(set) + term, "0.0"));
    }
    std::vector<unsigned char> bytes = FitsHeaderBytes(ImageCards(bitpix, width, height, more));
    std::vector<std::int16_t> samples(std::size_t(width) * height);
    std::vector<float> reals(samples.size());
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint16_t v = x < spec.size && y < spec.size
                                    ? pixels[(std::size_t(k) * spec.size + y) * spec.size + x]
                                    : 1000;
        samples[std::size_t(y) * width + x] = static_cast<std::int16_t>(v - 32768);
        reals[std::size_t(y) * width + x] = static_cast<float>(v) + 0.25f;
      }
    Append(bytes, bitpix == -32 ? FitsDataBytes(reals) : FitsDataBytes(samples));
    char name[32];
    std::snprintf(name, sizeof name, "img%03d.fits", k);
    paths.push_back(folder + "/" + name);
    WriteFileBytes(paths.back(), bytes);
  }
  return paths;
}

// The synthetic set of spec written by WriteFitsFrames; width and height may differ per call.
inline std::vector<std::string> WriteSyntheticFits(const std::string& folder,
                                                   const SyntheticSetSpec& spec,
                                                   bool plateSolved = true, int width = 0,
                                                   int height = 0, int bitpix = 16) {
  return WriteFitsFrames(folder, SyntheticPixels(spec),
                         {spec.frames, spec.size, spec.interval, width, height}, plateSolved,
                         bitpix);
}

class FakeImageSet : public ImageSetPort {
 public:
  std::vector<RunImageEntry> entries;
  bool adding = false;

  void SetFiles(const std::vector<std::string>& paths, int width, int height) {
    entries.clear();
    for (const std::string& p : paths) entries.push_back({p, width, height, 0.0, 0.0});
  }
  std::vector<RunImageEntry> RunEntries() const override { return entries; }
  bool IsAdding() const override { return adding; }
  bool HasNewFiles() const override { return false; }
  void SetSessionActive(bool) override {}
  void ClearPendingAdd() override {}
  void ClearList() override { entries.clear(); }
  bool AddFilesFromFolder(std::string_view, const std::vector<std::string>&, int) override {
    return false;
  }
  void PushObjectPositions(std::span<ImgFrame* const>) override {}
};
