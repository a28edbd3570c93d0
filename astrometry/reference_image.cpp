#include "astrometry/reference_image.h"

#include "imagemodel/fits_card.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/img_frame.h"

bool FindReferenceImageIndex(std::span<const std::unique_ptr<ImgFrame>> frames,
                             std::int32_t& index) {
  index = -1;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const ImgFrame& frame = *frames[i];
    FitsCard card;
    if (!frame.plateSolutionValid() || !frame.header() ||
        !frame.header()->GetCard("T_IS_REF", card))
      continue;
    if (ParseFitsValue(card.value).starts_with('T')) {
      index = static_cast<std::int32_t>(i);
      return true;
    }
  }
  return false;
}
