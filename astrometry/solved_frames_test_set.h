#pragma once
// For the reference-choice and alignment tests: star fields written as 16-bit FITS files, with
// or without a TAN plate solution at 1 arcsec per pixel, listed by a stand-in image set and
// loaded as the run frames of a holder of the run's ports on the CPU or on the OpenCL device.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "astrometry/test_star_field.h"
#include "compute/compute_device.h"
#include "compute/opencl_devices.h"
#include "foundation/printf_text.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/wcs_loader.h"
#include "tests/run_ports_double.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace varnu::test {

inline constexpr double kDegreesPerPixel = 1.0 / 3600.0;

struct TanHeader {
  double crpix1 = 0.0, crpix2 = 0.0;                         // in the program's pixel positions
  double cd11 = -kDegreesPerPixel, cd22 = kDegreesPerPixel;  // negated both: turned by 180
  double cd12 = 0.0, cd21 = 0.0;
  bool markedReference = false;  // T_IS_REF = 'T'
};

inline void WriteStarFits(const std::string& path, const TestFrame& image, int width, int height,
                          const std::optional<TanHeader>& tan) {
  std::vector<std::string> more = {FitsCardText("BZERO", "32768"), FitsCardText("BSCALE", "1"),
                                   FitsCardText("DATE-OBS", "'2024-03-01T20:00:00.000'"),
                                   FitsCardText("EXPTIME", "60.0")};
  if (tan) {
    for (auto [key, value] : std::vector<std::pair<const char*, std::string>>{
             {"CTYPE1", "'RA---TAN'"},
             {"CTYPE2", "'DEC--TAN'"},
             {"CRVAL1", "150.0"},
             {"CRVAL2", "20.0"},
             {"CRPIX1", std::to_string(tan->crpix1 + kFitsPixelOffset)},
             {"CRPIX2", std::to_string(tan->crpix2 + kFitsPixelOffset)},
             {"CD1_1", PrintfText("%.15G", tan->cd11)},
             {"CD1_2", PrintfText("%.15G", tan->cd12)},
             {"CD2_1", PrintfText("%.15G", tan->cd21)},
             {"CD2_2", PrintfText("%.15G", tan->cd22)}})
      more.push_back(FitsCardText(key, value));
    if (tan->markedReference) more.push_back(FitsCardText("T_IS_REF", "'T'"));
  }
  std::vector<unsigned char> bytes = FitsHeaderBytes(ImageCards(16, width, height, more));
  std::vector<std::int16_t> samples;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      samples.push_back(static_cast<std::int16_t>(image.view().At(x, y) - 32768));
  Append(bytes, FitsDataBytes(samples));
  WriteFileBytes(path, bytes);
}

// Holder: the main dialog or the run ports' double.
template <class Holder>
struct SolvedFramesOf {
  SolvedFramesOf(int width, int height, bool openCl) : width(width), height(height) {
    if (openCl) WriteFileBytes(data.path() / "cpu_only.conf", {0});
    int count = 0;
    openClAvailable = CountOpenCLGpuDevices(count) && count > 0;
    main.imageSet = &set;
  }

  void Add(const TestFrame& image, const std::optional<TanHeader>& tan) {
    const std::string path = dir.str() + "/img" + std::to_string(paths.size()) + ".fits";
    WriteStarFits(path, image, width, height, tan);
    paths.push_back(path);
    set.SetFiles(paths, width, height);
  }

  // The listed files as the run's frames, each to be saved.
  bool LoadRunFrames() {
    const auto frames = static_cast<int>(paths.size());
    main.runDevice = std::make_unique<ComputeDevice>(main.ComputeChoice());
    if (!main.runDevice->Init(std::uint64_t(frames) * width * height * 2, frames, width, height,
                              false))
      return false;
    for (int k = 0; k < frames; ++k) {
      auto frame = std::make_unique<ImgFrame>();
      frame->SetOwner(&main);
      frame->AttachDevice(main.runDevice.get());
      if (frame->LoadFits(paths[std::size_t(k)], k) != ImgFrame::kLoaded) return false;
      frame->LoadPlateSolution();
      frame->savingEnabled = true;
      main.runFrames.push_back(std::move(frame));
    }
    return true;
  }

  std::vector<std::uint16_t> Pixels(int k) const {
    const auto p = main.runFrames[std::size_t(k)]->pixels();
    return {p.begin(), p.end()};
  }

  const int width, height;
  bool openClAvailable = false;
  ScopedDataDir data;
  TempDir dir;
  Holder main;
  FakeImageSet set;
  std::vector<std::string> paths;
};

using SolvedFramesSet = SolvedFramesOf<RunPortsDouble>;

}  // namespace varnu::test
