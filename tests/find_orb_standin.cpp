// Stands in for the modified orbit program in tests. It writes its working folder and then its
// arguments, one a line, to standin_args.txt in the working folder. Files beside it steer it:
// standin_version.txt holds the identifier it prints for the version query ("V" last, or
// "zobs.txt 100"); standin_hang makes it start a helper process, write its own and the
// helper's pid to standin_hang_pids.txt beside it, print "partial" and wait until it is killed;
// standin_exit.txt holds the exit code of any other run; standin_crash makes it add a line to
// standin_crashes.txt and end by a signal. A positions run ("zobs.txt 105") reads
// requested_orb_pos.txt and writes 000-orb-pos-result.dat, taking each object's right
// ascension, declination, magnitude, speed, position angle and distance from the line of its
// packed designation in standin_positions.txt (beside it, else in the folder above); an object
// without a line gets NaN. A compute request ("kind index count folder", kind other than the
// task codes 400, 500 and 600) writes "kind index count" to output_%04i.dat of the index in the
// folder, unless a table standin_compute.txt (beside it, else in the work folder) steers it: the
// run then first reads the request files of its kind in the work folder (a missing one ends it
// with 4 and no output) and records what it read in standin_request.txt there ("kind index
// count", then "observations <lines>" and "toggles <values>" for kind 400, "times <lines>" and
// "objects <count>" where those files belong to the kind); then instance i copies the table's
// "block <i> <file>" to output_%04i.dat, and instance 0 copies "mpc_fmt <file>" and
// "elements <file>" to mpc_fmt.txt and elements.txt (files named relative to the table); a
// block line led by a kind ("100 block <i> <file>") answers that kind in place of the plain one.
// The same two lines answer the elements run ("400 0 1 <folder>" without toggled-indices.dat, or
// "zobs.txt 102" without standin_resids.txt, in the working folder). A
// residual run ("600 0 1 <folder>", or "zobs.txt 102" with standin_resids.txt present) needs
// zobs.txt in the folder (else it ends with 2) and writes 000_resids.txt there: each line of the
// folder's standin_resids.txt whose first field occurs in zobs.txt, its whitespace-separated
// fields joined by tabs. With standin_fit beside it or in that folder, a residual run instead
// fits one straight motion in right ascension and declination over time to every 80-column
// line of zobs.txt and writes each line's residuals against it (arc seconds, "%+.3f") to
// 000_resids.txt, and "q" with 1 plus the motion in degrees a day to elements.txt, both in the
// folder. A residual run whose folder holds standin_hold first writes standin_held.txt there
// and waits until that file is gone. standin_hold makes it wait until that file is gone, then write
// standin_done.txt. The viewer's run ("zobs.txt 106") needs requested_jd.txt (else it ends with
// 5) and answers like the positions run; a line of the table may go on with the Sun distance,
// phase angle, PABL, PABB, altitude and azimuth; it writes the object's record once for each time
// of requested_jd.txt, record i with the Earth distance of line i of standin_distances.txt
// (beside it) when that file has one. standin_count.txt replaces the count it writes
// and standin_cut.txt the number of bytes of the result kept; standin_hang_106 makes that run
// wait until it is killed.
// Started with "zobs.txt" alone and the program's socket in its environment, it is an
// interactive instance: it connects, says HELLO with its token (standin_token.txt beside it
// replaces the one it was given), TITLE (standin_title.txt, else "FIND_ORB [modified] zobs.txt")
// and a CHILD line for each line of standin_children.txt, then answers "OPENED?" with its start
// time and "EPHEM <kind>" by writing 000_ephem.txt for requested_jd.txt (line i holds the Julian
// Date and then 10 * column + i in each of the 17 further columns) and "READY <kind>". It ends on
// "QUIT" or when the program goes away.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string FirstLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

constexpr std::size_t kRecordBytes = 312;
constexpr std::size_t kComputedOffset = 176;  // six doubles: ra, dec, mag, speed, pa, distance
constexpr std::int32_t kVersion = 0x1ffff;

constexpr std::size_t kEphemerisOffset = 224;  // six doubles: sun, phase, pabl, pabb, alt, az

std::map<std::string, std::vector<double>> PositionTable(const std::filesystem::path& here) {
  std::filesystem::path file = here / "standin_positions.txt";
  if (!std::filesystem::exists(file)) file = here.parent_path() / "standin_positions.txt";
  std::map<std::string, std::vector<double>> table;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string packed;
    std::vector<double> values(12, 0.0);
    if (!(fields >> packed)) continue;
    for (double& v : values)
      if (!(fields >> v)) v = 0.0;
    table[packed] = values;
  }
  return table;
}

