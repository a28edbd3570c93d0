#pragma once
// C3DViewerDlg: the modeless "Varnu - 3D Viewer" window (template 417). A 128 x 128 patch of
// the image viewer's shown pixels about its centre stands as coloured columns, flown over with
// the keyboard and mouse; the viewer's key help and text boxes are painted over the picture.

#include <QPointer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "viewer/fly_camera_3d.h"
#include "viewer/fly_input_3d.h"
#include "viewer/height_map_3d.h"
#include "viewer/ui/column_scene_gl.h"

class CImgViewerDlg;
class QImage;
class QPainter;
class ThreeDViewWidget;

inline constexpr int k3DViewerTemplate = 417;
inline constexpr int k3DViewerPlacementVersion = 0x20000;
// To this window: lParam 0 hides the mouse cursor, any other value shows it.
inline constexpr unsigned MSG_3D_VIEWER_CURSOR = 32815;
// The crosshair of the set-up, before the viewer hands over its own.
inline constexpr int k3DViewerInitialCrosshair = 13;

class C3DViewerDlg : public CMyDialog {
 public:
  // viewer gives the image viewer whose panels and overlay settings the text boxes show.
  C3DViewerDlg(std::function<CImgViewerDlg*()> viewer, platform::ui::CWnd* parent);
  ~C3DViewerDlg() override;

  // The GL surface, its shaders and buffers, the camera and an empty height map; false after
  // an "Error" box when OpenGL 3.3 or the shader files are not usable.
  bool InitDevices();
  // The patch about (cx, cy) in display coordinates; the statistics only when asked. Nothing
  // before InitDevices succeeded.
  void SetHeightMap(std::span<const std::uint16_t> pixels, int width, int height, int cx, int cy,
                    const HeightMapOrientation& orientation, bool statistics);
  // The viewer's crosshair size (1 ... 13, or -1 for none).
  void SetCrosshairLines(int size);

  bool OnInitDialog() override;
  void OnSize(int type, int cx, int cy) override;
  void OnDestroy() override;

  const std::vector<std::uint16_t>& HeightMap() const { return heightMap_; }
  const HeightStats& Stats() const { return stats_; }
  const CrosshairLines& Crosshair() const { return crosshair_; }
  FlyCamera3d& Camera() { return camera_; }
  FlyControls& Controls() { return controls_; }
  bool InputMode() const { return inputMode_; }
  // Null until InitDevices succeeded.
  ThreeDViewWidget* View() const;

 private:
  void InitializeScene();
  void RenderFrame();
  void CountFrame();
  void ApplyInputModeToggle();
  void PollInput();
  void RepaintOverlay(int width, int height);
  void PaintPanels(QPainter& painter, int width, int height);
  bool Fail(const char* text);

  std::function<CImgViewerDlg*()> viewer_;
  QPointer<ThreeDViewWidget> view_;  // a child of the client area, which owns it
  ColumnSceneGl scene_;
  SceneSetup setup_{SceneError::kOpenGl, "not initialised"};
  std::vector<std::uint16_t> heightMap_;  // empty until the set-up
  HeightStats stats_;
  CrosshairLines crosshair_;
  FlyCamera3d camera_;
  FlyControls controls_;
  bool inputMode_ = false;
  bool toggleRequested_ = false;
  std::unique_ptr<QImage> overlay_;
  std::uint64_t frameIndex_ = 0;
  std::uint32_t framesCounted_ = 0, fps_ = 0;
  std::chrono::steady_clock::time_point fpsSampled_, lastPoll_;
};
