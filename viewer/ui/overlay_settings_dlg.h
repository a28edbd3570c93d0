#pragma once
// COverlaySettingsDlg: the viewer's "Overlay Settings" window (template 339). It edits the
// viewer's own record: every change is stored at once and the view redrawn; there is no OK or
// Cancel.

#include <functional>

#include "foundation/ui/my_dialog.h"
#include "viewer/overlay_settings.h"

class COverlaySettingsDlg : public CMyDialog {
 public:
  static constexpr int kPlacementVersionOverlaySettings = 0x20001;

  // What the viewer does for the window.
  struct Hooks {
    std::function<void()> changed;      // re-create the overlay font and redraw
    std::function<void()> applyObject;  // "Apply Object...": choose an orbit object
  };

  COverlaySettingsDlg(OverlaySettings& settings, Hooks hooks, platform::ui::CWnd* parent);

  bool OnInitDialog() override;

 private:
  void FillCombos();
  void SetControls();
  void AfterChange();
  void OnComboChanged(int id, std::int32_t& field);

  OverlaySettings& settings_;
  Hooks hooks_;
};
