/*
 * Encodes the parts of a compute request as text or bytes, writes them into the work folder and
 * joins them into one compressed file. The encoders touch no disk; WriteOpsFile stores their
 * results, and PackRequestFiles reads the parts back by name, so a part has to be written before
 * packing. The binary parts built here and the packed file open with the same magic number. Times
 * arrive as seconds and leave as Julian Dates through TimeToJulianDate.
 */
#include "orbits/compute_request_files.h"

#include <cmath>

#include "foundation/binary_io.h"
#include "foundation/ops_path.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"
#include "reports/obs_line_readers.h"

namespace {

constexpr std::string_view kPackedFile = "online_findorb_request.dat";
constexpr std::string_view kCompressedFile = "online_findorb_request.dat.gz";
// Local runs take what the upload would refuse; the sizes stay within int32.
constexpr std::uint64_t kMaxPackedFileBytes = std::uint64_t{256} << 20;

bool MapsToRovingCode(int status) {
  return status >= 1 && status <= 3;
}

// Counts the points of a one-minute grid, both ends included, and widens the step as that count
// grows. 598 minutes give 599 points and stay at 60 s; 599 minutes give 600 and move to 600 s.
double GridStep(double first, double last) {
  const double n = std::floor((last - first) / 60.0) + 1.0;
  if (n < 600) return 60.0;
  if (n < 6000) return 600.0;
  return 3600.0;
}

}  // namespace

double TimeToJulianDate(double seconds) {
  // Flooring keeps the fraction between 0 and 1 for negative times too: -0.25 becomes second -1
  // plus 0.75.
  const double whole = std::floor(seconds);
  const std::int64_t t = static_cast<std::int64_t>(whole);
  const std::tm* c = TimeToCalendarUtc(&t);
  if (!c) return 0.0;
  return DateToJulianDate(c->tm_year + 1900, c->tm_mon + 1, c->tm_mday, c->tm_hour, c->tm_min,
                          c->tm_sec + (seconds - whole));
}

std::optional<std::string> ObserverInfoText(const Observatory* observatory,
                                            const std::optional<OwnObserverSite>& ownSite,
                                            bool withAltitude) {
  std::string lat, lon, code;
  if (ownSite) {
    const OwnObserverSite& s = *ownSite;
    lon = PrintfText(s.longitude >= 0 ? "E %8.4f" : "W %8.4f", std::abs(s.longitude));
    lat = PrintfText(s.latitude >= 0 ? "N %07.4f" : "S %07.4f", std::abs(s.latitude));
    // An own site has no code, so its altitude takes the MPC_CODE line whatever withAltitude says.
    code = PrintfText("%f", s.altitude);
  } else if (const Observatory* o = observatory) {
    lon = PrintfText(o->lonHemisphere == 1 ? "W %8.4f" : "E %8.4f", o->longitude);
    lat = PrintfText(o->latHemisphere == 1 ? "S %07.4f" : "N %07.4f", std::abs(o->latitude));
    // Statuses 1 to 3 send 247 in place of the stored code; withAltitude then overrides either.
    code = MapsToRovingCode(o->status) ? "247" : o->mpcCode;
    if (withAltitude) code = PrintfText("%f", o->height);
  } else {
    return std::nullopt;
  }
  return "LAT=" + lat + "\nLON=" + lon + "\nMPC_CODE=" + code + "\n";
}

std::vector<double> DatasetRequestTimes(std::span<const double> imageTimes) {
  std::vector<double> jds;
  for (double t : imageTimes) jds.push_back(TimeToJulianDate(t));
  if (imageTimes.size() < 2) return jds;
  const double first = imageTimes.front(), last = imageTimes.back();
  // Without a positive time at both ends there is no grid. The negated test also turns NaN away.
  if (!(first > 0.0 && last > 0.0)) return jds;
  const double step = GridStep(first, last);
  // The first image's time appears twice, as an image and as grid point 0. The cap can cut an
  // hourly grid alone: 601 points reach 25 days.
  for (int i = 0; i < kMaxGridTimes; ++i) {
    const double t = first + step * i;
    if (t > last) break;
    jds.push_back(TimeToJulianDate(t));
  }
  return jds;
}

std::vector<double> PlannerRequestTimes(double start, double stop, std::int32_t stepMinutes) {
  std::vector<double> jds;
  for (int i = 0; i < kMaxPlannerTimes; ++i) {
    const double t = start + static_cast<double>(stepMinutes) * 60.0 * i;
    jds.push_back(TimeToJulianDate(t));
    // Tested after the push, so the list has at least one time and may end past stop: 25-minute
    // steps over an hour give 0, 25, 50 and 75 minutes.
    if (!(t < stop)) break;
  }
  return jds;
}

