// "Save FITS Sequence...": every loaded frame written as a 16-bit FITS file with its own header
// and observation time, and one time stamp in all the names.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_writer.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "photometry/magnitude_zero_point.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "shell/skyloom_dlg.h"
#include "viewer/fits_export_cards.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

std::string SequenceFileName(const std::string& folder, const std::tm& utc, int index) {
  char name[64];
  std::snprintf(name, sizeof name, "/img-%i-%02i-%02i_%02i%02i%02i-%04i.fits", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, index);
  return folder + name;
}

// The frame under its own header, with the scale cards of its own plate solution and its own
// magnitude zero point.
bool WriteSequenceFrame(ImgFrame& frame, int index, const std::string& path) {
  FitsExtraCards cards;
  if (frame.plateSolutionValid()) SetPlateScaleCards(cards, frame.plateSolution());
  MagnitudeZeroPoint zero;
  std::string error;
  if (ComputeMagnitudeZeroPoint(frame, frame.owner(), index, zero, error))
    cards.zeroPoint = zero.zeroPoint;
  cards.obsTime = frame.obsTime();
  // A frame without pixels, or a short one, leaves the rest of the image at 0.
  std::vector<std::uint16_t> buffer(std::size_t(frame.width()) * std::size_t(frame.height()));
  const std::span<const std::uint16_t> pixels = frame.pixels();
  std::copy_n(pixels.begin(), std::min(pixels.size(), buffer.size()), buffer.begin());
  return WriteFitsFile(frame, path, buffer, frame.width(), frame.height(), false, &cards);
}

}  // namespace

void CImgViewerDlg::SaveFitsSequence() {
  const std::time_t started = std::time(nullptr);
  platform::ui::ChooserRequest request;
  request.kind = platform::ui::ChooserRequest::Kind::Folder;
  const std::optional<std::string> folder = platform::ui::Choose(request);
  ImgFrame* first = FrameAt(0);
  if (!folder || !first) return;
  std::tm utc{};
  gmtime_r(&started, &utc);
  std::size_t count = mainDlg->runFrames.size();
  if (CImageManagerDlg* manager = ImageManager())
    count = std::min(count, static_cast<std::size_t>(manager->list().GetItemCount()));
  for (std::size_t i = 0; i < count; ++i) {
    ImgFrame* frame = FrameAt(static_cast<std::int32_t>(i));
    const std::string path = SequenceFileName(*folder, utc, static_cast<int>(i));
    if (!frame || !WriteSequenceFrame(*frame, static_cast<int>(i), path)) {
      platform::MessageBox(GetSafeHwnd(), "Could not open file for writing.", "Error",
                           platform::MB_OK);
      return;
    }
  }
  platform::MessageBox(GetSafeHwnd(), "Images saved successfully.", "Info", platform::MB_OK);
}
