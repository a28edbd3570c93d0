#include "orbits/element_progress_relay.h"
#include "orbits/elements_comet.h"
#include "orbits/mpcorb.h"
#include "shell/skyloom_dlg.h"

ElementProgressRelay& CSkyloomDlg::ElementProgress() {
  if (!elementProgress_) elementProgress_ = std::make_unique<ElementProgressRelay>();
  return *elementProgress_;
}

ElementsComet& CSkyloomDlg::CometElements() {
  if (!cometElements_) cometElements_ = std::make_unique<ElementsComet>(GetSafeHwnd());
  return *cometElements_;
}

MPCORB& CSkyloomDlg::Mpcorb() {
  if (!mpcorb_) {
    mpcorb_ = std::make_unique<MPCORB>(GetSafeHwnd(), ElementProgress(),
                                       ProgramLoadSteps(CometElements()));
  }
  return *mpcorb_;
}
