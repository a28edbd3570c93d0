#pragma once
// A set's ALCDEF metadata edited as text: the editor's work file, and the edited text read back
// and given whole to every selected set.

#include <optional>
#include <string>
#include <string_view>

#include "lightcurves/alcdef_file.h"
#include "photometry/photo_set_operations.h"

inline constexpr std::string_view kMetadataWorkFile = "/lc_temp_metadata.dat";

// The editor's text of a set's block, through the work file; empty without metadata.
std::string MetadataEditorText(const PhotoSet& set);
// The text as saved: one final LF dropped, then one final CR.
std::string_view TrimEditedText(std::string_view text);
// The metadata of the first block of the text; nothing without a STARTMETADATA line.
std::optional<AlcdefMetadata> ParseEditedMetadata(std::string_view text);

enum class MetadataSaveResult { kApplied, kNoBlock, kWorkFileFailed };
// Writes the work file, reads it back and gives its first block to every set of selected.
MetadataSaveResult SaveEditedMetadata(std::string_view text, const PhotoSetSelection& selected,
                                      const ConfirmPositionChange& confirm);
