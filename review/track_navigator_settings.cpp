/*
 * Converts the navigator's settings to and from a fixed 68-byte file, and loads and saves that
 * file. The encoder and the decoder walk the fields in the same order, with nothing in the file to
 * mark them, so a change to one needs the same change in the other. A load that fails leaves the
 * defaults in place.
 */
#include "review/track_navigator_settings.h"

#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace review {
namespace {

constexpr std::size_t kVersionBytes = 4;

}  // namespace

std::vector<unsigned char> EncodeTrackNavigatorSettingsFile(const TrackNavigatorSettings& s) {
  ByteWriter w;
  w.Int32(kTrackNavigatorSettingsVersion);
  w.Byte(s.highlight);
  // These 7 bytes follow the single flag byte and put the threshold at offset 8 of the record.
  w.Bytes(s.reserved1);
  w.Double(s.altAzThreshold);
  w.Bytes(s.reserved2);
  for (std::uint8_t flag : {s.plainPaSort, s.csvSnrFlux, s.csvFinalPosition, s.csvApplyToAutoRun})
    w.Byte(flag);
  w.Bytes(s.reserved3);
  return w.Take();
}

bool DecodeTrackNavigatorSettingsFile(std::span<const unsigned char> bytes,
                                      TrackNavigatorSettings& settings) {
  settings = TrackNavigatorSettings{};
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  // Checking the whole record length here is what allows the unchecked dereferences below. Bytes
  // beyond the record are ignored.
  if (!version || *version != kTrackNavigatorSettingsVersion ||
      r.remaining() < kTrackNavigatorSettingsBytes)
    return false;
  TrackNavigatorSettings s;
  s.highlight = *r.Byte();
  r.Bytes(s.reserved1);
  s.altAzThreshold = *r.Double();
  r.Bytes(s.reserved2);
  for (std::uint8_t* flag :
       {&s.plainPaSort, &s.csvSnrFlux, &s.csvFinalPosition, &s.csvApplyToAutoRun})
    *flag = *r.Byte();
  r.Bytes(s.reserved3);
  if (s.altAzThreshold == 0.0) s.altAzThreshold = kDefaultAltAzThreshold;
  settings = s;
  return true;
}

bool LoadTrackNavigatorSettings(TrackNavigatorSettings& settings) {
  settings = TrackNavigatorSettings{};
  const auto bytes = ReadFileHead(DataFolderFile(kTrackNavigatorSettingsFile),
                                  kVersionBytes + kTrackNavigatorSettingsBytes);
  return bytes && DecodeTrackNavigatorSettingsFile(*bytes, settings);
}

void SaveTrackNavigatorSettings(const TrackNavigatorSettings& settings) {
  const std::string path = DataFolderFile(kTrackNavigatorSettingsFile);
  // An empty path writes nothing, and the result of the write is not reported.
  if (!path.empty()) WriteFileAtomic(path, EncodeTrackNavigatorSettingsFile(settings));
}

}  // namespace review