template <typename T>
T Get(const std::vector<char>& bytes, std::size_t offset) {
  T value{};
  if (offset + sizeof value <= bytes.size())
    std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

template <typename T>
void Append(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

int ComputePositions(const std::filesystem::path& here, bool withEphemeris) {
  std::ifstream in("requested_orb_pos.txt", std::ios::binary);
  const std::vector<char> request((std::istreambuf_iterator<char>(in)), {});
  if (Get<std::int32_t>(request, 0) != kVersion) return 3;
  const auto count = static_cast<std::size_t>(std::max(0, Get<std::int32_t>(request, 12)));
  const auto table = PositionTable(here);
  std::size_t times = 0;
  std::ifstream jd("requested_jd.txt");
  for (std::string line; std::getline(jd, line);) times += !line.empty() && line != "\r";
  times = std::max<std::size_t>(times, 1);
  std::vector<double> distances;
  std::ifstream given(here / "standin_distances.txt");
  for (double d; given >> d;) distances.push_back(d);
  std::string out;
  Append(out, kVersion);
  Append(out, static_cast<std::int32_t>(count * (withEphemeris ? times : 1)));
  for (std::size_t k = 0; k < count && 16 + (k + 1) * kRecordBytes <= request.size(); ++k) {
    std::string record(request.data() + 16 + k * kRecordBytes, kRecordBytes);
    const std::string packed(record.c_str());
    const auto row = table.find(packed);
    for (std::size_t f = 0; f < 6; ++f) {
      const double v = row != table.end() ? row->second[f] : std::nan("");
      std::memcpy(record.data() + kComputedOffset + 8 * f, &v, sizeof v);
    }
    for (std::size_t f = 0; withEphemeris && f < 6; ++f) {
      const double v = row != table.end() ? row->second[6 + f] : 0.0;
      std::memcpy(record.data() + kEphemerisOffset + 8 * f, &v, sizeof v);
    }
    for (std::size_t t = 0; t < (withEphemeris ? times : 1); ++t) {
      if (t < distances.size())
        std::memcpy(record.data() + kComputedOffset + 40, &distances[t], sizeof(double));
      out += record;
    }
  }
  if (const std::string count = FirstLine(here / "standin_count.txt"); !count.empty()) {
    const auto written = static_cast<std::int32_t>(std::stoi(count));
    std::memcpy(out.data() + 4, &written, sizeof written);
  }
  if (const std::string cut = FirstLine(here / "standin_cut.txt"); !cut.empty())
    out.resize(std::min(out.size(), static_cast<std::size_t>(std::stoul(cut))));
  std::ofstream("000-orb-pos-result.dat", std::ios::binary) << out;
  return 0;
}

class LineSocket {
 public:
  explicit LineSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~LineSocket() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  bool Send(const std::string& line) {
    const std::string text = line + "\n";
    return send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }
  std::optional<std::string> Receive() {
    for (;;) {
      if (const auto end = pending_.find('\n'); end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      char buffer[512];
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return std::nullopt;
      pending_.append(buffer, static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_ = -1;
  std::string pending_;
};

void WriteInstanceEphemeris() {
  std::ifstream times("requested_jd.txt");
  if (!times) return;
  std::ofstream out("000_ephem.txt");
  int line = 0;
  for (double jd; times >> jd; ++line) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", jd);
    out << text;
    for (int column = 1; column < 18; ++column) out << " " << 10 * column + line;
    out << "\n";
  }
}

int RunInteractive(const std::filesystem::path& here, const char* socketPath, const char* token) {
  const std::time_t started = std::time(nullptr);
  LineSocket channel(socketPath);
  if (!channel.ok()) return 6;
  const std::string ownToken = FirstLine(here / "standin_token.txt");
  std::string title = FirstLine(here / "standin_title.txt");
  if (title.empty()) title = "FIND_ORB [modified] zobs.txt";
  channel.Send("HELLO " + (ownToken.empty() ? std::string(token ? token : "") : ownToken));
  channel.Send("TITLE " + title);
  std::ifstream children(here / "standin_children.txt");
  for (std::string child; std::getline(children, child);) channel.Send("CHILD " + child);
  while (const auto line = channel.Receive()) {
    if (*line == "QUIT") return 0;
    if (*line == "OPENED?") channel.Send("OPENED " + std::to_string(started));
    if (line->rfind("EPHEM ", 0) == 0) {
      WriteInstanceEphemeris();
      channel.Send("READY " + line->substr(6));
    }
  }
  return 0;
}

bool IsNumbered(const std::vector<std::string>& args) {
  if (args.size() != 4 || args[3] == "V") return false;
  for (std::size_t k = 0; k < 3; ++k)
    if (args[k].empty() || args[k].find_first_not_of("0123456789") != std::string::npos)
      return false;
  return true;
}

// Kind 400 is also the elements run; the request files tell the two apart.
bool IsComputeRequest(const std::vector<std::string>& args) {
  if (!IsNumbered(args) || args[0] == "500" || args[0] == "600") return false;
  return args[0] != "400" ||
         std::filesystem::exists(std::filesystem::path(args[3]) / "toggled-indices.dat");
}

bool IsLegacyElementsRun(const std::vector<std::string>& args) {
  return args.size() == 2 && args[0] == "zobs.txt" && args[1] == "102" &&
         !std::filesystem::exists("standin_resids.txt") && !std::filesystem::exists("standin_fit");
}

bool IsElementsRun(const std::vector<std::string>& args) {
  return (IsNumbered(args) && args[0] == "400" && !IsComputeRequest(args)) ||
         IsLegacyElementsRun(args);
}

std::vector<char> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct ComputeTable {
  std::filesystem::path folder;
  std::map<std::string, std::filesystem::path> files;  // "block <i>", "mpc_fmt", "elements"
};

std::optional<ComputeTable> FindComputeTable(const std::filesystem::path& here,
                                             const std::filesystem::path& work) {
  ComputeTable table;
  table.folder = std::filesystem::exists(here / "standin_compute.txt") ? here : work;
  std::ifstream in(table.folder / "standin_compute.txt");
  if (!in) return std::nullopt;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string key, index, file, kind;
    fields >> key;
    if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0]))) {
      kind = key + " ";
      fields >> key;
    }
    if (key == "block") fields >> index, key += " " + index;
    if (fields >> file) table.files[kind + key] = table.folder / file;
  }
  return table;
}

