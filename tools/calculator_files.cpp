#include "tools/calculator_files.h"

#include <optional>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"

namespace calc_files {
namespace {

constexpr std::uint64_t kMaxFile = 1 << 16;

// The record bytes after the version word, when the file holds that word and enough bytes.
std::optional<ByteReader> Open(std::vector<unsigned char>& holder, const std::string& path,
                               std::optional<std::int32_t> version, std::size_t size) {
  auto bytes = ReadWholeFile(path, kMaxFile);
  if (!bytes) return std::nullopt;
  holder = std::move(*bytes);
  ByteReader r(holder);
  if (version && r.Int32() != *version) return std::nullopt;
  if (r.remaining() < size) return std::nullopt;
  return r;
}

void Write(const std::string& path, std::optional<std::int32_t> version, ByteWriter& body) {
  ByteWriter w;
  if (version) w.Int32(*version);
  w.Bytes(body.bytes());
  (void)WriteWholeFile(path, std::span<const unsigned char>(w.bytes()), "");
}

std::string Path(const std::string& folder, const char* name) {
  return folder + "/" + name;
}

void Doubles(ByteReader& r, std::span<double> out) {
  for (double& d : out) d = r.Double().value_or(0);
}

}  // namespace

void Load(const std::string& folder, double& altitude) {
  std::vector<unsigned char> h;
  if (auto r = Open(h, Path(folder, "settings_calc_airmass.dat"), 0x1ffff, 8))
    altitude = *r->Double();
}

void Save(const std::string& folder, double altitude) {
  ByteWriter w;
  w.Double(altitude);
  Write(Path(folder, "settings_calc_airmass.dat"), 0x1ffff, w);
}

void Load(const std::string& folder, AltAzCalcSettings& s) {
  std::vector<unsigned char> h;
  auto r = Open(h, Path(folder, "settings_calc_altaz.dat"), 0x20005, 64);
  if (!r) return;
  s.longitude = *r->Double();
  s.latitude = *r->Double();
  s.ra = *r->Double();
  s.dec = *r->Double();
  s.east = *r->Byte() != 0;
  s.north = *r->Byte() != 0;
  r->Skip(2);
  for (int* f : {&s.year, &s.month, &s.day, &s.hour, &s.minute, &s.second}) *f = *r->Int32();
}

void Save(const std::string& folder, const AltAzCalcSettings& s) {
  ByteWriter w;
  for (double d : {s.longitude, s.latitude, s.ra, s.dec}) w.Double(d);
  w.Byte(s.east ? 1 : 0);
  w.Byte(s.north ? 1 : 0);
  w.Zeros(2);
  for (int f : {s.year, s.month, s.day, s.hour, s.minute, s.second}) w.Int32(f);
  w.Zeros(4);
  Write(Path(folder, "settings_calc_altaz.dat"), 0x20005, w);
}

void Load(const std::string& folder, DateCalcSettings& s) {
  std::vector<unsigned char> h;
  auto r = Open(h, Path(folder, "settings_calc_date.dat"), 0x20001, 104);
  if (!r) return;
  for (int* f : {&s.year, &s.month, &s.day, &s.hour, &s.minute}) *f = *r->Int32();
  r->Skip(4);
  s.second = *r->Double();
  s.dayFormYear = *r->Int32();
  s.dayFormMonth = *r->Int32();
  for (double* d : {&s.dayWithFraction, &s.julianDate, &s.objectRa, &s.objectDec, &s.sunDistance,
                    &s.sunRa, &s.sunDec, &s.heliocentricJd})
    *d = *r->Double();
}

void Save(const std::string& folder, const DateCalcSettings& s) {
  ByteWriter w;
  for (int f : {s.year, s.month, s.day, s.hour, s.minute}) w.Int32(f);
  w.Zeros(4);
  w.Double(s.second);
  w.Int32(s.dayFormYear);
  w.Int32(s.dayFormMonth);
  for (double d : {s.dayWithFraction, s.julianDate, s.objectRa, s.objectDec, s.sunDistance, s.sunRa,
                   s.sunDec, s.heliocentricJd})
    w.Double(d);
  Write(Path(folder, "settings_calc_date.dat"), 0x20001, w);
}

void Load(const std::string& folder, DesignationCalcSettings& s) {
  std::vector<unsigned char> h;
  auto r = Open(h, Path(folder, "settings_calc_designation.dat"), 0x1ffff, 1024);
  if (!r) return;
  for (std::string* t : {&s.packedDesignation, &s.designation, &s.packedNumber, &s.number})
    ReadTextField(*r, 256, *t);
}

void Save(const std::string& folder, const DesignationCalcSettings& s) {
  ByteWriter w;
  for (const std::string* t : {&s.packedDesignation, &s.designation, &s.packedNumber, &s.number})
    WriteTextField(w, *t, 256);
  Write(Path(folder, "settings_calc_designation.dat"), 0x1ffff, w);
}

void Load(const std::string& folder, SexagesimalCalcValues& v) {
  std::vector<unsigned char> h;
  auto r = Open(h, Path(folder, "calc_decimal_conversion.dat"), std::nullopt, 72);
  if (!r) return;
  double d[9];
  Doubles(*r, d);
  v = {d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8]};
}

