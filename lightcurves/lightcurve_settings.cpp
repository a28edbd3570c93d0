/*
 * Loads and saves the lightcurve window's settings as small binary files in the data folder. Each
 * record is a 4-byte version followed by a body with fields at fixed offsets; the Encode functions
 * write that layout in sequence and the Decode functions read it back by offset, so the two must
 * change together. Loading goes through LoadRecord and VersionedBody, which refuse a wrong version
 * or a short body. Graph settings also accept two older versions, which are converted to the
 * current record.
 */
#include "lightcurves/lightcurve_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

// An empty path means there is no file to read and gives nullopt, which LoadRecord treats like a
// failed decode.
std::optional<std::vector<unsigned char>> ReadDataFolderHead(const char* name, std::size_t bytes) {
  const std::string path = DataFolderFile(name);
  if (path.empty()) return std::nullopt;
  return ReadFileHead(path, bytes);
}

void WriteDataFolderFile(const char* name, const std::vector<unsigned char>& bytes) {
  const std::string path = DataFolderFile(name);
  // With no path the write is dropped, and the caller isn't told.
  if (!path.empty()) WriteFileAtomic(path, bytes);
}

namespace {

constexpr char kDisplayFile[] = "/settings_lc_magnitude.dat";
constexpr char kStyleFile[] = "/conf_lightcurve.dat";
constexpr char kLegendFile[] = "/settings_lightcurve_legend_options.dat";
constexpr char kGraphFile[] = "/lc_graph_settings.dat";
constexpr std::size_t kLabelBytes = 512;
// Body sizes without the 4-byte version in front.
constexpr std::size_t kBody20011 = 1064, kBody20003 = 1016;

// Reads the file's head into out through decode; out keeps what it holds when that fails.
template <class Record, class Decode>
bool LoadRecord(const char* name, std::size_t bytes, Record& out, Decode decode) {
  const auto head = ReadDataFolderHead(name, bytes);
  const auto decoded = head ? decode(*head) : std::nullopt;
  if (decoded) out = *decoded;
  return decoded.has_value();
}

// Little-endian fields of a body at fixed offsets.
struct Body {
  std::span<const unsigned char> b;
  std::int32_t I(std::size_t at) const {
    std::uint32_t v = 0;
    // Starts with the highest byte, so bytes 1, 2, 0, 0 give 2 * 256 + 1 = 513 on any host.
    for (int k = 3; k >= 0; --k) v = (v << 8) | b[at + k];
    return static_cast<std::int32_t>(v);
  }
  double D(std::size_t at) const {
    ByteReader r(b.subspan(at, 8));
    return *r.Double();
  }
  std::uint8_t U(std::size_t at) const { return b[at]; }
  std::string Text(std::size_t at, std::size_t bytes) const {
    std::string s;
    // Stops at the first zero byte or after bytes - 1 characters, so a field with no terminator
    // can't run into the next one.
    for (std::size_t k = at; k < at + bytes - 1 && b[k]; ++k) s.push_back(static_cast<char>(b[k]));
    return s;
  }
};

std::optional<Body> VersionedBody(std::span<const unsigned char> bytes, std::int32_t version,
                                  std::size_t size) {
  ByteReader r(bytes);
  const auto v = r.Int32();
  // Size excludes the version. A longer input is accepted and its tail is cut off.
  if (!v || *v != version || bytes.size() < 4 + size) return std::nullopt;
  return Body{bytes.subspan(4, size)};
}

// Older records hold one mode number where the current one has two switches. 1 sets the range, 2
// the interval, and any other value clears both.
void ApplyOldScaleMode(LightcurveGraphSettings& s, std::int32_t mode) {
  s.magFixedRangeOn = mode == 1;
  s.magFixedIntervalOn = mode == 2;
}

// The record with every field 0, as the conversions start from.
LightcurveGraphSettings ZeroGraphSettings() {
  // A fresh record has defaults other than 0, which would otherwise show up in fields an older
  // format lacks.
  LightcurveGraphSettings s;
  s.magFixedRange = s.magFixedInterval = s.timeFixedInterval = s.phaseFixedInterval = 0;
  s.showTitle = s.showAxisLabels = s.showTickLabels = s.showNotes = s.showLegend = 0;
  s.titleFontSize = s.tickFontSize = s.axisFontSize = s.notesFontSize = 0;
  s.plotSymbolSize = s.curveDotSize = s.legendFontSize = s.periodogramSymbolSize = 0;
  return s;
}

// Also the first step of DecodeCurrent, so a change here can reach current files too.
LightcurveGraphSettings Convert20011(const Body& b) {
  LightcurveGraphSettings s = ZeroGraphSettings();
  s.customLabel = b.Text(0, kLabelBytes);
  s.magFixedRange = b.D(912);
  s.magFixedInterval = b.D(920);
  s.timeFixedInterval = b.D(928);
  s.phaseFixedInterval = b.D(936);
  std::uint8_t* shows[] = {&s.showTitle,  &s.showAxisLabels, &s.showTickLabels, &s.showNotes,
                           &s.showLegend, &s.reserved951,    &s.reserved952};
  // Seven consecutive bytes, 944 to 950; the array order is the file order. The two interval
  // switches follow at 951 and 952.
  for (std::size_t k = 0; k < std::size(shows); ++k) *shows[k] = b.U(944 + k);
  s.timeFixedIntervalOn = b.U(951);
  s.phaseFixedIntervalOn = b.U(952);
  s.labelSource = b.I(956);
  s.horizontalLines = b.I(960);
  // The mode sits at 964 and pushes the nine integers to 968 through 1000, four bytes later than
  // in the current layout.
  ApplyOldScaleMode(s, b.I(964));
  std::int32_t* sizes[] = {&s.curveColour,  &s.titleFontSize,  &s.tickFontSize,
                           &s.axisFontSize, &s.notesFontSize,  &s.plotSymbolSize,
                           &s.curveDotSize, &s.legendFontSize, &s.periodogramSymbolSize};
  for (std::size_t k = 0; k < std::size(sizes); ++k) *sizes[k] = b.I(968 + 4 * k);
  return s;
}

LightcurveGraphSettings Convert20003(const Body& b) {
  LightcurveGraphSettings s = ZeroGraphSettings();
  // This format has no interval fields, so fixed values stand in for them.
  s.magFixedInterval = 0.05;
  s.timeFixedInterval = 0.5;
  s.phaseFixedInterval = 0.1;
  s.customLabel = b.Text(0, kLabelBytes);
  s.magFixedRange = b.D(952);
  std::uint8_t* shows[] = {&s.showTitle, &s.showAxisLabels, &s.showTickLabels, &s.showNotes,
                           &s.showLegend};
  for (std::size_t k = 0; k < std::size(shows); ++k) *shows[k] = b.U(912 + k);
  // The format has no such switches either, so both intervals start switched off.
  s.timeFixedIntervalOn = s.phaseFixedIntervalOn = 0;
  s.labelSource = b.I(1000);
  s.horizontalLines = b.I(1004);
  ApplyOldScaleMode(s, b.I(960));
  s.curveColour = b.I(964);
  std::int32_t* sizes[] = {&s.titleFontSize,  &s.tickFontSize,         &s.axisFontSize,
                           &s.notesFontSize,  &s.plotSymbolSize,       &s.curveDotSize,
                           &s.legendFontSize, &s.periodogramSymbolSize};
  // Eight integers from 920 to 948. The curve colour isn't among them; it lies apart at 964.
  for (std::size_t k = 0; k < std::size(sizes); ++k) *sizes[k] = b.I(920 + 4 * k);
  return s;
}

LightcurveGraphSettings DecodeCurrent(const Body& b) {
  // Only the label and the four doubles share their offsets with version 20011 and are kept from
  // this call. Every other field it sets is overwritten below, so a field added to Convert20011
  // needs its own read here.
  LightcurveGraphSettings s = Convert20011(b);
  // Two switches replace the old mode number and shift the show bytes to 946 through 950.
  s.magFixedRangeOn = b.U(944);
  s.magFixedIntervalOn = b.U(945);
  std::uint8_t* shows[] = {&s.showTitle, &s.showAxisLabels, &s.showTickLabels, &s.showNotes,
                           &s.showLegend};
  for (std::size_t k = 0; k < std::size(shows); ++k) *shows[k] = b.U(946 + k);
  s.reserved951 = b.U(951);
  s.reserved952 = b.U(952);
  s.timeFixedIntervalOn = b.U(953);
  s.phaseFixedIntervalOn = b.U(954);
  s.labelSource = b.I(956);
  s.horizontalLines = b.I(960);
  std::int32_t* ints[] = {&s.curveColour,  &s.titleFontSize,  &s.tickFontSize,
                          &s.axisFontSize, &s.notesFontSize,  &s.plotSymbolSize,
                          &s.curveDotSize, &s.legendFontSize, &s.periodogramSymbolSize};
  // Nine integers from 964 to 996, directly after horizontalLines at 960.
  for (std::size_t k = 0; k < std::size(ints); ++k) *ints[k] = b.I(964 + 4 * k);
  s.omitPlotType = b.U(1032);
  s.legendGrouping = b.I(1036);
  s.legendFlags = b.I(1040);
  return s;
}

}  // namespace

