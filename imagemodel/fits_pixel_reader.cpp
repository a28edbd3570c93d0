#include "imagemodel/fits_pixel_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/regular_file.h"

namespace {

template <class T>
struct SampleType {
  using type = T;
};

// One big-endian sample; memcpy and the byte swap let the compiler vectorise loops over it.
template <class T>
inline T LoadBigEndian(const unsigned char* data, std::size_t index) {
  if constexpr (sizeof(T) == 1) {
    return static_cast<T>(data[index]);
  } else if constexpr (sizeof(T) == 2) {
    std::uint16_t bits;
    std::memcpy(&bits, data + index * 2, 2);
    return static_cast<T>(__builtin_bswap16(bits));
  } else if constexpr (sizeof(T) == 4) {
    std::uint32_t bits;
    std::memcpy(&bits, data + index * 4, 4);
    bits = __builtin_bswap32(bits);
    T value;
    std::memcpy(&value, &bits, 4);
    return value;
  } else {
    std::uint64_t bits;
    std::memcpy(&bits, data + index * 8, 8);
    bits = __builtin_bswap64(bits);
    T value;
    std::memcpy(&value, &bits, 8);
    return value;
  }
}

inline std::uint16_t Clamp16(double value) {
  const double clamped = value > 0.0 ? (value < 65535.0 ? value : 65535.0) : 0.0;
  return static_cast<std::uint16_t>(static_cast<std::int32_t>(clamped));
}

// The build's -O2 leaves these loops scalar; they are the cost of every frame load.
#if defined(__GNUC__) && !defined(__clang__)
#define VARNU_VECTORISE __attribute__((optimize("O3")))
#else
#define VARNU_VECTORISE
#endif

// Signed 16-bit samples with the usual offset of 32768; returns the sum of the outputs.
VARNU_VECTORISE std::uint64_t CopyOffsetSixteenBit(const unsigned char* __restrict data,
                                                   std::uint16_t* __restrict out, std::size_t n) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = static_cast<std::uint16_t>(LoadBigEndian<std::uint16_t>(data, i) ^ 0x8000u);
    sum += out[i];
  }
  return sum;
}

// The same where the samples lie.
VARNU_VECTORISE std::uint64_t FlipOffsetSixteenBit(std::uint16_t* pixels, std::size_t n) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    pixels[i] = static_cast<std::uint16_t>(__builtin_bswap16(pixels[i]) ^ 0x8000u);
    sum += pixels[i];
  }
  return sum;
}

template <class T>
VARNU_VECTORISE std::uint64_t CopyScaled(const unsigned char* __restrict data,
                                         std::uint16_t* __restrict out, std::size_t n, double scale,
                                         double zero, double divisor) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = Clamp16((static_cast<double>(LoadBigEndian<T>(data, i)) * scale + zero) / divisor);
    sum += out[i];
  }
  return sum;
}

// The value at rank k (0-based) of values, on a copy; 1 and 2 values as the statistics want.
double RankOf(std::vector<double> values, std::size_t k) {
  if (values.empty()) return 0.0;
  if (values.size() == 1) return values[0];
  if (values.size() == 2) return (values[0] + values[1]) / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  return values[k];
}

}  // namespace

template <class F>
auto FitsPixelReader::WithSampleType(F&& f) const {
  switch (bitpix_) {
    case 8:
      return f(SampleType<std::uint8_t>{});
    case 16:
      return f(SampleType<std::int16_t>{});
    case 32:
      return f(SampleType<std::int32_t>{});
    case -32:
      return f(SampleType<float>{});
    default:
      return f(SampleType<double>{});
  }
}

template <class T>
double FitsPixelReader::RawAt(std::size_t index) const {
  return static_cast<double>(LoadBigEndian<T>(data_, index));
}

bool FitsPixelReader::Open(std::string_view path, const FitsScaleOptions& options,
                           FitsSampleBuffer* buffer) {
  Close();
  if (!header_.Read(path, false)) return false;
  std::int32_t bitpix = 0, naxis = 0, width = 0, height = 0;
  header_.GetInt("BITPIX", bitpix);
  header_.GetInt("NAXIS", naxis);
  header_.GetInt("NAXIS1", width);
  header_.GetInt("NAXIS2", height);
  bitpix_ = bitpix;
  width_ = width;
  height_ = height;
  const bool bscalePresent = header_.GetDouble("BSCALE", bscale_);
  if (!bscalePresent) bscale_ = 1.0;
  const bool bzeroPresent = header_.GetDouble("BZERO", bzero_);
  if (!header_.GetDouble("EXPTIME", exposure_)) header_.GetDouble("EXPOSURE", exposure_);
  const bool supported =
      bitpix == 8 || bitpix == 16 || bitpix == 32 || bitpix == -32 || bitpix == -64;
  if (!supported || naxis < 2 || width <= 0 || height <= 0 || !ReadSamples(path, buffer)) {
    Close();
    return false;
  }
  ApplyOptions(options);
  if (header_.Lookup("Q_FACTOR")) applyQFactor_ = false;
  if (!overrideBscale_ && !overrideBzero_)
    ScaleAutomatically(bscalePresent || overrideBscale_, bzeroPresent || overrideBzero_);
  if (bitpix_ == 32 && !applyQFactor_) TestSaturation();
  return true;
}

