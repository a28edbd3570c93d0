#pragma once
// CReportTextDlg: what the two report windows share. The editable text control holds the
// report; copying, saving and sending read it afresh. Dismissing only hides the window.

#include <functional>
#include <string>
#include <string_view>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "reports/report_submission.h"

struct ReportWindowIds {
  int templateId;
  int text;
  int send;
  ReportFormat format;
};

// Opens the send window for a report format.
using OpenSendReportFn = std::function<void(ReportFormat)>;

class CReportTextDlg : public CBaseDialog {
 public:
  CReportTextDlg(platform::ui::CWnd* parent, const ReportWindowIds& ids,
                 OpenSendReportFn openSendReport);

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void EndModeless() override;

  // The text of the control, UTF-8 with CR LF line ends.
  std::string GetReportText() const;
  void SetReportText(std::string_view text);
  ReportFormat Format() const { return ids_.format; }

 private:
  void OnCopy();
  void OnSave();

  ReportWindowIds ids_;
  OpenSendReportFn openSendReport_;
  CMyRichEditCtrl text_;
};
