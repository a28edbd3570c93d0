#include "review/ui/express_mode_loader.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "imagemodel/image_file_extensions.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "review/ui/express_mode_dlg.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"

namespace {

namespace fs = std::filesystem;

void Send(const CSkyloomDlg& main, std::string text, int level) {
  platform::SendMessage(main.GetSafeHwnd(),
                        platform::MakeTextMessage(MSG_PROGRESS_LOG, std::move(text), 0, level));
}

// The names of the folder's regular image files; nothing when it cannot be listed.
std::optional<std::vector<std::string>> ImageFileNames(const std::string& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return std::nullopt;
  std::vector<std::string> names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return std::nullopt;
    std::error_code typeError;
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(typeError) && IsImageFileName(name)) names.push_back(name);
  }
  std::ranges::sort(names);
  return names;
}

}  // namespace

bool ExpressMode(platform::WindowHandle notifyWindow, int code, const std::string& folder,
                 CSkyloomDlg* main, bool logCount, bool wait) {
  CSkyloomWnd* window = SkyloomWndOf(main);
  if (!main || !window) return false;
  if (CExpressModeDlg* express = window->ExpressMode()) express->SetLogImageCount(logCount);
  std::optional<std::vector<std::string>> names = ImageFileNames(folder);
  if (!names) {
    Send(*main, "LoadImages: INVALID_HANDLE_VALUE returned from FindFirstFile(...)", 0);
    return false;
  }
  platform::SendMessage(main->GetSafeHwnd(), platform::MakeMessage(MSG_RESET_RUN));
  platform::SendMessage(main->GetSafeHwnd(), platform::MakeMessage(32857));
  std::vector<std::string> paths;
  for (const std::string& name : *names) paths.push_back((fs::path(folder) / name).string());
  CImageManagerDlg* manager = window->ImageManager();
  if (!manager || !manager->AddFiles(notifyWindow, code, std::move(paths), wait)) {
    Send(*main, "ExpressMode: Already adding files...please wait", 32);
    return false;
  }
  return true;
}
