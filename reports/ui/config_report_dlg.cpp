#include "reports/ui/config_report_dlg.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/ui/file_choosers.h"
#include "reports/obs_record.h"
#include "reports/ui/text_field_check.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/tool_window_opener.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 510;
constexpr int kPlacementVersionReportParameters = 0x20003;
constexpr int kOkButton = 1002;
constexpr int kCancelButton = 1041;
constexpr int kSubmitterEdit = 1181;
constexpr int kObserverEdit = 1182;
constexpr int kMeasurerEdit = 1183;
constexpr int kContactEdit = 1324;
constexpr int kAc2Edit = 1326;
constexpr int kFluxLimitEdit = 1180;
constexpr int kMedianLimitEdit = 1184;
constexpr int kFluxRuleCheck = 1204;
constexpr int kMedianRuleCheck = 1205;
constexpr int kUniqueCheck = 1206;
constexpr int kObserverFromFitsCheck = 1356;

int Check(bool on) {
  return on ? BST_CHECKED : BST_UNCHECKED;
}

}  // namespace

CConfigReportDlg::CConfigReportDlg(CSkyloomDlg* main)
    : CMyDialog(kPlacementVersionReportParameters, kTemplate, MainWindowOf(main)), main_(main) {
  SetDefaultReportPersons(persons);
  AddCommandHandler(kFluxRuleCheck, [this] { ToggleFlag(persons.omitBelowFlux); });
  AddCommandHandler(kMedianRuleCheck, [this] { ToggleFlag(persons.omitFarFromMedian); });
  AddCommandHandler(kObserverFromFitsCheck, [this] { ToggleFlag(persons.observerFromFitsHeader); });
  AddCommandHandler(kUniqueCheck, [this] { OnUniqueToObservatory(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

bool CConfigReportDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  perObservatory_ = ReadObsFlag(kReportPersonsFile) != 0;
  CheckDlgButton(kUniqueCheck, Check(perObservatory_));
  LoadReportPersons(persons);
  ShowValues();
  return true;
}

void CConfigReportDlg::ShowValues() {
  const std::pair<int, std::string_view> texts[] = {{kSubmitterEdit, FieldText(persons.submitter)},
                                                    {kObserverEdit, FieldText(persons.observers)},
                                                    {kMeasurerEdit, FieldText(persons.measurers)},
                                                    {kContactEdit, FieldText(persons.contactEmail)},
                                                    {kAc2Edit, FieldText(persons.ac2Emails)}};
  for (const auto& [id, text] : texts) SetWindowTextNarrow(GetDlgItem(id), text);
  SetDlgItemText(kFluxLimitEdit, PrintfText("%i", persons.fluxLimit));
  SetDlgItemText(kMedianLimitEdit, PrintfText("%.2f", persons.medianDeltaLimit));
  ShowRules();
}

void CConfigReportDlg::ShowRules() {
  CheckDlgButton(kFluxRuleCheck, Check(persons.omitBelowFlux));
  CheckDlgButton(kMedianRuleCheck, Check(persons.omitFarFromMedian));
  CheckDlgButton(kObserverFromFitsCheck, Check(persons.observerFromFitsHeader));
  GetDlgItem(kFluxLimitEdit)->EnableWindow(persons.omitBelowFlux != 0);
  GetDlgItem(kMedianLimitEdit)->EnableWindow(persons.omitFarFromMedian != 0);
}

void CConfigReportDlg::ToggleFlag(std::uint8_t& flag) {
  flag = flag ? 0 : 1;
  ShowRules();
}

void CConfigReportDlg::OnUniqueToObservatory() {
  perObservatory_ = !perObservatory_;
  WriteObsFlag(kReportPersonsFile, perObservatory_ ? 1 : 0);
  CheckDlgButton(kUniqueCheck, Check(perObservatory_));
}

bool CConfigReportDlg::TakeFields() {
  struct Field {
    int id;
    const char* title;
    int minimum, maximum;
    std::function<void(std::string_view)> store;
  };
  ReportPersons& p = persons;
  const Field fields[] = {
      {kSubmitterEdit, "Submitter", 4, 350, [&p](auto t) { SetFieldText(p.submitter, t); }},
      {kObserverEdit, "Observer", 4, 350, [&p](auto t) { SetFieldText(p.observers, t); }},
      {kMeasurerEdit, "Measurer", 4, 350, [&p](auto t) { SetFieldText(p.measurers, t); }},
      {kContactEdit, "Contact Email", 4, 99, [&p](auto t) { SetFieldText(p.contactEmail, t); }},
      {kAc2Edit, "AC2 Line", 0, 75, [&p](auto t) { SetFieldText(p.ac2Emails, t); }},
  };
  for (const Field& f : fields) {
    const auto text = CheckTextField(*this, f.id, f.title, f.minimum, f.maximum);
    if (!text) return false;
    f.store(*text);
  }
  persons.fluxLimit = std::max(0, ReadLeadingInt(GetDlgItemText(kFluxLimitEdit)));
  persons.medianDeltaLimit = std::max(0.0, ReadLeadingDouble(GetDlgItemText(kMedianLimitEdit)));
  return true;
}

void CConfigReportDlg::OnOK() {
  if (!TakeFields()) return;
  // The observatory's copy is kept current whatever the box says; only reading
  // follows it.
  if (SaveReportPersons(persons, false)) SaveReportPersons(persons, true);
  if (CSkyloomDlg* main = main_ ? main_ : GetMainDialog()) main->LoadReportParameters();
  CMyDialog::OnOK();
}

CConfigReportDlg* OpenReportParameters(std::unique_ptr<CConfigReportDlg>& slot, CSkyloomDlg* main) {
  return OpenToolWindow(slot, ToolWindowKind::kReplace,
                        [main] { return std::make_unique<CConfigReportDlg>(main); });
}
