#include "viewer/ui/star_info_dlg.h"

CStarInfoDlg::CStarInfoDlg(platform::ui::CWnd* parent)
    : CMyDialog(kStarInfoPlacementVersion, kStarInfoTemplate, parent) {
  for (CMyRichEditCtrl* box : {&left_, &right_}) {
    box->SetFaceName("Consolas");
    box->SetPointSize(200);
    box->SetApplySize(true);
  }
}

void CStarInfoDlg::DoDataExchange() {
  CMyDialog::DoDataExchange();
  BindControl(kStarInfoLeftBox, left_);
  BindControl(kStarInfoRightBox, right_);
  BindControl(kStarColorStrip, strip_);
}

bool CStarInfoDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  for (CMyRichEditCtrl* box : {&left_, &right_}) box->LimitText(-1);
  return true;
}

void CStarInfoDlg::ShowCatalogStar(const CatalogStar& star, double bv, double selectedMagnitude,
                                   const VariableStar* variable) {
  Show(CatalogStarTexts(star, bv, selectedMagnitude, variable));
}

void CStarInfoDlg::ShowVariableStar(const VariableStar& star) {
  Show(VariableStarTexts(star));
}

void CStarInfoDlg::Show(const StarInfoTexts& texts) {
  StarColorStrip& strip = strip_.Strip();
  strip.hasStarColor = texts.hasStarColor;
  if (texts.hasStarColor) strip.starBV = texts.starBV;
  left_.SetWindowText(texts.left);
  right_.SetWindowText(texts.right);
  strip_.Invalidate();
}
