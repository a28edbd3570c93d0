/*
 * Collects the known variable stars that lie on one plate-solved frame. Start copies what is
 * needed of the frame into a VariableStarField on the caller's thread and gives the copy to a
 * worker. There Run reads the Gaia file first, then QueryVsx posts the request and parses the
 * reply from the file it was saved to. Both add to stars_ under mutex_, and the worker clears
 * busy_ before it posts the final message. Stop sets cancel_, which is handed to the file scan and
 * to the VizieR post, and waits for the worker.
 */
#include "lightcurves/variable_star_query.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "astrometry/frame_geometry.h"
#include "astrometry/pixel_matches_sky.h"
#include "astrometry/vizier_query.h"
#include "foundation/paths.h"
#include "foundation/positional_astronomy.h"
#include "foundation/printf_text.h"
#include "foundation/run_status_port.h"
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"

namespace {

constexpr int kVsxColumns = 9;
constexpr std::size_t kColumnChars = 255;
constexpr std::size_t kLineChars = 4095;
constexpr std::size_t kTypeChars = 9;
constexpr std::size_t kNameChars = 63;
constexpr double kMasPerDegree = 3600000.0;

// The position in the table is the code stored in the Gaia file, so entries must keep their order.
// Entry 0 stands for no type.
constexpr std::array<std::string_view, 26> kGaiaTypes = {
    "",    "ACV", "ACYG",       "AGN", "BCEP", "BE",  "CEP", "CV",    "DSCT",
    "ECL", "ELL", "EP",         "LPV", "ML",   "RCB", "RR",  "RS",    "S",
    "SDB", "SN",  "Solar-Like", "SPB", "SYST", "WD",  "YSO", "Galaxy"};

// The C library's reading of a decimal number: leading blanks skipped, the longest number read,
// 0 for none. A value that is not finite reads as 0.
double ToNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // std::from_chars does not accept a leading plus sign, which the C library does.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  // Text without a number and numbers out of range come back as errors. "inf" and "nan" parse
  // without one, hence the second test.
  return error == std::errc{} && std::isfinite(value) ? value : 0.0;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// The columns of a line split on every tab; nothing for a line with more than nine.
std::optional<std::vector<std::string_view>> SplitColumns(std::string_view line) {
  // The views point into the caller's line, so what is to be kept must be copied before that line
  // changes.
  line = line.substr(0, line.find_first_of("\r\n"));
  std::vector<std::string_view> columns;
  for (;;) {
    // Tested before a column is added: eight tabs give the nine columns, and a ninth tab rejects
    // the line.
    if (static_cast<int>(columns.size()) == kVsxColumns) return std::nullopt;
    const std::size_t tab = line.find('\t');
    // Without a further tab, tab is npos, so the minimum takes the rest of the line, up to 255
    // characters.
    columns.push_back(line.substr(0, std::min(tab, kColumnChars)));
    if (tab == std::string_view::npos) return columns;
    line.remove_prefix(tab + 1);
  }
}

// Rounds to the nearest pixel: on a frame 200 wide, x = 199.4 is column 199 and still on it, while
// 199.5 becomes 200 and is off.
bool OnFrame(const VariableStarField& f, double x, double y) {
  const auto column = static_cast<int>(x + 0.5), row = static_cast<int>(y + 0.5);
  return column >= 0 && column < f.width && row >= 0 && row < f.height;
}

// Built byte by byte, so the result depends neither on the machine's byte order nor on alignment;
// records of 23 bytes put most fields at unaligned addresses.
std::int32_t LittleInt32(const unsigned char* p) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | p[k];
  return static_cast<std::int32_t>(v);
}

