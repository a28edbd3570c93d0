/*
 * Fetches pages of comet observations over HTTP, turns their JSON into rows and puts the rows in
 * order for a list. DownloadCometObservations only stores the raw answer in the result file;
 * ParseCometObservations works on text handed to it, so the caller loads that file in between.
 * Parsing appends, which lets several pages gather in one vector, and SortNewestFirst has to run
 * after the last of them to give the rows their numbers. The detail table drives which JSON fields
 * each row carries.
 */
#include "comets/cobs_observations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/percent_encoding.h"
#include "foundation/time_conversions.h"

namespace {

using Json = nlohmann::json;

// Pairs the label of a detail row with the place of its value in the JSON record.
struct DetailField {
  const char* key;
  const char* field;  // "a.b": member b of object a
};

// The order here is the order of the rows in CometObsEntry::details, and a field absent from the
// record still gets its row, with empty text.
constexpr DetailField kDetails[] = {
    {"Obs_Date", "obs_date"},
    {"Comet_Name", "comet.name"},
    {"Comet_Full_Name", "comet.fullname"},
    {"Comet_MPC_Name", "comet.mpc_name"},
    {"Comet_ICQ_Name", "comet.icq_name"},
    {"Obs_FirstName", "observer.first_name"},
    {"Obs_LastName", "observer.last_name"},
    {"Obs_ICQName", "observer.icq_name"},
    {"Obs_Assoc", "observer.association"},
    {"Obs_Country", "observer.country"},
    {"Location", "location"},
    {"Obs_Method", "obs_method.name"},
    {"Obs_Comment", "obs_comment"},
    {"Magnitude", "magnitude"},
    {"Mag_Error", "magnitude_error"},
    {"Mag_Comp_Star", "comparison_star_magnitude"},
    {"Ref_Catalog", "ref_catalog.name"},
    {"Inst_Aperture", "instrument_aperture"},
    {"Inst_Type", "instrument_type.name"},
    {"Inst_Focal_Ratio", "instrument_focal_ratio"},
    {"Inst_Power", "instrument_power"},
    {"Coma_Diameter", "coma_diameter"},
    {"Tail_Visibility", "tail_visibility"},
    {"Tail_Length", "tail_length"},
    {"Tail_Length_Unit", "tail_length_unit"},
    {"Tail_PA", "tail_pa"},
    {"Aper_Shape", "photometry_aperture_shape"},
    {"Aper_Size", "photometry_aperture_size"},
    {"Aper_Unit", "photometry_aperture_unit"},
    {"Camera_Name", "camera_type.name"},
    {"Software_Name", "software_type.name"},
    {"Image_Correction", "image_correction"},
    {"Image_Number", "image_number"},
    {"Image_Coadded", "image_coadded"},
    {"Pixel_Size_X", "pixel_size_x"},
    {"Pixel_Size_Y", "pixel_size_y"},
    {"Pixel_Size_Unit", "pixel_size_unit"},
    {"Date_Added", "date_added"},
};
static_assert(std::size(kDetails) == 38);

// Text for a scalar value. A float gets six decimals, so 8.5 becomes "8.500000"; null, arrays and
// objects give an empty text.
std::string ValueText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number_unsigned()) return std::to_string(v.get<unsigned long long>());
  if (v.is_number_float()) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", v.get<double>());
    return text;
  }
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  return {};
}

// Follows at most one dot: "comet.name" looks up "comet" and then "name" inside it, while
// "location" is read directly. A missing key, or a first part that is not an object, gives an
// empty text rather than an error.
std::string FieldText(const Json& element, std::string_view field) {
  const std::size_t dot = field.find('.');
  const std::string first(field.substr(0, dot));
  const auto it = element.find(first);
  if (it == element.end()) return {};
  if (dot == std::string_view::npos) return ValueText(*it);
  if (!it->is_object()) return {};
  const auto inner = it->find(std::string(field.substr(dot + 1)));
  return inner == it->end() ? std::string() : ValueText(*inner);
}

// The decimal number at [at, at + count) of text; 0 when there is none.
int NumberAt(const std::string& text, std::size_t at, std::size_t count) {
  // substr throws when it starts past the end. With this check a bare date such as "2024-03-01",
  // 10 characters long, gives 0 for the hour at 11 and for the parts after it.
  if (at >= text.size()) return 0;
  return std::atoi(text.substr(at, count).c_str());
}

// Whole seconds straight from the parts: through a Julian Date a whole second comes back a few
// microseconds short.
double ObsTime(const std::string& date) {
  // The parts are taken by position from "YYYY-MM-DD hh:mm:ss"; the separators are not looked at.
  // tm counts years from 1900 and months from 0.
  std::tm parts{};
  parts.tm_year = NumberAt(date, 0, 4) - 1900;
  parts.tm_mon = NumberAt(date, 5, 2) - 1;
  parts.tm_mday = NumberAt(date, 8, 2);
  parts.tm_hour = NumberAt(date, 11, 2);
  parts.tm_min = NumberAt(date, 14, 2);
  parts.tm_sec = NumberAt(date, 17, 2);
  // timegm reads the parts as UTC whatever the local time zone: "2024-03-01 20:00:00" becomes
  // 1709323200.
  return static_cast<double>(timegm(&parts));
}