void CopyListed(const ComputeTable& table, const std::string& key,
                const std::filesystem::path& target) {
  const auto file = table.files.find(key);
  if (file == table.files.end()) return;
  const auto bytes = FileBytes(file->second);
  std::ofstream(target, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<std::string> RequestFiles(int kind) {
  if (kind == 400) return {"observer-info.txt", "toggled-indices.dat", "observations.txt"};
  if (kind == 200) return {"photometry-request.dat", "requested-objects.dat"};
  if (kind == 700)
    return {"observer-info.txt", "requested-jd.txt", "requested-objects.dat",
            "requested-tle-refresh.dat", "requested-filters.dat"};
  return {"observer-info.txt", "requested-jd.txt", "requested-objects.dat"};
}

std::size_t LineCount(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::size_t count = 0;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line != "\r") ++count;
  return count;
}

// What the request files hold, as standin_request.txt records it; empty when one is missing.
std::optional<std::string> ReadRequest(const std::vector<std::string>& args) {
  const std::filesystem::path work(args[3]);
  const int kind = std::stoi(args[0]);
  for (const auto& name : RequestFiles(kind)) {
    if (std::filesystem::exists(work / name)) continue;
    std::fprintf(stderr, "missing %s\n", name.c_str());
    return std::nullopt;
  }
  std::ostringstream seen;
  seen << args[0] << " " << args[1] << " " << args[2] << "\n";
  if (kind == 400) {
    seen << "observations " << LineCount(work / "observations.txt") << "\n";
    const auto toggles = FileBytes(work / "toggled-indices.dat");
    seen << "toggles";
    const auto count = static_cast<std::size_t>(std::max(0, Get<std::int32_t>(toggles, 4)));
    for (std::size_t k = 0; k < count && 8 + 4 * (k + 1) <= toggles.size(); ++k)
      seen << " " << Get<std::int32_t>(toggles, 8 + 4 * k);
    seen << "\n";
  }
  if (std::filesystem::exists(work / "requested-jd.txt") && kind != 700)
    seen << "times " << LineCount(work / "requested-jd.txt") << "\n";
  const auto objects = FileBytes(work / "requested-objects.dat");
  if (kind != 700 && Get<std::int32_t>(objects, 0) == kVersion)
    seen << "objects " << Get<std::int32_t>(objects, 4) << "\n";
  return seen.str();
}

int AnswerComputeRequest(const std::vector<std::string>& args, const std::filesystem::path& here) {
  char name[32];
  std::snprintf(name, sizeof name, "output_%04i.dat", std::stoi(args[1]));
  const std::filesystem::path work(args[3]);
  const auto table = FindComputeTable(here, work);
  if (!table) {
    std::ofstream(work / name) << args[0] << " " << args[1] << " " << args[2];
    return 0;
  }
  const auto seen = ReadRequest(args);
  if (!seen) return 4;
  std::ofstream(work / "standin_request.txt") << *seen;
  const std::string block = "block " + args[1];
  CopyListed(*table, table->files.count(args[0] + " " + block) ? args[0] + " " + block : block,
             work / name);
  if (args[1] == "0") {
    CopyListed(*table, "mpc_fmt", work / "mpc_fmt.txt");
    CopyListed(*table, "elements", work / "elements.txt");
  }
  return 0;
}

void AnswerElementsRun(const std::vector<std::string>& args, const std::filesystem::path& here) {
  const std::filesystem::path folder =
      args.size() == 4 ? std::filesystem::path(args[3]) : std::filesystem::current_path();
  const auto table = FindComputeTable(here, folder);
  if (!table) return;
  CopyListed(*table, "mpc_fmt", folder / "mpc_fmt.txt");
  CopyListed(*table, "elements", folder / "elements.txt");
}

int WriteResiduals(const std::filesystem::path& folder) {
  std::ifstream zobs(folder / "zobs.txt");
  if (!zobs) return 2;
  const std::string observations((std::istreambuf_iterator<char>(zobs)), {});
  std::ifstream table(folder / "standin_resids.txt");
  std::ofstream out(folder / "000_resids.txt", std::ios::binary);
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::vector<std::string> columns;
    for (std::string field; fields >> field;) columns.push_back(field);
    if (columns.empty() || observations.find(columns[0]) == std::string::npos) continue;
    for (std::size_t k = 0; k < columns.size(); ++k) out << (k ? "\t" : "") << columns[k];
    out << "\n";
  }
  return 0;
}

