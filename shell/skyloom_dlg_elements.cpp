#include "orbits/element_progress_relay.h"
#include "orbits/element_update_hosts.h"
#include "orbits/elements_comet.h"
#include "orbits/mpcorb.h"
#include "reports/existing_observations.h"
#include "shell/skyloom_dlg.h"

ElementProgressRelay& CSkyloomDlg::ElementProgress() {
  if (!elementProgress_) elementProgress_ = std::make_unique<ElementProgressRelay>();
  return *elementProgress_;
}

ElementsComet& CSkyloomDlg::CometElements() {
  if (!cometElements_) cometElements_ = std::make_unique<ElementsComet>(GetSafeHwnd());
  return *cometElements_;
}

ElementUpdates& CSkyloomDlg::ElementDownloads() {
  if (!elementUpdates_) {
    elementUpdates_ = std::make_unique<ElementUpdates>(GetSafeHwnd(), CometElements(),
                                                       [this]() -> MPCORB& { return Mpcorb(); });
  }
  return *elementUpdates_;
}

MPCORB& CSkyloomDlg::Mpcorb() {
  if (!mpcorb_) {
    mpcorb_ = std::make_unique<MPCORB>(GetSafeHwnd(), ElementProgress(),
                                       ProgramLoadSteps(ElementDownloads()));
    InstallPrecisePositionRoad(*mpcorb_);
  }
  return *mpcorb_;
}

CExistingObservations& CSkyloomDlg::ExistingObservations() {
  if (!existingObservations_)
    existingObservations_ = std::make_unique<CExistingObservations>(
        GetSafeHwnd(), [this](std::string_view text) { SetStatusText(text); });
  return *existingObservations_;
}
