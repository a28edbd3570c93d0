#pragma once
// CImgStatsDlg: the "Image Statistics" window (template 435). Start measures a sample of the
// loaded catalog's stars on the shown image on worker threads, which hand their records to a
// new report window; while they run the button cancels.

#include <atomic>
#include <functional>
#include <optional>

#include "astrometry/img_stats_collection.h"
#include "astrometry/img_stats_settings.h"
#include "foundation/ui/my_dialog.h"
#include "reports/shown_image.h"

class CSkyloomDlg;
class CImgStatsReportDlg;

struct ImgStatsWindowLinks {
  // Destroys the earlier report window and the Median Residual window and makes a new, hidden
  // report window.
  std::function<CImgStatsReportDlg*()> newReport;
  // A copy of what the viewer shows; nothing without a viewer or an image in it.
  std::function<std::optional<ShownImage>()> shownImage;
};

class CImgStatsDlg : public CMyDialog {
 public:
  CImgStatsDlg(CSkyloomDlg* main, ImgStatsWindowLinks links, platform::ui::CWnd* parent);
  // Aborts a running collection and waits for its threads.
  ~CImgStatsDlg() override;

  const ImgStatsSettings& Settings() const { return settings_; }
  bool InProgress() const { return running_; }

  bool OnInitDialog() override;
  void OnDestroy() override;

 private:
  void OnStart();
  // The controls into the settings; false after the box of the first field that fails.
  bool ReadControls();
  void StartCollection(CImgStatsReportDlg& report);
  // The collection on the shown image; false when there is nothing to measure.
  bool StartOnShownImage(ImgStatsSinks sinks);
  void OnCollectionEnded();
  void StopCollection();

  CSkyloomDlg* main_;
  ImgStatsWindowLinks links_;
  ImgStatsSettings settings_;
  ImgStatsCollection collection_;
  platform::WindowHandle report_;
  bool running_ = false;  // until the end of the run reached this window
  std::atomic<bool> threadsEnded_{true};
};
