#pragma once
// CMergeImagesDlg: the "Merge Images" window (template 624). OK checks and stores the time
// window and the thread count and starts the merge (run mode 16); the window stays open.

#include "foundation/ui/my_dialog.h"
#include "improc/merge_settings.h"

class CSkyloomDlg;

class CMergeImagesDlg : public CMyDialog {
 public:
  explicit CMergeImagesDlg(CSkyloomDlg* main);

  const MergeSettings& Settings() const { return settings_; }

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  // The two edits into the record; the first refusal is shown in an "Error" box.
  bool TakeEditFields();

  CSkyloomDlg* main_;
  MergeSettings settings_;
};
