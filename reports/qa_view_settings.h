#pragma once
// The residual window's view settings, kept in "qa_conf.dat" of the data folder.

#include <optional>
#include <span>
#include <string>
#include <vector>

struct QaViewSettings {
  std::string station;  // at most 1023 bytes are stored
  bool stationOnly = false;
  bool selfOnly = false;
  bool operator==(const QaViewSettings&) const = default;
};

std::vector<unsigned char> EncodeQaViewSettings(const QaViewSettings& settings);
// Nothing for another version word or a short body.
std::optional<QaViewSettings> DecodeQaViewSettings(std::span<const unsigned char> bytes);
// The defaults when the file is missing or not readable.
QaViewSettings LoadQaViewSettings();
bool SaveQaViewSettings(const QaViewSettings& settings);
