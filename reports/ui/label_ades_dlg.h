#pragma once
// CLabelADESDlg: the modal "Object Designation" window (template 256). It asks for the permID,
// provID and trkSub of an object and proposes the next tracklet identifier of the observer's own
// series, which OK stores.

#include <cstdint>
#include <string>

#include "foundation/ui/my_dialog.h"

class CLabelADESDlg : public CMyDialog {
 public:
  explicit CLabelADESDlg(platform::ui::CWnd* parent);

  // Set by the caller before the window opens; an empty text proposes nothing. A proposed
  // permID or provID fills both edits.
  std::string proposedPermID, proposedProvID, proposedTrkSub;
  std::uint8_t disableAutoIncrement = 0;  // mirrors check box 1867
  bool startEmpty = false;                // all three edits empty at the start, nothing proposed

  // The identifiers read by OK.
  std::string permID, provID, trkSub;

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnAutoIncrement();
  // The first failed rule as an "Error" box; false then.
  bool Validate() const;
};
