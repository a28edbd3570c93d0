#pragma once
// CStarInfoDlg: the modeless "Star Information" window (template 592). It shows a catalog star
// or a variable star in two read-only boxes and places the star's colour on the colour strip.

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "viewer/star_info_text.h"
#include "viewer/ui/star_color_ctrl.h"

constexpr int kStarInfoTemplate = 592;
constexpr int kStarInfoPlacementVersion = 0x20001;
constexpr int kStarInfoLeftBox = 1376;
constexpr int kStarInfoRightBox = 1708;
constexpr int kStarColorStrip = 1518;

class CStarInfoDlg : public CMyDialog {
 public:
  explicit CStarInfoDlg(platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  void DoDataExchange() override;

  // bv: B - V, or kNoColorIndex; selectedMagnitude: the star's magnitude in the band of the frame
  // shown; variable: the same star's variable-star record, when there is one.
  void ShowCatalogStar(const CatalogStar& star, double bv, double selectedMagnitude,
                       const VariableStar* variable);
  void ShowVariableStar(const VariableStar& star);

  CStarColorCtrl& ColorStrip() { return strip_; }

 private:
  void Show(const StarInfoTexts& texts);

  CMyRichEditCtrl left_, right_;
  CStarColorCtrl strip_;
};
