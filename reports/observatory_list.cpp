#include "reports/observatory_list.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <variant>

#include "foundation/binary_io.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/utf16_text.h"
#include "foundation/xml_text.h"
#include "reports/observatory_migration.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The stream that wrote the file turned every line end into CR CR LF.
constexpr std::string_view kLineEnd = "\r\r\n";
constexpr std::size_t kMaxElementChars = 16383;
constexpr std::size_t kMaxChildChars = 1023;
constexpr std::size_t kMaxNarrowTextBytes = 99;
constexpr std::size_t kMaxLabelUnits = 255;

template <auto Member>
auto& Field(Observatory& o) {
  return o.*Member;
}
template <auto Member>
auto& TimingField(Observatory& o) {
  return o.timing.*Member;
}

struct LabelText {};
struct CameraTypeText {};
using IntRef = int& (*)(Observatory&);
using FlagRef = bool& (*)(Observatory&);
using RealRef = double& (*)(Observatory&);
using TextRef = std::string& (*)(Observatory&);
using FieldRef = std::variant<IntRef, FlagRef, RealRef, TextRef, LabelText, CameraTypeText>;

struct ChildElement {
  std::string_view name;
  FieldRef field;
};

// The child elements of an entry, in the order they are written.
const std::array<ChildElement, 33> kChildElements = {{
    {"unique_id", &Field<&Observatory::uniqueId>},
    {"label", LabelText{}},
    {"name", &Field<&Observatory::name>},
    {"observatory_status", &Field<&Observatory::status>},
    {"mpc_code", &Field<&Observatory::mpcCode>},
    {"telescope_design", &Field<&Observatory::telescopeDesign>},
    {"telescope_focal_ratio", &Field<&Observatory::focalRatio>},
    {"telescope_aperture", &Field<&Observatory::aperture>},
    {"camera_readout_noise", &TimingField<&CameraTiming::readoutNoise>},
    {"camera_thermal_noise", &TimingField<&CameraTiming::thermalNoise>},
    {"camera_gain", &TimingField<&CameraTiming::cameraGain>},
    {"camera_type", CameraTypeText{}},
    {"date_obs_reference", &TimingField<&CameraTiming::dateObsReference>},
    {"date_obs_precision", &TimingField<&CameraTiming::timestampPrecision>},
    {"enable_date_obs_offset", &TimingField<&CameraTiming::enableDateObsOffset>},
    {"date_obs_offset", &TimingField<&CameraTiming::dateObsOffset>},
    {"enable_rms_time", &TimingField<&CameraTiming::includeRmsTime>},
    {"rms_time", &TimingField<&CameraTiming::rmsTime>},
    {"enable_unc_time", &TimingField<&CameraTiming::includeUncTime>},
    {"unc_time", &TimingField<&CameraTiming::uncTime>},
    {"apply_qfactor", &TimingField<&CameraTiming::applyQFactor>},
    {"value_qfactor", &TimingField<&CameraTiming::qFactor>},
    {"override_bscale", &TimingField<&CameraTiming::overrideBscale>},
    {"value_bscale", &TimingField<&CameraTiming::bscale>},
    {"override_bzero", &TimingField<&CameraTiming::overrideBzero>},
    {"value_bzero", &TimingField<&CameraTiming::bzero>},
    {"position_precision", &TimingField<&CameraTiming::positionPrecision>},
    {"magnitude_precision", &TimingField<&CameraTiming::magnitudePrecision>},
    {"state_lat_north", &Field<&Observatory::latHemisphere>},
    {"state_lon_east", &Field<&Observatory::lonHemisphere>},
    {"latitude", &Field<&Observatory::latitude>},
    {"longitude", &Field<&Observatory::longitude>},
    {"height_in_meters", &Field<&Observatory::height>},
}};

// "%f" with a point whatever the locale.
std::string SixDecimals(double value) {
  std::array<char, 400> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::fixed, 6);
  return error == std::errc{} ? std::string(buffer.data(), end) : std::string("0.000000");
}

void AppendElement(std::string& out, std::string_view name, std::string_view value) {
  out.append("<").append(name).append(">").append(value);
  out.append("</").append(name).append(">").append(kLineEnd);
}

// The element's value text; nothing for a camera type that is neither CCD nor CMOS.
std::optional<std::string> ValueText(Observatory& o, const FieldRef& field) {
  struct Visitor {
    Observatory& o;
    std::optional<std::string> operator()(IntRef f) const { return std::to_string(f(o)); }
    std::optional<std::string> operator()(FlagRef f) const { return f(o) ? "1" : "0"; }
    std::optional<std::string> operator()(RealRef f) const { return SixDecimals(f(o)); }
    std::optional<std::string> operator()(TextRef f) const { return f(o); }
    std::optional<std::string> operator()(LabelText) const { return Utf16ToUtf8(o.label); }
    std::optional<std::string> operator()(CameraTypeText) const {
      if (o.timing.cameraType == kCameraTypeCcd) return "CCD";
      if (o.timing.cameraType == kCameraTypeCmos) return "CMOS";
      return std::nullopt;
    }
  };
  return std::visit(Visitor{o}, field);
}

