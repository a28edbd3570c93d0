#include "review/track_viewer_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace review {

namespace {

constexpr std::size_t kFlagPad = 2, kMiddleReserved = 32, kLastReserved = 23;

}  // namespace

std::vector<unsigned char> EncodeTrackViewerSettings(const TrackViewerSettings& s) {
  ByteWriter w;
  w.Int32(kTrackViewerSettingsVersion);
  w.Byte(s.showKnown ? 1 : 0);
  w.Byte(s.showUnknown ? 1 : 0);
  w.Zeros(kFlagPad);
  w.Int32(s.periodMs);
  w.Int32(s.zoom);
  w.Int32(s.combine);
  w.Zeros(kMiddleReserved);
  w.Byte(s.fullStack ? 1 : 0);
  w.Zeros(kLastReserved);
  return w.Take();
}

bool DecodeTrackViewerSettings(std::span<const unsigned char> bytes, TrackViewerSettings& s) {
  s = TrackViewerSettings{};
  ByteReader r(bytes);
  if (r.Int32() != kTrackViewerSettingsVersion || r.remaining() < kTrackViewerRecordBytes)
    return false;
  TrackViewerSettings read;
  read.showKnown = *r.Byte() != 0;
  read.showUnknown = *r.Byte() != 0;
  r.Skip(kFlagPad);
  read.periodMs = *r.Int32();
  read.zoom = *r.Int32();
  read.combine = *r.Int32();
  r.Skip(kMiddleReserved);
  read.fullStack = *r.Byte() != 0;
  s = read;
  return true;
}

bool LoadTrackViewerSettings(TrackViewerSettings& s) {
  s = TrackViewerSettings{};
  const auto bytes =
      ReadFileHead(DataFolderFile(kTrackViewerSettingsFile), 4 + kTrackViewerRecordBytes);
  return bytes && DecodeTrackViewerSettings(*bytes, s);
}

bool SaveTrackViewerSettings(const TrackViewerSettings& s) {
  return WriteFileAtomic(DataFolderFile(kTrackViewerSettingsFile), EncodeTrackViewerSettings(s));
}

}  // namespace review
