/*
 * Stores the settings as one fixed-layout binary record and checks the window's typed values.
 * Loading and saving walk the same fields in the same order, so a change to one needs the same
 * change in the other, in the record size and in the version.
 */
#include "legacy/decam_settings.h"

#include <cstdlib>
#include <functional>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"

namespace {

constexpr std::int32_t kVersion = 0x20002;
// The bytes after the version, in field order: 4119 in total.
constexpr std::size_t kRecordBytes = 1 + 4096 + 1 + 4 + 8 + 4 + 4 + 1;

}  // namespace

void LoadDecamSettings(const std::string& path, DecamSettings& s) {
  const auto bytes = ReadWholeFile(path, 1 << 16);
  if (!bytes) return;
  ByteReader r(*bytes);
  // This length check is what allows the unchecked dereferences below.
  if (r.Int32() != kVersion || r.remaining() < kRecordBytes) return;
  // Fields gather in a fresh object, so s changes only once the whole record is read.
  DecamSettings read;
  read.useMontage = *r.Byte() != 0;
  ReadTextField(r, 4096, read.imagePath);
  read.processAll = *r.Byte() != 0;
  read.binAmount = *r.Int32();
  read.cropPercent = *r.Double();
  read.medianCrpix1 = *r.Int32();
  read.medianCrpix2 = *r.Int32();
  read.instCal = *r.Byte() != 0;
  s = read;
}

void SaveDecamSettings(const std::string& path, const DecamSettings& s) {
  ByteWriter w;
  w.Int32(kVersion);
  w.Byte(s.useMontage ? 1 : 0);
  WriteTextField(w, s.imagePath, 4096);
  w.Byte(s.processAll ? 1 : 0);
  w.Int32(s.binAmount);
  w.Double(s.cropPercent);
  w.Int32(s.medianCrpix1);
  w.Int32(s.medianCrpix2);
  w.Byte(s.instCal ? 1 : 0);
  (void)WriteWholeFile(path, std::span<const unsigned char>(w.bytes()), "");
}

std::optional<std::string> ValidateDecamInputs(std::string_view imagePath, std::string_view bin,
                                               std::string_view crop) {
  if (imagePath.empty()) return "Please specify an image";
  if (bin.empty()) return "Please specify binning amount";
  // Text without a leading number gives 0 and fails the range; BinDecamSamples divides by this
  // amount.
  const int b = std::atoi(std::string(bin).c_str());
  if (b < 1 || b > 10) return "Bin amount must be between 1 and 10";
  if (crop.empty()) return "Please specify crop percent";
  const double c = std::atof(std::string(crop).c_str());
  if (c < 1.0 || c > 100.0) return "Crop percent must be between 1 and 100";
  return std::nullopt;
}

std::optional<std::string> ValidateMedianCrpix(double crpix1, double crpix2) {
  // The upper bound keeps both values within a 32-bit int.
  if (crpix1 <= 0 || crpix2 <= 0 || crpix1 > 1e9 || crpix2 > 1e9)
    return "Please specify median CrPix1 and CrPix2";
  return std::nullopt;
}