void AppendEntry(std::string& out, Observatory entry) {
  out.append("<observatory>").append(kLineEnd);
  for (const ChildElement& child : kChildElements) {
    if (const auto value = ValueText(entry, child.field)) AppendElement(out, child.name, *value);
  }
  out.append("</observatory>").append(kLineEnd);
}

bool IsCmos(std::u16string_view text) {
  return text.size() == 4 && FindIgnoringCase(text, u"CMOS") == 0;
}

void StoreValue(Observatory& o, const FieldRef& field, std::u16string_view value) {
  struct Visitor {
    Observatory& o;
    std::u16string_view value;
    std::string Narrow() const { return Utf16ToUtf8(value); }
    void operator()(IntRef f) const { f(o) = ReadLeadingInt(Narrow()); }
    void operator()(FlagRef f) const { f(o) = ReadLeadingInt(Narrow()) != 0; }
    void operator()(RealRef f) const { f(o) = ReadLeadingDouble(Narrow()); }
    void operator()(TextRef f) const { f(o) = std::string(CutUtf8(Narrow(), kMaxNarrowTextBytes)); }
    void operator()(LabelText) const { o.label = std::u16string(CutUtf16(value, kMaxLabelUnits)); }
    void operator()(CameraTypeText) const {
      o.timing.cameraType = IsCmos(value) ? kCameraTypeCmos : kCameraTypeCcd;
    }
  };
  std::visit(Visitor{o, value}, field);
}

// Names are compared exactly.
bool SameName(std::string_view ascii, std::u16string_view name) {
  return std::ranges::equal(ascii, name, [](char a, char16_t b) { return char16_t(a) == b; });
}

const ChildElement* FindChild(std::u16string_view name) {
  for (const ChildElement& child : kChildElements) {
    if (SameName(child.name, name)) return &child;
  }
  return nullptr;
}

Observatory ParseEntry(std::u16string_view content) {
  Observatory entry;
  SetDefaultObservatory(entry);
  std::u16string name, value;
  while (ReadNextXmlElement(content, name, value, kMaxChildChars)) {
    if (const ChildElement* child = FindChild(name)) StoreValue(entry, child->field, value);
  }
  return entry;
}

bool HasCurrentVersion(std::u16string_view text) {
  constexpr std::u16string_view kOpen = u"<version>";
  const std::size_t open = FindIgnoringCase(text, kOpen);
  if (open == std::u16string_view::npos) return false;
  const std::u16string_view rest = text.substr(open + kOpen.size());
  const std::size_t close = FindIgnoringCase(rest, u"</version>");
  if (close == std::u16string_view::npos || close > kMaxElementChars) return false;
  return ReadLeadingInt(Utf16ToUtf8(rest.substr(0, close))) == kObservatoryListVersion;
}

}  // namespace

void ObservatoryList::Clear() {
  entries.clear();
}

bool ObservatoryList::Load() {
  Clear();
  activeId = -1;
  nextId = kFirstObservatoryId;
  const std::string path = ObservatoryListPath();
  if (path.empty()) return false;
  std::string text;
  if (ReadUtf8TextFile(path, text)) return ParseObservatoryListText(Utf8ToUtf16(text), *this);
  if (FileExists(path)) return false;
  return MigrateFixedObservatoryList(*this);
}

void ObservatoryList::Save() const {
  const std::string path = ObservatoryListPath();
  if (path.empty()) return;
  const std::string text = std::string(kByteOrderMark) + FormatObservatoryListText(*this);
  WriteFileAtomic(path,
                  std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

Observatory* ObservatoryList::FindById(int uniqueId) {
  for (Observatory& entry : entries) {
    if (entry.uniqueId == uniqueId) return &entry;
  }
  return nullptr;
}

const Observatory* ObservatoryList::FindById(int uniqueId) const {
  return const_cast<ObservatoryList*>(this)->FindById(uniqueId);
}

std::string ObservatoryListPath() {
  return DataFolderFile("/list_observatories.txt");
}

std::string FormatObservatoryListText(const ObservatoryList& list) {
  std::string out;
  AppendElement(out, "version", std::to_string(kObservatoryListVersion));
  AppendElement(out, "active_observatory", std::to_string(list.activeId));
  AppendElement(out, "next_unique_id", std::to_string(list.nextId));
  for (const Observatory& entry : list.entries) AppendEntry(out, entry);
  return out;
}

bool ParseObservatoryListText(std::u16string_view text, ObservatoryList& list) {
  list.Clear();
  list.activeId = -1;
  list.nextId = kFirstObservatoryId;
  if (!HasCurrentVersion(text)) return false;
  std::u16string name, value;
  while (ReadNextXmlElement(text, name, value, kMaxElementChars)) {
    if (name == u"active_observatory") {
      list.activeId = ReadLeadingInt(Utf16ToUtf8(value));
    } else if (name == u"next_unique_id") {
      list.nextId = ReadLeadingInt(Utf16ToUtf8(value));
    } else if (name == u"observatory") {
      list.entries.push_back(ParseEntry(value));
    }
  }
  return true;
}
