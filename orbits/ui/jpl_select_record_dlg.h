#pragma once
// CJPLSelectRecordDlg: "Select JPL Record Number" (template 708), the small-body records that
// matched a Horizons target; the chosen record goes back to the Horizons window.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "foundation/ui/my_list_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "orbits/horizons_lists.h"

class CJPLSelectRecordDlg : public CResizingDialog {
 public:
  static constexpr int kPlacementVersion = 0x1ffff;
  static constexpr int kTemplate = 708;
  static constexpr int kList = 1544;
  static constexpr int kSelect = 1844;
  static constexpr int kCancel = 1041;

  using Choice = std::function<void(const std::string& recordNumber)>;
  CJPLSelectRecordDlg(platform::ui::CWnd* parent, std::span<const HorizonsRecord> records,
                      Choice choose);

  void DoDataExchange() override;
  bool OnInitDialog() override;
  CMyListCtrlMFC& List() { return list_; }

 private:
  void OnSelect();

  std::vector<HorizonsRecord> records_;
  Choice choose_;
  CMyListCtrlMFC list_;
};
