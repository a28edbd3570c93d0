#include "viewer/poss_request.h"

#include <array>

#include "foundation/printf_text.h"

namespace {

constexpr std::array<std::string_view, 8> kSurveys = {
    "poss2ukstu_red", "poss2ukstu_blue", "poss2ukstu_ir", "poss1_red",
    "poss1_blue",     "quickv",          "phase2_gsc2",   "phase2_gsc1"};

}  // namespace

std::optional<std::string_view> PossSurveyName(std::int32_t source) {
  const std::int32_t index = source - kPossDefaultSource;
  if (index < 0 || index >= static_cast<std::int32_t>(kSurveys.size())) return std::nullopt;
  return kSurveys[static_cast<std::size_t>(index)];
}

std::string PossRequestPath(std::string_view survey, double ra, double dec) {
  return PrintfText(
      "/cgi-bin/dss_search?v=%s&r=%f&d=%f&e=J2000&h=15.0&w=15.0&f=fits&c=gz&fov=NONE&v3=",
      std::string(survey).c_str(), ra, dec);
}
