#pragma once
// `.trk` track files: every supported version read, 6015 (synthetic-tracker tracks) and 7015
// (fast-tracker tracks) written.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imagemodel/track_record.h"
#include "imagemodel/wcs_solution.h"
#include "tracker/files_written.h"

constexpr std::int32_t kTrackFileVersion = 6015;
constexpr std::int32_t kFastTrackFileVersion = 7015;
constexpr std::size_t kTrackerParamsBytes = 168;
constexpr std::size_t kFastTrackRecordBytes = 504;

// The run's tracker parameter record, kept whole as stored.
using TrackerParamsBlock = std::array<unsigned char, kTrackerParamsBytes>;
// One fast-tracker record, kept whole as stored.
using FastTrackRecordBlock = std::array<unsigned char, kFastTrackRecordBytes>;

struct TrackFileMetadata {
  std::optional<TrackerParamsBlock> trackerParams;
  std::int32_t numVectors = 0;
  std::int32_t numImages = 0;
  std::int32_t imageWidth = 0;
  std::int32_t imageHeight = 0;
  std::int32_t runTime = 0;  // seconds
  // Filled from the header of the file the metadata was read from.
  std::int32_t staticThreshold = 0;
  std::int32_t sensitivity = -1;
  std::int32_t minThreshold = 0;
  std::int32_t numTracks = 0;
  std::int32_t version = 0;

  bool operator==(const TrackFileMetadata&) const = default;
};

struct TrackFile {
  std::int32_t version = 0;
  std::int32_t firstFrameHeight = 0;
  std::int32_t firstFrameWidth = 0;
  double firstFrameTime = 0.0;  // seconds since 1970, UTC
  double firstFrameExposure = 0.0;
  std::optional<WCSSolution> plateSolution;
  std::optional<TrackFileMetadata> metadata;
  std::int32_t sensitivity = -1;
  std::uint16_t minThreshold = 0;
  std::uint16_t staticThreshold = 0;
  // CRC-32C of the last image's pixels as stored; 0 = none. The run compares it with the
  // loaded set's.
  std::uint32_t checksum = 0;
  std::int32_t imageCount = 0;
  std::vector<std::string> imageNames;
  std::vector<FastTrackRecordBlock> fastTracks;
  std::vector<TrackRecord> tracks;

  // expectedImageCount -1 accepts any count.
  bool Load(std::string_view path, std::string& error, std::int32_t expectedImageCount);
  // Whole-file rewrites; on failure error is "Could not write '<path>': <the system's reason>".
  bool Save(std::string_view path, std::string& error, std::span<const TrackRecord> list);
  bool SaveFastTracks(std::string_view path, std::string& error,
                      std::span<const FastTrackRecordBlock> list);
  // Empty paths are skipped; maxCount < 0 takes every track.
  FilesWritten SaveTrackList(std::string_view allPath, std::string_view knownPath,
                             std::string_view unknownPath, std::string& error, int maxCount,
                             bool renumber);
  void ClearContents();
};

// Parses a whole track file into file; false with the error text.
bool DecodeTrackFile(std::span<const unsigned char> bytes, TrackFile& file, std::string& error,
                     std::int32_t expectedImageCount);
std::vector<unsigned char> EncodeTrackFile(const TrackFile& file, std::int32_t version,
                                           std::span<const TrackRecord> tracks,
                                           std::span<const FastTrackRecordBlock> fastTracks);
