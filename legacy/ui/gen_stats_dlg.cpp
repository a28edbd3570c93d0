/*
 * Connects the window's two path boxes and buttons to the statistics generator. A download is a
 * chain of messages: the generator asks for an object through a callback, the observations engine
 * posts its answer to this window, and the handler passes the result back to the generator, which
 * says whether to go on. Processing takes the orbit program's path from the stored configuration
 * and gives it to the generator with the chosen folder. Both actions save the two paths first.
 */
#include "legacy/ui/gen_stats_dlg.h"

#include "foundation/paths.h"
#include "legacy/gen_stats_settings.h"
#include "orbits/find_orb_config.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "reports/existing_observations.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 345;
constexpr int kGenStatsPlacement = 0x1ffff;
// Sent along with each query and compared when an answer arrives, so that answers carrying another
// tag are ignored.
constexpr platform::LPARAM kReplyTag = 37;
constexpr const char* kExecutableMessage =
    "Please specify the path to the 'Modified' executable in Settings->FindOrb";

}  // namespace

CGenStatsDlg::CGenStatsDlg(CWnd* parent, Links links)
    : CMyDialog(kGenStatsPlacement, kTemplate, parent), links_(std::move(links)) {
  AddCommandHandler(kBrowseList, [this] {
    // A cancelled chooser returns no path and leaves the box as it was.
    if (const auto path =
            Choose({ChooserRequest::Kind::OpenFile, "Object list",
                    "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", GetDlgItemText(kListPath)}))
      SetDlgItemText(kListPath, *path);
  });
  AddCommandHandler(kBrowseFolder, [this] {
    if (const auto path = Choose(
            {ChooserRequest::Kind::Folder, "Observation folder", "", GetDlgItemText(kFolder)}))
      SetDlgItemText(kFolder, *path);
  });
  AddCommandHandler(kDownload, [this] { Download(); });
  AddCommandHandler(kProcess, [this] { Process(); });
  AddMessageHandler(kMsgExistingObservations, [this](platform::Message& m) -> platform::LRESULT {
    if (m.lParam == kReplyTag) OnObjectDownloaded(m.wParam != 0);
    return 0;
  });
}

bool CGenStatsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  const GenStatsSettings settings = LoadGenStatsSettings(DataFolder());
  SetDlgItemText(kListPath, settings.listPath);
  SetDlgItemText(kFolder, settings.folder);
  return true;
}

void CGenStatsDlg::SaveSettings() {
  SaveGenStatsSettings(DataFolder(), {GetDlgItemText(kListPath), GetDlgItemText(kFolder)});
}

void CGenStatsDlg::Progress(int command, int value) const {
  if (links_.progress) links_.progress(command, value);
}

void CGenStatsDlg::Download() {
  const std::string list = GetDlgItemText(kListPath);
  if (list.empty()) return;
  SaveSettings();
  // Captures this alone, so the callback does not depend on the locals of Download once that has
  // returned.
  const auto query = [this](const std::string& name) {
    CExistingObservations* engine = links_.engine ? links_.engine() : nullptr;
    if (!engine) return;
    // Any earlier work of the engine is waited for before the next query is started.
    engine->Wait();
    engine->StartQuery(name, GetSafeHwnd(), kReplyTag, false, false);
  };
  // The answers are posted to this window: the progress window opens before the first comes.
  if (!generator_.StartDownloads(list, DataFolder(), query)) return;
  Progress(0, 0);
  Progress(1, 0);
  // With 3 names the range runs from 0 to 3, and the position later sent is the current index plus
  // one.
  Progress(2, static_cast<int>(generator_.names().size()));
  if (links_.progressCaption) links_.progressCaption("Downloading objects...");
}

void CGenStatsDlg::OnObjectDownloaded(bool ok) {
  // Cancelling takes effect when the next answer arrives, as the flag is read nowhere else in this
  // class.
  const bool cancelled = links_.cancelled && links_.cancelled();
  if (generator_.OnObjectDownloaded(ok, cancelled))
    Progress(4, generator_.current() + 1);
  else
    Progress(5, 0);
}

void CGenStatsDlg::Process() {
  const std::string folder = GetDlgItemText(kFolder);
  if (folder.empty()) return;
  SaveSettings();
  FindOrbConfig config;
  // The paths are already saved at this point, so they are kept even if no orbit program is
  // configured.
  if (!LoadFindOrbConfig(config, kExecutableMessage, true)) return;
  const auto error = [this](const std::string& text) {
    platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
  };
  generator_.ProcessFolder(folder, config.legacyPath, DataFolder(), error);
}
