#pragma once
// The tag-pair text of plug-in manifests and component files: fields in a fixed order, each
// "<name>value</name>", tags matched without regard to case, each searched after the last.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kMaxTaggedValueChars = 500;

// The values of fields, in order; on the first failure the text of its "Error" box
// ("Could not locate [<tag>]", "... at expected position.") and the values read before it.
struct TaggedFields {
  std::vector<std::u16string> values;
  std::optional<std::string> error;
};
TaggedFields ReadTaggedFields(std::u16string_view text, std::span<const std::string_view> fields);

// Leading white space, an optional sign, then the digits up to the first other character; 0
// without digits.
int TaggedInt(std::u16string_view value);

// The value as UTF-8, cut at a character boundary to fit a field of fieldBytes (one kept for
// the terminator).
std::string TaggedText(std::u16string_view value, std::size_t fieldBytes);
