// The main window's part of the object repositories: one browsing window, whose files open in
// the observation text form, and the orbital elements window it opens.
#include "foundation/ui/status_download_obs_dlg.h"
#include "orbits/ui/object_repositories_dlg.h"
#include "orbits/ui/orbital_elements_dlg.h"
#include "orbits/ui/sat_matches_dlg.h"
#include "reports/ui/existing_observations_dlg.h"
#include "shell/ui/skyloom_wnd.h"

using namespace platform::ui;

namespace {

constexpr int kManageRepositoriesCommand = 33049;

}  // namespace

void CSkyloomWnd::RegisterRepositoryCommands() {
  AddCommandHandler(kManageRepositoriesCommand, [this] { OpenObjectRepositories(); });
}

NeocpBatchLinks CSkyloomWnd::NeocpJobLinks() {
  NeocpBatchLinks links;
  links.progressWindow = [this] {
    return DownloadStatus() && DownloadStatus()->IsWindow() ? DownloadStatus()->GetSafeHwnd()
                                                            : platform::WindowHandle{};
  };
  links.cancelRequested = [this] {
    return DownloadStatus() && DownloadStatus()->IsAbortRequested();
  };
  links.repositoriesWindow = [this] {
    return ObjectRepositories() ? ObjectRepositories()->GetSafeHwnd() : platform::WindowHandle{};
  };
  return links;
}

CObjectRepositoriesDlg* CSkyloomWnd::ObjectRepositories() const {
  return repositories_ && repositories_->IsWindow() ? repositories_.get() : nullptr;
}

CObjectRepositoriesDlg* CSkyloomWnd::OpenObjectRepositories() {
  if (CObjectRepositoriesDlg* open = ObjectRepositories()) {
    open->ShowWindow(SW_SHOW);
    return open;
  }
  repositories_ = std::make_unique<CObjectRepositoriesDlg>(this);
  repositories_->SetPickerMode(CObjectRepositoriesDlg::kBrowse);
  repositories_->viewFile = [this](const std::string& path, bool computeOrbit) {
    CExistingObservationsDlg* form = OpenExistingObservations();
    if (!form) return;
    form->ClearText();
    form->InsertFileText(path);
    if (computeOrbit) form->ComputeOrbit(true);
  };
  repositories_->neocpJobs = [this]() -> NeocpBatch* {
    CExistingObservationsDlg* form = OpenExistingObservations();
    return form ? &form->NeocpJobs() : nullptr;
  };
  repositories_->openElements = [this](const std::string& path, int kind) {
    OpenOrbitalElements(path, kind);
  };
  if (!repositories_->Create()) return nullptr;
  repositories_->ShowWindow(SW_SHOW);
  return repositories_.get();
}

COrbitalElementsDlg* CSkyloomWnd::OrbitalElements() const {
  return orbitalElements_ && orbitalElements_->IsWindow() ? orbitalElements_.get() : nullptr;
}

COrbitalElementsDlg* CSkyloomWnd::OpenOrbitalElements(const std::string& path, int kind) {
  orbitalElements_.reset();
  orbitalElements_ = std::make_unique<COrbitalElementsDlg>(this);
  if (!orbitalElements_->Create()) return nullptr;
  orbitalElements_->ShowWindow(SW_SHOW);
  orbitalElements_->ShowFile(path, kind);
  return orbitalElements_.get();
}

CSatMatchesDlg* CSkyloomWnd::SatMatches() const {
  return satMatches_ && satMatches_->IsWindow() ? satMatches_.get() : nullptr;
}

CSatMatchesDlg* CSkyloomWnd::OpenSatMatches(const std::string& text) {
  satMatches_.reset();
  satMatches_ = std::make_unique<CSatMatchesDlg>(this);
  if (!satMatches_->Create()) return nullptr;
  satMatches_->ShowWindow(SW_SHOW);
  satMatches_->ShowText(text);
  return satMatches_.get();
}
