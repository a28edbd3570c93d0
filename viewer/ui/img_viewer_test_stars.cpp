// The viewer's "test stars" button: the accuracy test on the frame shown, or in stack display on
// the zero-motion stack.
#include "imagemodel/img_frame.h"
#include "improc/frame_background.h"
#include "platform/message_box.h"
#include "reports/accuracy_check.h"
#include "reports/shown_image.h"
#include "shell/skyloom_dlg.h"
#include "viewer/measurement_pixels.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr int kTestStarsButton = 1049;
constexpr double kThresholdFactor = 3.0;

}  // namespace

void CImgViewerDlg::RegisterAccuracyTestCommand() {
  AddCommandHandler(kTestStarsButton, [this] {
    const auto refuse = [this](const std::string& text) {
      platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
    };
    if (!mainDlg || mainDlg->starCatalog.photometryStars.empty())
      return refuse("Star catalog has not been loaded");
    ImgFrame* first = FrameAt(0);
    if (!first) return refuse("Reference image is NULL");
    const ImgFrame* current = FrameAt(firstIndex);
    if (!current) return refuse("Selected image is NULL");
    if (layers.blinking) return refuse(kNotWhileBlinking);
    const MeasurementPixels pixels = ChooseMeasurementPixels(
        layers, kZeroMotionLayer, {current->pixels(), current->width(), current->height()},
        GetBackgroundLevel(*first));
    const std::string refused = mainDlg->accuracyTest->Start(
        pixels.measured.pixels, pixels.background, first->GetThresholdLevel(kThresholdFactor),
        firstIndex, mainDlg->starCatalog.photometryStars);
    if (!refused.empty()) refuse(refused);
  });
}
