#include "review/observation_panel_texts.h"

#include "astrometry/catalog_bands.h"
#include "astrometry/star_catalog.h"
#include "astrometry/star_catalog_port.h"
#include "foundation/printf_text.h"
#include "foundation/run_status_port.h"
#include "reports/obs_record.h"
#include "reports/observation_context.h"
#include "reports/observatory_port.h"
#include "viewer/viewer_info_panels.h"

namespace {

constexpr const char* kNoValue = "-----";
constexpr std::size_t kDesignationChars = 99;

std::string Cut(std::string_view text, std::size_t chars) {
  return std::string(text.substr(0, chars));
}

}  // namespace

void FormatMotionText(ViewerInfoPanels& panels, std::string_view permID, std::string_view provID,
                      std::string_view trkSub, const PanelMotion& motion) {
  panels.ClearStackLabels();
  panels.stackInfoValid = 1;
  panels.permId = Cut(permID, kDesignationChars);
  panels.provId = Cut(provID, kDesignationChars);
  panels.trkSub = Cut(trkSub, kDesignationChars);
  panels.speedText = motion.speed ? PrintfText("%.3g\"/min", *motion.speed) : kNoValue;
  panels.paText = motion.positionAngle ? PrintfText("%.4g deg", *motion.positionAngle) : kNoValue;
}

std::string ExposureLabelText(int count, double meanExposure) {
  const double total = count * meanExposure;
  if (total < 60) return PrintfText("%.3fs (%ix%.3gs)", total, count, meanExposure);
  if (total < 3600) return PrintfText("%.3fm (%ix%.3gs)", total / 60, count, meanExposure);
  return PrintfText("%.3fh (%ix%.3gs)", total / 3600, count, meanExposure);
}

bool FormatExposureText(const StarCatalogPort& catalog, const ObservatoryPort& observatory,
                        RunStatusPort& status, ViewerInfoPanels& panels, const ObsRecord& o) {
  if (!catalog.RunStarCatalog().settings.valid) {
    status.ShowInfo(kCatalogSettingsOutdated);
    return false;
  }
  const ObservationTiming timing = observatory.ActiveTiming();
  StackLabel label;
  label.date = Cut(FormatMpcObsDate(o.timeFirst, o.timeLast, o.exposureFirst, o.exposureLast,
                                    timing, observatory.IsStackedSet(), timing)
                       .value_or(""),
                   29);
  label.ra = Cut(FieldText(o.raText), 29);
  label.dec = Cut(FieldText(o.decText), 29);
  label.magnitude = Cut(PrintfText("%4.1f %s", o.mag, GetBandLetter(o.band).c_str()), 19);
  label.exposure =
      Cut(ExposureLabelText(o.lastIndex - o.firstIndex + 1, (o.exposureFirst + o.exposureLast) / 2),
          41);
  label.x = o.x;
  label.y = o.y;
  panels.stackLabels.push_back(std::move(label));
  return true;
}