struct FitPoint {
  std::string name, station, raText, decText;
  int year = 0, month = 0;
  double day = 0.0, t = 0.0, ra = 0.0, dec = 0.0;
};

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Days since 1970 of a civil date.
double CivilDays(int year, int month, double day) {
  year -= month <= 2;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yoe = year - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097.0 + doe - 719468.0 + (day - 1.0);
}

std::optional<FitPoint> ParseFitLine(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() < 80) return std::nullopt;
  FitPoint p;
  p.name = Trim(line.substr(0, 12));
  p.raText = line.substr(32, 12);
  p.decText = line.substr(44, 12);
  p.station = line.substr(77, 3);
  if (std::sscanf(line.substr(15, 17).c_str(), "%d %d %lf", &p.year, &p.month, &p.day) != 3)
    return std::nullopt;
  int h = 0, m = 0, d = 0, dm = 0;
  double s = 0, ds = 0;
  char sign = '+';
  if (std::sscanf(p.raText.c_str(), "%d %d %lf", &h, &m, &s) != 3 ||
      std::sscanf(p.decText.c_str(), "%c%d %d %lf", &sign, &d, &dm, &ds) != 4)
    return std::nullopt;
  p.ra = 15.0 * (h + m / 60.0 + s / 3600.0);
  p.dec = (sign == '-' ? -1.0 : 1.0) * (d + dm / 60.0 + ds / 3600.0);
  p.t = CivilDays(p.year, p.month, p.day);
  return p;
}

// Slope and intercept of the least-squares line of v over t.
std::pair<double, double> FitLine(const std::vector<FitPoint>& points, double FitPoint::*v) {
  double st = 0, sv = 0, stt = 0, stv = 0;
  const double n = static_cast<double>(points.size());
  for (const auto& p : points) st += p.t, sv += p.*v, stt += p.t * p.t, stv += p.t * (p.*v);
  const double den = n * stt - st * st;
  const double slope = den != 0.0 ? (n * stv - st * sv) / den : 0.0;
  return {slope, (sv - slope * st) / n};
}

