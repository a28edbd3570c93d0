#pragma once
// The names the "Comet Lookup" window has looked up, most recent first, in conf_comet_lookup.dat
// of the data folder: int32 version 0x20000, int32 count, then per name 1024 bytes of
// NUL-terminated text and an int32 written as 0.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr std::int32_t kCometLookupVersion = 0x20000;
inline constexpr std::size_t kCometLookupNameBytes = 1024;
inline constexpr std::size_t kCometLookupMostNames = 20;

std::vector<unsigned char> EncodeCometLookupHistory(std::span<const std::string> names);
// Nothing for another version; as many names as the count says and the bytes hold.
std::vector<std::string> DecodeCometLookupHistory(std::span<const unsigned char> bytes);

std::vector<std::string> LoadCometLookupHistory();
void SaveCometLookupHistory(std::span<const std::string> names);

// The name moves to the front (once), the list keeps the 20 most recent.
void PutFirst(std::vector<std::string>& names, const std::string& name);
