// The main window's COBS comet lookup: the name window and the results window it fills.
#include "comets/ui/comet_lookup_dlg.h"
#include "comets/ui/comet_object_dlg.h"
#include "foundation/service_hosts.h"
#include "shell/ui/skyloom_wnd.h"

using namespace platform::ui;

namespace {

constexpr int kCometLookupCommand = 34104;

}  // namespace

void CSkyloomWnd::RegisterCometCommands() {
  AddCommandHandler(kCometLookupCommand, [this] { OpenCometLookup(); });
}

CCometLookupDlg* CSkyloomWnd::CometLookup() const {
  return cometLookup_ && cometLookup_->IsWindow() ? cometLookup_.get() : nullptr;
}

CCometLookupDlg* CSkyloomWnd::OpenCometLookup() {
  cometLookup_.reset();
  cometLookup_ = std::make_unique<CCometLookupDlg>(this, [this]() -> CCometObjectDlg* {
    return CometObject() ? CometObject() : OpenCometObject();
  });
  if (!cometLookup_->Create()) return nullptr;
  cometLookup_->ShowWindow(SW_SHOW);
  return cometLookup_.get();
}

CCometObjectDlg* CSkyloomWnd::CometObject() const {
  return cometObject_ && cometObject_->IsWindow() ? cometObject_.get() : nullptr;
}

CCometObjectDlg* CSkyloomWnd::OpenCometObject() {
  cometObject_.reset();
  const ServiceHosts hosts = LoadServiceHosts();
  CCometObjectDlg::Links links;
  links.service = hosts.cobsService;
  links.limits.connectTimeoutMs = hosts.cometServicesConnectTimeout * 1000L;
  links.limits.timeoutMs = hosts.cometServicesTimeout * 1000L;
  links.interactive = main_.interactive;
  links.downloadEnded = [this] {
    if (CCometLookupDlg* lookup = CometLookup()) lookup->DownloadEnded();
  };
  cometObject_ = std::make_unique<CCometObjectDlg>(this, std::move(links));
  if (!cometObject_->Create()) return nullptr;
  cometObject_->ShowWindow(SW_SHOW);
  return cometObject_.get();
}
