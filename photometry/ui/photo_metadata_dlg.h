#pragma once
// CPhotoMetadataDlg: the "View/Edit Metadata" window (template 522). It shows a set's ALCDEF
// metadata as text and on "Save Changes" gives the edited text to every selected set.

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "photometry/photo_set.h"

class CPhotometryDlg;

class CPhotoMetadataDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 522;
  static constexpr int kText = 1376;
  explicit CPhotoMetadataDlg(CPhotometryDlg& owner);
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void ShowSet(const PhotoSet& set);
  CMyRichEditCtrl& Text() { return text_; }

 private:
  void OnSaveChanges();
  CPhotometryDlg& owner_;
  CMyRichEditCtrl text_;
};
