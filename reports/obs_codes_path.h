#pragma once
// Where the local copy of the observatory codes list is: "obs_codes_conf.dat" in the data
// folder, int32 version 0x1ffff and the path as a NUL-terminated text in a 4096-byte field.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "reports/observatory_codes.h"

inline constexpr std::string_view kObsCodesConfName = "obs_codes_conf.dat";
inline constexpr std::size_t kObsCodesPathBytes = 4096;

// Nothing when the file is missing, short or of another version.
std::optional<std::string> LoadObsCodesPath();
bool SaveObsCodesPath(std::string_view path);

// A station of the stored list by its exact code.
enum class ObsCodeLookup { kFound, kNoList, kNotFound };
struct ObsCodeLookupResult {
  ObsCodeLookup status = ObsCodeLookup::kNoList;  // kNoList: no stored path, or no entry in it
  ObsCodeEntry entry;
};
ObsCodeLookupResult LookupStoredObsCode(std::string_view code);
