#include "tracker/adaptive_tracker_config.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "foundation/binary_io.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kFileName = "/tracker_conf_adaptive.dat";
constexpr std::size_t kMaxAdjustFileBytes = 1 << 20;
constexpr std::size_t kMaxAdjustLine = 4095;
constexpr std::size_t kMaxAdjustToken = 1023;

template <typename T, typename R>
bool Take(std::optional<R> value, T& out) {
  if (!value) return false;
  out = static_cast<T>(*value);
  return true;
}

std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::vector<std::string_view> SplitAtEquals(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find('=', start);
    if (end == std::string_view::npos) end = line.size();
    if (end > start) tokens.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return tokens;
}

double WrapDegrees(double value) {
  return std::fmod(value + 1440.0, 360.0);
}

}  // namespace

std::vector<unsigned char> EncodeAdaptiveTrackerConfig(const AdaptiveTrackerSettings& s) {
  ByteWriter w;
  w.Int32(kAdaptiveTrackerConfigVersion);
  w.Double(s.RateStart);
  w.Double(s.RateStop);
  w.Double(s.Step);
  w.Byte(s.LimitSpeed);
  w.Byte(s.LimitPA);
  w.Byte(s.ForceGranularity);
  w.Int32(s.Granularity);
  w.Double(s.SpeedMin);
  w.Double(s.SpeedMax);
  w.Double(s.PAMin);
  w.Double(s.PAMax);
  w.Byte(s.CropEdges);
  w.Int32(s.CropPixels);
  w.Byte(s.Multithreading);
  w.Int32(s.Threads);
  w.Byte(0);
  w.Double(0.0);
  return w.Take();
}

bool DecodeAdaptiveTrackerConfig(std::span<const unsigned char> bytes,
                                 AdaptiveTrackerSettings& settings) {
  if (bytes.size() < kAdaptiveTrackerConfigBytes) return false;
  ByteReader r(bytes);
  if (r.Int32() != kAdaptiveTrackerConfigVersion) return false;
  AdaptiveTrackerSettings s = settings;
  const bool ok =
      Take(r.Double(), s.RateStart) && Take(r.Double(), s.RateStop) && Take(r.Double(), s.Step) &&
      Take(r.Byte(), s.LimitSpeed) && Take(r.Byte(), s.LimitPA) &&
      Take(r.Byte(), s.ForceGranularity) && Take(r.Int32(), s.Granularity) &&
      Take(r.Double(), s.SpeedMin) && Take(r.Double(), s.SpeedMax) && Take(r.Double(), s.PAMin) &&
      Take(r.Double(), s.PAMax) && Take(r.Byte(), s.CropEdges) && Take(r.Int32(), s.CropPixels) &&
      Take(r.Byte(), s.Multithreading) && Take(r.Int32(), s.Threads);
  if (!ok) return false;
  settings = s;
  return true;
}

void LoadAdaptiveTrackerConfig(AdaptiveTrackerSettings& settings) {
  const std::string path = DataFolderFile(kFileName);
  if (path.empty()) return;
  auto bytes = ReadFileHead(path, kAdaptiveTrackerConfigBytes);
  if (bytes) DecodeAdaptiveTrackerConfig(*bytes, settings);
}

bool SaveAdaptiveTrackerConfig(const AdaptiveTrackerSettings& settings) {
  const std::string path = DataFolderFile(kFileName);
  return !path.empty() && WriteFileAtomic(path, EncodeAdaptiveTrackerConfig(settings));
}

void ApplyOpeningRates(AdaptiveTrackerSettings& settings, double medianExposure) {
  settings.RateStart = medianExposure * 0.25;
  settings.RateStop = 1e12;
  settings.Step = kStandardStep;
}

double RateToArcsecPerMinute(double secondsPerPixel, double pixelScale) {
  return std::sqrt(1.0 / (secondsPerPixel * secondsPerPixel) + 1e-24) * 60.0 * pixelScale;
}

double ArcsecPerMinuteToRate(double arcsecPerMinute, double pixelScale) {
  return 1.0 / (arcsecPerMinute / pixelScale / 60.0);
}

std::string ValidateAdaptiveTrackerSettings(const AdaptiveTrackerSettings& s) {
  if (!(s.RateStart >= 0.0001)) return "Start value must be 0.0001 or greater";
  if (!(s.Step >= 0.0001)) return "Step must be 0.0001 or greater";
  if (s.RateStart > s.RateStop) return "Start value must be less than stop value";
  return {};
}

// From the peak resident size of whole automatic runs: the program itself, the frames twice (as
// loaded and on the compute device, 16 bits each, a part released before the peak) and the
// median, spread and detection planes. The workers' row rings are small beside them.
double EstimateTrackerMemoryBytes(const AdaptiveTrackerSettings&, int imageCount, int naxis1,
                                  int naxis2) {
  constexpr double kProgramBytes = 80.0 * 1024 * 1024;
  constexpr double kBytesPerFramePixel = 3.5, kBytesPerPixel = 8.0;
  const double pixels = double(naxis1) * double(naxis2);
  return kProgramBytes + (kBytesPerFramePixel * imageCount + kBytesPerPixel) * pixels;
}

