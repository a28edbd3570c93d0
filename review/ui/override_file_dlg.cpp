#include "review/ui/override_file_dlg.h"

#include <optional>

#include "foundation/binary_io.h"
#include "foundation/override_file.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "review/ui/auto_run_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 337;
constexpr int kText = 1376, kNote = 1377, kSave = 1042;
constexpr const char* kFilter = "Override files (*.txt)|*.txt|All Files (*.*)|*.*||";

// The text area keeps line feeds; the file has CR LF lines.
std::string WithCrLf(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

std::string WithOverrideExtension(std::string_view path) {
  const std::size_t at = path.find(".txt");
  std::string out(path);
  if (at == std::string_view::npos || at + 4 != path.size()) out += ".txt";
  return out;
}

COverrideFileDlg::COverrideFileDlg(CAutoRunDlg* autoRun)
    : CBaseDialog(kPlacementVersion, kTemplate, autoRun), autoRun_(autoRun) {
  AddCommandHandler(kSave, [this] { OnSave(); });
}

void COverrideFileDlg::DoDataExchange() {
  BindControl(kText, text_);
}

bool COverrideFileDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  AddAnchor(kText, 0, 0, 100, 100);
  AddAnchor(kSave, 100, 100, 0, 0);
  AddAnchor(kNote, 0, 100, 100, 0);
  return true;
}

void COverrideFileDlg::ShowTemplate(const CConfig& config) {
  text_.SetWindowText("");
  text_.SetWindowText(FormatOverrideTemplate(config));
}

std::string COverrideFileDlg::Text() const {
  return text_.GetWindowText();
}

void COverrideFileDlg::OnSave() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = kFilter;
  request.initial = "override.txt";
  const std::optional<std::string> chosen = Choose(request);
  if (!chosen) return;
  const std::string content = WithCrLf(Text()) + "\r\n";
  const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(content.data()),
                                             content.size());
  if (!WriteFileAtomic(WithOverrideExtension(*chosen), bytes))
    platform::MessageBox(GetSafeHwnd(), "Unable to open file for writing", "Error");
}
