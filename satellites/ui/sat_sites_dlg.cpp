#include "satellites/ui/sat_sites_dlg.h"

#include <span>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "platform/message_box.h"
#include "reports/report_text_file.h"
#include "satellites/sat_sites.h"

namespace {

constexpr int kTemplate = 822;
constexpr int kText = 1808;
constexpr int kOkButton = 1002;
constexpr int kCancelButton = 1041;
constexpr std::uint64_t kMaxFileBytes = 16u << 20;

}  // namespace

CPlotSatSitesDlg::CPlotSatSitesDlg(platform::ui::CWnd* parent)
    : CMyDialog(kPlacementVersionSatSites, kTemplate, parent) {
  AddCommandHandler(kOkButton, [this] { OnOkButton(); });
  AddCommandHandler(kCancelButton, [this] { DestroyWindow(); });
}

void CPlotSatSitesDlg::DoDataExchange() {
  BindControl(kText, text_);
}

bool CPlotSatSitesDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  const std::string path = DataFolderFile(kSatSitesFile);
  const auto bytes = path.empty() ? std::nullopt : ReadWholeFile(path, kMaxFileBytes);
  if (bytes) text_.SetWindowText(std::string(bytes->begin(), bytes->end()));
  return true;
}

void CPlotSatSitesDlg::OnOkButton() {
  const std::string text = CrLfLineEnds(text_.GetWindowText());
  const std::string path = DataFolderFile(kSatSitesFile);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (path.empty() || !WriteFileAtomic(path, std::span(bytes, text.size()))) {
    // The window stays open so that the user's text is not lost.
    platform::MessageBox(GetSafeHwnd(), "Could not open file for writing", "Error");
    return;
  }
  DestroyWindow();
}
