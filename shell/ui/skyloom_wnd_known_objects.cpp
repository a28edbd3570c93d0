// The main window's Known Objects window and command-line mode 18, which writes the known
// objects of a folder's images as CSV.
#include "imagemodel/ui/image_manager_dlg.h"
#include "orbits/mpcorb.h"
#include "orbits/position_request.h"
#include "orbits/ui/known_objects_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

namespace {

constexpr int kStepKnownObjects = 21;

}  // namespace

CKnownObjectsDlg* CSkyloomWnd::OpenKnownObjects() {
  return OpenToolWindow(knownObjects_, ToolWindowKind::kReplace, [this] {
    PositionStarter starter = [this](std::unique_ptr<PositionRequest> request) {
      return main_.Mpcorb().StartPositionComputation(std::move(request));
    };
    return std::make_unique<CKnownObjectsDlg>(main_, this, std::move(starter));
  });
}

std::optional<std::string> CSkyloomWnd::HandleCmdLineImgKnownObj() {
  KnownObjectsJob& job = main_.knownObjectsJob;
  job = KnownObjectsJob{};
  const shell::CommandLine& cmd = main_.GetCommandLine();
  job.imageFolder = shell::CmdLineArgText(cmd, 2);
  job.outputPath = shell::CmdLineArgText(cmd, 3);
  job.active = true;
  if (!imageManager_ ||
      !imageManager_->AddFolder(GetSafeHwnd(), kStepKnownObjects, job.imageFolder))
    return std::string("No images could be added from ") + job.imageFolder;
  return std::nullopt;
}
