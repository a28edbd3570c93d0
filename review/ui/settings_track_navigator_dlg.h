#pragma once
// CSettingsTrackNavigatorDlg: the navigator's "Settings - Track Navigator" window (template
// 804). A check box is stored and handed to the navigator at once; Cancel stores the record
// read at opening again, the close box keeps what was stored.

#include <functional>

#include "foundation/ui/my_dialog.h"
#include "review/track_navigator_settings.h"

class CSettingsTrackNavigatorDlg : public CMyDialog {
 public:
  static constexpr int kPlacementVersionSettingsTrackNavigator = 0x1FFFF;

  // navigatorRecord: the navigator's copy, replaced after every stored change;
  // refreshList: the navigator rebuilds its list (colours and sort order).
  CSettingsTrackNavigatorDlg(review::TrackNavigatorSettings& navigatorRecord,
                             std::function<void()> refreshList, platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  const review::TrackNavigatorSettings& Settings() const { return edited_; }

 private:
  void ShowChecks();
  void ShowRecord();
  void Publish(bool refresh);
  void OnToggle(std::uint8_t& field, bool refresh);
  void OnDefaults();
  void OnOkButton();
  void OnCancelButton();

  review::TrackNavigatorSettings& navigatorRecord_;
  std::function<void()> refreshList_;
  review::TrackNavigatorSettings edited_;
  review::TrackNavigatorSettings opening_;
};
