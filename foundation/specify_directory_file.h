#pragma once
// The folder last accepted by the "Specify Directory" question, kept in
// "/specify_directory_conf.dat" of the data folder: the version word 0x1ffff, then a 4096-byte
// field holding the path, NUL-terminated and padded with zeros.

#include <cstdint>
#include <string>
#include <string_view>

constexpr std::int32_t kSpecifyDirectoryVersion = 0x1ffff;
constexpr std::size_t kSpecifyDirectoryFieldSize = 4096;

// The saved path; empty for a missing or foreign file.
std::string LoadSpecifyDirectoryPath();
// Paths longer than 4095 bytes are cut to fit the field.
bool SaveSpecifyDirectoryPath(std::string_view path);