std::int16_t LittleInt16(const unsigned char* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

// Reads from a record the RA at byte 0, the Dec at 4, the two magnitudes in thousandths at 10 and
// 12, and the type code at 22. No period is set, so it stays 0.
std::optional<VariableStar> GaiaStar(const unsigned char* r, const VariableStarSourceSettings& s,
                                     const VariableStarField& f) {
  const double bright = LittleInt16(r + 10) / 1000.0, faint = LittleInt16(r + 12) / 1000.0;
  // The limit applies to the fainter value here, whereas ParseVsxLine applies it to the maximum:
  // with a limit of 14.0, a star from 13.5 to 14.2 is dropped here but kept there.
  if (s.limitByMagnitude && faint > s.maxMagnitude) return std::nullopt;
  VariableStar star;
  star.ra = LittleInt32(r) / kMasPerDegree;
  // Dec is stored as the angle from the south pole, so it is never negative in the file: 324000000
  // milliarcseconds are 90 degrees and mean Dec 0.
  star.dec = LittleInt32(r + 4) / kMasPerDegree - 90.0;
  const double arcmin = AngularSeparationArcsec(f.ra, f.dec, star.ra, star.dec) / 60.0;
  // A cheap cut before the projection. No point of the frame is farther from its centre than half
  // the diagonal, at most 0.71 of the longer side, so the cut loses no star of the frame.
  if (arcmin > std::max(f.fieldWidth, f.fieldHeight)) return std::nullopt;
  const PixelPosition p = f.solution.SkyToPixel(star.ra, star.dec);
  // Written as a negated test so that a position that is not a number is rejected too.
  if (!(p.x >= 0 && p.x <= f.width && p.y >= 0 && p.y <= f.height)) return std::nullopt;
  star.x = p.x;
  star.y = p.y;
  star.magnitudeMax = bright;
  star.magnitudeMin = faint;
  star.type = std::string(GaiaVariableType(r[22]));
  star.name = "Gaia";
  return star;
}

}  // namespace

VariableStarRange DeriveVariableStarRange(double max, double min, bool minIsAmplitude) {
  // Without a maximum nothing can be added or subtracted, so the second value is passed on alone,
  // as amplitude or as minimum.
  if (max == 0.0) return {0.0, minIsAmplitude ? 0.0 : min, minIsAmplitude ? min : 0.0};
  if (min == 0.0) return {max, 0.0, 0.0};
  if (minIsAmplitude) return {max, max + min, min};
  // 12.4 and 13.1 give an amplitude of 0.7. Values in the wrong order give a negative one, which
  // ParseVsxLine uses to drop the line.
  return {max, min, min - max};
}

VariableStarRange DeriveVariableStarRange(const VariableStar& star) {
  return DeriveVariableStarRange(star.magnitudeMax, star.magnitudeMin, star.minIsAmplitude);
}

std::string_view GaiaVariableType(int code) {
  return code >= 1 && code < static_cast<int>(kGaiaTypes.size())
             ? kGaiaTypes[static_cast<std::size_t>(code)]
             : std::string_view{};
}

std::optional<VariableStarField> VariableStarFieldOf(const ImgFrame& frame) {
  const auto centre = GetImageCenterRADec(frame);
  const auto size = GetImageFieldSize(frame);
  if (!centre || !size) return std::nullopt;
  const auto distance = GetMaxDistanceFromPoint(frame, centre->ra, centre->dec);
  if (!distance) return std::nullopt;
  VariableStarField f;
  f.solution = frame.plateSolution();
  f.width = frame.width();
  f.height = frame.height();
  f.ra = centre->ra;
  f.dec = centre->dec;
  // The distance is in arcseconds. A frame of 30 x 30 arcminutes has its corners about 1273
  // arcseconds from the centre, which gives about 0.71 degrees.
  f.radius = 2.0 * *distance / 3600.0;
  f.fieldWidth = size->width;
  f.fieldHeight = size->height;
  return f;
}