std::string FormatMemoryEstimate(double bytes) {
  constexpr double kKB = 1024.0, kMB = kKB * 1024.0, kGB = kMB * 1024.0;
  if (bytes < kKB) return Printf("Estimated memory usage = %.0f bytes", bytes);
  if (bytes < kMB) return Printf("Estimated memory usage = %.2f KB", bytes / kKB);
  if (bytes < kGB) return Printf("Estimated memory usage = %.2f MB", bytes / kMB);
  return Printf("Estimated memory usage = %.2f GB", bytes / kGB);
}

std::string FormatVectorCount(int count, bool limited) {
  char text[96];
  std::snprintf(text, sizeof text,
                limited ? "Total number of motion vectors = %i (limits)"
                        : "Total number of motion vectors = %i (4*X*Y)",
                count);
  return text;
}

void ApplyEphemerisLimits(AdaptiveTrackerSettings& s, ImageEphemerisRate first,
                          ImageEphemerisRate last) {
  const double lo = std::min(first.rate, last.rate);
  const double hi = std::max(first.rate, last.rate);
  s.SpeedMin = std::max(0.01, std::min(lo - 0.2, lo * 0.95));
  s.SpeedMax = std::max(hi + 0.2, hi * 1.05);
  double a, b;
  if (last.pa - first.pa > 180.0) {
    a = std::fmod(last.pa + 710.0, 360.0);
    b = std::fmod(first.pa + 730.0, 360.0);
  } else {
    a = std::fmod(first.pa + 710.0, 360.0);
    b = std::fmod(last.pa + 730.0, 360.0);
  }
  if (b - a > 180.0) {
    s.PAMin = b;
    s.PAMax = a;
  } else {
    s.PAMin = a;
    s.PAMax = b;
  }
  s.LimitSpeed = 1;
  s.LimitPA = 1;
}

MotionAdjustments ParseMotionAdjustments(std::string_view text) {
  MotionAdjustments adjust;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxAdjustLine) continue;
    const std::vector<std::string_view> tokens = SplitAtEquals(line);
    if (tokens.size() != 2 || tokens[0].size() > kMaxAdjustToken ||
        tokens[1].size() > kMaxAdjustToken)
      continue;
    const double value = ReadLeadingDouble(tokens[1]);
    if (EqualsNoCase(tokens[0], "SPEED_START")) adjust.speedStart = value;
    if (EqualsNoCase(tokens[0], "SPEED_STOP")) adjust.speedStop = value;
    if (EqualsNoCase(tokens[0], "PA_START")) adjust.paStart = value;
    if (EqualsNoCase(tokens[0], "PA_STOP")) adjust.paStop = value;
  }
  return adjust;
}

void ApplyMotionAdjustments(AdaptiveTrackerSettings& s, const MotionAdjustments& adjust) {
  s.SpeedMin = std::max(0.0001, s.SpeedMin + adjust.speedStart);
  s.SpeedMax = std::max(0.0001, s.SpeedMax + adjust.speedStop);
  s.PAMin = WrapDegrees(s.PAMin + adjust.paStart);
  s.PAMax = WrapDegrees(s.PAMax + adjust.paStop);
}

bool ApplyMotionAdjustFile(AdaptiveTrackerSettings& settings, std::string_view autoRunPath) {
  const std::string folder = GetDirectoryPart(autoRunPath);
  const std::string path = folder.empty() ? std::string(kMotionAdjustFileName)
                                          : folder + "/" + std::string(kMotionAdjustFileName);
  auto bytes = ReadWholeFile(path, kMaxAdjustFileBytes);
  if (!bytes) return false;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  ApplyMotionAdjustments(settings, ParseMotionAdjustments(text));
  return true;
}

void FillFromAutoRun(AdaptiveTrackerSettings& s, double medianExposure,
                     const AutoRunTrackerValues& v) {
  s.RateStart = medianExposure * 0.25;
  s.RateStop = 999999.0;
  s.Step = kStandardStep;
  s.ForceGranularity = v.forceGranularity;
  s.Granularity = v.granularity;
  if (v.shiftAmount > 0.0) s.Step = v.shiftAmount;
  if (v.maxStreak > 0.0) s.RateStart = medianExposure / v.maxStreak;
  s.LimitSpeed = v.limitSpeed;
  s.SpeedMin = v.speedMin;
  s.SpeedMax = v.speedMax;
  s.LimitPA = v.limitPA;
  s.PAMin = v.paMin;
  s.PAMax = v.paMax;
  s.CropEdges = v.cropEdges;
  s.CropPixels = v.cropPixels;
  s.Multithreading = v.multithreading;
  s.Threads = v.threads;
}

bool CanBuildMotionSteps(const AdaptiveTrackerSettings& s) {
  return s.RateStart >= 0.0001 && s.Step >= 0.0001 && !(s.RateStart > s.RateStop);
}

std::vector<MotionStepRow> BuildStepRows(const AdaptiveTrackerSettings& settings,
                                         const AdaptiveTrackerContext& context) {
  if (!context.buildSteps) return {};
  return context.buildSteps(settings);
}

int CountStepVectors(const AdaptiveTrackerSettings& settings, const AdaptiveTrackerContext& context,
                     std::span<const MotionStepRow> steps) {
  if ((settings.LimitSpeed || settings.LimitPA) && context.countLimited)
    return context.countLimited(settings, steps);
  const std::int64_t n = static_cast<std::int64_t>(steps.size());
  return static_cast<int>(std::min<std::int64_t>(4 * n * n, INT32_MAX));
}
