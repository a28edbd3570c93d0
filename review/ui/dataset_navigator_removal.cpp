// The dataset navigator's review marks, archive and delete.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "imagemodel/image_set_port.h"
#include "platform/message_box.h"
#include "review/dataset_folders.h"
#include "review/dataset_navigator_settings.h"
#include "review/dataset_removal.h"
#include "review/ui/dataset_navigator_dlg.h"
#include "review/ui/track_viewer_dlg.h"
#include "shell/skyloom_dlg.h"

using review::DatasetEntry;

namespace {

bool IsFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

bool StillThere(const std::string& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() !=
         std::filesystem::file_type::not_found;
}

bool AskWarning(platform::WindowHandle owner, std::string_view text) {
  return platform::MessageBox(owner, text, "Warning", platform::MB_YESNO) == platform::IDYES;
}

}  // namespace

void CDatasetNavigatorDlg::MarkSelected(int status) {
  for (int row : list_.SelectedRows()) {
    DatasetEntry* entry = list_.EntryOfRow(row);
    if (!entry) continue;
    entry->status = status;
    review::WriteDatasetStatus(entry->path, status);
  }
  Refill();
}

void CDatasetNavigatorDlg::OnArchive() {
  review::DatasetNavigatorSettings settings;
  review::LoadDatasetNavigatorSettings(settings);
  if (!IsFolder(settings.archivePath)) {
    ErrorBox("Please specify a valid archive path.\r\nFiles->Settings");
    return;
  }
  RemoveSelected(settings.archivePath, settings.includeParentFolder);
}

void CDatasetNavigatorDlg::OnDelete() {
  review::DatasetNavigatorSettings settings;
  review::LoadDatasetNavigatorSettings(settings);
  RemoveSelected(std::nullopt, settings.includeParentFolder);
}

std::vector<std::string> CDatasetNavigatorDlg::CurrentImageFolders() const {
  std::vector<std::string> folders;
  if (main_ && main_->imageSet)
    for (const RunImageEntry& e : main_->imageSet->RunEntries())
      folders.push_back(GetDirectoryPart(e.path));
  return folders;
}

void CDatasetNavigatorDlg::RemoveSelected(const std::optional<std::string>& archive,
                                          bool includeParent) {
  const std::vector<int> rows = list_.SelectedRows();
  if (rows.empty()) return;
  const std::vector<std::string> keep = CurrentImageFolders();
  review::DatasetRemovalRequest request{{}, archive, includeParent, loadedRoot_, keep, {}};
  for (int row : rows)
    if (DatasetEntry* entry = list_.EntryOfRow(row)) request.datasetFolders.push_back(entry->path);
  const review::DatasetRemovalPlan plan = review::PlanDatasetRemoval(request);
  if (plan.folders.empty()) {
    ErrorBox("Nothing can be removed." + review::DatasetRemovalList(plan, archive.has_value()));
    return;
  }
  const std::string question = archive ? "Are you sure you wish to archive the selected entries?"
                                       : "Are you sure you wish to delete the selected entries?";
  if (!AskWarning(GetSafeHwnd(), question + review::DatasetRemovalList(plan, archive.has_value())))
    return;
  if (CTrackViewerDlg* viewer = links_.trackViewer ? links_.trackViewer() : nullptr)
    viewer->SetDataset(nullptr);
  request.log = [this](std::string_view path) {
    if (main_)
      main_->WriteAutoRunLog(
          PrintfText("Dataset Navigator: deleted '%s'", std::string(path).c_str()));
  };
  const review::DatasetRemoval removal = review::RemoveDatasetFolders(request, plan.folders);
  std::string failures;
  if (removal.copyFailed)
    failures = "Unable to archive the selected entries; nothing was deleted.\r\n";
  else
    for (const std::string& folder : removal.kept)
      failures += PrintfText("Unable to delete '%s'.\r\n", folder.c_str());
  // An entry whose folder is still there stays.
  std::erase_if(entries_, [](const auto& e) { return !StillThere(e->path); });
  selected_ = nullptr;
  for (const auto& e : entries_) e->selectedMark = false;
  Refresh();
  ShowDatasetTracks(nullptr);
  if (!failures.empty()) ErrorBox(failures);
}
