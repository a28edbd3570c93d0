/*
 * Collects observations for a list of objects and turns orbit program summaries into a CSV table.
 * Downloads are a chain: StartDownloads asks for the first name, and each OnObjectDownloaded
 * stores the reply and asks for the next. Both sides share one response file, which is deleted
 * before the first query and after each reply. ProcessFolder is a separate step that runs the
 * program once for each observation file, reads its summary into records_ and writes the table;
 * the text and angle functions keep no state.
 */
#include "legacy/discovery_stats.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "orbits/find_orb_handoffs.h"
#include "orbits/residual_file.h"
#include "platform/process.h"

namespace fs = std::filesystem;

namespace {

// Degrees in a radian: multiplying turns radians into degrees, dividing turns degrees into
// radians.
constexpr double kDegree = 57.29577951308232;
constexpr int kFindOrbStatsMode = 103;
// Ten minutes for each observation file, not for the folder.
constexpr int kRunTimeoutMs = 10 * 60 * 1000;

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Empty parts are kept and there is at least one part: "a=" gives "a" and "", and an empty text
// gives one empty part.
std::vector<std::string> Split(std::string_view s, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = s.find(separator, start);
    parts.emplace_back(s.substr(start, at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

SkyAngles AnglesOf(double x, double y, double z) {
  double lon = std::atan2(y, x) * kDegree;
  if (lon < 0) lon += 360.0;
  // A tiny negative angle such as -1e-20 becomes exactly 360.0 when 360 is added, so this second
  // step keeps the result below 360.
  if (lon >= 360.0) lon -= 360.0;
  // Taking atan2 of z and the length in the plane needs no unit vector and holds at the poles,
  // where x and y are 0.
  return {lon, std::atan2(z, std::sqrt(x * x + y * y)) * kDegree};
}

}  // namespace

std::vector<std::string> ReadDiscoveryObjectNames(std::string_view text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The line feed stays part of the line, so the 185 characters below include the line ending.
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(start, end - start);
    start = end;
    if (line.size() < 185) continue;
    std::string name;
    for (char c : line.substr(175, 10)) {
      // In a line of just 185 characters the line ending falls into the name columns, which leaves
      // 8 columns for the name itself.
      if (c == '\r' || c == '\n' || c == '\0') break;
      name += c;
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.size() > 99) name.resize(99);
    // A blank name is kept as an empty string. It is still queried later, but DiscoveryFileName
    // gives no file for it.
    names.push_back(name);
  }
  return names;
}

std::optional<std::string> DiscoveryFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  std::string out(name);
  // The slashes go and the dots stay: "../x/y" becomes ".._x_y", a single name that cannot leave
  // the folder.
  for (char& c : out) {
    const bool plain =
        std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_' || c == '.';
    if (!plain) c = '_';
  }
  return out;
}

void ReadDiscoveryLine(std::string_view line, DiscoveryRecord& r) {
  std::vector<ResidualEntry> residual;
  // ParseResidualLine decides whether this is a residual line; when it adds no entry, the name,
  // time and residuals stay as they were.
  ParseResidualLine(line, "", residual);
  if (!residual.empty()) {
    const ResidualEntry& e = residual.front();
    r.name = e.name;
    // The field is unsigned, so a time before 1970 is stored as 0 instead of wrapping to a huge
    // number.
    r.time = e.time < 0 ? 0 : static_cast<std::uint64_t>(e.time);
    r.residualRa = e.raResidual;
    r.residualDec = e.decResidual;
  }
  std::string_view text = line.substr(0, std::min(line.find_first_of("\r\n"), line.size()));
  const std::vector<std::string> parts = Split(text, '=');
  // Exactly one equals sign is required, so "Discoverer=G96=x" is ignored.
  if (parts.size() != 2) return;
  // Case does not matter, but blanks do: the key is not trimmed.
  const std::string key = Lower(parts[0]);
  // atof gives 0 for text that is no number, so such a value overwrites the field with 0.
  const double v = std::atof(parts[1].c_str());
  if (key == "num obs")
    r.numObs = std::atoi(parts[1].c_str());
  else if (key == "speed")
    r.speed = v;
  else if (key == "pa")
    r.pa = v;
  else if (key == "mag")
    r.mag = v;
  else if (key == "computed mag")
    r.computedMag = v;
  else if (key == "ra")
    r.ra = v;
  else if (key == "de")
    r.dec = v;
  else if (key == "computed ra")
    r.computedRa = v;
  else if (key == "computed de")
    r.computedDec = v;
  else if (key == "discoverer")
    r.discoverer = parts[1].substr(0, 23);
  else if (key == "earth proximity")
    r.earthProximity = v;
  else if (key == "sun proximity")
    r.sunProximity = v;
  else if (key == "diameter")
    r.diameter = v;
  else if (key == "elong")
    r.elongation = v;
  else if (key == "phase")
    r.phase = v;
}

std::optional<DiscoveryRecord> ReadDiscoveryFile(const std::string& path) {
  std::string text;
  if (!ReadUtf8TextFile(path, text)) return std::nullopt;
  DiscoveryRecord r;
  // When a key occurs twice the later line wins. A readable file without any known line still
  // gives a record, with its defaults.
  for (const std::string& line : Split(text, '\n')) ReadDiscoveryLine(line, r);
  // The summary gives these four angles in radians. They are converted once, after the last line,
  // so ReadDiscoveryLine on its own leaves radians in the record.
  r.ra *= kDegree;
  r.dec *= kDegree;
  r.computedRa *= kDegree;
  r.computedDec *= kDegree;
  return r;
}

SkyAngles GalacticFromEquatorial(double ra, double dec) {
  const double a = ra / kDegree, d = dec / kDegree;
  const double x = std::cos(d) * std::cos(a), y = std::cos(d) * std::sin(a), z = std::sin(d);
  // Each argument is one row of the rotation matrix times the unit vector. For the pole at
  // declination 90 only z = 1 counts, giving longitude atan2(0.747, -0.484), about 122.93, and a
  // latitude of about 27.13.
  return AnglesOf(-0.054875539726 * x - 0.87343710801 * y - 0.483834985808 * z,
                  0.494109453312 * x - 0.444829589425 * y + 0.74698225181 * z,
                  -0.867666135858 * x - 0.198076386122 * y + 0.455983795705 * z);
}

SkyAngles EclipticFromEquatorial(double ra, double dec) {
  // The obliquity of the ecliptic in radians, about 23.44 degrees. The rotation is about the x
  // axis, so (90, 0) becomes longitude 90 and latitude -23.44.
  const double e = 0.40909280422232386;
  const double a = ra / kDegree, d = dec / kDegree;
  const double x = std::cos(d) * std::cos(a), y = std::cos(d) * std::sin(a), z = std::sin(d);
  return AnglesOf(x, y * std::cos(e) + z * std::sin(e), -y * std::sin(e) + z * std::cos(e));
}

std::string DiscoveryStatisticsCsv(const std::vector<DiscoveryRecord>& records) {
  std::string out =
      "TS,Name,Stn,NumObs,Speed,PA,Mag,CMag,RA,DE,GalRA,GalDE,EclRA,EclDE,EarthP,SunP,Diameter,"
      "Elong,Phase,ResRA,ResDE\r\n";
  for (const DiscoveryRecord& r : records) {
    // Both conversions expect degrees, which ReadDiscoveryFile has already made, and use the
    // observed position, not the computed one.
    const SkyAngles g = GalacticFromEquatorial(r.ra, r.dec);
    const SkyAngles e = EclipticFromEquatorial(r.ra, r.dec);
    char line[2048];
    // The order of the arguments must follow the header line above. A line longer than the buffer
    // would be cut, not written past its end.
    std::snprintf(line, sizeof line,
                  "%llu,\"%s\",\"%s\",%i,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f\r\n",
                  static_cast<unsigned long long>(r.time), r.name.c_str(), r.discoverer.c_str(),
                  r.numObs, r.speed, r.pa, r.mag, r.computedMag, r.ra, r.dec, g.longitude,
                  g.latitude, e.longitude, e.latitude, r.earthProximity, r.sunProximity, r.diameter,
                  r.elongation, r.phase, r.residualRa, r.residualDec);
    out += line;
  }
  return out;
}

bool DiscoveryStatsGenerator::StartDownloads(const std::string& listPath,
                                             const std::string& dataFolder, Query query) {
  std::string text;
  if (!ReadUtf8TextFile(listPath, text)) return false;
  // An unreadable list leaves the earlier state alone, but a list without names has already
  // cleared the records and names by the time false is returned.
  records_.clear();
  names_ = ReadDiscoveryObjectNames(text);
  if (names_.empty()) return false;
  dataFolder_ = dataFolder;
  query_ = std::move(query);
  current_ = 0;
  std::error_code ec;
  fs::remove(dataFolder_ + "/response_mpc_existing_obs.txt", ec);  // no earlier answer is kept
  // Called last, when the index is set and the old response is gone, because the query may write
  // its response before it returns.
  query_(names_[0]);
  return true;
}

bool DiscoveryStatsGenerator::OnObjectDownloaded(bool queryOk, bool cancelled) {
  // A reply before any list was started, or after the last one, changes nothing.
  if (current_ >= static_cast<int>(names_.size())) return false;
  const std::string response = dataFolder_ + "/response_mpc_existing_obs.txt";
  const auto fileName = DiscoveryFileName(names_[std::size_t(current_)]);
  std::error_code ec;
  if (queryOk && fileName && fs::is_regular_file(response, ec)) {
    fs::create_directories(dataFolder_ + "/stats_gen", ec);
    CopyFileNarrow(response, dataFolder_ + "/stats_gen/" + *fileName + ".txt", false);
  }
  // Removed whatever the outcome; otherwise the next object could be stored with this one's
  // observations.
  fs::remove(response, ec);
  // A successful reply has been kept by now even when the user cancels, and the index stays on
  // this object.
  if (cancelled) return false;
  // After the last reply current_ equals the number of names.
  if (++current_ >= static_cast<int>(names_.size())) return false;
  query_(names_[std::size_t(current_)]);
  return true;
}

bool DiscoveryStatsGenerator::ProcessFolder(const std::string& folder, const std::string& exe,
                                            const std::string& dataFolder, const Error& onError) {
  // Checked before the records are cleared, so a missing setting leaves the earlier results in
  // place.
  if (exe.empty()) {
    onError("Please specify the path to the 'Modified' executable in Settings->FindOrb");
    return false;
  }
  records_.clear();
  const std::string findOrbFolder = GetDirectoryPart(exe);
  const std::string summary = findOrbFolder + "/000_discovery.txt";
  std::error_code ec;
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file(ec)) files.push_back(e.path().filename().string());
  // Directory order is unspecified; sorting gives the table the same line order in each run.
  std::sort(files.begin(), files.end());
  for (const std::string& name : files) {
    // A failed copy is reported and skipped, and the other files still run. The final result is
    // true even then.
    if (!CopyObsToFindOrbFolder(findOrbFolder, folder + "/" + name)) {
      onError(
          "GenerateStatsFromObservations(...):\r\nUnable to copy observations to FindOrb "
          "directory\r\nVerify path in Settings->FindOrb");
      continue;
    }
    fs::remove(summary, ec);  // a summary of an earlier run is not this file's
    const std::string args[] = {"zobs.txt", std::to_string(kFindOrbStatsMode)};
    platform::ProcessOptions options;
    // The summary is looked for in this folder, so the program must run there.
    options.workingFolder = findOrbFolder;
    options.endWithParent = true;
    // The outcome of the run is not looked at: only a readable summary adds a record.
    platform::RunProcess(exe, args, options, kRunTimeoutMs);
    if (auto record = ReadDiscoveryFile(summary)) records_.push_back(std::move(*record));
  }
  (void)WriteWholeFile(dataFolder + "/generated_statistics.csv", DiscoveryStatisticsCsv(records_),
                       "x");
  return true;
}
