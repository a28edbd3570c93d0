/*
 * Loads a text file into a rich edit control once, when the window is initialized, and saves from
 * that control afterwards. Later changes to the source file therefore reach neither the view nor
 * the saved copy.
 */
#include "lightcurves/ui/transform_results_dlg.h"

#include <string>

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/shell_open.h"

using namespace platform::ui;

namespace {

// kTwips is in twentieths of a point: 200 / 20 = 10 points.
constexpr int kText = 1377, kSave = 57603, kTwips = 200;
// 64 shifted by 20 bits is 67,108,864 bytes, the size limit handed to the read.
constexpr std::uint64_t kMostBytes = std::uint64_t{64} << 20;

}  // namespace

CTransformResultsDlg::CTransformResultsDlg(CWnd* parent)
    : CResizingDialog(kPlacementVersion, kTemplate, parent) {
  text_.SetFaceName("Consolas");
  text_.SetPointSize(kTwips);
  text_.SetApplySize(true);
  AddCommandHandler(kSave, [this] { SaveResults(); });
}

void CTransformResultsDlg::DoDataExchange() {
  BindControl(kText, text_);
}

bool CTransformResultsDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  AddControl(kText, kStretch, kStretch, true);
  const auto bytes = ReadWholeFile(DataFolderFile("/transform_results.txt"), kMostBytes);
  // If the read yields nothing, the control is left without text and the window still opens.
  if (bytes) text_.SetWindowText(std::string(bytes->begin(), bytes->end()));
  return true;
}

void CTransformResultsDlg::SaveResults() {
  const auto chosen =
      Choose({ChooserRequest::Kind::SaveFile, "Save", "Text files (*.txt)|*.txt||", ""});
  if (!chosen) return;
  // Whatever extension was chosen gives way to .txt: "fit.dat" is saved as "fit.txt".
  const std::string path = RemoveExtension(*chosen) + ".txt";
  if (WriteWholeFile(path, text_.GetWindowText(), "Unable to open file for writing.")) {
    platform::MessageBox(GetSafeHwnd(), "Unable to open file for writing.", "Error",
                         platform::MB_OK);
    return;
  }
  if (platform::MessageBox(GetSafeHwnd(), "Save OK -- would you like to open the file?", "Info",
                           platform::MB_YESNO) == platform::IDYES)
    ShellOpen(path);
}
