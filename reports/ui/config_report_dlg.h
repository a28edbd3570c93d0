#pragma once
// CConfigReportDlg: the modeless "Configure Report Parameters" window (template
// 510): the people named in reports, the contact addresses and the rules that
// drop magnitudes from automatic observations, kept in
// settings_persons_involved.dat.

#include <cstdint>
#include <memory>

#include "foundation/ui/my_dialog.h"
#include "reports/report_persons.h"

class CSkyloomDlg;

class CConfigReportDlg : public CMyDialog {
 public:
  explicit CConfigReportDlg(CSkyloomDlg* main);

  bool OnInitDialog() override;
  void OnOK() override;
  // The record into the controls.
  void ShowValues();

  ReportPersons persons;  // starts from the defaults

 private:
  void ShowRules();
  void ToggleFlag(std::uint8_t& flag);
  void OnUniqueToObservatory();
  bool TakeFields();

  CSkyloomDlg* main_;
  bool perObservatory_ = false;
};

// Opens the window, replacing an open one.
CConfigReportDlg* OpenReportParameters(std::unique_ptr<CConfigReportDlg>& slot, CSkyloomDlg* main);