bool FitsPixelReader::ReadSamples(std::string_view path, FitsSampleBuffer* shared) {
  const std::optional<RegularFile> file = OpenRegularFile(path);
  if (!file) return false;
  const std::uint64_t count =
      static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(height_);
  const std::uint64_t sampleSize = static_cast<std::uint64_t>(std::abs(bitpix_) / 8);
  const std::uint64_t start = static_cast<std::uint64_t>(header_.headerSize());
  if (start > file->size || count > (file->size - start) / sampleSize) return false;
  const std::uint64_t bytes = count * sampleSize;
  // Read, not mapped: a file cut short by someone else while we read gives a short read and an
  // error instead of a fault on a page past its end.
  FitsSampleBuffer& buffer = shared ? *shared : own_;
  unsigned char* out = buffer.Reserve(bytes);
  if (!out || !ReadFullyAt(file->fd.get(), start, std::span(out, bytes))) return false;
  data_ = out;
  sampleCount_ = count;
  return true;
}

void FitsPixelReader::ApplyOptions(const FitsScaleOptions& options) {
  applyQFactor_ = options.applyQFactor;
  qFactor_ = options.qFactor;
  overrideBscale_ = options.overrideBscale;
  overrideBzero_ = options.overrideBzero;
  if (overrideBscale_) bscale_ = options.bscale;
  if (overrideBzero_) bzero_ = options.bzero;
}

void FitsPixelReader::ScaleAutomatically(bool bscalePresent, bool bzeroPresent) {
  if (bitpix_ == 8) return;
  if (bitpix_ == 16) {
    if (!bscalePresent && !bzeroPresent) {
      bscale_ = 1.0;
      bzero_ = 32768.0;
    }
    return;
  }
  StretchFromStatistics();
}

void FitsPixelReader::StretchFromStatistics() {
  const std::size_t step = std::max<std::size_t>(1, sampleCount_ / 16384);
  double minimum = 0.0, maximum = 0.0;
  bool seeded = false;
  std::vector<double> sample;
  sample.reserve(sampleCount_ / (step + 1) + 1);
  WithSampleType([&](auto type) {
    using T = typename decltype(type)::type;
    for (std::size_t i = 0; i < sampleCount_; ++i) {
      const double v = RawAt<T>(i);
      if (std::isfinite(v)) {
        if (!seeded) minimum = maximum = v, seeded = true;
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
      }
      if (i % (step + 1) == step && std::isfinite(v)) sample.push_back(v);
    }
  });
  if (maximum == 0.0 || !(maximum > minimum)) return;
  const std::size_t c = sample.size();
  const double median = RankOf(sample, c / 2);
  const double q01 = RankOf(sample, static_cast<std::size_t>(0.01 * static_cast<double>(c)));
  const double q25 = RankOf(sample, static_cast<std::size_t>(0.25 * static_cast<double>(c)));
  if (median >= 0.0 && median <= 3.0 && (65535.0 / maximum) * q01 >= 0.0) {
    bscale_ = 65535.0 / maximum;
    bzero_ = 0.0;
  } else if (median > 1.0 && minimum >= 0.0 && maximum < 70000.0) {
    bscale_ = 1.0;
    bzero_ = 0.0;
  } else if (median - q01 > 1.0 && maximum - q01 < 70000.0) {
    bscale_ = 1.0;
    bzero_ = -q01;
  } else {
    double s = 1.0 / std::max(1.0, median - q25);
    double z = -s * minimum;
    if (s * maximum + z < 64900.0) {
      s = 64900.0 / (maximum - minimum);
      z = -s * minimum;
    } else if (s * median + z > 6000.0) {
      z = 400.0 - s * median;
    }
    bscale_ = s;
    bzero_ = z + 600.0;
  }
}

void FitsPixelReader::TestSaturation() {
  std::minstd_rand random(static_cast<std::uint32_t>(sampleCount_));
  int above = 0;
  for (int i = 0; i < 100; ++i) {
    const int column = static_cast<int>(random() % static_cast<std::uint32_t>(width_));
    const int row = static_cast<int>(random() % static_cast<std::uint32_t>(height_));
    if (GetPixel(column, row).value_or(0.0) > 65535.0) ++above;
  }
  saturated32_ = above > 50;
}

