#pragma once
// CCustomObjectDlg: the modal "Input Coordinates" window (template 167). It asks for a sky
// position in sexagesimal or in decimal form; either OK keeps both forms for the next opening.

#include "foundation/ui/my_dialog.h"
#include "viewer/custom_object_settings.h"

constexpr int kCustomObjectTemplate = 167;

class CCustomObjectDlg : public CMyDialog {
 public:
  explicit CCustomObjectDlg(platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  // After OK: the position in degrees.
  double Ra() const { return settings_.ra; }
  double Dec() const { return settings_.dec; }

 private:
  void OnOkSexagesimal();  // 1002
  void OnOkDecimal();      // 1003
  void Accept();

  CustomObjectSettings settings_;
};
