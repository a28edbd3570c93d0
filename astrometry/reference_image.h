#pragma once
// The frame the user marked as the alignment reference.

#include <cstdint>
#include <memory>
#include <span>

class ImgFrame;

// The first plate-solved frame whose header has T_IS_REF beginning with 'T'; false and -1 when
// there is none.
bool FindReferenceImageIndex(std::span<const std::unique_ptr<ImgFrame>> frames,
                             std::int32_t& index);
