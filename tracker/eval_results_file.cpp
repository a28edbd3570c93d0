#include "tracker/eval_results_file.h"

#include <cstdio>

#include "foundation/binary_io.h"

namespace {

constexpr std::uint64_t kMaxFileBytes = 256ull << 20;
constexpr std::size_t kGroupHeadBytes = 3 * 8 + 2 + 4;
constexpr const char* kCsvHeader =
    "FWHM,SNR,Mag,Sensitivity,Granularity,PctDetected,NumTracks,Time(ms)\r\n";

std::span<const unsigned char> Rest(std::span<const unsigned char> bytes, const ByteReader& r) {
  return bytes.subspan(r.position());
}

bool ReadGroup(std::span<const unsigned char> bytes, ByteReader& r, TargetSizeGroup& g) {
  if (r.remaining() < kGroupHeadBytes) return false;
  g.fwhm = *r.Double();
  g.snr = *r.Double();
  g.magnitude = *r.Double();
  g.fwhmUnit = *r.Byte();
  g.magnitudeComputed = *r.Byte();
  const std::int32_t count = *r.Int32();
  if (count < 0 || static_cast<std::uint64_t>(count) * kThresholdStepResultBytes > r.remaining())
    return false;
  g.steps.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    g.steps.push_back(*DecodeThresholdStepResult(Rest(bytes, r)));
    r.Skip(kThresholdStepResultBytes);
  }
  return true;
}

}  // namespace

std::vector<unsigned char> EncodeEvalResultsFile(const EvalResultsFile& file) {
  ByteWriter w;
  w.Int32(kEvalResultsFileVersion);
  w.Bytes(EncodeEvalThresholdsSummary(file.summary));
  w.Int32(0);
  w.Int32(0);
  w.Int32(static_cast<std::int32_t>(file.groups.size()));
  for (const TargetSizeGroup& g : file.groups) {
    w.Double(g.fwhm);
    w.Double(g.snr);
    w.Double(g.magnitude);
    w.Byte(g.fwhmUnit);
    w.Byte(g.magnitudeComputed);
    w.Int32(static_cast<std::int32_t>(g.steps.size()));
    for (const ThresholdStepResult& step : g.steps) w.Bytes(EncodeThresholdStepResult(step));
  }
  return w.Take();
}

EvalResultsReadError DecodeEvalResultsFile(std::span<const unsigned char> bytes,
                                           EvalResultsFile& out) {
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  if (!version) return EvalResultsReadError::kCannotOpen;
  if (*version != kEvalResultsFileVersion) return EvalResultsReadError::kUnsupportedVersion;
  EvalResultsFile read;
  const auto summary = DecodeEvalThresholdsSummary(Rest(bytes, r));
  if (!summary || !r.Skip(kEvalThresholdsSummaryBytes + 8))
    return EvalResultsReadError::kCannotOpen;
  read.summary = *summary;
  const std::optional<std::int32_t> count = r.Int32();
  if (!count || *count < 0 || static_cast<std::uint64_t>(*count) * kGroupHeadBytes > r.remaining())
    return EvalResultsReadError::kCannotOpen;
  read.groups.resize(static_cast<std::size_t>(*count));
  for (TargetSizeGroup& g : read.groups)
    if (!ReadGroup(bytes, r, g)) return EvalResultsReadError::kCannotOpen;
  out = std::move(read);
  return EvalResultsReadError::kNone;
}

bool SaveEvalResultsFile(std::string_view path, const EvalResultsFile& file) {
  return WriteFileAtomic(path, EncodeEvalResultsFile(file));
}

EvalResultsReadError LoadEvalResultsFile(std::string_view path, EvalResultsFile& out) {
  const auto bytes = ReadWholeFile(path, kMaxFileBytes);
  if (!bytes) return EvalResultsReadError::kCannotOpen;
  return DecodeEvalResultsFile(*bytes, out);
}

std::string EvalResultsCsv(std::span<const TargetSizeGroup> groups) {
  std::string csv = kCsvHeader;
  for (const TargetSizeGroup& g : groups)
    for (const ThresholdStepResult& s : g.steps) {
      // Sized first: "%f" of a large value from a loaded file runs to hundreds of digits.
      const auto print = [&](char* out, std::size_t size) {
        return std::snprintf(out, size, "%f,%f,%f,%i,%i,%f,%i,%f\r\n", s.fwhm, s.snr, s.magnitude,
                             s.sensitivity, s.granularity, s.percentDetected, s.numTracks,
                             s.timeMs);
      };
      const std::size_t start = csv.size();
      csv.resize(start + static_cast<std::size_t>(print(nullptr, 0)) + 1);
      print(csv.data() + start, csv.size() - start);
      csv.pop_back();
    }
  return csv;
}

bool WriteEvalResultsCsv(std::string_view path, std::span<const TargetSizeGroup> groups) {
  const std::string csv = EvalResultsCsv(groups);
  return WriteFileAtomic(path,
                         std::span(reinterpret_cast<const unsigned char*>(csv.data()), csv.size()));
}
