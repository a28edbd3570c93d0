#pragma once
// CEvalImagesReportDlg: the "Image Evaluation Report" window (template 691). It keeps every
// result set of an image evaluation in arrival order, lists each as a table row and writes the
// plate and summary lines with their verdicts against the evaluation's limits. Selecting rows
// selects the same images in the image manager.

#include <functional>
#include <span>
#include <vector>

#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "tracker/eval_images_settings.h"
#include "tracker/eval_report_text.h"
#include "tracker/eval_result.h"
#include "tracker/ui/eval_images_report_list_ctrl.h"

class CImageManagerDlg;

constexpr int kEvalImagesReportTemplate = 691;

struct EvalImagesReportLinks {
  // The image manager, null while there is none.
  std::function<CImageManagerDlg*()> imageManager;
};

class CEvalImagesReportDlg : public CResizingDialog {
 public:
  static constexpr int kPlacementVersionEvalReport = 0x20002;
  static constexpr int kTimerSelection = 19;

  // settings: those the evaluation runs with.
  CEvalImagesReportDlg(const EvalImagesSettings& settings, EvalImagesReportLinks links,
                       platform::ui::CWnd* parent);

  // One published set, which the window keeps.
  void FillReport(EvalResultSet set);
  const std::vector<EvalResultSet>& Sets() const { return sets_; }
  // The verdicts as the last set left them.
  const EvalImagesVerdicts& Verdicts() const { return verdicts_; }
  const EvalImagesSettings& Settings() const { return settings_; }
  // The set a table row shows, or null.
  const EvalResultSet* SetOfRow(int row) const;
  CImageManagerDlg* ImageManager() const;

  CMyListCtrlEvalImg& List() { return list_; }
  CMyRichEditCtrl& Text() { return text_; }

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;

 private:
  void AddRow(const EvalResultSet& set);
  void AppendRuns(std::span<const EvalTextRun> runs);
  void SelectInImageManager();

  EvalImagesSettings settings_;
  EvalImagesReportLinks links_;
  std::vector<EvalResultSet> sets_;
  EvalResultSet stacked_;
  EvalImagesVerdicts verdicts_{false, false, false};
  CMyListCtrlEvalImg list_;
  CMyRichEditCtrl text_;
};
