#pragma once
// saved-dataset-ephem.dat: the image set's ephemeris points kept beside the run's track files,
// so that a track file loaded later gets them back. Little-endian: int32 0x1ffff, int32 count,
// then count records of 176 bytes (21 doubles, the int32 in-field flag, 4 zero bytes).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "imagemodel/ephemeris_point.h"

class ImageSetPort;

namespace review {

inline constexpr std::int32_t kDatasetEphemerisTag = 0x1ffff;
inline constexpr std::size_t kDatasetEphemerisRecordBytes = 176;
inline constexpr const char* kDatasetEphemerisFileName = "saved-dataset-ephem.dat";

std::vector<unsigned char> EncodeDatasetEphemerides(std::span<const EphemerisPoint> points);
// None for another first word, a negative count or a count that the bytes do not hold.
std::optional<EphemerisList> DecodeDatasetEphemerides(std::span<const unsigned char> bytes);

// Through a temporary file and a rename.
bool WriteDatasetEphemerisFile(std::string_view path, std::span<const EphemerisPoint> points);
// None when the file is missing or not one of ours.
std::optional<EphemerisList> ReadDatasetEphemerisFile(std::string_view path);

// The file beside a loaded track file gives the image set its points back; without one the
// set keeps what it has.
void RestoreDatasetEphemerides(ImageSetPort& set, std::string_view trackFilePath);

}  // namespace review
