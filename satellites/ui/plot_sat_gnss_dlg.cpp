#include "satellites/ui/plot_sat_gnss_dlg.h"

#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr int kTemplate = 833;
constexpr int kText = 1377;
constexpr std::uint64_t kMaxReportBytes = 16u << 20;

// Each byte is one character (Latin-1), as UTF-8.
std::string EightBitToUtf8(const std::vector<unsigned char>& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (unsigned char b : bytes) {
    if (b < 0x80) {
      text += static_cast<char>(b);
    } else {
      text += static_cast<char>(0xC0 | (b >> 6));
      text += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return text;
}

}  // namespace

CPlotSatGNSSDlg::CPlotSatGNSSDlg(platform::ui::CWnd* parent)
    : CResizingDialog(kPlacementVersionGnss, kTemplate, parent) {}

void CPlotSatGNSSDlg::DoDataExchange() {
  BindControl(kText, text_);
}

bool CPlotSatGNSSDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  AddControl(kText, kStretch, kStretch, true);
  const std::string path = DataFolderFile("/observations_gnss_check.txt");
  const auto bytes = path.empty() ? std::nullopt : ReadWholeFile(path, kMaxReportBytes);
  if (bytes) text_.SetWindowText(EightBitToUtf8(*bytes));
  return true;
}