// Units per day, to multiply a time in days: half a day in unit 2 is 0.5 * 24 = 12 hours. Unit 3
// and unknown values stay in days.
double TimeUnitFactor(std::int32_t unit) {
  switch (unit) {
    case 0:
      return 86400.0;
    case 1:
      return 1440.0;
    case 2:
      return 24.0;
    case 4:
      return 1.0 / 7.0;
    case 5:
      return 1.0 / 365.2422;
    default:
      return 1.0;
  }
}

int SymbolSizePixels(std::int32_t index) {
  // Odd sizes from 3 to 13 pixels, which leave a middle pixel; an index out of range gets the
  // smallest.
  return index >= 1 && index <= 6 ? 2 * index + 1 : 3;
}

std::vector<unsigned char> EncodeDisplaySettings(const LightcurveDisplaySettings& s) {
  ByteWriter w;
  w.Int32(kDisplaySettingsVersion);
  w.Byte(s.centreLabels);
  w.Byte(s.invertedAxis);
  w.Byte(s.showErrors);
  // Fills byte 3 so that timeUnit starts at offset 4, where the decoder reads it.
  w.Byte(0);
  w.Int32(s.timeUnit);
  // Covers offsets 8 to 39 and puts jdAxis at 40; the 23 zeros after it bring the body to 64
  // bytes.
  w.Zeros(32);
  w.Byte(s.jdAxis);
  w.Zeros(23);
  return w.Take();
}

