/*
 * Opens one listed FITS image in a frame of its own: the header gives the dimensions, these size a
 * one-frame device, and the frame attached to that device then loads the pixels. Each failing step
 * logs one text and returns nothing, and whatever was built by then is released with the local
 * LoadedImage.
 */
#include "astrometry/load_img_at_index.h"

#include <string>

#include "imagemodel/fits_file.h"
#include "imagemodel/fits_pixel_reader.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/run_frames_port.h"
#include "improc/progress_log.h"

namespace {

std::optional<LoadedImage> Fail(const RunStatusPort& status, const char* text) {
  SendPlateSolveLog(status, text);
  return std::nullopt;
}

}  // namespace

std::optional<LoadedImage> LoadImgAtIndex(const RunFramesPort& frames, const RunStatusPort& status,
                                          int index, int& count, bool verbose) {
  // Without an image set the list is empty, so count becomes 0 and the first check ends the call.
  const std::vector<RunImageEntry> entries =
      frames.RunImageSet() ? frames.RunImageSet()->RunEntries() : std::vector<RunImageEntry>{};
  count = static_cast<int>(entries.size());
  if (count <= 0) return Fail(status, "LoadImgAtIndex: No images in set.");
  if (index < 0 || index >= count) return Fail(status, "LoadImgAtIndex: Invalid image index");
  const std::string& path = entries[static_cast<std::size_t>(index)].path;
  std::int32_t width = 0, height = 0;
  {
    FitsFile header;
    if (!header.Read(path, false) || !header.GetInt("NAXIS1", width) ||
        !header.GetInt("NAXIS2", height) || width <= 0 || height <= 0)
      return Fail(status, "LoadImgAtIndex: Unable to get dimensions from file");
  }
  LoadedImage image;
  image.device = frames.NewStandAloneDevice();
  // Two bytes per pixel. The cast comes first so that the product is formed in 64 bits: 40000 x
  // 30000 x 2 is 2,400,000,000, more than a 32-bit int holds.
  const std::uint64_t bytes = static_cast<std::uint64_t>(width) * height * 2;
  if (!image.device->Init(bytes, 1, width, height, true))
    return Fail(status, "LoadImgAtIndex: Unable to create image from specified file");
  image.frame = std::make_unique<ImgFrame>();
  ImgFrame& frame = *image.frame;
  frames.AdoptFrame(frame);
  // The frame gets a bare pointer while image owns the device. Returning image moves the two
  // owners and leaves both objects at their addresses.
  frame.AttachDevice(image.device.get());
  ImgFrameLoadOptions options;
  options.scale = frames.ActiveScaleOptions();
  const std::int32_t code = frame.LoadFits(path, 0, options);
  frame.LoadPlateSolution();
  if (code == ImgFrame::kBadBitpix)
    return Fail(status, "LoadImgAtIndex: Unsupported bit per pixel (must be 16, 32, or 64 bit)");
  if (code != ImgFrame::kLoaded)
    return Fail(status, "LoadImgAtIndex: Unable to create image from specified file");
  if (verbose) SendPlateSolveLog(status, "LoadImgAtIndex: Updating device buffer...");
  frame.AllocFrameSlots(1);
  // Filled after the load has succeeded, because the slot takes the address of the loaded pixels.
  frame.frameSlots()[0] = {frame.pixels().data(), frame.obsTime(), frame.exposure(),
                           frame.followX(), frame.followY()};
  if (verbose) SendPlateSolveLog(status, "LoadImgAtIndex: Image loaded OK");
  return image;
}
