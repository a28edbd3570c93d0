#pragma once
// CResizingDialog: a resizable window whose registered controls stretch, move or keep a
// proportional position, each direction by its own mode.

#include <memory>
#include <vector>

#include "foundation/ui/anchor.h"
#include "foundation/ui/my_dialog.h"

constexpr unsigned kCreateSizeGripMessage = 32868;

class CResizingDialog : public CMyDialog {
 public:
  enum Mode { kKeep = 0, kStretch = 1, kMove = 2, kProportional = 3 };

  CResizingDialog(int placementVersion, int templateId, platform::ui::CWnd* parent);
  ~CResizingDialog() override;

  void AddControl(int controlId, int horizontalMode, int verticalMode, bool excludeFromErase);
  void CreateSizeGrip();

  bool OnInitDialog() override;
  void OnSize(int type, int cx, int cy) override;
  void OnGetMinMaxInfo(platform::ui::MinMaxInfo& info) override;

  int LastLayoutBatchSize() const { return lastBatch_; }
  platform::ui::CWnd* SizeGrip() const { return grip_.get(); }

 protected:
  bool sizeGripWanted_ = true;
  bool horizontalResize_ = true;
  bool verticalResize_ = true;

 private:
  struct ControlEntry {
    int id;
    int horizontal, vertical;
    platform::ui::Rect rect;
    bool excludeFromErase;
    double ratio;
  };
  std::vector<ControlEntry> controls_;
  std::vector<Anchor> anchors_;
  std::unique_ptr<platform::ui::CWnd> grip_;
  platform::ui::Point initialClient_;
  platform::ui::Rect previousClient_;
  platform::ui::Point minSize_;
  bool initialised_ = false;
  int lastBatch_ = 0;
};
