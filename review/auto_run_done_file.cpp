#include "review/auto_run_done_file.h"

#include <cmath>
#include <cstdlib>
#include <span>

#include "foundation/binary_io.h"
#include "foundation/printf_text.h"
#include "imagemodel/fits_card.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/frame_geometry.h"
#include "imagemodel/img_frame.h"
#include "tracker/eval_images_settings.h"

namespace review {

namespace {

constexpr std::size_t kLineChars = 4095;
constexpr std::size_t kFieldChars = 1023;
constexpr std::uint64_t kMaxDoneFileBytes = 64u << 20;

std::string Line(const std::string& text) {
  return text + "\r\n";
}

std::optional<std::string> CardText(const FitsFile& header, std::string_view keyword) {
  FitsCard card;
  if (!header.GetCard(keyword, card)) return std::nullopt;
  return ParseFitsValue(card.value);
}

// Lines as a reader with a 4096-byte buffer sees them: a longer line comes in pieces.
template <class Visit>
void ForEachLine(std::string_view text, Visit visit) {
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::size_t take = end == std::string_view::npos ? text.size() : end + 1;
    if (take > kLineChars) take = kLineChars;
    std::string_view line = text.substr(0, take);
    text.remove_prefix(take);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (visit(line)) return;
  }
}

// 0 stands for a number nothing measured: a missing card, or an evaluation without stars.
std::optional<double> Measured(double value) {
  if (value == 0.0 || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string NumberLine(const char* key, const std::optional<double>& value) {
  return value ? Line(PrintfText("%s=%f", key, *value)) : std::string();
}

}  // namespace

double HeaderCardNumber(const FitsFile& header, std::string_view keyword) {
  FitsCard card;
  if (!header.GetCard(keyword, card)) return 0.0;
  return std::strtod(CleanNumericValue(card.value).c_str(), nullptr);
}

void FillFrameValues(DoneFileValues& values, const ImgFrame& frame) {
  values.dateObs = frame.obsTime();
  if (const auto size = GetImageFieldSize(frame)) {
    values.widthArcmin = size->width;
    values.heightArcmin = size->height;
    values.diagArcmin = size->diagonal;
  }
  if (const auto centre = GetImageCenterRADec(frame)) {
    values.centreRa = centre->ra;
    values.centreDec = centre->dec;
  }
  values.plateScale = frame.pixelScale();
  if (const FitsFile* header = frame.header()) {
    values.limitingMagnitude = Measured(HeaderCardNumber(*header, "T_LIMMAG"));
    values.plateResidual = Measured(HeaderCardNumber(*header, "T_PLTRES"));
    values.fwhm = Measured(HeaderCardNumber(*header, "T_FWHM"));
  }
}

void FillEvalNumbers(DoneFileValues& values, const FitsFile* header, std::string_view firstPath,
                     const EvalHeaderNumbers& numbers) {
  FitsCard card;
  if (numbers.path != firstPath || (header && header->GetCard("T_FWHM", card))) return;
  values.fwhm = Measured(numbers.fwhm);
  values.plateResidual = Measured(numbers.plateResidual);
  values.limitingMagnitude = Measured(numbers.limitingMagnitude);
}

void FillHeaderNames(DoneFileValues& values, const FitsFile& header) {
  values.observer = CardText(header, "OBSERVER");
  values.targetName = CardText(header, "TAR_NAME");
}

std::string DoneFileText(const DoneFileValues& v) {
  std::string text = Line("Autorun complete.");
  text += Line(v.trackSeconds ? PrintfText("Track time: %.2f minutes (%i seconds)",
                                           *v.trackSeconds / 60.0, *v.trackSeconds)
                              : std::string("Track time: Not applicable."));
  if (v.fastTracks) text += Line("FAST_TRACKER=YES");
  text += Line(PrintfText("DATE_OBS=%f", v.dateObs));
  text += Line(PrintfText("WIDTH_ARCMIN=%f", v.widthArcmin));
  text += Line(PrintfText("HEIGHT_ARCMIN=%f", v.heightArcmin));
  text += Line(PrintfText("DIAG_ARCMIN=%f", v.diagArcmin));
  text += Line(PrintfText("CTR_RA=%f", v.centreRa));
  text += Line(PrintfText("CTR_DE=%f", v.centreDec));
  text += Line(PrintfText("PLATE_SCALE=%f", v.plateScale));
  text += Line(PrintfText("PROC_TIME=%i", v.trackSeconds.value_or(0)));
  text += NumberLine("LIM_MAG", v.limitingMagnitude);
  text += NumberLine("PLT_RES", v.plateResidual);
  text += NumberLine("FWHM", v.fwhm);
  if (v.observer) text += Line("OBSERVER=" + *v.observer);
  if (v.targetName) text += Line("TAR_NAME=" + *v.targetName);
  if (v.observatoryId) text += Line(PrintfText("T_OBS_ID=%i", *v.observatoryId));
  if (v.site) text += NightSiteLines(*v.site);
  return text;
}

bool WriteDoneFile(std::string_view path, const DoneFileValues& values) {
  const std::string text = DoneFileText(values);
  return WriteFileAtomic(
      path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

bool ReadDoneFileObserver(std::string_view path, std::string& observer) {
  const auto bytes = ReadWholeFile(path, kMaxDoneFileBytes);
  if (!bytes) return false;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  ForEachLine(text, [&](std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    if (line.substr(0, equals) != "OBSERVER") return false;
    observer = std::string(line.substr(equals + 1, kFieldChars));
    return true;
  });
  return true;
}

}  // namespace review
