#pragma once
// CConfigureReportDlg: the modal "Observatory Information" window (template 250): one
// observatory's station code, name, location, telescope and label. It keeps the values it last
// accepted in report_param_conf.dat.

#include <string>

#include "foundation/ui/my_dialog.h"

class CSkyloomDlg;
struct ReportParams;

class CConfigureReportDlg : public CMyDialog {
 public:
  CConfigureReportDlg(CSkyloomDlg* main, platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  void OnOK() override;  // "Next..." (1002)

  // Reads report_param_conf.dat (and the status file) into the members; false when missing.
  bool LoadStoredParameters();
  void SaveStoredParameters();

  std::string caption = "Observatory Info";
  bool loadStored = true;
  bool clearLocation = false;
  std::u16string label = u"unlabeled";
  int status = 0;
  std::string focalRatio = "f/2.2";
  double aperture = 0.36;
  std::string design = "reflector";
  std::string submitter, observers, measurers;  // the placeholder name when constructed
  double height = 366.1;
  int latHemisphere = 0;
  double latitude = 35.46541;
  int lonHemisphere = 1;
  double longitude = 97.517419;
  std::string name = "Name of observatory";
  std::string mpcCode;

 private:
  void ShowStatus();
  void ChooseStatus(int chosen);
  void ShowHemispheres();
  void ShowPlace();
  void ShowTelescope();
  void ClearPlace();
  void OnApplyLocation();
  bool TakeCode();
  bool TakePlace();
  bool TakeTelescope();
  bool Refuse(const char* text);
  ReportParams ToParams() const;

  CSkyloomDlg* main_;
};
