// The main window's COBS comet lookup: the name window and the results window it fills.
#include "comets/soho_search_run.h"
#include "comets/ui/comet_icq_settings_dlg.h"
#include "comets/ui/comet_lookup_dlg.h"
#include "comets/ui/comet_object_dlg.h"
#include "comets/ui/soho_dlg.h"
#include "foundation/paths.h"
#include "foundation/service_hosts.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "improc/progress_log.h"
#include "review/dataset_launcher.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/ui/img_viewer_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kCometLookupCommand = 34104;
constexpr int kSohoSearchCommand = 33536;
constexpr std::int32_t kFullScale = 32;

void SelectOnly(CImageManagerDlg& manager, int row) {
  auto& list = manager.list();
  for (int i = 0; i < list.GetItemCount(); ++i)
    list.SetItemState(i, i == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

}  // namespace

void CSkyloomWnd::RegisterCometCommands() {
  AddCommandHandler(kCometLookupCommand, [this] { OpenCometLookup(); });
  AddCommandHandler(kSohoSearchCommand, [this] { OpenSohoSearch(); });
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

CCometICQSettingsDlg* CSkyloomWnd::CometIcqSettings() const {
  return cometIcqSettings_ && cometIcqSettings_->IsWindow() ? cometIcqSettings_.get() : nullptr;
}

CCometICQSettingsDlg* CSkyloomWnd::OpenCometIcqSettings() {
  cometIcqSettings_.reset();
  CCometICQSettingsDlg::Links links;
  links.service = LoadServiceHosts().cobsService;
  links.log = [this](const std::string& text, int flags) { SendProgressLog(main_, text, flags); };
  links.firstProgressLine = [this] { return !std::exchange(icqLogShown_, true); };
  cometIcqSettings_ = std::make_unique<CCometICQSettingsDlg>(this, std::move(links));
  if (!cometIcqSettings_->Create()) return nullptr;
  cometIcqSettings_->ShowWindow(SW_SHOW);
  return cometIcqSettings_.get();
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

CSOHODlg* CSkyloomWnd::SohoSearchWindow() const {
  return sohoSearch_ && sohoSearch_->IsWindow() ? sohoSearch_.get() : nullptr;
}

CSOHODlg* CSkyloomWnd::OpenSohoSearch() {
  sohoSearch_.reset();
  CSOHODlg::Links links;
  links.viewerOpen = [this] { return ImageViewer() != nullptr; };
  links.run = [this](SohoSearch& search) { return RunSohoSearch(main_, search); };
  links.showCurrentFrame = [this] {
    CImgViewerDlg* viewer = ImageViewer();
    if (!viewer || !ImageManager()) return;
    if (viewer->firstIndex < ImageManager()->list().GetItemCount())
      SelectOnly(*ImageManager(), viewer->firstIndex);
    viewer->ResetContrast();
  };
  links.centreOn = [this](int x, int y) {
    if (ImageManager() && ImageManager()->list().GetItemCount() > 0) SelectOnly(*ImageManager(), 0);
    if (CImgViewerDlg* viewer = ImageViewer()) viewer->CenterOnPixel(x, y);
  };
  links.imageCount = [this] { return ImageManager() ? ImageManager()->list().GetItemCount() : 0; };
  links.savePng = [this](int frame) {
    CImgViewerDlg* viewer = ImageViewer();
    const ImgFrame* shown = viewer ? viewer->FrameAt(frame) : nullptr;
    if (!shown) return false;
    viewer->firstIndex = viewer->lastIndex = frame;
    viewer->ShowFrame(frame);
    return viewer->SaveFieldPng(RemoveExtension(shown->path()) + ".png", kFullScale);
  };
  links.program = review::ThisProgram();
  links.testFolder = DataFolderFile("");
  sohoSearch_ = std::make_unique<CSOHODlg>(this, std::move(links));
  if (!sohoSearch_->Create()) return nullptr;
  sohoSearch_->ShowWindow(SW_SHOW);
  return sohoSearch_.get();
}
