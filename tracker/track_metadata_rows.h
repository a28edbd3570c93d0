#pragma once
// The field/value rows of a track list's metadata, as the Track File Information window lists
// them.

#include <optional>
#include <string>
#include <vector>

#include "tracker/track_file.h"

struct MetadataRow {
  std::string field;
  std::string value;

  bool operator==(const MetadataRow&) const = default;
};

// Without tracker parameters the rows end before "Mode".
std::vector<MetadataRow> TrackMetadataRows(const std::optional<TrackFileMetadata>& metadata);
