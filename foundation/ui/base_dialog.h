#pragma once
// CBaseDialog: a resizable window whose controls follow the frame by anchor percentages.

#include <memory>
#include <vector>

#include "foundation/ui/anchor.h"
#include "foundation/ui/my_dialog.h"

class CBaseDialog : public CMyDialog {
 public:
  using CMyDialog::CMyDialog;
  ~CBaseDialog() override;

  // Percentages 0 to 100 of the size change.
  void AddAnchor(int controlId, double moveX, double moveY, double growX, double growY);

  bool OnInitDialog() override;
  void OnGetMinMaxInfo(platform::ui::MinMaxInfo& info) override;
  void OnSize(int type, int cx, int cy) override;

  platform::ui::Point MinimumSize() const { return minSize_; }
  int LastLayoutBatchSize() const { return lastBatch_; }

 protected:
  bool sizeGripWanted_ = true;

 private:
  std::vector<Anchor> anchors_;
  platform::ui::Point initialClient_;
  platform::ui::Point minSize_;
  std::unique_ptr<platform::ui::CWnd> grip_;
  int lastBatch_ = 0;
};