void Save(const std::string& folder, const SexagesimalCalcValues& v) {
  ByteWriter w;
  for (double d : {v.raHours, v.raMinutes, v.raSeconds, v.decDegrees, v.decMinutes, v.decSeconds,
                   v.raDecimalHours, v.raDegrees, v.decDecimal})
    w.Double(d);
  Write(Path(folder, "calc_decimal_conversion.dat"), std::nullopt, w);
}

void Load(const std::string& folder, SpeedCalcValues& v) {
  std::vector<unsigned char> h;
  if (auto r = Open(h, Path(folder, "calc_speed_obs_conf.dat"), std::nullopt, 144)) Doubles(*r, v);
}

void Save(const std::string& folder, const SpeedCalcValues& v) {
  ByteWriter w;
  for (double d : v) w.Double(d);
  Write(Path(folder, "calc_speed_obs_conf.dat"), std::nullopt, w);
}

void Load(const std::string& folder, ExposureCalcSettings& s) {
  std::vector<unsigned char> h;
  auto r = Open(h, Path(folder, "settings_calc_exptime2.dat"), 0x1ffff, 88);
  if (!r) return;
  for (double* d : {&s.plateScale, &s.speed, &s.maxStreak, &s.minMovement}) *d = *r->Double();
}

void Save(const std::string& folder, const ExposureCalcSettings& s) {
  ByteWriter w;
  for (double d : {s.plateScale, s.speed, s.maxStreak, s.minMovement}) w.Double(d);
  w.Zeros(56);
  Write(Path(folder, "settings_calc_exptime2.dat"), 0x1ffff, w);
}

void Load(const std::string& folder, VelocityCalcSettings& s) {
  std::vector<unsigned char> h;
  auto r = Open(h, Path(folder, "settings_calc_velocity.dat"), 0x1ffff, 56);
  if (!r) return;
  s.plateScale = *r->Double();
  s.ccdPa = *r->Double();
  s.flipped = *r->Byte() != 0;
  r->Skip(7);
  for (double* d : {&s.speed, &s.pa, &s.motionX, &s.motionY}) *d = *r->Double();
}

void Save(const std::string& folder, const VelocityCalcSettings& s) {
  ByteWriter w;
  w.Double(s.plateScale);
  w.Double(s.ccdPa);
  w.Byte(s.flipped ? 1 : 0);
  w.Zeros(7);
  for (double d : {s.speed, s.pa, s.motionX, s.motionY}) w.Double(d);
  Write(Path(folder, "settings_calc_velocity.dat"), 0x1ffff, w);
}

void Load(const std::string& folder, CometCalcSettings& s) {
  std::vector<unsigned char> h;
  auto r = Open(h, Path(folder, "settings_calc_comet.dat"), 0x20001, 152);
  if (!r) return;
  for (double* d : {&s.sunMagnitude, &s.cometMagnitude, &s.plateScale, &s.comaRadius, &s.aperture,
                    &s.earthDistance, &s.sunDistance, &s.phase, &s.rho, &s.afRho, &s.afRho10k})
    *d = *r->Double();
  s.showInOverlay = *r->Byte() != 0;
}

void Save(const std::string& folder, const CometCalcSettings& s) {
  ByteWriter w;
  for (double d : {s.sunMagnitude, s.cometMagnitude, s.plateScale, s.comaRadius, s.aperture,
                   s.earthDistance, s.sunDistance, s.phase, s.rho, s.afRho, s.afRho10k})
    w.Double(d);
  w.Byte(s.showInOverlay ? 1 : 0);
  w.Zeros(63);
  Write(Path(folder, "settings_calc_comet.dat"), 0x20001, w);
}

}  // namespace calc_files
