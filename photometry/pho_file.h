#pragma once
// The .pho file: every photometry set of the window with its metadata, entries and the
// observations behind them. Writes version 0x20002; reads it and 0x1FFFF to 0x20001.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/binary_io.h"
#include "photometry/photo_set.h"
#include "reports/obs_file.h"

inline constexpr std::int32_t kPhoFileVersion = 0x20002;
inline constexpr std::int32_t kPhoFileOldestVersion = 0x1ffff;
inline constexpr std::int32_t kPhoHeaderMarker = 0x1ffff;
inline constexpr std::uint32_t kPhoMaxSets = 999999;
inline constexpr std::size_t kPhoNameBytes = 256;

std::vector<unsigned char> EncodePhoFile(std::span<const PhotoSet* const> sets,
                                         const PhotoObjectData& object, std::string_view name);
std::vector<unsigned char> EncodePhoFile(const PhotoSetList& sets, const PhotoObjectData& object,
                                         std::string_view name);
void WritePhotoSet(ByteWriter& out, const PhotoSet& set);

// What a file holds. Object data only in versions with a header marker.
struct PhoFileContent {
  std::int32_t version = 0;
  std::string name;
  std::optional<PhotoObjectData> objectData;
  PhotoSetList sets;
  std::int32_t storedSets = 0;  // the header's count
  bool truncated = false;       // the file ended within a set; the sets before it are kept
};

struct PhoReadOutcome {
  std::optional<PhoFileContent> content;
  std::string error;  // the box text when there is no content
};

PhoReadOutcome DecodePhoFile(std::span<const unsigned char> bytes, const ObsBandDefaults& defaults);
// "Could not open '%s' for reading" when the file cannot be read.
PhoReadOutcome ReadPhoFile(std::string_view path, const ObsBandDefaults& defaults);
// Through a temporary file and a rename; nothing when saved, else "Could not write '<path>':
// <the system's reason>", the old file whole.
std::optional<std::string> SavePhoFile(std::string_view path, std::span<const PhotoSet* const> sets,
                                       const PhotoObjectData& object, std::string_view name);
std::optional<std::string> SavePhoFile(std::string_view path, const PhotoSetList& sets,
                                       const PhotoObjectData& object, std::string_view name);

// "<path>.bak", or the first free "<path>.<n>.bak"; nothing after 99 tries.
std::optional<std::string> FreeBackupPath(std::string_view path);
