#pragma once
// CVariableStarsDlg: the "Known Variable Stars" window (template 632, menu 634). It owns the
// variable-star query of the first image, lists its stars, exports them as CSV, chooses the
// VizieR server and lets the image viewer draw and pick the stars. CMyVariableStarListCtrl is
// its list; CSettingsVariableStarsDlg ("Variable Star Settings", template 854) edits the sources.

#include <functional>
#include <memory>
#include <string>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "lightcurves/variable_star_query.h"
#include "lightcurves/variable_star_settings.h"

namespace platform::ui {
class CMenu;
}

// What the window reaches of the rest of the program; each may be empty.
struct VariableStarsLinks {
  std::function<const ImgFrame*()> firstFrame;
  std::function<void(double x, double y)> centreOnPixel;  // the image viewer, when open
  std::function<void()> redrawViewer;                     // the same
  std::function<void(double x, double y)> showStarInfo;   // the star at a pixel, when open
  std::function<void()> openSettings;
};

class CMyVariableStarListCtrl : public CMyListCtrlMFC {
 public:
  CMyVariableStarListCtrl();
  ~CMyVariableStarListCtrl() override;

  void SetViewStarInfo(std::function<void()> view) { viewStarInfo_ = std::move(view); }
  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;
  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;

 private:
  std::function<void()> viewStarInfo_;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};

// The texts of a star's ten columns; "---" for a numeric value of 0.
std::vector<std::string> VariableStarRowTexts(const VariableStar& star, int row);
// The CSV file's text.
std::string VariableStarCsv(std::span<const VariableStar> stars);

class CVariableStarsDlg : public CBaseDialog {
 public:
  static constexpr int kTemplate = 632;
  static constexpr int kPlacementVersion = 0x20000;
  static constexpr int kList = 1544;
  static constexpr int kCmdSettings = 32861, kCmdExportCsv = 33947, kCmdShowInViewer = 33496,
                       kCmdReload = 33477, kCmdFirstServer = 33487, kCmdViewStarInfo = 33497;

  CVariableStarsDlg(CSkyloomDlg* main, VariableStarsLinks links, platform::ui::CWnd* parent);
  ~CVariableStarsDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void OnDestroy() override;

  // The viewer's double click: selects the listed star within 5 pixels, the nearest first.
  void SelectNearest(double x, double y);
  bool ShowInViewer() const { return settings_.showInViewer != 0; }
  // Null once the window has gone.
  const VariableStarQuery* Query() const { return query_.get(); }
  const VariableStarWindowSettings& Settings() const { return settings_; }
  CMyVariableStarListCtrl& List() { return list_; }
  // A selection change whose centring has not run yet.
  bool CentringPending() const { return timerPending_; }

 private:
  void UpdateMenuChecks();
  void Reload();
  void OnQueryDone(bool failed);
  void AddStarRow(VariableStar& star);
  void OnExportCsv();
  void OnViewStarInfo();
  void SelectServer(int index);
  const VariableStar* SelectedStar() const;
  void RedrawViewer();

  CSkyloomDlg* main_;
  VariableStarsLinks links_;
  VariableStarWindowSettings settings_;
  std::unique_ptr<VariableStarQuery> query_;
  CMyVariableStarListCtrl list_;
  bool suppressCentring_ = false;
  bool timerPending_ = false;
};

class CSettingsVariableStarsDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 854;
  static constexpr int kPlacementVersion = 0x1ffff;
  static constexpr int kVsx = 1868, kGaia = 1867, kPath = 1324, kBrowse = 1133, kLimit = 1911,
                       kMaxMagnitude = 1180, kNotes = 1808, kCancel = 1041, kOk = 1002;

  explicit CSettingsVariableStarsDlg(platform::ui::CWnd* parent);

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnOK() override;
  const VariableStarSourceSettings& Settings() const { return settings_; }

 private:
  void UpdateControls();
  void Toggle(std::uint8_t VariableStarSourceSettings::*flag);

  VariableStarSourceSettings settings_;
  CMyRichEditCtrl notes_;
};
