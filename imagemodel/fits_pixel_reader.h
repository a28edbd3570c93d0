#pragma once
// The primary data unit of a FITS image (BITPIX 8, 16, 32, -32, -64), read in one piece and
// mapped into the unsigned 16-bit working range.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "imagemodel/fits_file.h"
#include "imagemodel/fits_sample_buffer.h"

// What the active observatory says about scaling; default-constructed when none is active.
struct FitsScaleOptions {
  bool applyQFactor = false;
  double qFactor = 1.0;
  bool overrideBscale = false;
  double bscale = 1.0;
  bool overrideBzero = false;
  double bzero = 32768.0;
};

class FitsPixelReader;

// Bias and dark frames subtracted while copying; each must have the size of the light.
struct FitsCalibration {
  const FitsPixelReader* bias = nullptr;
  const FitsPixelReader* dark = nullptr;
  bool subtractBiasFromDark = false;
  bool scaleByExposure = false;
};

class FitsPixelReader {
 public:
  // False, with nothing held, for an unreadable header, an unsupported BITPIX, an image
  // without two positive axes (NAXIS below 2), or a data unit shorter than width x height samples.
  // The samples go into buffer when one is given (reused while this reader is open; the
  // caller keeps it alive), else into storage of the reader's own.
  bool Open(std::string_view path, const FitsScaleOptions& options = {},
            FitsSampleBuffer* buffer = nullptr);
  void Close() { *this = FitsPixelReader(); }

  // The mapped value (not clamped); nothing outside the image. Row 0 is stored first.
  std::optional<double> GetPixel(int column, int row) const;
  // Mapped values of one row into out (width values).
  void MapRow(int row, std::span<double> out) const;
  // Fills width x height values clamped to 0..65535 and truncated; with calibration each is
  // value - bias - dark + 0.5. Returns their mean; nothing when a size does not fit, or when out
  // holds the samples and they do not convert in place there.
  std::optional<double> CopyTo16(std::span<std::uint16_t> out,
                                 const FitsCalibration* calibration = nullptr) const;

  // True when out shares memory with the stored samples (read into lent memory).
  bool SamplesIn(std::span<const std::uint16_t> out) const;
  // CopyTo16 may convert the samples where they lie: 16-bit samples at the usual offset.
  bool ConvertsInPlace() const;
  // The samples moved into storage of the reader's own; false when it cannot be had.
  bool KeepOwnSamples();

  const FitsFile& header() const { return header_; }
  int bitpix() const { return bitpix_; }
  int width() const { return width_; }
  int height() const { return height_; }
  double exposure() const { return exposure_; }
  double bscale() const { return bscale_; }
  double bzero() const { return bzero_; }
  double qFactor() const { return qFactor_; }
  bool qFactorApplied() const { return applyQFactor_; }
  bool saturated32() const { return saturated32_; }
  bool bscaleOverridden() const { return overrideBscale_; }
  bool bzeroOverridden() const { return overrideBzero_; }

 private:
  template <class F>
  auto WithSampleType(F&& f) const;
  template <class T>
  double RawAt(std::size_t index) const;
  bool ReadSamples(std::string_view path, FitsSampleBuffer* shared);
  void ApplyOptions(const FitsScaleOptions& options);
  void ScaleAutomatically(bool bscalePresent, bool bzeroPresent);
  void StretchFromStatistics();
  void TestSaturation();
  double Divisor() const;
  std::size_t SampleBytes() const;

  // The samples as stored (big-endian), converted on each access.
  FitsSampleBuffer own_;
  const unsigned char* data_ = nullptr;
  std::size_t sampleCount_ = 0;
  FitsFile header_;
  int bitpix_ = 0;
  int width_ = 0;
  int height_ = 0;
  double exposure_ = 0.0;
  double bscale_ = 1.0;
  double bzero_ = 0.0;
  double qFactor_ = 1.0;
  bool saturated32_ = false;
  bool applyQFactor_ = false;
  bool overrideBscale_ = false;
  bool overrideBzero_ = false;
};
