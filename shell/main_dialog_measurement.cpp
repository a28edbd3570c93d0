/*
 * Guards the aperture record and the filter translator with a mutex each, so that threads loading
 * or measuring frames do not see a half-written value. Publishing an aperture is a replacement
 * followed by a save.
 */
#include "shell/main_dialog_measurement.h"

#include <mutex>

#include "imagemodel/img_frame.h"
#include "photometry/aperture_settings_file.h"
#include "photometry/filter_translator.h"
#include "shell/skyloom_dlg.h"

namespace shell {

ApertureSettings Aperture(const CSkyloomDlg& main) {
  return main.Aperture();
}

void ReplaceAperture(CSkyloomDlg& main, const ApertureSettings& settings) {
  std::lock_guard lock(main.apertureMutex);
  main.apertureSettings = settings;
}

bool PublishAperture(CSkyloomDlg& main, const ApertureSettings& settings) {
  // The lock is released when this returns, so the file is written without it and readers do not
  // wait for the disk.
  ReplaceAperture(main, settings);
  return SaveApertureSettings(settings);
}

void ApplyFilterTranslator(const CSkyloomDlg& main, ImgFrameLoadOptions& options) {
  // Keywords and rows are copied under one lock, so they come from the same table.
  std::lock_guard lock(main.filterMutex);
  options.filterKeywords = main.filterTranslator.keywords();
  // Options used for an earlier load would otherwise keep their old rows ahead of the new ones.
  options.filterRows.clear();
  for (const FilterTranslation& t : main.filterTranslator.translations())
    options.filterRows.push_back({t.value, t.magBand, t.filter});
}

void SetFilterTranslator(CSkyloomDlg& main, const FilterTable& table) {
  // The lock covers the whole parse, so a frame load cannot copy a half-built table.
  std::lock_guard lock(main.filterMutex);
  main.filterTranslator.ParseKeywordList(table);
}

std::int32_t MeasurementRadius(const CSkyloomDlg& main) {
  return main.measurementRadius;
}

}  // namespace shell
