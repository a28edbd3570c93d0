#pragma once
// ALCDEF lightcurve text: the writer of a set's metadata block and DATA lines, the line reader
// that builds blocks, and the import that turns each block into a photometry set.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lightcurves/alcdef_metadata.h"
#include "photometry/photo_set.h"

struct AlcdefDataRecord {
  double jd = 0.0;
  double magnitude = 0.0;
  double error = 0.0;
};

struct AlcdefBlock {
  AlcdefMetadata metadata = EmptyAlcdefMetadata();
  std::vector<AlcdefDataRecord> data;
};

using AlcdefBlockList = std::vector<std::unique_ptr<AlcdefBlock>>;

// STARTMETADATA to ENDMETADATA of one set, its comparison stars included; CR LF line ends.
std::string AlcdefMetadataText(const PhotoSet& set);
std::string AlcdefCompStarsText(const PhotoSet& set);
// Every set with metadata: its block, one DATA line per entry, ENDDATA.
std::string AlcdefFileText(const PhotoSetList& sets);

// current is null before the first STARTMETADATA.
void ParseAlcdefLine(std::string_view line, AlcdefBlockList& blocks, AlcdefBlock*& current);
void ApplyAlcdefTokens(std::span<const std::string_view> tokens, AlcdefBlockList& blocks,
                       AlcdefBlock*& current);
// A whole text, lines longer than 4094 characters read in pieces of 4094.
AlcdefBlockList ReadAlcdefText(std::string_view text);

double ParseObjectRaText(std::string_view text);
double ParseObjectDecText(std::string_view text);

// One entry of a DATA record, at mid-exposure and without light-time and magnitude corrections.
void AddAlcdefDataPoint(PhotoSet& set, const AlcdefDataRecord& record, double ra, double dec);

// Asked before the entries of a set take a changed object position; true = Yes.
using ConfirmPositionChange = std::function<bool()>;
inline constexpr std::string_view kPositionChangeQuestion =
    "ObjectRA and/or ObjectDec have been changed.\r\nThis will modify the RA/Dec of every "
    "observation in the selected photometry set(s).\r\nAre you sure?";
void ApplyMetadataToSet(PhotoSet& set, const AlcdefMetadata& source, bool siteFieldsOnly,
                        const ConfirmPositionChange& confirm);

// One set per block, in file order. The metadata is made to describe what the entries hold
// (mid-exposure times, light-time and magnitude corrections taken out), so that an export
// of the sets reads back to the same points.
PhotoSetList SetsFromAlcdefBlocks(const AlcdefBlockList& blocks);

inline constexpr std::string_view kAlcdefOpenFailedText = "Unable to open file for reading";
inline constexpr std::string_view kAlcdefNoBlocksText =
    "No lightcurve blocks identified in the specified file";

// Reads path into the session (after its sets when append); the box text on failure, the
// session unchanged.
std::string ImportAlcdefFile(PhotometrySession& session, std::string_view path, bool append);
// ".txt" appended unless the name ends in it (any case).
std::string AlcdefExportPath(std::string_view chosen);
// Nothing when written, else "Could not write '<path>': <the system's reason>", the old file
// whole.
std::optional<std::string> WriteAlcdefFile(const PhotoSetList& sets, std::string_view path);
