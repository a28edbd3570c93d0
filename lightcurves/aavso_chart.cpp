/*
 * Turns a chart's XML answer into star records by walking forward through the text from tag to
 * tag, without building a tree. ChartOf supplies the record, ParseChartStars fills it and hands
 * the band list of a star to ParseStarBands, and FindChartStar later looks the stars up. The path
 * for the request is built here too.
 */
#include "lightcurves/aavso_chart.h"

#include <optional>

#include "foundation/number_text.h"
#include "lightcurves/tag_text.h"
#include "photometry/band_table.h"

ChartRecord& ChartOf(ChartMap& charts, const std::string& id) {
  ChartRecord& chart = charts[id];
  chart.id = id;
  return chart;
}

void ParseStarBands(ChartStar& star, std::string_view bands) {
  std::size_t at = 0;
  while (true) {
    const auto name = ValueBetween(bands, "<list-item><band>", "</band>", at);
    if (!name) return;
    // The values of this entry, before the next one starts.
    const std::string_view entry =
        bands.substr(0, FindNoCase(bands, "</list-item>", name->afterClose));
    // The entry is a prefix of bands, so positions found in it are valid in both. Its cut end
    // keeps a band without a magnitude from taking the one of the next band.
    const auto mag = ValueBetween(entry, "<mag>", "</mag>", name->afterClose);
    if (!mag) return;
    const auto err = ValueBetween(entry, "<error>", "</error>", mag->afterClose);
    if (!err) return;
    const std::int32_t band = BandIndexFromName(name->value);
    // A band without a slot is skipped, and the scan goes on behind its error value.
    if (band >= 0 && static_cast<std::size_t>(band) < kChartSlots) {
      star.mag[band] = ReadLeadingDouble(mag->value.substr(0, 39));
      star.err[band] = ReadLeadingDouble(err->value.substr(0, 39));
    }
    at = err->afterClose;
  }
}

void ParseChartStars(ChartRecord& chart, std::string_view text) {
  std::size_t at = 0;
  while (true) {
    const auto auid = ValueBetween(text, "<list-item><auid>", "</auid>", at);
    if (!auid) return;
    const auto ra = ValueBetween(text, "<ra>", "</ra>", auid->afterClose);
    if (!ra) return;
    const auto dec = ValueBetween(text, "<dec>", "</dec>", ra->afterClose);
    if (!dec) return;
    const auto label = ValueBetween(text, "<label>", "</label>", dec->afterClose);
    if (!label) return;
    const auto bands = ValueBetween(text, "<bands>", "</bands>", label->afterClose);
    if (!bands) return;
    auto star = std::make_unique<ChartStar>();
    star->auid = Cut(auid->value, 29);
    star->label = Cut(label->value, 33);
    ParseStarBands(*star, bands->value.substr(0, 4095));
    // The maps point at the heap object, which stays in place when the vector grows or the
    // unique_ptr moves. emplace keeps an existing key, so a repeated AUID leaves the first star in
    // the map while the later one still joins stars.
    chart.byAuid.emplace(star->auid, star.get());
    chart.byLabel.emplace(star->label, star.get());
    chart.stars.push_back(std::move(star));
    at = bands->afterClose;
  }
}

const ChartStar* FindChartStar(const ChartMap& charts, const std::string& chartId,
                               const std::string& name) {
  const auto chart = charts.find(chartId);
  if (chart == charts.end()) return nullptr;
  if (auto s = chart->second.byAuid.find(name); s != chart->second.byAuid.end()) return s->second;
  if (auto s = chart->second.byLabel.find(name); s != chart->second.byLabel.end()) return s->second;
  return nullptr;
}

bool IsSafeChartId(std::string_view id) {
  if (id.empty() || id.size() > 20) return false;
  for (char c : id)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::string ChartRequestPath(std::string_view id) {
  // The id goes in unescaped, so it should pass IsSafeChartId first.
  return "/vsp/api/chart/" + std::string(id) + "/?format=xml";
}