CometObsEntry EntryOf(const Json& element) {
  CometObsEntry e;
  e.time = ObsTime(FieldText(element, "obs_date"));
  // Goes through text because the service's value may be a JSON string or a number; FieldText
  // levels the two.
  e.magnitude = std::strtod(FieldText(element, "magnitude").c_str(), nullptr);
  e.comet = FieldText(element, "comet.fullname");
  e.observer = FieldText(element, "observer.icq_name");
  for (const DetailField& d : kDetails) e.details.emplace_back(d.key, FieldText(element, d.field));
  return e;
}

// A count or page number: a whole number from 0 that an int holds.
std::optional<int> CountOf(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double number = value.get<double>();
  // Written as a negated range so that NaN is refused too, and tested before the cast because
  // converting a double that an int cannot hold is undefined. 3.0 passes; 3.5 and -1 do not.
  if (!(number >= 0.0 && number <= std::numeric_limits<int>::max()) || number != std::floor(number))
    return std::nullopt;
  return static_cast<int>(number);
}

// A refused info leaves out as it was.
bool ReadInfo(const Json& info, CobsPageInfo& out) {
  // Values are gathered here and copied to the caller only when all of them are good.
  CobsPageInfo read;
  const std::pair<const char*, int*> fields[] = {{"page", &read.page},
                                                 {"pages", &read.pages},
                                                 {"start", &read.start},
                                                 {"end", &read.end},
                                                 {"recordsTotal", &read.recordsTotal}};
  for (const auto& [key, target] : fields) {
    const auto it = info.find(key);
    // An absent key counts as 0; a key that is present with a value CountOf refuses fails the
    // whole info.
    const std::optional<int> count = it == info.end() ? 0 : CountOf(*it);
    if (!count) return false;
    *target = *count;
  }
  out = read;
  return true;
}

}  // namespace

// The designation is encoded because it can hold spaces and slashes, as in "C/2023 A3". The base
// goes in as it is and should come without a trailing slash, since the path starts with one.
std::string CobsObservationListUrl(std::string_view base, std::string_view designation, int page) {
  return std::string(base) + "/api/obs_list.api?format=json&des=" + PercentEncode(designation) +
         "&obs_type=C&exclude_faint=true&exclude_not_accurate=true&exclude_issue=true&page=" +
         std::to_string(page);
}

std::string CometObjectResultFile() {
  return DataFolderFile("/result_comet_object.txt");
}

bool DownloadCometObservations(std::string_view base, std::string_view designation, int page,
                               const HttpGetLimits& limits) {
  const HttpGetResult answer =
      HttpGetToMemory(CobsObservationListUrl(base, designation, page), {}, {}, limits);
  // Returns before the write, so a failed request leaves the earlier result file in place.
  if (answer.status != 200 || !answer.body) return false;
  const std::string& body = *answer.body;
  WriteFileAtomic(CometObjectResultFile(),
                  {reinterpret_cast<const unsigned char*>(body.data()), body.size()});
  return true;
}

CobsParse ParseCometObservations(std::string_view text, CobsPageInfo& info,
                                 std::vector<CometObsEntry>& out) {
  // The false turns exceptions off: malformed text comes back as a discarded value.
  const Json answer = Json::parse(text, nullptr, false);
  if (answer.is_discarded()) return CobsParse::kInvalid;
  if (answer.is_object() && answer.contains("code")) return CobsParse::kServiceError;
  // Valid JSON that is not an object, such as [], counts as an answer without observations.
  if (!answer.is_object()) return CobsParse::kOk;
  // Read ahead of the observations, so a refused info returns before any row is appended.
  if (const auto it = answer.find("info"); it != answer.end() && it->is_object())
    if (!ReadInfo(*it, info)) return CobsParse::kInvalid;
  // Elements that are not objects are skipped without failing the page.
  if (const auto it = answer.find("objects"); it != answer.end() && it->is_array())
    for (const Json& element : *it)
      if (element.is_object()) out.push_back(EntryOf(element));
  return CobsParse::kOk;
}

// The row numbers fix this order, so the list can return to it through column 0 after being sorted
// by another column.
void SortNewestFirst(std::vector<CometObsEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const CometObsEntry& a, const CometObsEntry& b) { return a.time > b.time; });
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].row = static_cast<int>(i);
}

bool CometObsLess(const CometObsEntry& a, const CometObsEntry& b, int column) {
  switch (column) {
    case 0:
      return a.row < b.row;
    case 1:
      return a.time < b.time;
    case 2:
      // NaN is less than nothing and every number is less than NaN, so two NaNs count as equal. A
      // plain < would break the strict weak ordering that sorting needs.
      if (std::isnan(a.magnitude)) return false;
      return std::isnan(b.magnitude) || a.magnitude < b.magnitude;
    default:
      return a.observer < b.observer;
  }
}

// The whole seconds' own calendar parts: a round trip through a Julian Date, cut part by part,
// would show a whole second as the one before it.
std::string CometObsDateText(double time) {
  // floor, not a plain cast, keeps times before 1970 right: -0.5 becomes -1, shown as 1969-12-31
  // 23:59:59, where a cast would give 0.
  const auto whole = static_cast<std::int64_t>(std::floor(time));
  const std::tm* utc = TimeToCalendarUtc(&whole);
  if (!utc) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%i-%02i-%02i %02i:%02i:%02i", utc->tm_year + 1900,
                utc->tm_mon + 1, utc->tm_mday, utc->tm_hour, utc->tm_min, utc->tm_sec);
  return text;
}
