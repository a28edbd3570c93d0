#pragma once
// The calculator windows of the "Calculators" menu. Each reads its record from its settings
// file in the data folder when it opens and writes it after each successful computation.

#include <functional>
#include <string>

#include "foundation/ui/my_dialog.h"
#include "tools/calculator_files.h"

// Number fields and their texts, common to the calculators.
class CCalcDlg : public CMyDialog {
 public:
  CCalcDlg(int placementVersion, int templateId, platform::ui::CWnd* parent);

 protected:
  double Number(int id) const;  // the field's leading number, 0 without one
  int Integer(int id) const;    // its leading digits
  void Show(int id, const char* format, double value);
  void ShowInt(int id, const char* format, int value);
  static std::string Folder();
};

class CCalcAirmassDlg : public CCalcDlg {
 public:
  explicit CCalcAirmassDlg(platform::ui::CWnd* parent);
  bool OnInitDialog() override;

 private:
  double altitude_ = 0;
};

class CCalcAltAzDlg : public CCalcDlg {
 public:
  explicit CCalcAltAzDlg(platform::ui::CWnd* parent);
  bool OnInitDialog() override;

 private:
  void ShowRecord();
  AltAzCalcSettings s_;
};

class CCalcDateDlg : public CCalcDlg {
 public:
  explicit CCalcDateDlg(platform::ui::CWnd* parent);
  bool OnInitDialog() override;

 private:
  void ShowRecord();
  void Finish();
  DateCalcSettings s_;
};

class CCalcDesignationDlg : public CCalcDlg {
 public:
  explicit CCalcDesignationDlg(platform::ui::CWnd* parent);
  bool OnInitDialog() override;

 private:
  void ShowRecord();
  DesignationCalcSettings s_;
};

class CCalcSexagesimalDlg : public CCalcDlg {
 public:
  explicit CCalcSexagesimalDlg(platform::ui::CWnd* parent);
  bool OnInitDialog() override;

 private:
  void ShowFields(const SexagesimalFieldTexts& t);
  SexagesimalCalcValues v_;
};

class CCalcSpeedDlg : public CCalcDlg {
 public:
  explicit CCalcSpeedDlg(platform::ui::CWnd* parent);
  bool OnInitDialog() override;

 private:
  SpeedCalcValues v_{};
};

class CCalcSubTimeDlg : public CCalcDlg {
 public:
  explicit CCalcSubTimeDlg(platform::ui::CWnd* parent);
};

class CCalcArcsec : public CCalcDlg {
 public:
  explicit CCalcArcsec(platform::ui::CWnd* parent);
  bool OnInitDialog() override;
};

class CCalcExpTime2Dlg : public CCalcDlg {
 public:
  // openPlateScale: the main window's plate-scale calculator.
  CCalcExpTime2Dlg(platform::ui::CWnd* parent, std::function<void()> openPlateScale);
  bool OnInitDialog() override;

 private:
  ExposureCalcSettings s_;
  std::function<void()> openPlateScale_;
};

class CCalcVelocityDlg : public CCalcDlg {
 public:
  explicit CCalcVelocityDlg(platform::ui::CWnd* parent);
  bool OnInitDialog() override;

 private:
  void ReadCcd();
  VelocityCalcSettings s_;
};

class CCalcCometDlg : public CCalcDlg {
 public:
  // redraw: the image viewer's view, which shows the record in its overlay.
  CCalcCometDlg(platform::ui::CWnd* parent, std::function<void()> redraw);
  bool OnInitDialog() override;
  const CometCalcSettings& Record() const { return s_; }

 private:
  void ShowInputs();
  void ShowResults();
  void ReadInputs();
  CometCalcSettings s_;
  std::function<void()> redraw_;
};
