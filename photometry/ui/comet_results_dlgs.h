#pragma once
// The windows a comet run opens: "Comet -- Report" (template 840) with the results file, and
// "Comet -- Graph" (template 842) with the aperture profile.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "charts/ui/view_kopr.h"
#include "foundation/ui/resizing_dialog.h"

class CCOBSOptionsDlg;

class CCometResultsFocasDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 840;
  static constexpr int kText = 1377;

  explicit CCometResultsFocasDlg(platform::ui::CWnd* parent);
  ~CCometResultsFocasDlg() override;
  bool OnInitDialog() override;
  void OnDestroy() override;
  void ShowText(const std::string& text);
  void OnSaveReport();
  void OnSendToCobs();
  // "COBS Options...": a new options window in place of an open one.
  CCOBSOptionsDlg* OpenCobsOptions();
  CCOBSOptionsDlg* CobsOptionsWindow() const;
  // "COBS Lookup": the comet window's number or name; nothing while that window is closed.
  std::function<std::optional<std::string>()> lookupName;
  // "Send to COBS": the components of that plug-in started; false when none answers.
  std::function<bool()> sendToCobs;
  // Whether a plug-in named "Send to COBS" is installed at all.
  std::function<bool()> cobsPluginInstalled;
  // Page 1 of the COBS observations of a comet, in the comet results window.
  std::function<void(const std::string&)> lookup;

 private:
  std::unique_ptr<CCOBSOptionsDlg> cobsOptions_;
};

class CCometResultsKOPRDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 842;
  static constexpr int kView = 1518;
  static constexpr int kTimerRepaint = 1;

  // title: "%s (%s)" of the number and name fields, or the one that is filled.
  CCometResultsKOPRDlg(platform::ui::CWnd* parent, std::string title);
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void OnSaveGraph();
  // The run ended: no more repaints by the timer, the final picture.
  void Finish();
  CViewKOPR& View() { return view_; }

 private:
  std::string title_;
  CViewKOPR view_;
};

// The PNG of the view at path with its extension replaced by ".png"; false when not written.
bool SaveGraphPng(CViewKOPR& view, const std::string& path);