double FitsPixelReader::Divisor() const {
  if (applyQFactor_) return qFactor_;
  return saturated32_ ? 65536.0 : 1.0;
}

std::optional<double> FitsPixelReader::GetPixel(int column, int row) const {
  if (column < 0 || column >= width_ || row < 0 || row >= height_) return std::nullopt;
  const std::size_t index = static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(column);
  const double raw =
      WithSampleType([&](auto type) { return RawAt<typename decltype(type)::type>(index); });
  return (raw * bscale_ + bzero_) / Divisor();
}

void FitsPixelReader::MapRow(int row, std::span<double> out) const {
  const std::size_t first = static_cast<std::size_t>(row) * static_cast<std::size_t>(width_);
  const std::size_t n = std::min(out.size(), static_cast<std::size_t>(width_));
  const double scale = bscale_, zero = bzero_, divisor = Divisor();
  WithSampleType([&](auto type) {
    using T = typename decltype(type)::type;
    const unsigned char* data = data_;
    for (std::size_t i = 0; i < n; ++i)
      out[i] = (static_cast<double>(LoadBigEndian<T>(data, first + i)) * scale + zero) / divisor;
  });
}

std::size_t FitsPixelReader::SampleBytes() const {
  return sampleCount_ * static_cast<std::size_t>(std::abs(bitpix_) / 8);
}

bool FitsPixelReader::SamplesIn(std::span<const std::uint16_t> out) const {
  const auto* from = reinterpret_cast<const unsigned char*>(out.data());
  const auto* to = from + out.size_bytes();
  return data_ && data_ < to && from < data_ + SampleBytes();
}

bool FitsPixelReader::ConvertsInPlace() const {
  return bitpix_ == 16 && bscale_ == 1.0 && bzero_ == 32768.0 && Divisor() == 1.0;
}

bool FitsPixelReader::KeepOwnSamples() {
  if (data_ == own_.Data()) return true;
  unsigned char* own = own_.Reserve(SampleBytes());
  if (!own) return false;
  std::memcpy(own, data_, SampleBytes());
  data_ = own;
  return true;
}

std::optional<double> FitsPixelReader::CopyTo16(std::span<std::uint16_t> out,
                                                const FitsCalibration* calibration) const {
  if (out.size() < sampleCount_ || sampleCount_ == 0) return std::nullopt;
  if (SamplesIn(out)) {
    if (calibration || !ConvertsInPlace() || data_ != reinterpret_cast<unsigned char*>(out.data()))
      return std::nullopt;
    return static_cast<double>(FlipOffsetSixteenBit(out.data(), sampleCount_)) /
           static_cast<double>(sampleCount_);
  }
  const unsigned char* data = data_;
  std::uint64_t sum = 0;
  if (calibration) {
    const auto sameSize = [&](const FitsPixelReader* other) {
      return !other || (other->width_ == width_ && other->height_ == height_);
    };
    if (!sameSize(calibration->bias) || !sameSize(calibration->dark)) return std::nullopt;
    double ratio = 1.0;
    if (calibration->dark && calibration->scaleByExposure && exposure_ > 0.0 &&
        calibration->dark->exposure_ > 0.0)
      ratio = exposure_ / calibration->dark->exposure_;
    const std::size_t w = static_cast<std::size_t>(width_);
    std::vector<double> light(w), bias(w, 0.0), dark(w, 0.0);
    for (int y = 0; y < height_; ++y) {
      MapRow(y, light);
      if (calibration->bias) calibration->bias->MapRow(y, bias);
      if (calibration->dark) calibration->dark->MapRow(y, dark);
      const bool minusBias = calibration->dark && calibration->subtractBiasFromDark;
      std::uint16_t* row = out.data() + static_cast<std::size_t>(y) * w;
      for (std::size_t x = 0; x < w; ++x) {
        const double d = calibration->dark ? (dark[x] - (minusBias ? bias[x] : 0.0)) * ratio : 0.0;
        row[x] = Clamp16(light[x] - bias[x] - d + 0.5);
        sum += row[x];
      }
    }
  } else if (ConvertsInPlace()) {
    sum = CopyOffsetSixteenBit(data, out.data(), sampleCount_);
  } else {
    sum = WithSampleType([&](auto type) {
      return CopyScaled<typename decltype(type)::type>(data, out.data(), sampleCount_, bscale_,
                                                       bzero_, Divisor());
    });
  }
  return static_cast<double>(sum) / static_cast<double>(sampleCount_);
}
