#pragma once
// CFilterKnownObjDlg: the modeless "Filter Known Objects" window (template 605). It edits the
// filter of the Known Objects window's list; Update saves it and has that window apply it.

#include <memory>

#include "foundation/ui/my_dialog.h"
#include "orbits/known_object_filter.h"
#include "orbits/known_object_filter_target.h"

class CFilterKnownObjDlg : public CMyDialog {
 public:
  CFilterKnownObjDlg(platform::ui::CWnd* parent, KnownObjectFilterTarget target);

  const KnownObjectFilter& Filter() const { return filter_; }

  bool OnInitDialog() override;

 private:
  void ShowValues();
  // The ranges by their place in the window: magnitude, distance, speed, position angle.
  void EnableRange(int index);
  void OnToggle(int index);
  void OnUnique();
  void OnUpdate();

  KnownObjectFilterTarget target_;
  KnownObjectFilter filter_{};
  bool unique_ = false;
};

// The Known Objects window's "Options": a new window in place of an open one.
CFilterKnownObjDlg* OpenFilterKnownObjects(std::unique_ptr<CFilterKnownObjDlg>& slot,
                                           platform::ui::CWnd* parent,
                                           KnownObjectFilterTarget target);
