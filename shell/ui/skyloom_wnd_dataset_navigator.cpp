// The main window's Dataset Navigator and the Track Viewer it opens on the selected dataset;
// the report writers ask the navigator for the selected dataset's observer.
#include "review/auto_run_done_file.h"
#include "review/ui/auto_run_outputs.h"
#include "review/ui/dataset_navigator_dlg.h"
#include "review/ui/track_viewer_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/sky_coverage_dlg.h"

CDatasetNavigatorDlg* CSkyloomWnd::OpenDatasetNavigator() {
  return OpenToolWindow(datasetNavigator_, ToolWindowKind::kReplace, [this] {
    DatasetNavigatorLinks links;
    links.trackViewer = [this] {
      return trackViewer_ && trackViewer_->IsWindow() ? trackViewer_.get() : nullptr;
    };
    links.openTrackViewer = [this] { return OpenTrackViewer(); };
    links.skyCoverage = [this] { return SkyCoverage(); };
    links.openSkyCoverage = [this] { return OpenSkyCoverage(); };
    return std::make_unique<CDatasetNavigatorDlg>(&main_, std::move(links), this);
  });
}

CDatasetNavigatorDlg* CSkyloomWnd::DatasetNavigator() const {
  return datasetNavigator_ && datasetNavigator_->IsWindow() ? datasetNavigator_.get() : nullptr;
}

CTrackViewerDlg* CSkyloomWnd::OpenTrackViewer() {
  return OpenToolWindow(trackViewer_, ToolWindowKind::kSingle, [this] {
    TrackViewerLinks links;
    links.hasNavigator = [this] { return DatasetNavigator() != nullptr; };
    links.selectedEntry = [this]() -> const review::DatasetEntry* {
      const CDatasetNavigatorDlg* navigator = DatasetNavigator();
      return navigator ? navigator->SelectedEntry() : nullptr;
    };
    links.minimumConfidence = [this] {
      const CDatasetNavigatorDlg* navigator = DatasetNavigator();
      return navigator ? navigator->MinimumConfidence() : 0;
    };
    return std::make_unique<CTrackViewerDlg>(&main_, std::move(links), this);
  });
}

bool ReadDoneFileObserver(CSkyloomDlg& main, std::string& observer) {
  const CSkyloomWnd* window = SkyloomWndOf(&main);
  const CDatasetNavigatorDlg* navigator = window ? window->DatasetNavigator() : nullptr;
  const review::DatasetEntry* entry = navigator ? navigator->SelectedEntry() : nullptr;
  if (!entry) return false;
  return review::ReadDoneFileObserver(entry->path + "/done.txt", observer);
}
