/*
 * Lets the user edit set metadata as text. ShowSet fills the editor from one set, but saving
 * applies the text to the sets selected in the owner window at that moment. Only a result of
 * kApplied refreshes the measurements and closes the window; otherwise it stays open with the
 * typed text.
 */
#include "photometry/ui/photo_metadata_dlg.h"

#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "photometry/metadata_edit.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/message_box.h"

CPhotoMetadataDlg::CPhotoMetadataDlg(CPhotometryDlg& owner)
    : CMyDialog(kPlacementVersion, kTemplate, &owner), owner_(owner) {
  AddCommandHandler(1042, [this] { OnSaveChanges(); });
  AddCommandHandler(1041, [this] { OnCancel(); });
}

void CPhotoMetadataDlg::DoDataExchange() {
  BindControl(kText, text_);
}

bool CPhotoMetadataDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  SetRichEditFontSize(&text_, 220);
  return true;
}

void CPhotoMetadataDlg::ShowSet(const PhotoSet& set) {
  // A set without metadata leaves the present text in place.
  if (set.metadata) text_.SetWindowText(MetadataEditorText(set));
}

void CPhotoMetadataDlg::OnSaveChanges() {
  // Passed as a function, so the question appears only if SaveEditedMetadata calls for it.
  const auto confirm = [this] {
    return platform::MessageBox(GetSafeHwnd(), std::string(kPositionChangeQuestion), "Warning",
                                platform::MB_YESNO) == platform::IDYES;
  };
  switch (SaveEditedMetadata(text_.GetWindowText(), owner_.CollectSelectedSets(), confirm)) {
    case MetadataSaveResult::kWorkFileFailed:
      platform::MessageBox(
          GetSafeHwnd(),
          PrintfText("Unable to open '%s' for writing", DataFolderFile(kMetadataWorkFile).c_str()),
          "Error", platform::MB_OK);
      return;
    case MetadataSaveResult::kNoBlock:
      return;
    case MetadataSaveResult::kApplied:
      owner_.RefreshMeasurements();
      EndModeless();
      return;
  }
}
