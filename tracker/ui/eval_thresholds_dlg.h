#pragma once
// CEvalThresholdsDlg: the "Evaluate Thresholds" window (template 558). It edits the grid of the
// threshold evaluation, keeps it in five labelled slots and starts the evaluation (run mode 15).

#include <functional>

#include "foundation/ui/my_dialog.h"
#include "tracker/eval_thresholds_records.h"

class CSkyloomDlg;

class CEvalThresholdsDlg : public CMyDialog {
 public:
  // The speed, in arcseconds per minute, that moves a target one pixel per exposure.
  using DefaultSpeedSource = std::function<double()>;

  CEvalThresholdsDlg(CSkyloomDlg* main, DefaultSpeedSource defaultSpeed);

  const EvalThresholdsSettings& Settings() const { return settings_; }
  const EvalSlotInfo& SlotInfo() const { return slots_; }

  bool OnInitDialog() override;

 private:
  void Fill();
  void ShowUnitAndMagnitude();
  void ShowSlots();
  void OnSlot(int slot);
  // The edits into the record in order; the first field out of range is named in a box and
  // the fields before it are kept.
  bool Validate();
  // The record into the current slot's file and the labels into theirs; false after a box.
  bool SaveSlot();
  void OnSave();
  void OnLoad();
  void OnStart();

  CSkyloomDlg* main_;
  DefaultSpeedSource defaultSpeed_;
  EvalThresholdsSettings settings_;
  EvalSlotInfo slots_;
  double speed_ = 0.0;
  double angle_ = 50.0;
};
