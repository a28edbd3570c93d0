/*
 * Turns a set's metadata into text for editing and gives the edited text back to the selected
 * sets. Both directions go through one work file in the data folder: text is written, read back,
 * and the file's content is what is shown or parsed. Saving parses before it touches a set, so a
 * failed write or a text without a block leaves the sets as they were.
 */
#include "photometry/metadata_edit.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

// Only a view: the text must outlive the span.
std::span<const unsigned char> Bytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::optional<std::string> ReadWorkFile(const std::string& path) {
  const auto bytes = ReadWholeFile(path, std::uint64_t{1} << 24);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

std::string MetadataEditorText(const PhotoSet& set) {
  if (!set.metadata) return {};
  const std::string text = AlcdefMetadataText(set);
  const std::string path = DataFolderFile(kMetadataWorkFile);
  // The work file is optional here; if it cannot be written, the text is returned directly.
  if (path.empty() || !WriteFileAtomic(path, Bytes(text))) return text;
  return ReadWorkFile(path).value_or(text);
}

std::string_view TrimEditedText(std::string_view text) {
  // LF has to go first: testing CR first would leave "x\r\n" with its CR.
  if (text.ends_with('\n')) text.remove_suffix(1);
  if (text.ends_with('\r')) text.remove_suffix(1);
  return text;
}

std::optional<AlcdefMetadata> ParseEditedMetadata(std::string_view text) {
  const AlcdefBlockList blocks = ReadAlcdefText(text);
  if (blocks.empty()) return std::nullopt;
  return blocks.front()->metadata;
}

MetadataSaveResult SaveEditedMetadata(std::string_view text, const PhotoSetSelection& selected,
                                      const ConfirmPositionChange& confirm) {
  const std::string path = DataFolderFile(kMetadataWorkFile);
  if (path.empty() || !WriteFileAtomic(path, Bytes(TrimEditedText(text))))
    return MetadataSaveResult::kWorkFileFailed;
  // A failed read-back becomes an empty text and so ends as kNoBlock, not kWorkFileFailed.
  const auto metadata = ParseEditedMetadata(ReadWorkFile(path).value_or(""));
  if (!metadata) return MetadataSaveResult::kNoBlock;
  for (PhotoSet* set : selected) ApplyMetadataToSet(*set, *metadata, false, confirm);
  return MetadataSaveResult::kApplied;
}
