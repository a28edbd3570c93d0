#pragma once
// CTransformDisplayDlg: the modeless "Transform Display" window (template 549). It edits its own
// copy of the viewer's TransformDisplaySettings, hands every change to the viewer at once and
// stores the record 500 ms after the last change.

#include <functional>

#include "foundation/ui/my_dialog.h"
#include "viewer/display_transform.h"

class CTransformDisplayDlg : public CMyDialog {
 public:
  // apply receives the record after every change: the viewer copies it, refreshes its texts and
  // redraws.
  using ApplyHandler = std::function<void(const TransformDisplaySettings&)>;

  CTransformDisplayDlg(platform::ui::CWnd* viewer, ApplyHandler apply);
  // A change not yet stored is stored now.
  ~CTransformDisplayDlg() override;

  const TransformDisplaySettings& Settings() const { return settings_; }

  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void OnDestroy() override;

 private:
  void UpdateControls();
  void ShowAngle();
  void Changed();
  void Save();
  void ToggleFlag(std::uint8_t TransformDisplaySettings::*flag);
  void SetMode(std::int32_t mode);
  void OnAngleEdited();
  void SetAngle(double angle);
  void OnLoadDefaults();
  void OnUniqueToObservatory();
  void OnCloseButton();

  TransformDisplaySettings settings_;
  ApplyHandler apply_;
  bool perObservatory_ = false;
  bool showingAngle_ = false;
  bool savePending_ = false;
};
