#pragma once
// CObjectProfileDlg: the "Object Profile" window (template 264, menu 556). It plots every pixel
// of a 50 x 50 stamp around the object at the viewer's centre by its distance from the centroid
// against its brightness, with the fitted Gaussian and optionally the aperture radii, and lists
// the measurement. The viewer feeds it; it refreshes by hand or on timer 49.

#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "viewer/object_profile.h"

class CSkyloomDlg;
struct ApertureResult;

constexpr int kObjectProfileTemplate = 264;
constexpr int kObjectProfilePlacementVersion = 0x20000;

class CObjectProfileDlg : public CMyDialog {
 public:
  static constexpr int kTimerRefresh = 49;
  // Menu commands.
  static constexpr int kCmdManual = 34620;  // 34621 to 34624: "Auto: 100 ms" to "Auto: 800 ms"
  static constexpr int kCmdApertures = 34625;
  static constexpr int kCmdHalfGaussian = 34626;
  static constexpr int kCmdZoom1x = 34627;  // 34628 "Zoom 2x", 34629 "Zoom 4x"

  // refresh asks the viewer for a new measurement without opening this window.
  CObjectProfileDlg(CSkyloomDlg& main, std::function<void()> refresh, platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnTimer(int id) override;
  bool OnPaint(QPainter& painter) override;

  // The shown pixels (width x height), the object's centroid, its fitted width and its
  // aperture measurement; nothing while no frame is loaded.
  void SetProfile(std::span<const std::uint16_t> pixels, double x, double y, std::int32_t width,
                  std::int32_t height, double sigma, const ApertureResult& measurement);
  // Draws the plot again into the off-screen picture and repaints.
  void RefreshPlot();

  const ObjectProfileSettings& Settings() const { return settings_; }
  const ObjectProfile& Profile() const { return profile_; }
  const QImage& Plot() const { return plot_; }
  CMyListCtrlReg& List() { return list_; }
  bool RefreshTimerRunning() const { return timerRunning_; }

 private:
  void SetRefreshMode(std::int32_t mode);
  void ChangeSetting(const std::function<void()>& change);
  void UpdateChecks();
  void RestartTimer();
  void RenderPlot();

  CSkyloomDlg& main_;
  std::function<void()> refresh_;
  ObjectProfileSettings settings_;
  ObjectProfile profile_;
  bool hasProfile_ = false;
  bool timerRunning_ = false;
  QImage plot_;
  CMyListCtrlReg list_;
};
