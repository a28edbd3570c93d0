#pragma once
// CLoadMPCORBProgressDlg: the modeless "Loading MPCORB Database..." window (template 163) of the
// database load and the position computation. While it exists it is the relay's window: what
// the threads show arrives as posted updates, and Cancel raises the flag they poll.

#include "foundation/ui/my_dialog.h"
#include "orbits/element_progress_relay.h"

class CLoadMPCORBProgressDlg : public CMyDialog {
 public:
  CLoadMPCORBProgressDlg(platform::ui::CWnd* parent, ElementProgressRelay& relay);
  ~CLoadMPCORBProgressDlg() override;

  bool OnInitDialog() override;
  platform::LRESULT WindowProc(platform::Message& message) override;
  // Escape asks the threads to stop, as Cancel does; the window goes when they have.
  void OnCancel() override { relay_.RequestCancel(); }
  void OnDestroy() override;

 private:
  ElementProgressRelay& relay_;
};
