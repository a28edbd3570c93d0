#pragma once
// CCometPhotometryDlg: the modeless "Comet Photometry" window (template 838). It takes the star
// image, the comet image, the origin and the distances from the image viewer, holds the coma
// rings and the settings, runs the measurement and the star removal on worker threads and opens
// the report and graph windows of each run.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "astrometry/star_catalog.h"
#include "comets/cobs_submission.h"
#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_edit.h"
#include "foundation/ui/my_slider_ctrl.h"
#include "photometry/comet_growth.h"
#include "photometry/comet_icq.h"
#include "photometry/comet_settings.h"
#include "photometry/magnitude_zero_point.h"
#include "reports/observation_context.h"

class CCometResultsFocasDlg;
class CCometResultsKOPRDlg;

// A copy of what the viewer shows.
struct CometImageGrab {
  std::vector<std::uint16_t> pixels;
  std::int32_t width = 0, height = 0;
  double midTime = 0.0;   // seconds since 1970 UTC
  double exposure = 0.0;  // total seconds of the selected frames
  std::int32_t frameCount = 1;
  std::int32_t firstIndex = -1;
};

// What the window reads of the viewer and the main window; unset members mean "none".
struct CometWindowSeams {
  std::function<std::optional<CometImageGrab>()> grabImage;
  std::function<std::optional<std::pair<double, double>>()> centreSky;        // none: not solved
  std::function<std::optional<std::pair<double, double>>()> objectDistances;  // Earth, Sun
  std::function<ObservationContext()> context;
  std::function<const StarCatalog*()> catalog;
  std::function<int()> catalogBand;  // of the comet stack's first frame
  std::function<std::optional<std::string>()> calstat;
  // The zero point of the comet stack's first frame; false with the reason.
  std::function<bool(MagnitudeZeroPoint&, std::string&)> zeroPoint;
  std::function<std::optional<IcqSite>()> site;
  std::function<std::optional<DrawnRegion>()> drawnRegion;
  std::function<void(const std::vector<std::uint16_t>&, int, int)> showImage;
  std::function<bool()> viewerOpen;
  std::function<void(double, double)> centerOnSky;
  std::function<void()> openApertureSettings;  // beside the viewer, in place of an open one
  std::function<void()> findCompStars;
  // Copies of the Active Comparison Stars; none: the measurement chooses its own.
  std::function<std::optional<std::vector<CatalogStar>>()> activeCompStars;
  // The viewer starts placing its first marker; done runs at its next mouse release.
  std::function<void(std::function<void()> done)> armTail;
  std::function<void()> resetTail;  // clears the first marker and resets the second
  std::function<std::optional<std::pair<PixelPosition, PixelPosition>>()> tailMarkers;
  std::function<void()> openIcqSettings;
  // Page 1 of a comet's COBS observations in the comet results window, opened when closed.
  std::function<void(const std::string&)> cobsLookup;
  std::function<bool()> sendToCobs, cobsPluginInstalled;  // the report window's Send to COBS
};

class CCometPhotometryDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 838;
  static constexpr unsigned kMsgReportStage = 32797, kMsgRemovalDone = 32776;
  // A plug-in's COBS submission; the message's data holds the CobsObservation.
  static constexpr unsigned kMsgCobsSubmission = 32792;

  CCometPhotometryDlg(platform::ui::CWnd* parent, CometWindowSeams seams);
  ~CCometPhotometryDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;
  void OnDestroy() override;

  CometPhotometrySettings settings;
  // The page message that answers a plug-in's COBS submission ("Send to COBS", component 1001).
  std::function<void(const std::string&)> cobsReply;
  CobsSubmitLimits cobsLimits;
  const std::vector<ComaGrowthPoint>& GrowthPoints() const { return growth_.points; }
  double CometMagnitude() const { return growth_.cometMagnitude; }
  std::vector<std::uint16_t> CometPixels() const {
    return comet_ ? comet_->pixels : std::vector<std::uint16_t>{};
  }
  bool ReportBusy() const { return reportBusy_; }
  bool RemovalBusy() const { return removalBusy_; }
  CCometResultsFocasDlg* ReportWindow() { return report_.get(); }
  CCometResultsKOPRDlg* GraphWindow() { return graph_.get(); }

  bool TailArmed() const { return tailArmed_; }
  bool TailMeasured() const { return tailMeasured_; }
  // The tail from the viewer's markers once measured; none without a plate solution.
  std::optional<IcqTail> TailLengthAndPA() const;

  // Shows the observation, and after a Yes sends it; the answer, or why nothing was sent, goes
  // back to the plug-in.
  void RelayCobsSubmission(const CobsObservation& observation);
  // What a script's COBS submission proposes: the comet name, and with a measurement its values.
  std::vector<std::pair<std::string, std::string>> CobsValues() const;

  void OnRingEditKeyUp(int ring);
  void OnEarthDistanceKeyUp();

 private:
  void RegisterCommands();
  void FillControls();
  void RefreshRingEdits(int skip);
  void RefreshOptionButtons();
  void UpdateComaTitle(bool refreshEdits);
  void OptionChanged();
  void ReadInputFields();
  void EnableInputs(bool on);
  void Error(const std::string& text);
  void OnStarImage();
  void OnCometImage();
  void OnOrigin();
  void OnDistance(bool earth);
  void OnGenerateReport();
  void OnReportStage(int stage);
  void OnUpdateCometImage();
  void OnRemovalDone();
  void OnUpdateDrawnSky();
  void OnMeasureTail();
  void LoadStoredName(bool setNumber, bool setName);
  bool ViewerOpen() const { return seams_.viewerOpen && seams_.viewerOpen(); }
  double Scale() const;
  void RunReport(std::optional<std::vector<CatalogStar>> activeCompStars);

  CometWindowSeams seams_;
  std::optional<CometImageGrab> star_, comet_;
  std::vector<std::uint16_t> savedComet_;
  bool revertAvailable_ = false;
  bool originSet_ = false;
  double originRa_ = 0.0, originDec_ = 0.0;
  double cometAltitude_ = 0.0;
  std::optional<double> drawnSky_;
  bool tailArmed_ = false, tailMeasured_ = false;
  CometIcqSettings icq_;
  std::optional<IcqTail> tail_;
  GrowthCurve growth_;
  mutable std::mutex measuredMutex_;
  std::optional<IcqLineInputs> measured_;  // of the last report
  std::string runErrors_;
  std::atomic<bool> reportWritten_{false};  // by the last run; else its file is not shown
  std::string zeroPointWarning_;            // of the last run, shown when it ends
  std::optional<double> reportZeroPoint_;
  std::atomic<bool> reportBusy_{false}, removalBusy_{false};
  std::thread reportThread_, removalThread_;
  std::unique_ptr<CCometResultsFocasDlg> report_;
  std::unique_ptr<CCometResultsKOPRDlg> graph_;
  CMyEdit innerEdit_, middleEdit_, skyEdit_, earthEdit_;
  CMySliderCtrl innerSlider_, middleSlider_, skySlider_;
};
