/*
 * Turns the SOHO settings into a fixed binary layout and back, and validates them. Encode and
 * Decode must visit the fields in the same order with the same gaps. Load falls back to the
 * struct's defaults when the file can't be read or decoded.
 */
#include "comets/soho_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"

namespace {

constexpr std::size_t kPathBytes = 4096;
constexpr std::int32_t kDefaultTimeout = 30;

std::string SettingsFile() {
  return DataFolderFile("/settings_soho.dat");
}

}  // namespace

std::vector<unsigned char> EncodeSohoSettings(const SohoSettings& s) {
  ByteWriter w;
  w.Int32(kSohoSettingsVersion);
  WriteTextField(w, s.dataPath, kPathBytes);
  w.Double(s.minSpeed);
  w.Double(s.maxSpeed);
  w.Int32(s.instances);
  w.Int32(s.maxTracks);
  w.Int32(s.stage);
  // The zero runs hold the later fields at their offsets: 4096 + 16 + 12 + 36 + 4 + 12 makes the
  // 4176-byte record.
  w.Zeros(36);
  w.Int32(s.timeoutSeconds);
  w.Zeros(12);
  return w.Take();
}

std::optional<SohoSettings> DecodeSohoSettings(std::span<const unsigned char> bytes) {
  // This check lets the reads below dereference without testing each one. Extra bytes at the end
  // are tolerated.
  if (bytes.size() < 4 + kSohoSettingsBytes) return std::nullopt;
  ByteReader r(bytes);
  if (r.Int32() != kSohoSettingsVersion) return std::nullopt;
  SohoSettings s;
  ReadTextField(r, kPathBytes, s.dataPath);
  s.minSpeed = *r.Double();
  s.maxSpeed = *r.Double();
  s.instances = *r.Int32();
  s.maxTracks = *r.Int32();
  s.stage = *r.Int32();
  r.Skip(36);
  s.timeoutSeconds = *r.Int32();
  // Only 0 is replaced; a negative time-out passes through and is refused by CheckSohoSettings.
  if (s.timeoutSeconds == 0) s.timeoutSeconds = kDefaultTimeout;
  return s;
}

SohoSettings LoadSohoSettings() {
  const auto bytes = ReadWholeFile(SettingsFile(), 4 + kSohoSettingsBytes + 4096);
  if (!bytes) return {};
  return DecodeSohoSettings(*bytes).value_or(SohoSettings{});
}

void SaveSohoSettings(const SohoSettings& settings) {
  WriteFileAtomic(SettingsFile(), EncodeSohoSettings(settings));  // skipped when it fails
}

std::optional<std::string> CheckSohoSettings(const SohoSettings& s, int processors) {
  if (s.minSpeed < 0.1) return "Please specify a minimum object speed";
  if (s.maxSpeed < 0.1) return "Please specify a maximum object speed";
  if (s.maxTracks <= 0) return "Please specify maximum number of tracks";
  // With two processors, the default of 4 instances is refused.
  if (s.instances < 1 || s.instances > processors)
    return PrintfText("Number of instances must be in [1,%i]", processors);
  if (s.timeoutSeconds <= 0) return "Please specify a timeout of at least 1 second";
  return std::nullopt;
}
