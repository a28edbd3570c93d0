#include "astrometry/reference_image.h"

#include <gtest/gtest.h>

#include "imagemodel/fits_card.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/img_frame.h"

namespace {

struct Marked {
  bool solved;
  const char* card;  // T_IS_REF card, none when null
};

std::vector<std::unique_ptr<ImgFrame>> Frames(std::initializer_list<Marked> marks) {
  std::vector<std::unique_ptr<ImgFrame>> frames;
  for (const Marked& m : marks) {
    auto frame = std::make_unique<ImgFrame>();
    frame->SetPlateSolutionValid(m.solved);
    if (m.card) frame->header()->SetCard(FitsValue::Raw(m.card), "T_IS_REF", "", true, -1);
    frames.push_back(std::move(frame));
  }
  return frames;
}

TEST(FindReferenceImageIndexTest, FirstSolvedFrameMarkedTrue) {
  const struct {
    std::vector<std::unique_ptr<ImgFrame>> frames;
    std::int32_t expected;
  } cases[] = {
      {Frames({{true, nullptr}, {true, "'T'"}, {true, "'T'"}}), 1},
      {Frames({{false, "'T'"}, {true, "'F'"}, {true, "'TRUE'"}}), 2},
      {Frames({{true, "T"}}), 0},
      {Frames({{true, "'F'"}, {true, nullptr}}), -1},
      {Frames({}), -1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    std::int32_t index = 99;
    EXPECT_EQ(FindReferenceImageIndex(cases[i].frames, index), cases[i].expected >= 0);
    EXPECT_EQ(index, cases[i].expected);
  }
}

}  // namespace
