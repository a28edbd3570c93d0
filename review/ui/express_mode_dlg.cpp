#include "review/ui/express_mode_dlg.h"

namespace {
constexpr int kTemplate = 347;
constexpr int kPlacementVersionExpress = 0x20002;
}  // namespace

CExpressModeDlg::CExpressModeDlg(CSkyloomDlg& main, platform::ui::CWnd* parent)
    : CMyDialog(kPlacementVersionExpress, kTemplate, parent), main_(main) {}

CExpressModeDlg::~CExpressModeDlg() = default;

void CExpressModeDlg::RunStep(int) {}
