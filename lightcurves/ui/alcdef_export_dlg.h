#pragma once
// CALCDEFExportDlg: the "Export to ALCDEF" window (template 531). It shows the first set's
// object, contact, site, observer and comment fields; "OK" checks them, asks before contact
// stand-ins and points whose target peaked at the saturation level go out, gives the site fields to
// every set and the object to the first set and to every set without one, and writes all sets as
// one ALCDEF file.

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "lightcurves/alcdef_export_form.h"

class CPhotometryDlg;

class CALCDEFExportDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 531;
  static constexpr int kObservers = 1544, kAddEdit = 1324, kAdd = 1241, kRemove = 1563;

  explicit CALCDEFExportDlg(CPhotometryDlg& owner);
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnOK() override;

  void LoadMetadata(const AlcdefMetadata& metadata);
  void RefreshObserverList();
  const AlcdefMetadata& Working() const { return working_; }
  CMyListCtrlReg& Observers() { return observers_; }

 private:
  void ReadEdits();
  void ShowFlags();
  void OnAddObserver();
  void OnRemoveObserver();
  void OnApplyLocation();
  bool Error(const std::string& text);
  // Asks before points whose target peaked at the typed saturation level go out.
  bool SaturatedPointsAllowed();

  CPhotometryDlg& owner_;
  AlcdefMetadata working_ = EmptyAlcdefMetadata();
  AlcdefExportForm form_;
  CMyListCtrlReg observers_;
};
