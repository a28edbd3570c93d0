#pragma once
// CApertureSettingsDlg: the modeless "Aperture Settings" editor (template 515). It edits a
// private copy of the shared apertures; 300 ms after the last change, and at closing when a
// change is still waiting, the copy replaces the shared record and the settings file.

#include <cstdint>
#include <functional>

#include "astrometry/aperture_measurement.h"
#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_edit.h"
#include "foundation/ui/my_slider_ctrl.h"

class CSkyloomDlg;

class CApertureSettingsDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 515;
  static constexpr int kPlacementVersion = 0x20002;
  static constexpr int kPublishTimer = 50;
  static constexpr int kPublishDelayMs = 300;

  // redraw: the viewer's image control, after every change.
  CApertureSettingsDlg(CSkyloomDlg* main, std::function<void()> redraw, platform::ui::CWnd* parent);
  ~CApertureSettingsDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnTimer(int id) override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;
  void OnCancel() override;

  const ApertureSettings& Edited() const { return edited_; }
  // The member the editor shows, as the viewer's rings draw it.
  const ApertureShape& EditedShape() const { return edited_.members[member_]; }
  int EditedMember() const { return member_; }
  bool PublishPending() const { return pending_; }

 private:
  enum Value { kRadius1, kRadius2, kRotation, kDeadZone, kAnnulus, kValues };

  void RegisterCommands();
  void SetMember(int member);
  void SetShape(std::int32_t shape);
  void ToggleSameAperture();
  void AfterSameApertureOn();
  void OnEditKeyUp(Value v);
  void OnSliderDoubleClick(Value v);
  void Changed();
  void Publish();
  void Refresh();
  void RefreshEdits();
  void RefreshSliders();
  void SetTitle();
  double& Field(Value v);
  double EditLimit(Value v) const;
  int SliderMax(Value v) const;

  CSkyloomDlg* main_;
  std::function<void()> redraw_;
  ApertureSettings edited_;
  int member_ = 0;
  bool pending_ = false;
  CMyEdit edits_[kValues];
  CMySliderCtrl sliders_[kValues];
};
