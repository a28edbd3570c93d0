#pragma once
// CUncertaintyPlotDlg: the modeless "Uncertainty Plot" window (template 643) of the image
// viewer. It downloads an NEO confirmation-page object's nominal and variant orbits, has the
// known-object database place them at the plot time, and keeps the points the viewer draws.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_edit.h"
#include "orbits/uncertainty_plot.h"
#include "orbits/uncertainty_plot_settings.h"
#include "reports/recent_object_names.h"

class CSkyloomDlg;
struct PositionRequest;

class CUncertaintyPlotDlg : public CBaseDialog {
 public:
  static constexpr int kTemplate = 643;
  static constexpr int kPlacementVersion = 0x20002;
  static constexpr int kLabelCombo = 1361;
  static constexpr int kShowCheck = 1204;
  static constexpr int kBeginningRadio = 1646, kMidpointRadio = 1647, kEndRadio = 1777;
  static constexpr int kTimeEdit = 1180;
  static constexpr int kApplyOffsetCheck = 1356;
  static constexpr int kGenerateButton = 1124;
  static constexpr int kNominalButton = 1776;
  // Per offset row (days, hours, minutes, seconds): "-1", "0", "+1", the edit and its unit.
  struct OffsetRow {
    int minus, zero, plus, edit, unit;
    std::int32_t UncertaintyPlotSettings::*value;
  };
  static const OffsetRow kOffsetRows[4];

  // What the window asks of the viewer.
  struct ViewerLinks {
    std::function<void()> redraw;
    std::function<void(double x, double y)> centerOnPixel;
  };

  CUncertaintyPlotDlg(CSkyloomDlg& main, ViewerLinks viewer, platform::ui::CWnd* parent);
  ~CUncertaintyPlotDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;

  void GeneratePlot();
  // lParam of 32774: 0 unreadable file, 1 aborted, 2 database loaded, 3 positions ready.
  void OnDatabaseMessage(platform::LPARAM what, PositionRequest* request);
  void BuildPlot(PositionRequest& request);
  // The plot time, or nothing while the main window holds no frame.
  std::optional<std::int64_t> PlotTime() const;

  bool ShowPlot() const { return settings_.showPlot != 0; }
  std::span<const UncertaintyPlotPoint> Points() const { return plot_.points; }
  const UncertaintyPlot& Plot() const { return plot_; }
  const UncertaintyPlotSettings& Settings() const { return settings_; }
  const RecentObjectNames& RecentLabels() const { return labels_; }

 private:
  void RegisterHandlers();
  void RefillLabels();
  void ShowSettings();
  void EnableOffsetControls();
  void ShowPlotTime();
  void OnTimeReference(std::int32_t reference);
  void OnOffsetButton(const OffsetRow& row, int step);
  void OnOffsetTyped();
  void ShowGenerateButton(const char* text, bool enabled);
  // The refusals of a busy database, as "Error" boxes; false after one.
  bool DatabaseFree();
  // Steps 6 to 8 after the download: the checks, the variants into the database, the request.
  void LoadVariants();
  bool StartPositionRequest();

  CSkyloomDlg& main_;
  ViewerLinks viewer_;
  UncertaintyPlotSettings settings_;
  RecentObjectNames labels_;
  UncertaintyPlot plot_;
  CMyEdit offsetEdits_[4];
};