std::string JulianDatesText(std::span<const double> julianDates) {
  std::string text;
  for (double jd : julianDates) text += PrintfText("%.6f\n", jd);
  return text;
}

std::vector<unsigned char> ToggledIndicesBytes(std::span<const std::int32_t> toggles) {
  ByteWriter w;
  w.Int32(kComputeRequestMagic);
  w.Int32(static_cast<std::int32_t>(toggles.size()));
  for (std::int32_t t : toggles) w.Int32(t);
  return w.Take();
}

PhotometryRequest PhotometryRequestBytes(std::span<const PhotometryEphemerisSet> sets) {
  PhotometryRequest request;
  ByteWriter w;
  w.Int32(kComputeRequestMagic);
  w.Int32(static_cast<std::int32_t>(sets.size()));
  for (const PhotometryEphemerisSet& set : sets) {
    // A set is a 16-byte code, two doubles, a count and its dates, with no padding between them:
    // two dates make 52 bytes.
    WriteTextField(w, set.mpcCode, 16);
    w.Double(set.longitude);
    w.Double(set.latitude);
    w.Int32(static_cast<std::int32_t>(set.julianDates.size()));
    for (double jd : set.julianDates) {
      w.Double(jd);
      // Here 0.0 means not yet found, so zero dates are written and counted but passed over.
      if (request.firstJulianDate == 0.0) request.firstJulianDate = jd;
    }
    request.timeCount += static_cast<std::int32_t>(set.julianDates.size());
  }
  request.bytes = w.Take();
  return request;
}

bool WriteOpsFile(std::string_view name, std::span<const unsigned char> bytes) {
  const std::string path = GetOpsPath(name);
  return !path.empty() && WriteFileAtomic(path, bytes);
}

bool WriteOpsText(std::string_view name, std::string_view text) {
  return WriteOpsFile(name, {reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

std::string ObservationCopyName(std::int32_t sequence) {
  return PrintfText("%04i-observations.txt", sequence);
}

bool CopyRequestObservations(ComputeRequest& request, ObservationCopyCounter& counter) {
  if (request.sequenceNumber == -1) {
    const std::int32_t sequence = counter.Take();
    const std::string copy = GetOpsPath(ObservationCopyName(sequence));
    if (copy.empty() || !CopyFileNarrow(request.observationFile, copy, false)) return false;
    // Stored after the copy succeeds, so a failed request stays at -1 and copies afresh next time,
    // under a new number.
    request.sequenceNumber = sequence;
  }
  const std::string copy = GetOpsPath(ObservationCopyName(request.sequenceNumber));
  return CopyFileNarrow(copy, GetOpsPath("observations.txt"), false);
}

FirstObservation ReadFirstObservationName(std::string_view path) {
  FirstObservation first;
  ObsLineList lines;
  bool read = false;
  if (IsMpc1992ObsFile(path))
    read = ReadMpc1992ObsFile(path, lines);
  else if (IsAdesPsvObsFile(path))
    read = ReadAdesPsvObsFile(path, lines);
  // The defaults go back for an unrecognised format, a failed read and a file without observations
  // alike.
  if (!read || lines.empty()) return first;
  const ObsLine& line = lines.front();
  first.name = line.designation;
  first.julianDate =
      DateToJulianDate(line.year, line.month, line.day, line.hour, line.minute, line.seconds);
  first.found = true;
  return first;
}

std::string PackRequestFiles(std::span<const std::string_view> names, std::int32_t kind,
                             const ZipLog& log, const ZipHelpers& zip) {
  ByteWriter w;
  w.Int32(kComputeRequestMagic);
  w.Int32(kind);
  w.Int32(static_cast<std::int32_t>(names.size()));
  for (std::string_view name : names) {
    const auto bytes = ReadWholeFile(GetOpsPath(name), kMaxPackedFileBytes);
    // One unreadable or oversized part ends the packing before the packed file is written.
    if (!bytes) return "Unable to create concat file of requested objects";
    w.Int32(static_cast<std::int32_t>(bytes->size()));
    w.Bytes(*bytes);
  }
  if (!WriteOpsFile(kPackedFile, w.bytes()))
    return "Unable to create concat file of requested objects";
  if (!ZipFile(GetOpsPath(kPackedFile), GetOpsPath(kCompressedFile), true, log, zip))
    return "Unable to zip concat file of requested objects";
  return {};
}
