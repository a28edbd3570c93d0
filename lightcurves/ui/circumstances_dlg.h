#pragma once
// CCircumstancesDlg: the "Observing Circumstances" window (template 682): the phase angles and
// bisector of the plotted lightcurve and the period search's result, recomputed on every call.

#include <functional>
#include <optional>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "lightcurves/observing_circumstances.h"

class CCircumstancesDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 682;
  static constexpr int kText = 1808;
  // entries: every entry of the plotted points; period: the period search's result, none
  // without its window.
  CCircumstancesDlg(platform::ui::CWnd* parent,
                    std::function<std::vector<const PhotoEntry*>()> entries,
                    std::function<std::optional<PeriodSearchResult>()> period);
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void ShowCircumstances();
  CMyRichEditCtrl& Text() { return text_; }

 private:
  std::function<std::vector<const PhotoEntry*>()> entries_;
  std::function<std::optional<PeriodSearchResult>()> period_;
  CMyRichEditCtrl text_;
};
