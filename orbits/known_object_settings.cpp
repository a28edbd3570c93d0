/*
 * Stores the known-object settings as a version word followed by the record's raw memory, which
 * makes the struct's layout the file format. Loading sets defaults first and overwrites them only
 * when version and length both fit, so the caller has a usable record even after false. The range
 * checks stand apart: neither loading nor saving applies them.
 */
#include "orbits/known_object_settings.h"

#include <cstring>
#include <limits>
#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "reports/obs_record.h"

namespace {

// Both ends are inclusive. The message views string literals, so it can be returned without a
// lifetime concern.
struct Limit {
  double low, high;
  std::string_view message;
};

constexpr double kNoUpperLimit = std::numeric_limits<double>::infinity();

// Indexed by the numeric value of KnownObjectLimit, so the rows must keep the enum's order.
constexpr Limit kLimits[] = {
    {0.0, 20.0, "Window margin must be between 0 and 20 degrees"},
    {0.001, 10000.0, "Please specify a match distance"},
    {0.001, kNoUpperLimit, "Please specify a match speed"},
    {0.001, kNoUpperLimit, "Please specify a match PA"},
};

}  // namespace

void SetDefaultKnownObjectSettings(KnownObjectSettings& settings) {
  // Clears reserved and padding bytes too, since they are written to the file with the rest.
  settings = KnownObjectSettings{};
  SetFieldText(settings.customElementFile, DataFolderFile(kDefaultCustomElementFile));
  settings.searchMargin = 1.5;
  settings.matchDistance = 1.5;
  settings.matchSpeed = 1.0;
  settings.matchAngle = 30.0;
  settings.precisePositions = 1;
}

std::vector<unsigned char> EncodeKnownObjectSettingsFile(const KnownObjectSettings& settings) {
  ByteWriter w;
  w.Int32(kKnownObjectSettingsVersion);
  w.Bytes(std::span(reinterpret_cast<const unsigned char*>(&settings), sizeof settings));
  return w.Take();
}

bool DecodeKnownObjectSettingsFile(std::span<const unsigned char> bytes,
                                   KnownObjectSettings& settings) {
  SetDefaultKnownObjectSettings(settings);
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  // With fewer than four bytes the version is empty and compares unequal. A 12403-byte file leaves
  // 12399 after the version and is refused; extra bytes at the end are tolerated.
  if (version != kKnownObjectSettingsVersion || r.remaining() < sizeof settings) return false;
  std::memcpy(&settings, bytes.data() + r.position(), sizeof settings);
  return true;
}

bool LoadKnownObjectSettings(KnownObjectSettings& settings) {
  // Needed here as well, because decoding is skipped when no bytes could be read.
  SetDefaultKnownObjectSettings(settings);
  const std::string path = DataFolderFile(kKnownObjectSettingsFile);
  const auto bytes =
      path.empty() ? std::nullopt : ReadFileHead(path, 4 + kKnownObjectSettingsBytes);
  return bytes && DecodeKnownObjectSettingsFile(*bytes, settings);
}

bool SaveKnownObjectSettings(const KnownObjectSettings& settings) {
  const std::string path = DataFolderFile(kKnownObjectSettingsFile);
  return !path.empty() && WriteFileAtomic(path, EncodeKnownObjectSettingsFile(settings));
}

std::optional<std::string_view> KnownObjectLimitProblem(KnownObjectLimit limit, double value) {
  const Limit& l = kLimits[static_cast<int>(limit)];
  // Phrased as a test for being inside the range, so NaN fails both comparisons and gets the
  // message.
  if (value >= l.low && value <= l.high) return std::nullopt;
  return l.message;
}

std::optional<std::string_view> KnownObjectSettingsProblem(const KnownObjectSettings& settings) {
  // The order of these rows decides which message is shown when several values are bad.
  const std::pair<KnownObjectLimit, double> values[] = {
      {KnownObjectLimit::kSearchMargin, settings.searchMargin},
      {KnownObjectLimit::kMatchDistance, settings.matchDistance},
      {KnownObjectLimit::kMatchSpeed, settings.matchSpeed},
      {KnownObjectLimit::kMatchAngle, settings.matchAngle},
  };
  for (const auto& [limit, value] : values) {
    if (auto problem = KnownObjectLimitProblem(limit, value)) return problem;
  }
  return std::nullopt;
}
