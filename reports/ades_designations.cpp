#include "reports/ades_designations.h"

#include <cctype>

#include "foundation/orbit_record.h"
#include "reports/obs_record.h"

namespace {

constexpr std::size_t kKeptChars = kObsTextBytes - 1;

std::string_view InField(std::string_view text) {
  return text.substr(0, kObsTextBytes);
}

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::string SanitizePermID(std::string_view text) {
  std::string out;
  for (char c : InField(text)) {
    if (out.size() == kKeptChars) break;
    if (IsDigit(c) || c == 'D' || c == 'I' || c == 'P') out += c;
  }
  return out;
}

std::string SanitizeProvID(std::string_view text) {
  text = InField(text);
  std::string out;
  for (std::size_t i = 0; i < text.size() && out.size() < kKeptChars; ++i) {
    const char c = text[i];
    const bool kept = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '/';
    const bool innerBlank = c == ' ' && i + 1 < text.size() && text[i + 1] != ' ';
    if (kept || innerBlank) out += c;
  }
  return out;
}

}  // namespace

AdesDesignations SanitizeAdesDesignations(std::string_view permID, std::string_view provID) {
  return {SanitizePermID(permID), SanitizeProvID(provID)};
}

std::optional<AdesDesignations> GetMatchAdesDesignations(const KnownObjectMatch& match) {
  if (!match.permID.empty()) return SanitizeAdesDesignations(match.permID, match.provID);
  if (match.orbit) return SanitizeAdesDesignations(match.orbit->numberText, match.orbit->name);
  return std::nullopt;
}