// ParseVsxLine reads the reply by position, so the order of the -out columns must match its
// indices 0 to 8.
std::string VsxRequestBody(double ra, double dec, int radiusArcmin) {
  return PrintfText(
      "-source=B/vsx/vsx/\n-out=_r _RAJ2000 _DEJ2000 max f_min min Period Type Name\n-c.u=arcmin\n"
      "-c.r=%i\n-c.geom=b\n-c.eq=J2000\n-out.max=unlimited\n-c=%f %f\n",
      radiusArcmin, ra, dec);
}

std::optional<VariableStar> ParseVsxLine(std::string_view line, const VariableStarField& field,
                                         bool limit, double maxMagnitude) {
  const auto columns = SplitColumns(line);
  if (!columns || columns->size() < kVsxColumns) return std::nullopt;
  const auto& c = *columns;
  const double distance = ToNumber(c[0]);
  const double max = ToNumber(c[3]), min = ToNumber(c[5]);
  VariableStar star;
  star.minIsAmplitude = Trim(c[4]) == "(";
  star.name = std::string(c[8].substr(0, kNameChars));
  // A distance column without a number reads as 0, so this also drops lines that are not star
  // rows.
  if (star.name.size() < 2 || distance < 0.001 || distance > 2000.0) return std::nullopt;
  // A star without a maximum has 0 here and passes the limit.
  if (limit && max > maxMagnitude) return std::nullopt;
  // Brings the angle into [0, 360): -0.5 becomes 359.5 and 360 becomes 0. The added 720 keeps fmod
  // from returning a negative result.
  star.ra = std::fmod(ToNumber(c[1]) + 720.0, 360.0);
  star.dec = ToNumber(c[2]);
  const PixelPosition p = field.solution.SkyToPixel(star.ra, star.dec);
  if (!OnFrame(field, p.x, p.y) || !PixelMatchesSky(field.solution, star.ra, star.dec, p.x, p.y))
    return std::nullopt;
  if (max != 0.0) {
    const VariableStarRange range = DeriveVariableStarRange(max, min, star.minIsAmplitude);
    if (range.magMax < 0.0 || range.amplitude < 0.0) return std::nullopt;
  }
  star.x = p.x;
  star.y = p.y;
  // The two values are kept as the catalogue gives them, so readers need DeriveVariableStarRange
  // and the flag to get a minimum or an amplitude.
  star.magnitudeMax = max;
  star.magnitudeMin = min;
  star.period = ToNumber(c[6]);
  star.type = std::string(Trim(c[7]).substr(0, kTypeChars));
  return star;
}

std::optional<std::vector<VariableStar>> ReadVsxFile(const std::string& path,
                                                     const VariableStarField& field, bool limit,
                                                     double maxMagnitude) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<VariableStar> stars;
  bool parsing = false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() > kLineChars) continue;
    if (line.find("----") != std::string::npos) {
      parsing = true;
      continue;
    }
    // What precedes the dashes is the reply's head, whose column names and units must not be
    // parsed as stars.
    if (!parsing) continue;
    if (auto star = ParseVsxLine(line, field, limit, maxMagnitude)) stars.push_back(*star);
  }
  // The loop also ends with the fail bit set at the normal end of the file, so only bad() tells a
  // read error. A reply without stars gives an empty list, not a failure.
  if (in.bad()) return std::nullopt;
  return stars;
}

std::optional<std::vector<VariableStar>> ReadGaiaFile(const VariableStarSourceSettings& settings,
                                                      const VariableStarField& field,
                                                      const std::atomic<bool>* stop) {
  std::error_code error;
  if (settings.gaiaPath.empty() || !std::filesystem::is_regular_file(settings.gaiaPath, error))
    return std::nullopt;
  std::ifstream in(settings.gaiaPath, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<VariableStar> stars;
  // The block is a whole number of records, so no record is split between two reads.
  std::vector<unsigned char> block(kGaiaRecordBytes * 4096);
  while (in && !(stop && *stop)) {
    in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size()));
    // The last read is usually short and sets the stream's fail bit, but gcount still tells what
    // arrived. The division leaves out an incomplete record at the end.
    const auto records = static_cast<std::size_t>(in.gcount()) / kGaiaRecordBytes;
    for (std::size_t i = 0; i < records; ++i)
      if (auto star = GaiaStar(block.data() + i * kGaiaRecordBytes, settings, field))
        stars.push_back(*star);
  }
  // A stopped scan returns the stars found so far.
  return stars;
}

