#include "astrometry/xy_list.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "astrometry/source_detection.h"
#include "astrometry/standard_star_extractor.h"
#include "foundation/binary_io.h"
#include "imagemodel/fits_card.h"
#include "imagemodel/img_frame.h"
#include "improc/progress_log.h"

namespace {

constexpr std::size_t kValueEndColumn = 30;
constexpr std::size_t kRowBytes = 16;

struct CardText {
  const char* keyword;
  const char* value;
  bool isString;
};

constexpr CardText kPrimaryCards[] = {
    {"SIMPLE", "T / file does conform to FITS standard", false},
    {"BITPIX", "8 / number of bits per data pixel", false},
    {"NAXIS", "0 / number of data axes", false},
    {"EXTEND", "T / FITS dataset may contain extensions", false},
    {"SRCEXT", "1 / Source image extension (1=primary)", false},
    {"NEXTEND", "1 / Number of extensions", false},
};

constexpr CardText kTableCardsBeforeRows[] = {
    {"XTENSION", " 'BINTABLE'           / binary table extension", true},
    {"BITPIX", "8 / 8-bit bytes", false},
    {"NAXIS", "2 / 2-dimensional binary table", false},
    {"NAXIS1", "16 / width of table in bytes", false},
};

constexpr CardText kTableCardsAfterRows[] = {
    {"PCOUNT", "0 / size of special data area", false},
    {"GCOUNT", "1 / one data group (required keyword)", false},
    {"TFIELDS", "4 / number of fields in each row", false},
    {"TTYPE1", " 'X       '           / X coordinate", true},
    {"TFORM1", " 'E       '           / data format of field: 4-byte REAL", true},
    {"TUNIT1", " 'pix     '           / physical unit of field", true},
    {"TTYPE2", " 'Y       '           / Y coordinate", true},
    {"TFORM2", " 'E       '           / data format of field: 4-byte REAL", true},
    {"TUNIT2", " 'pix     '           / physical unit of field", true},
    {"TTYPE3", " 'FLUX    '           / Flux of source", true},
    {"TFORM3", " 'E       '           / data format of field: 4-byte REAL", true},
    {"TUNIT3", " 'unknown '           / physical unit of field", true},
    {"TTYPE4", " 'BACKGROUND'         / Sky background of source", true},
    {"TFORM4", " 'E       '           / data format of field: 4-byte REAL", true},
    {"TUNIT4", " 'unknown '           / physical unit of field", true},
    {"EXTNAME", " 'SOURCES '           / name of this binary table extension", true},
    {"SRCEXT", "1 / Extension number in src image", false},
};

void Append(std::vector<unsigned char>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

void AppendCards(std::vector<unsigned char>& out, std::span<const CardText> cards) {
  for (const CardText& c : cards) Append(out, XYHeaderCard(c.keyword, c.value, c.isString));
}

void PadUnit(std::vector<unsigned char>& out, std::size_t unitStart, unsigned char fill) {
  const std::size_t used = (out.size() - unitStart) % kFitsBlockSize;
  if (used != 0) out.insert(out.end(), kFitsBlockSize - used, fill);
}

void EndHeader(std::vector<unsigned char>& out, std::size_t unitStart) {
  Append(out, "END");
  PadUnit(out, unitStart, ' ');
}

void AppendBigEndian(std::vector<unsigned char>& out, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>((bits >> shift) & 0xff));
}

std::string NumberCard(const char* keyword, std::int32_t value, const char* comment) {
  return XYHeaderCard(keyword, std::to_string(value) + " / " + comment, false);
}

std::vector<DetectedSource> FromStars(const std::vector<StarMeasurement>& stars) {
  std::vector<DetectedSource> out;
  out.reserve(stars.size());
  for (const StarMeasurement& s : stars)
    out.push_back({static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.sum),
                   static_cast<float>(s.sky)});
  return out;
}

