#pragma once
// The navigator's side of the confidence computation: its list, first frame and "Compute
// Confidence" progress window as the computation's workers see them.

#include <atomic>
#include <string_view>

#include "review/stamp_confidence_model.h"
#include "review/track_confidence.h"

class CTrackNavigatorDlg;
class CProgressComputeConfidenceDlg;

class NavigatorConfidence : public review::ConfidenceNavigatorPort,
                            public review::ConfidenceProgress {
 public:
  explicit NavigatorConfidence(CTrackNavigatorDlg& navigator);
  // A running computation is cancelled and its workers are waited for.
  ~NavigatorConfidence() override;
  NavigatorConfidence(const NavigatorConfidence&) = delete;
  NavigatorConfidence& operator=(const NavigatorConfidence&) = delete;

  bool Start(const TrackerSettings& settings);
  void OnWorkerDone(int worker);
  bool Running() const { return computation_.busy(); }

  platform::WindowHandle Handle() const override;
  bool RequireFitsImages() override;
  bool IsBusy() const override;
  std::size_t RowCount() const override;
  ImgFrame* FirstFrame() const override;
  void DestroyVerifyWindow() override {}
  void RememberSelectedTrack() override;
  ConfidenceProgress& OpenProgress() override;
  void CloseProgress() override;
  void PostWorkerDone(int worker) override;
  review::ConfidenceRunContext RunContext() const override;
  void RefreshList() override;
  void Answer(review::ConfidenceAnswer answer) override;

  bool CancelRequested() const override;
  void ShowTrack(std::string_view text, int rangeHigh, int position) override;

 private:
  CTrackNavigatorDlg& navigator_;
  platform::WindowHandle handle_;  // read by the workers
  CProgressComputeConfidenceDlg* progress_ = nullptr;
  std::atomic<bool> closing_{false};
  int workers_ = 0;
  std::atomic<int> workersEnded_{0};
  review::StampConfidenceModel model_;
  review::TrackConfidenceComputation computation_{*this, &model_};
};