VariableStarQuery::~VariableStarQuery() {
  Stop();
}

bool VariableStarQuery::Start(const ImgFrame* first, platform::WindowHandle window) {
  if (busy_) {
    platform::MessageBox(window, "Loading in progress -- please wait", "Error", platform::MB_OK);
    return false;
  }
  // A worker that has finished is still joinable, and assigning to a joinable std::thread would
  // end the program.
  if (thread_.joinable()) thread_.join();
  std::optional<VariableStarField> field;
  if (first) field = VariableStarFieldOf(*first);
  // Set before the thread exists, so a second Start is refused from this point on. cancel_ may
  // still be true from an earlier Stop and would end the new query at once.
  busy_ = true;
  cancel_ = false;
  thread_ = std::thread([this, field, window, hasFrame = first != nullptr] {
    bool failed = true;
    // Without a frame the earlier stars are kept; with a frame that gives no field, the list is
    // emptied and the query fails.
    if (hasFrame) {
      ClearStars();
      failed = !field || !Run(*field);
    }
    // Cleared before the message is posted, so the window can start the next query as soon as it
    // handles it.
    busy_ = false;
    platform::PostMessage(window, platform::MakeMessage(MSG_VARIABLE_STARS_DONE, 0, failed));
  });
  return true;
}

void VariableStarQuery::Stop() {
  cancel_ = true;
  // Waits for the flag before joining, because a plain join would block the main thread while the
  // worker may still need it. The join then only covers the last steps of the worker.
  if (busy_) platform::WaitUntil([this] { return !busy_; });
  if (thread_.joinable()) thread_.join();
}

void VariableStarQuery::ClearStars() {
  const std::lock_guard lock(mutex_);
  stars_.clear();
}

void VariableStarQuery::Append(std::vector<VariableStar> stars) {
  const std::lock_guard lock(mutex_);
  stars_.insert(stars_.end(), stars.begin(), stars.end());
}

bool VariableStarQuery::Run(const VariableStarField& field) {
  const VariableStarSourceSettings sources = LoadVariableStarSourceSettings();
  // A Gaia file that cannot be read adds no stars but does not make the query fail; with VSX off
  // the result is still success.
  if (sources.gaiaEnabled)
    if (auto stars = ReadGaiaFile(sources, field, &cancel_)) Append(std::move(*stars));
  if (!sources.vsxEnabled) return true;
  return QueryVsx(field, sources);
}

bool VariableStarQuery::QueryVsx(const VariableStarField& field,
                                 const VariableStarSourceSettings& sources) {
  VizierPost post;
  post.main = main_;
  // The server is looked up for each query, so a choice in the menu takes effect with the next
  // reload.
  post.server = VariableStarServerAddress(LoadVariableStarWindowSettings().serverIndex);
  // From degrees to whole arcminutes, rounded down: 0.707 degrees become 42.
  post.body = VsxRequestBody(field.ra, field.dec, static_cast<int>(field.radius * 60.0));
  post.fileName = kVsxResultsFile;
  post.cancel = &cancel_;
  post.readFailureText = "Unable to read data from VizieR server";
  if (!PostVizierQuery(post)) return false;
  auto stars = ReadVsxFile(DataFolderFile(kVsxResultsPath), field, sources.limitByMagnitude != 0,
                           sources.maxMagnitude);
  if (!stars) {
    if (status_) status_->ShowInfo("Unable to read Vizier data file");
    return false;
  }
  Append(std::move(*stars));
  return true;
}