bool WriteXYList(const RunStatusPort& status, const std::string& path,
                 std::span<const DetectedSource> sources, std::int32_t rowLimit,
                 const ImgFrame& frame) {
  if (WriteFileAtomic(path, EncodeXYList(sources, rowLimit, frame.width(), frame.height())))
    return true;
  SendPlateSolveLog(status, "GenerateXYList: Could not open file for writing.");
  return false;
}

template <typename Extract>
bool GenerateWith(const RunStatusPort& status, ImgFrame& frame, const std::string& path,
                  std::int32_t downsample, bool log, std::uint32_t& found, std::int32_t rowLimit,
                  Extract extract) {
  found = 0;
  if (log)
    SendPlateSolveLog(status, "GenerateXYList: Downsample=[" + std::to_string(downsample) + "]");
  std::vector<DetectedSource> sources;
  if (!extract(sources)) return false;
  found = static_cast<std::uint32_t>(sources.size());
  if (log)
    SendPlateSolveLog(status, "GenerateXYList: Sources extracted=[" + std::to_string(found) + "]");
  return WriteXYList(status, path, sources, rowLimit, frame);
}

}  // namespace

std::string XYHeaderCard(std::string_view keyword, std::string_view valueText, bool isString) {
  std::string card = PadFitsKeyword(keyword) + "=";
  if (!isString) {
    const std::size_t length = std::min(valueText.find(' '), valueText.size());
    if (card.size() + length < kValueEndColumn)
      card.append(kValueEndColumn - card.size() - length, ' ');
  }
  card.append(valueText);
  card.resize(kFitsCardSize, ' ');
  return card;
}

std::vector<unsigned char> EncodeXYList(std::span<const DetectedSource> sources,
                                        std::int32_t rowLimit, std::int32_t imageWidth,
                                        std::int32_t imageHeight) {
  const std::size_t rows =
      std::min(sources.size(), static_cast<std::size_t>(std::max(rowLimit, 0)));
  std::vector<unsigned char> out;
  AppendCards(out, kPrimaryCards);
  EndHeader(out, 0);

  const std::size_t table = out.size();
  AppendCards(out, kTableCardsBeforeRows);
  Append(out, NumberCard("NAXIS2", static_cast<std::int32_t>(rows), "number of rows in table"));
  AppendCards(out, kTableCardsAfterRows);
  Append(out, NumberCard("IMAGEW", imageWidth, "Input image width"));
  Append(out, NumberCard("IMAGEH", imageHeight, "Input image height"));
  EndHeader(out, table);

  const std::size_t data = out.size();
  out.reserve(data + rows * kRowBytes + kFitsBlockSize);
  for (const DetectedSource& s : sources.first(rows))
    for (float v : {s.x, s.y, s.flux, s.background}) AppendBigEndian(out, v);
  PadUnit(out, data, 0);
  return out;
}

bool GenerateXYList(const RunStatusPort& status, const SkyBackgroundSettings& sky, ImgFrame& frame,
                    const std::string& path, std::int32_t downsample, bool log,
                    std::uint32_t& found, std::int32_t rowLimit) {
  FrameBackgroundLevel(frame);
  return GenerateWith(status, frame, path, downsample, log, found, rowLimit,
                      [&](std::vector<DetectedSource>& sources) {
                        std::vector<StarMeasurement> stars;
                        if (!ExtractStarsStandard(frame, stars, downsample, sky)) return false;
                        sources = FromStars(stars);
                        return true;
                      });
}

bool GenerateXYListExtended(const RunStatusPort& status, ImgFrame& frame, const std::string& path,
                            std::int32_t downsample, bool log, std::uint32_t& found,
                            std::int32_t rowLimit) {
  return GenerateWith(status, frame, path, downsample, log, found, rowLimit,
                      [&](std::vector<DetectedSource>& sources) {
                        return DetectSources(frame.pixels(), frame.width(), frame.height(),
                                             downsample, sources) == 0;
                      });
}
