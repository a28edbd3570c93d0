/*
 * Packs the search settings and the periodogram's logarithmic flag into bytes and back, each kept
 * in its own data folder file behind a version number. Encoder and decoder walk the fields in one
 * order, so a field changed in one must change in the other and in the byte counts. A file that
 * cannot be used yields defaults or the caller's fallback.
 */
#include "lightcurves/period_search_settings.h"

#include <algorithm>

#include "foundation/binary_io.h"
#include "lightcurves/lightcurve_settings.h"

namespace {

constexpr char kFile[] = "/period_search_settings.dat";
constexpr char kPeriodogramFile[] = "/periodogram_conf.dat";
constexpr std::size_t kOldBytes = 40, kBytes = 57;

}  // namespace

std::vector<unsigned char> EncodePeriodSearchSettings(const PeriodSearchSettings& s) {
  ByteWriter w;
  w.Int32(kPeriodSearchSettingsVersion);
  w.Double(s.start);
  w.Double(s.stop);
  w.Int32(s.steps);
  w.Int32(s.order);
  w.Int32(s.timeUnit);
  w.Int32(s.modelKind);
  w.Int32(s.threads);
  w.Byte(s.amplitudeThresholding);
  w.Double(s.minAmplitude);
  w.Double(s.maxAmplitude);
  return w.Take();
}

std::optional<PeriodSearchSettings> DecodePeriodSearchSettings(std::span<const unsigned char> b) {
  ByteReader r(b);
  const auto version = r.Int32();
  if (!version) return std::nullopt;
  const bool old = *version == kPeriodSearchSettingsVersionOld;
  if (!old && *version != kPeriodSearchSettingsVersion) return std::nullopt;
  // Must come before the reads below, which dereference each result without a test; the old layout
  // needs 4 + 2 * 8 + 5 * 4 = 40 bytes.
  if (b.size() < (old ? kOldBytes : kBytes)) return std::nullopt;
  PeriodSearchSettings s;
  s.start = *r.Double();
  s.stop = *r.Double();
  s.steps = *r.Int32();
  s.order = *r.Int32();
  s.timeUnit = *r.Int32();
  s.modelKind = *r.Int32();
  s.threads = *r.Int32();
  // The amplitude fields keep their defaults, even when more bytes follow.
  if (old) return s;
  s.amplitudeThresholding = *r.Byte();
  s.minAmplitude = *r.Double();
  s.maxAmplitude = *r.Double();
  return s;
}

PeriodSearchSettings LoadPeriodSearchSettings(int processors) {
  PeriodSearchSettings s;
  if (const auto head = ReadDataFolderHead(kFile, kBytes))
    if (const auto read = DecodePeriodSearchSettings(*head)) s = *read;
  // A processor count below 1 counts as 1; 16 stored threads on 8 processors become 8.
  s.threads = std::min(s.threads, std::max(processors, 1));
  return s;
}

void SavePeriodSearchSettings(const PeriodSearchSettings& s) {
  WriteDataFolderFile(kFile, EncodePeriodSearchSettings(s));
}

bool LoadPeriodogramLogarithmic(bool fallback) {
  const auto head = ReadDataFolderHead(kPeriodogramFile, 5);
  if (!head || head->size() < 5) return fallback;
  ByteReader r(*head);
  if (r.Int32() != kPeriodogramConfVersion) return fallback;
  return *r.Byte() != 0;
}

void SavePeriodogramLogarithmic(bool logarithmic) {
  ByteWriter w;
  w.Int32(kPeriodogramConfVersion);
  w.Byte(logarithmic ? 1 : 0);
  WriteDataFolderFile(kPeriodogramFile, w.Take());
}