std::optional<LightcurveDisplaySettings> DecodeDisplaySettings(std::span<const unsigned char> b) {
  const auto body = VersionedBody(b, kDisplaySettingsVersion, kDisplaySettingsBytes);
  if (!body) return std::nullopt;
  LightcurveDisplaySettings s;
  s.centreLabels = body->U(0);
  s.invertedAxis = body->U(1);
  s.showErrors = body->U(2);
  s.timeUnit = body->I(4);
  s.jdAxis = body->U(40);
  return s;
}

std::vector<unsigned char> EncodeLegendOptions(const LightcurveLegendOptions& o) {
  ByteWriter w;
  w.Int32(kLegendOptionsVersion);
  w.Byte(o.setNumberFirst);
  w.Byte(o.appendUt);
  // Aligns dateFormat to offset 4; the zeros after it fill the body to 64 bytes.
  w.Zeros(2);
  w.Int32(o.dateFormat);
  w.Zeros(56);
  return w.Take();
}

std::optional<LightcurveLegendOptions> DecodeLegendOptions(std::span<const unsigned char> b) {
  const auto body = VersionedBody(b, kLegendOptionsVersion, kLegendOptionsBytes);
  if (!body) return std::nullopt;
  // Filled by position, so reordering the struct's fields would mix up the values.
  return LightcurveLegendOptions{body->U(0), body->U(1), body->I(4)};
}

std::vector<unsigned char> EncodePlotStyle(std::int32_t style) {
  ByteWriter w;
  w.Int32(kPlotStyleVersion);
  w.Int32(style);
  return w.Take();
}

std::optional<std::int32_t> DecodePlotStyle(std::span<const unsigned char> b) {
  const auto body = VersionedBody(b, kPlotStyleVersion, 4);
  if (!body) return std::nullopt;
  return body->I(0);
}

std::vector<unsigned char> EncodeGraphSettings(const LightcurveGraphSettings& s) {
  ByteWriter w;
  w.Int32(kGraphSettingsVersion);
  WriteTextField(w, s.customLabel, kLabelBytes);
  // Label and gap take 512 + 400 bytes, so the doubles begin at 912 as the decoders expect.
  w.Zeros(400);
  for (double d : {s.magFixedRange, s.magFixedInterval, s.timeFixedInterval, s.phaseFixedInterval})
    w.Double(d);
  // Eleven flags and one zero byte fill 944 to 955, which starts the integers at 956.
  for (std::uint8_t u : {s.magFixedRangeOn, s.magFixedIntervalOn, s.showTitle, s.showAxisLabels,
                         s.showTickLabels, s.showNotes, s.showLegend, s.reserved951, s.reserved952,
                         s.timeFixedIntervalOn, s.phaseFixedIntervalOn, std::uint8_t{0}})
    w.Byte(u);
  for (std::int32_t i : {s.labelSource, s.horizontalLines, s.curveColour, s.titleFontSize,
                         s.tickFontSize, s.axisFontSize, s.notesFontSize, s.plotSymbolSize,
                         s.curveDotSize, s.legendFontSize, s.periodogramSymbolSize})
    w.Int32(i);
  // The integers end at 1000, and this gap puts omitPlotType at 1032. Three more zeros align
  // legendGrouping to 1036.
  w.Zeros(32);
  w.Byte(s.omitPlotType);
  w.Zeros(3);
  w.Int32(s.legendGrouping);
  w.Int32(s.legendFlags);
  w.Zeros(12);
  return w.Take();
}

