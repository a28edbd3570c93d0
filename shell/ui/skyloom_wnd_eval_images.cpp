// The main window's part of the image evaluation: its settings window, the report and graph
// windows of message 32832 and the result sets the evaluation sends them; the express mode
// reads the report's verdicts.
#include "imagemodel/ui/image_manager_dlg.h"
#include "shell/runs/eval_images_run.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "tracker/eval_images_settings.h"
#include "tracker/ui/eval_images_dlg.h"
#include "tracker/ui/eval_images_graph_dlg.h"
#include "tracker/ui/eval_images_report_dlg.h"

namespace {
constexpr std::size_t kGraphMinImages = 3;
}  // namespace

void CSkyloomWnd::OnEvalImagesResult(const platform::Message& m) {
  if (m.wParam == kEvalImagesStarts) {
    OpenEvalImagesReport();
    OpenEvalImagesGraph();
  } else if (m.wParam == kEvalImagesResultSet)
    AddEvalResultSet(std::static_pointer_cast<EvalResultSet>(m.data));
}

CEvalImagesReportDlg* CSkyloomWnd::OpenEvalImagesReport() {
  main_.evalVerdicts.reset();
  main_.evalHeaderNumbers.reset();
  return OpenToolWindow(evalImagesReport_, ToolWindowKind::kReplace, [this] {
    EvalImagesReportLinks links;
    links.imageManager = [this] { return imageManager_.get(); };
    return std::make_unique<CEvalImagesReportDlg>(LoadEvalImagesSettings(), std::move(links), this);
  });
}

CEvalImagesReportDlg* CSkyloomWnd::EvalImagesReport() const {
  return evalImagesReport_ && evalImagesReport_->IsWindow() ? evalImagesReport_.get() : nullptr;
}

void CSkyloomWnd::AddEvalResultSet(const std::shared_ptr<EvalResultSet>& set) {
  CEvalImagesReportDlg* report = EvalImagesReport();
  if (!set || !report) return;  // the set goes with the message
  report->FillReport(std::move(*set));
  main_.evalVerdicts = report->Verdicts();
  if (CEvalImagesGraphDlg* graph = EvalImagesGraph()) graph->FillSeries(report->Sets().back());
}

// A new graph in place of the last evaluation's; none for a set of fewer than 3 images.
void CSkyloomWnd::OpenEvalImagesGraph() {
  evalImagesGraph_.reset();
  if (main_.runFrames.size() < kGraphMinImages) return;
  OpenToolWindow(evalImagesGraph_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CEvalImagesGraphDlg>(
        &main_, this, [this] { return EvalReportSets(); },
        [this] { return imageManager_ ? imageManager_->list().GetItemCount() : 0; });
  });
}

CEvalImagesGraphDlg* CSkyloomWnd::EvalImagesGraph() const {
  return evalImagesGraph_ && evalImagesGraph_->IsWindow() ? evalImagesGraph_.get() : nullptr;
}

const std::vector<EvalResultSet>* CSkyloomWnd::EvalReportSets() const {
  const CEvalImagesReportDlg* report = EvalImagesReport();
  return report ? &report->Sets() : nullptr;
}

CEvalImagesDlg* CSkyloomWnd::OpenEvalImages() {
  return OpenToolWindow(evalImages_, ToolWindowKind::kReplace,
                        [this] { return std::make_unique<CEvalImagesDlg>(&main_); });
}
