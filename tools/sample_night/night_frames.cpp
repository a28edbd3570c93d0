#include "tools/sample_night/night_frames.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>
#include <span>

#include "foundation/printf_text.h"
#include "imagemodel/fits_card.h"
#include "imagemodel/img_frame_writer.h"
#include "platform/atomic_file_writer.h"

namespace {

constexpr int kBitpix = 16;
constexpr double kSky = 1000.0;
constexpr double kNoise = 10.0;
constexpr double kSigma = 1.6;  // pixels

// Numbers and logicals in fixed format, ending in column 30; strings from column 11.
std::string Card(std::string_view keyword, std::string_view value) {
  const bool text = value.starts_with('\'');
  std::string card = PadFitsKeyword(keyword) + "= " +
                     (text ? std::string(value)
                           : PrintfText("%20.*s", static_cast<int>(value.size()), value.data()));
  card.resize(kFitsCardSize, ' ');
  return card;
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

std::string Sexagesimal(double value, int fieldsPerUnit, bool sign) {
  const bool negative = value < 0;
  value = std::abs(value);
  const long total = std::lround(value * fieldsPerUnit);
  const long units = total / 3600, minutes = total / 60 % 60, seconds = total % 60;
  const std::string head = sign ? (negative ? "-" : "+") : "";
  return head + PrintfText("%02ld %02ld %02ld", units, minutes, seconds);
}

std::string DateObs(std::int64_t start) {
  const std::time_t t = static_cast<std::time_t>(start);
  std::tm utc{};
  gmtime_r(&t, &utc);
  return PrintfText("%04d-%02d-%02dT%02d:%02d:%02d.000", utc.tm_year + 1900, utc.tm_mon + 1,
                    utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

void AddSource(std::vector<double>& values, int width, int height, const DrawnSource& s) {
  const double amplitude = SourceAmplitude(s.magnitude);
  const int reach = static_cast<int>(std::ceil(6 * kSigma));
  // FITS pixel (1, 1) is index (0, 0).
  const double cx = s.at.x - 1, cy = s.at.y - 1;
  for (int y = std::max(0, static_cast<int>(cy) - reach);
       y <= std::min(height - 1, static_cast<int>(cy) + reach); ++y)
    for (int x = std::max(0, static_cast<int>(cx) - reach);
         x <= std::min(width - 1, static_cast<int>(cx) + reach); ++x)
      values[static_cast<std::size_t>(y) * width + x] +=
          amplitude *
          std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (2 * kSigma * kSigma));
}

}  // namespace

double SourceAmplitude(double magnitude) {
  return 20000.0 * std::pow(10.0, -0.4 * (magnitude - 10));
}

std::vector<std::uint16_t> RenderFrame(const FieldCamera& camera, const NightFrame& frame,
                                       unsigned seed) {
  const int width = camera.width, height = camera.Height();
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, kNoise);
  std::vector<double> values(static_cast<std::size_t>(width) * height);
  for (double& v : values) v = kSky + noise(random);
  for (const DrawnSource& s : frame.sources) AddSource(values, width, height, s);
  std::vector<std::uint16_t> pixels(values.size());
  std::transform(values.begin(), values.end(), pixels.begin(), [](double v) {
    return static_cast<std::uint16_t>(std::clamp(std::lround(v), 0L, 65535L));
  });
  return pixels;
}

std::vector<std::string> FrameCards(const FieldCamera& camera, const NightFrame& frame,
                                    bool withSolution) {
  const double ra = camera.centre.ra / kRadiansPerDegree;
  const double dec = camera.centre.dec / kRadiansPerDegree;
  const auto start = frame.time - static_cast<std::int64_t>(frame.exposure / 2);
  std::vector<std::string> cards = {
      Card("SIMPLE", "T"),
      Card("BITPIX", std::to_string(kBitpix)),
      Card("NAXIS", "2"),
      Card("NAXIS1", std::to_string(camera.width)),
      Card("NAXIS2", std::to_string(camera.Height())),
      Card("BZERO", "32768"),
      Card("BSCALE", "1"),
      Card("DATE-OBS", Quoted(DateObs(start))),
      Card("EXPTIME", PrintfText("%.1f", frame.exposure)),
      Card("OBJCTRA", Quoted(Sexagesimal(ra / 15, 3600, false))),
      Card("OBJCTDEC", Quoted(Sexagesimal(dec, 3600, true))),
      Card("XPIXSZ", "9.0"),
      Card("FOCALLEN", PrintfText("%.1f", 9.0e-3 / (camera.scale / 206264.806))),
      Card("INSTRUME", Quoted("Synthetic camera")),
      Card("TELESCOP", Quoted("Synthetic 0.36-m reflector")),
      Card("OBSERVER", Quoted("Sample Observer")),
      Card("FILTER", Quoted("Clear")),
  };
  if (withSolution) {
    const double p = camera.Pixel() / kRadiansPerDegree;
    const double c = std::cos(camera.rotation), s = std::sin(camera.rotation);
    for (const auto& [key, value] : std::vector<std::pair<const char*, std::string>>{
             {"CTYPE1", Quoted("RA---TAN")},
             {"CTYPE2", Quoted("DEC--TAN")},
             {"EQUINOX", "2000.0"},
             {"CRVAL1", PrintfText("%.9f", ra)},
             {"CRVAL2", PrintfText("%.9f", dec)},
             {"CRPIX1", PrintfText("%.3f", camera.MiddleX())},
             {"CRPIX2", PrintfText("%.3f", camera.MiddleY())},
             {"CD1_1", PrintfText("%.12E", -p * c)},
             {"CD1_2", PrintfText("%.12E", p * s)},
             {"CD2_1", PrintfText("%.12E", p * s)},
             {"CD2_2", PrintfText("%.12E", p * c)}})
      cards.push_back(Card(key, value));
  }
  return cards;
}

bool WriteNightFrame(const std::string& path, const FieldCamera& camera, const NightFrame& frame,
                     unsigned seed, bool withSolution) {
  std::string header;
  for (const std::string& card : FrameCards(camera, frame, withSolution)) header += card;
  header += Card("END", "").substr(0, 3);
  header.resize((header.size() + kFitsBlockSize - 1) / kFitsBlockSize * kFitsBlockSize, ' ');
  std::vector<unsigned char> bytes(header.begin(), header.end());
  AppendPixels16(bytes, RenderFrame(camera, frame, seed), 32768.0, 1.0);
  bytes.resize((bytes.size() + kFitsBlockSize - 1) / kFitsBlockSize * kFitsBlockSize, 0);
  AtomicFileWriter out;
  return out.Open(path) && out.Write(std::span<const unsigned char>(bytes)) && out.Commit();
}
