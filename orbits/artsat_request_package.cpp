/*
 * Turns a satellite request into five files in the work folder, packs them and fills the header
 * for the upload. The small helpers each produce the content of one file, and the builder at the
 * end writes them in a fixed order, stopping at the first step that fails. The files must all be
 * on disk before packing, because the packer is given only their names. The header is assigned
 * last, so a failed build leaves the caller's header as it was.
 */
#include "orbits/artsat_request_package.h"

#include <span>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/ops_path.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"
#include "platform/message_box.h"

namespace {

constexpr std::int32_t kNoRefresh = 718;

std::span<const unsigned char> Bytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// An empty path from GetOpsPath counts as a failed write, so callers need to test only one result.
bool WriteText(std::string_view name, std::string_view text) {
  const std::string path = GetOpsPath(name);
  return !path.empty() && WriteFileAtomic(path, Bytes(text));
}

// Four lead lines (kind, number of times, right ascension, declination) come before one Julian
// date per line. Eight decimals of a day resolve about 0.9 milliseconds.
std::string RequestedTimesText(const ArtSatRequest& request) {
  std::string text = PrintfText("%i\n%i\n%.8f\n%.8f\n", request.kind,
                                static_cast<int>(request.times.size()), request.ra, request.dec);
  for (double t : request.times) text += PrintfText("%.8f\n", TimeToJulianDate(t));
  return text;
}

// One line per switch, 101 for on and 100 for off: the default switches give 100, 101, 100. The
// element sets follow the three lines only when the first switch is on.
std::string ObjectSourcesText(const ArtSatPackageInputs& inputs) {
  std::string text;
  for (bool on : inputs.sources) text += PrintfText("%i\r\n", 100 + (on ? 1 : 0));
  if (inputs.sources[0]) text += inputs.propagatorTles;
  return text;
}

std::vector<unsigned char> FiltersBytes(std::int32_t filterSet) {
  const std::string path =
      DataFolderFile(PrintfText("/settings_plot_sat_lookup_filters_%i.dat", filterSet));
  // When the read yields nothing, the file still gets written, holding 718 as a binary integer
  // rather than as the text line used for the TLE refresh.
  if (auto bytes = ReadWholeFile(path, 1 << 20)) return *bytes;
  ByteWriter w;
  w.Int32(kNoRefresh);
  return w.Take();
}

// Kind 105 sends the TLE store's refresh list, 106 and 107 its TLE-generation list; a missing
// list fails. Every other kind sends 718.
std::optional<std::vector<unsigned char>> TleRefreshBytes(std::int32_t kind) {
  if (kind < kArtSatKindTleRefresh || kind > 107) {
    const std::string line = PrintfText("%i\r\n", kNoRefresh);
    return std::vector<unsigned char>(line.begin(), line.end());
  }
  const char* name = kind == kArtSatKindTleRefresh ? "/tle_propagator/000-request-refresh.txt"
                                                   : "/tle_propagator/000-request-tle-gen.txt";
  return ReadWholeFile(DataFolderFile(name), kMaxRequestUploadBytes);
}

}  // namespace

std::optional<std::string> ObserverInfoText(const ArtSatPackageInputs& inputs) {
  return ObserverInfoText(inputs.observatory, inputs.ownSite, true);
}

bool BuildArtSatRequestPackage(const ArtSatRequest& request, const ArtSatPackageInputs& inputs,
                               const ComputeLog& log, ComputeRequestHeader& header,
                               const ZipHelpers& zip) {
  // Logs and yields false in one expression, so each step below can return it directly. The log
  // callback may be empty.
  const auto fail = [&](std::string text) {
    if (log) log(std::move(text), kComputeLogLevel);
    return false;
  };
  if (!CreateComputeWorkFolder()) return fail("Unable to create file for observer info");
  const std::optional<std::string> observer = ObserverInfoText(inputs);
  // Only a missing site opens the message box; a failed write of the observer file is just logged,
  // with the same text.
  if (!observer)
    platform::MessageBox({}, "Please specify Observatory information\r\nSettings->Observatory",
                         "Error");
  if (!observer || !WriteText("observer-info.txt", *observer))
    return fail("Unable to create file for observer info");
  if (!WriteText("requested-jd.txt", RequestedTimesText(request)))
    return fail("Unable to create file of requested JD");
  if (!WriteText("requested-objects.dat", ObjectSourcesText(inputs)))
    return fail("Unable to create file of requested objects");
  const auto refresh = TleRefreshBytes(request.kind);
  if (!refresh || !WriteFileAtomic(GetOpsPath("requested-tle-refresh.dat"), *refresh))
    return fail("Unable to create file of requested TLE refresh");
  const std::string filters = GetOpsPath("requested-filters.dat");
  if (!WriteFileAtomic(filters, FiltersBytes(request.filterSet)))
    return fail("Unable to create file of requested filters");
  const std::string_view names[] = {"observer-info.txt", "requested-jd.txt",
                                    "requested-objects.dat", "requested-tle-refresh.dat",
                                    "requested-filters.dat"};
  const auto zipLog = [&](std::string text) {
    if (log) log(std::move(text), kComputeLogLevel);
  };
  // An empty string from the packer means success; anything else is the text to log.
  if (std::string failure = PackRequestFiles(names, kArtSatPackageKind, zipLog, zip);
      !failure.empty())
    return fail(std::move(failure));
  header = {};
  header.timeCount = static_cast<std::int32_t>(request.times.size());
  // With no requested times the date stays 0.0, as there is no first element to read.
  header.firstJulianDate = request.times.empty() ? 0.0 : TimeToJulianDate(request.times[0]);
  header.requestType = kArtSatPackageKind;
  return true;
}
