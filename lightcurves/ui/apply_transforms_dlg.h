#pragma once
// CApplyTransformsDlg: the "Apply Transform Coefficients" window (template 729, menu 731). The
// user pastes or loads AAVSO extended observations, chooses the coefficients' source and the
// method, and starts a transform run; the window relays the run's chart steps to its engine.

#include <functional>
#include <memory>
#include <string>

#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "lightcurves/transform_applier.h"

struct ApplyTransformsLinks {
  std::function<void(const std::string&)> log;  // a line of the main window's progress log
  std::function<void()> showResults;            // opens the Transformation Results window
  std::string chartHost;
};

class CApplyTransformsDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 729;
  static constexpr int kPlacementVersion = 0x20000;
  static constexpr unsigned kMsgChartStep = 32792;

  CApplyTransformsDlg(ApplyTransformsLinks links, platform::ui::CWnd* parent);
  ~CApplyTransformsDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;

  void LoadObservations(const std::string& path, bool append);
  void OnApplyTransformations();
  TransformApplier& Engine() { return *engine_; }
  CMyRichEditCtrl& Observations() { return observations_; }

 private:
  void UpdateControls();
  void SaveObservations(const std::string& path);

  ApplyTransformsLinks links_;
  std::unique_ptr<TransformApplier> engine_;
  CMyRichEditCtrl observations_;
};
