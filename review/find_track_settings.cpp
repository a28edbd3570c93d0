/*
 * Turns the remembered inputs of the two find-track dialogs into fixed-size binary records and
 * back. Encoding writes the version word first and zero padding last, and saving passes those
 * bytes to one shared file writer. Loading reads just the head of the file and hands it to the
 * decoder, which checks version and length before it touches a field. Decoders and loaders reset
 * their output first, so a false return leaves the defaults.
 */
#include "review/find_track_settings.h"

#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace review {

namespace {

// Checking the remaining length once here lets the decoders dereference their later reads without
// testing each one. Extra bytes after the record are accepted.
bool ReadVersion(ByteReader& r, std::size_t recordBytes) {
  const std::optional<std::int32_t> version = r.Int32();
  return version && *version == kFindTrackSettingsVersion && r.remaining() >= recordBytes;
}

void Save(const char* name, const std::vector<unsigned char>& bytes) {
  const std::string path = DataFolderFile(name);
  if (!path.empty()) WriteFileAtomic(path, bytes);
}

}  // namespace

std::vector<unsigned char> EncodeFindTrackXYSettingsFile(const FindTrackXYSettings& s) {
  ByteWriter w;
  w.Int32(kFindTrackSettingsVersion);
  w.Int32(s.image);
  w.Int32(s.x);
  w.Int32(s.y);
  // Three 4-byte integers and 60 zeros make up the 72-byte record; the version word is not counted
  // in it.
  w.Zeros(60);
  return w.Take();
}

std::vector<unsigned char> EncodeFindTrackRaDecSettingsFile(const FindTrackRaDecSettings& s) {
  ByteWriter w;
  w.Int32(kFindTrackSettingsVersion);
  w.Int32(s.image);
  // Fills bytes 4 to 7, so the doubles start at offset 8 of the record. The decoder skips the same
  // four bytes.
  w.Zeros(4);
  for (double v :
       {s.ra, s.dec, s.raHours, s.raMinutes, s.raSeconds, s.decDegrees, s.decMinutes, s.decSeconds})
    w.Double(v);
  w.Byte(s.decNegative);
  // 4 + 4 + 8 * 8 + 1 + 63 gives the 136 bytes the decoder demands.
  w.Zeros(63);
  return w.Take();
}

bool DecodeFindTrackXYSettingsFile(std::span<const unsigned char> bytes, FindTrackXYSettings& s) {
  s = FindTrackXYSettings{};
  ByteReader r(bytes);
  if (!ReadVersion(r, kFindTrackXYSettingsBytes)) return false;
  s.image = *r.Int32();
  s.x = *r.Int32();
  s.y = *r.Int32();
  return true;
}

bool DecodeFindTrackRaDecSettingsFile(std::span<const unsigned char> bytes,
                                      FindTrackRaDecSettings& s) {
  s = FindTrackRaDecSettings{};
  ByteReader r(bytes);
  if (!ReadVersion(r, kFindTrackRaDecSettingsBytes)) return false;
  s.image = *r.Int32();
  r.Skip(4);
  for (double* v : {&s.ra, &s.dec, &s.raHours, &s.raMinutes, &s.raSeconds, &s.decDegrees,
                    &s.decMinutes, &s.decSeconds})
    *v = *r.Double();
  s.decNegative = *r.Byte();
  return true;
}

bool LoadFindTrackXYSettings(FindTrackXYSettings& settings) {
  // Needed besides the decoder's own reset, because a failed read never reaches the decoder.
  settings = FindTrackXYSettings{};
  const auto bytes =
      ReadFileHead(DataFolderFile(kFindTrackXYSettingsFile), 4 + kFindTrackXYSettingsBytes);
  return bytes && DecodeFindTrackXYSettingsFile(*bytes, settings);
}

bool LoadFindTrackRaDecSettings(FindTrackRaDecSettings& settings) {
  settings = FindTrackRaDecSettings{};
  const auto bytes =
      ReadFileHead(DataFolderFile(kFindTrackRaDecSettingsFile), 4 + kFindTrackRaDecSettingsBytes);
  return bytes && DecodeFindTrackRaDecSettingsFile(*bytes, settings);
}

void SaveFindTrackXYSettings(const FindTrackXYSettings& settings) {
  Save(kFindTrackXYSettingsFile, EncodeFindTrackXYSettingsFile(settings));
}

void SaveFindTrackRaDecSettings(const FindTrackRaDecSettings& settings) {
  Save(kFindTrackRaDecSettingsFile, EncodeFindTrackRaDecSettingsFile(settings));
}

}  // namespace review