// Tries the current version first, then the older ones. Saving writes the current version, so an
// old file is upgraded by the next save.
std::optional<LightcurveGraphSettings> DecodeGraphSettings(std::span<const unsigned char> b) {
  if (auto body = VersionedBody(b, kGraphSettingsVersion, kGraphSettingsBytes))
    return DecodeCurrent(*body);
  if (auto body = VersionedBody(b, kGraphSettingsVersion20011, kBody20011))
    return Convert20011(*body);
  if (auto body = VersionedBody(b, kGraphSettingsVersion20003, kBody20003))
    return Convert20003(*body);
  return std::nullopt;
}

bool LoadDisplaySettings(LightcurveDisplaySettings& s) {
  // Reset first, so a failed load leaves the defaults and not the caller's old values.
  s = {};
  return LoadRecord(kDisplayFile, 4 + kDisplaySettingsBytes, s, DecodeDisplaySettings);
}

void SaveLightcurveDisplaySettings(const LightcurveDisplaySettings& s) {
  WriteDataFolderFile(kDisplayFile, EncodeDisplaySettings(s));
}

// Unlike the other loaders this one doesn't reset its argument: on failure the caller's style
// stays.
bool LoadPlotStyle(std::int32_t& style) {
  return LoadRecord(kStyleFile, 8, style, DecodePlotStyle);
}

void SavePlotStyle(std::int32_t style) {
  WriteDataFolderFile(kStyleFile, EncodePlotStyle(style));
}

bool LoadLegendOptions(LightcurveLegendOptions& o) {
  o = {};
  return LoadRecord(kLegendFile, 4 + kLegendOptionsBytes, o, DecodeLegendOptions);
}

void SaveLegendOptions(const LightcurveLegendOptions& o) {
  WriteDataFolderFile(kLegendFile, EncodeLegendOptions(o));
}

void SetGraphSettingsDefaults(LightcurveGraphSettings& s) {
  s = LightcurveGraphSettings{};
}

bool LoadGraphSettings(LightcurveGraphSettings& s) {
  SetGraphSettingsDefaults(s);
  // Asks for the version 20011 size because the encoder's 1056-byte body and the 1016 bytes of
  // version 20003 both fit within it. VersionedBody then checks the length for the version found.
  return LoadRecord(kGraphFile, 4 + kBody20011, s, DecodeGraphSettings);
}

void SaveGraphSettings(const LightcurveGraphSettings& s) {
  WriteDataFolderFile(kGraphFile, EncodeGraphSettings(s));
}

std::vector<unsigned char> EncodeDataSettings(const LightcurveDataSettings& s) {
  ByteWriter w;
  w.Int32(kDataSettingsVersion);
  w.Byte(s.excludeOutliers);
  w.Byte(s.combineSamples);
  // Pads the two flags to 8 bytes for the double. The four zeros after samplesToCombine do the
  // same for combineMinutes at 24.
  w.Zeros(6);
  w.Double(s.outlierFactor);
  w.Int32(s.samplesToCombine);
  w.Zeros(4);
  w.Double(s.combineMinutes);
  return w.Take();
}

std::optional<LightcurveDataSettings> DecodeDataSettings(std::span<const unsigned char> b) {
  const auto body = VersionedBody(b, kDataSettingsVersion, kDataSettingsBytes);
  if (!body) return std::nullopt;
  // Filled by position: the struct's field order must match this list.
  return LightcurveDataSettings{body->U(0), body->U(1), body->D(8), body->I(16), body->D(24)};
}

bool LoadDataSettings(LightcurveDataSettings& s) {
  s = {};
  return LoadRecord("/lc_data_settings.dat", 4 + kDataSettingsBytes, s, DecodeDataSettings);
}

void SaveDataSettings(const LightcurveDataSettings& s) {
  WriteDataFolderFile("/lc_data_settings.dat", EncodeDataSettings(s));
}
