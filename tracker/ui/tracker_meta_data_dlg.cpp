#include "tracker/ui/tracker_meta_data_dlg.h"

#include "shell/skyloom_dlg.h"
#include "tracker/track_metadata_rows.h"

namespace {
constexpr int kRowList = 1145;
constexpr int kColumnWidth = 150;
}  // namespace

CTrackerMetaDataDlg::CTrackerMetaDataDlg(const CSkyloomDlg& main, platform::ui::CWnd* parent)
    : CResizingDialog(kPlacementVersion, kTrackerMetaDataTemplate, parent), main_(main) {}

void CTrackerMetaDataDlg::DoDataExchange() {
  BindControl(kRowList, list_);
}

bool CTrackerMetaDataDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  list_.InsertColumn(0, "Field", kColumnWidth);
  list_.InsertColumn(1, "Value", kColumnWidth);
  for (const MetadataRow& row : TrackMetadataRows(main_.trackListMetadata)) {
    const int at = list_.InsertItem(list_.GetItemCount(), row.field);
    list_.SetItemText(at, 1, row.value);
  }
  AddControl(kRowList, kStretch, kStretch, true);
  return true;
}
