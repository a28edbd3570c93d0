#pragma once
// CRegionEditDlg: what the Apply Background and Subtract Signal windows share: the noise
// slider 1105, the scope radio buttons 1646 to 1648, and Revert (1130) and Redo (1784) over the
// viewer's undo buffer.

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_slider_ctrl.h"
#include "improc/region_edit_settings.h"
#include "improc/region_edits.h"

class CSkyloomDlg;
class ImgFrame;
class ViewerEditHost;

class CRegionEditDlg : public CMyDialog {
 public:
  CRegionEditDlg(int placementVersion, int templateId, CSkyloomDlg* main, ViewerEditHost* host,
                 platform::ui::CWnd* parent);

  void DoDataExchange() override;
  void OnRevert();
  void OnRedo();

 protected:
  using FrameEdit = std::function<void(ImgFrame& frame, std::int32_t index)>;

  // The run's frames in scope; empty without a viewer or frames.
  std::vector<std::int32_t> Frames(std::int32_t scope) const;
  ImgFrame* FrameAt(std::int32_t index) const;
  // Undo preparation, edit of every frame in scope, then the device copy, Redo and the last
  // applied region. Nothing without a viewer or frames.
  void EditFrames(std::int32_t scope, const FrameEdit& edit);
  void ShowScope(std::int32_t scope);
  // A scope radio button was chosen.
  virtual void SetScope(std::int32_t scope) = 0;
  static std::mt19937 SeededGenerator();

  CSkyloomDlg* main_;
  ViewerEditHost* host_;
  CMySliderCtrl noise_;
};
