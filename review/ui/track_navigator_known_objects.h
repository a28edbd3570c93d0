#pragma once
// The navigator's side of the known-object match: its list of computed positions, the
// comparison thread and the "In Progress" window that thread opens and closes.

#include <atomic>
#include <memory>
#include <vector>

#include "foundation/orbit_record.h"
#include "review/known_object_matching.h"

class CTrackNavigatorDlg;
class CProgressCompareDlg;
struct PositionRequest;

class NavigatorKnownObjects : public review::KnownObjectMatchPort,
                              public review::KnownObjectMatchProgress {
 public:
  explicit NavigatorKnownObjects(CTrackNavigatorDlg& navigator);
  // A running comparison is cancelled and waited for; tracks lose the objects of the list.
  ~NavigatorKnownObjects() override;
  NavigatorKnownObjects(const NavigatorKnownObjects&) = delete;
  NavigatorKnownObjects& operator=(const NavigatorKnownObjects&) = delete;

  // Message 32774 with lParam 3: the request's positions replace the list and the
  // comparison starts.
  void OnPositionsComputed(PositionRequest& request);
  // Message 32775.
  void ShowProgressWindow(bool open);
  bool Running() const { return running_; }
  CProgressCompareDlg* ProgressWindow() const { return progress_.get(); }
  const std::vector<OrbitRecord>& Objects() const { return objects_; }

  void OpenProgress() override;
  void CloseProgress() override;
  review::KnownObjectMatchProgress& Progress() override { return *this; }
  void PostMatchDone() override;
  bool CancelRequested() const override;
  void ShowPercent(int percent) override;

 private:
  CTrackNavigatorDlg& navigator_;
  platform::WindowHandle handle_;  // read by the worker
  std::vector<OrbitRecord> objects_;
  std::unique_ptr<CProgressCompareDlg> progress_;
  std::atomic<bool> running_{false};
  std::atomic<bool> closing_{false};
  review::KnownObjectMatchWorker worker_{*this};
};