int WriteFittedResiduals(const std::filesystem::path& folder) {
  std::ifstream zobs(folder / "zobs.txt");
  if (!zobs) return 2;
  std::vector<FitPoint> points;
  for (std::string line; std::getline(zobs, line);)
    if (auto p = ParseFitLine(line)) points.push_back(*p);
  std::ofstream out(folder / "000_resids.txt", std::ios::binary);
  if (points.empty()) return 0;
  const auto [raRate, ra0] = FitLine(points, &FitPoint::ra);
  const auto [decRate, dec0] = FitLine(points, &FitPoint::dec);
  for (const auto& p : points) {
    const double dRa = (p.ra - (ra0 + raRate * p.t)) * std::cos(p.dec * M_PI / 180.0) * 3600.0;
    const double dDec = (p.dec - (dec0 + decRate * p.t)) * 3600.0;
    char text[512];
    std::snprintf(text, sizeof text, "%s\t%i\t%i\t%.5f\t1\t%s\t%s\t%s\t%+.3f\t%+.3f\t-\t-\n",
                  p.name.c_str(), p.year, p.month, p.day, p.station.c_str(), p.raText.c_str(),
                  p.decText.c_str(), dRa, dDec);
    out << text;
  }
  std::ofstream(folder / "elements.txt")
      << "e 0.1\nq " << 1.0 + std::hypot(raRate, decRate) << "\ni 5.0\n";
  return 0;
}

bool FitsResiduals(const std::filesystem::path& here, const std::filesystem::path& folder) {
  return std::filesystem::exists(here / "standin_fit") ||
         std::filesystem::exists(folder / "standin_fit");
}

bool IsResidualRun(const std::vector<std::string>& args) {
  if (IsNumbered(args) && args[0] == "600") return true;
  return args.size() == 2 && args[0] == "zobs.txt" && args[1] == "102" &&
         (std::filesystem::exists("standin_resids.txt") || std::filesystem::exists("standin_fit"));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto here = std::filesystem::path(argv[0]).parent_path();
  // Looked at before the arguments are recorded: a caller that waits for them may take the hold
  // away at once.
  const bool held = std::filesystem::exists(here / "standin_hold");
  {
    std::ofstream record("standin_args.txt");
    record << std::filesystem::current_path().string() << "\n";
    for (const auto& a : args) record << a << "\n";
  }
  if (std::filesystem::exists(here / "standin_crash")) {
    std::ofstream(here / "standin_crashes.txt", std::ios::app) << "crash\n";
    kill(getpid(), SIGKILL);
  }
  if (std::filesystem::exists(here / "standin_hang")) {
    // A helper of its own in its process group, as a real run may have: both must go.
    const pid_t helper = fork();
    if (helper == 0)
      for (;;) pause();
    std::ofstream(here / "standin_hang_pids.txt") << getpid() << "\n" << helper << "\n";
    std::printf("partial\n");
    std::fflush(stdout);
    for (;;) pause();
  }
  if (held) {
    while (std::filesystem::exists(here / "standin_hold")) usleep(10'000);
    std::ofstream(here / "standin_done.txt") << "done\n";
  }
  const bool versionQuery = (!args.empty() && args.back() == "V") ||
                            (args.size() == 2 && args[0] == "zobs.txt" && args[1] == "100");
  if (versionQuery) {
    std::printf("%s\n", FirstLine(here / "standin_version.txt").c_str());
    return 0;
  }
  if (std::filesystem::exists(here / "standin_hang_106") && args.size() == 2 && args[1] == "106")
    for (;;) pause();
  const std::string code = FirstLine(here / "standin_exit.txt");
  if (IsComputeRequest(args)) {
    const int answered = AnswerComputeRequest(args, here);
    if (answered != 0) return answered;
  }
  if (IsElementsRun(args)) AnswerElementsRun(args, here);
  if (IsResidualRun(args)) {
    const std::filesystem::path folder = args.size() == 4 ? args[3] : ".";
    if (std::filesystem::exists(folder / "standin_hold")) {
      std::ofstream(folder / "standin_held.txt") << "held\n";
      while (std::filesystem::exists(folder / "standin_hold")) usleep(10'000);
    }
    const int written =
        FitsResiduals(here, folder) ? WriteFittedResiduals(folder) : WriteResiduals(folder);
    if (written != 0) return written;
  }
  if (args.size() == 2 && args[0] == "zobs.txt" && (args[1] == "105" || args[1] == "106")) {
    if (args[1] == "106" && !std::filesystem::exists("requested_jd.txt")) return 5;
    const int computed = ComputePositions(here, args[1] == "106");
    if (computed != 0 || code.empty()) return computed;
  }
  if (const char* socketPath = std::getenv("VARNU_FINDORB_SOCKET");
      socketPath && args.size() == 1 && args[0] == "zobs.txt")
    return RunInteractive(here, socketPath, std::getenv("VARNU_FINDORB_TOKEN"));
  return code.empty() ? 0 : std::stoi(code);
}
