#pragma once
// AAVSO charts as the variable-star plotter's API gives them in XML: one record per chart
// with its stars, their magnitudes and errors by band index, looked up by AUID or label.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kChartSlots = 20;

struct ChartStar {
  std::string auid;                       // at most 29 characters
  std::string label;                      // at most 33
  std::array<double, kChartSlots> mag{};  // by band index; 0 when the chart gives none
  std::array<double, kChartSlots> err{};
};

struct ChartRecord {
  std::string id;
  std::vector<std::unique_ptr<ChartStar>> stars;  // in the order of the answer
  std::map<std::string, ChartStar*> byAuid;       // the first star of a key
  std::map<std::string, ChartStar*> byLabel;
  std::vector<std::unique_ptr<ChartStar>> labelOnly;  // entered by reference lines
};
using ChartMap = std::map<std::string, ChartRecord>;

ChartRecord& ChartOf(ChartMap& charts, const std::string& id);

// The stars of an answer, appended to the chart; the first star missing a tag ends it.
void ParseChartStars(ChartRecord& chart, std::string_view text);
// The <list-item> band entries of one star's <bands>.
void ParseStarBands(ChartStar& star, std::string_view bands);

// By AUID, then by label; exact keys.
const ChartStar* FindChartStar(const ChartMap& charts, const std::string& chartId,
                               const std::string& name);

// A chart identifier that may go into a request path: 1 to 20 of [A-Za-z0-9].
bool IsSafeChartId(std::string_view id);
std::string ChartRequestPath(std::string_view id);
