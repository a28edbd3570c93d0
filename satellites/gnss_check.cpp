#include "satellites/gnss_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"

namespace {

constexpr double kMatchedLimit = 1000.0;

struct Series {
  double sum = 0.0;
  std::vector<double> values;

  void Add(double v) {
    sum += v;
    values.push_back(v);
  }
  double Mean() const { return values.empty() ? 0.0 : sum / static_cast<double>(values.size()); }
  double Deviation() const {
    const std::size_t n = values.size();
    if (n == 0) return 0.0;
    const double mean = Mean();
    double squares = 0.0;
    for (double v : values) squares += (v - mean) * (v - mean);
    return std::sqrt(squares / static_cast<double>(n > 1 ? n - 1 : n));
  }
};

bool HasTexts(const SatEntry& entry) {
  return TleBlockLine(entry, 0)[0] || TleBlockLine(entry, 1)[0] || TleBlockLine(entry, 2)[0];
}

bool KnownIndex(std::span<const IodSiteObservation> observations, int index) {
  return std::any_of(observations.begin(), observations.end(),
                     [index](const IodSiteObservation& o) { return o.index == index; });
}

}  // namespace

std::string GnssRequestText(std::span<const IodSiteObservation> observations,
                            GnssRequestSummary& summary) {
  std::string text = "131071\n\r\n";
  text += PrintfText("%i\r\n", static_cast<int>(observations.size()));
  double earliest = 0.0, latest = 0.0;
  int number = 0;
  for (const IodSiteObservation& o : observations) {
    text += PrintfText("###OBS###,%i,%i,%i,%.9f,%.9f,%.9f,%.9f,%.12f,%.12f,%.9f\r\n", number++,
                       o.index, o.siteIndex, o.time, o.siteLatitude, o.siteLongitude,
                       o.siteElevation, o.rightAscension, o.declination, o.magnitude);
    if (earliest == 0.0 || o.time < earliest) earliest = o.time;
    if (latest == 0.0 || o.time > latest) latest = o.time;
  }
  summary.span = latest - earliest;
  summary.count = static_cast<int>(observations.size());
  return text;
}

bool SaveGnssRequestFile(std::span<const IodSiteObservation> observations,
                         GnssRequestSummary& summary) {
  const std::string folder = DataFolderFile("/tle_propagator");
  if (folder.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string text = GnssRequestText(observations, summary);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  return WriteFileAtomic(folder + "/000-request-tle-gen.txt", std::span(bytes, text.size()));
}

std::optional<std::string> GnssRequestRefusal(const GnssRequestSummary& summary) {
  if (summary.span > kGnssMaxSpanSeconds) return "Observations must not span more than 1 day";
  if (summary.count < 1) return "Please provide at least one observation";
  if (summary.count > kGnssMaxObservations) return "Please provide no more than 1000 observations.";
  return std::nullopt;
}

std::unique_ptr<ArtSatRequest> MakeGnssCheckRequest() {
  auto request = std::make_unique<ArtSatRequest>();
  request->times = {0.0};
  request->filterSet = 0;
  request->kind = kArtSatKindGnssCheck;
  return request;
}

std::string GnssCheckReport(std::span<const SatEntry> results,
                            std::span<const IodSiteObservation> observations,
                            std::string_view moduleAddress) {
  std::string text =
      "Cross-track  |  Along-track  |    Matched Satellite\r\n"
      "-------------+---------------+-------------------------------------------------\r\n";
  std::vector<std::pair<int, std::string>> lines;
  Series cross, along;
  const SatEntry* satellite = nullptr;
  for (std::size_t position = 0; position < results.size(); ++position) {
    const SatEntry& entry = results[position];
    if (!HasTexts(entry)) continue;
    if (position % 2 == 0) {
      satellite = &entry;
      continue;
    }
    const int index = std::atoi(TleBlockLine(entry, 0));
    const double c = std::atof(TleBlockLine(entry, 1));
    const double a = std::atof(TleBlockLine(entry, 2));
    if (KnownIndex(observations, index)) {
      const bool none = !satellite || std::string_view(TleBlockLine(*satellite, 0)) == "NOT FOUND";
      lines.emplace_back(
          index,
          none ? std::string("     ---     |      ---      |       No matching satellite found")
               : PrintfText("  %7.4f    |    %7.4f    |  [%s] [%s] [%s]", c, a,
                            TleBlockLine(*satellite, 0), TleBlockLine(*satellite, 1),
                            TleBlockLine(*satellite, 2)));
    }
    if (c < kMatchedLimit) {
      cross.Add(c);
      along.Add(a);
    }
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& line : lines) text += line.second + "\r\n";
  text += "\r\n";
  text += PrintfText("%i observations found (%i matched)\r\n",
                     static_cast<int>(observations.size()), static_cast<int>(cross.values.size()));
  text += PrintfText("Avg cross-track: %7.4f +/- %7.4f\"\r\n", cross.Mean(), cross.Deviation());
  text += PrintfText("Avg along-track (timing): %7.4f +/- %7.4f seconds\r\n", along.Mean(),
                     along.Deviation());
  text +=
      "Negative along-track errors mean your clock was 'ahead' of the actual time.\r\n"
      "In other words, the times reported in the astrometry are later than the positions\r\n"
      "that the GNSS satellites would indicate.\r\n"
      "\r\n"
      "The above output is derived from a modified version of the GNSS astrometry module.\r\n"
      "The original GNSS astrometry module can be found here:\r\n";
  text += std::string(moduleAddress) + "\r\n";
  return text;
}

void GnssCheckThread(std::unique_ptr<ArtSatRequest> request, const GnssCheckHooks& hooks) {
  const auto log = [&hooks](std::string text) {
    if (hooks.log) hooks.log(std::move(text));
  };
  log("Checking GNSS astrometry...");
  if (hooks.compute && hooks.compute(*request)) {
    log("GNSS astrometry check complete.");
    if (hooks.deliver) hooks.deliver(*request);
  }
  request->results.clear();
  request.reset();
  if (hooks.finished) hooks.finished();
}
