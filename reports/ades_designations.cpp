#include "reports/ades_designations.h"

#include <regex>

#include "foundation/orbit_record.h"

namespace {

constexpr std::size_t kLongestDesignation = 25;

const std::regex& PermIDForm() {
  static const std::regex form(R"(\d+([IPD](-[A-Z]{1,2})?)?)");
  return form;
}

// The minor-planet, survey and comet forms; a comet's fragment letter stays.
constexpr const char* kProvIDForm =
    R"(\d{4} [A-HJ-Y][A-HJ-Z]\d*|\d{4} (P-L|T-[123])|[ADCPX]/\d{4} [A-Z]{1,2}\d*(-[A-Z])?)";

const std::regex& ProvIDForm() {
  static const std::regex form(kProvIDForm);
  return form;
}

// A provisional designation, alone or followed by a blank and a name in parentheses.
const std::regex& NamedProvIDForm() {
  static const std::regex form(std::string("(") + kProvIDForm + R"()( \([^()]*\))?)");
  return form;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool Matches(std::string_view text, const std::regex& form) {
  return text.size() <= kLongestDesignation && std::regex_match(text.begin(), text.end(), form);
}

std::string PermIDOfNumber(std::string_view number) {
  number = Trimmed(number);
  if (number.size() > 2 && number.front() == '(' && number.back() == ')')
    number = number.substr(1, number.size() - 2);
  return Matches(number, PermIDForm()) ? std::string(number) : std::string();
}

std::string ProvIDOfName(std::string_view name) {
  name = Trimmed(name);
  std::match_results<std::string_view::const_iterator> match;
  if (name.size() > 2 * kLongestDesignation ||
      !std::regex_match(name.begin(), name.end(), match, NamedProvIDForm()))
    return {};
  const std::string provID = match[1].str();
  return provID.size() <= kLongestDesignation ? provID : std::string();
}

}  // namespace

bool IsAdesPermID(std::string_view text) {
  return Matches(text, PermIDForm());
}

bool IsAdesProvID(std::string_view text) {
  return Matches(text, ProvIDForm());
}

bool IsAdesTrkSub(std::string_view text) {
  static const std::regex form("[-A-Za-z0-9_]{1,8}");
  return std::regex_match(text.begin(), text.end(), form);
}

AdesDesignations SanitizeAdesDesignations(std::string_view number, std::string_view name) {
  return {PermIDOfNumber(number), ProvIDOfName(name)};
}

std::optional<AdesDesignations> GetMatchAdesDesignations(const KnownObjectMatch& match) {
  if (!match.permID.empty()) return SanitizeAdesDesignations(match.permID, match.provID);
  if (match.orbit) return SanitizeAdesDesignations(match.orbit->numberText, match.orbit->name);
  return std::nullopt;
}
