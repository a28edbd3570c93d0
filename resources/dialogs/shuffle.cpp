// Confirms the shuffle of the set's observation times.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& Shuffle() {
  static const DialogTemplate t{
      538,
      "Shuffle Image Timestamps",
      520,
      130,
      0,
      {
          {ControlKind::Static, -1,
           "This feature will shuffle the images by modifying their timestamps.",
           At(14, 14, 492, 22)},
          {ControlKind::Static, -1,
           "It can be used to test the false positive rate of the tracker.", At(14, 42, 492, 22)},
          {ControlKind::DefaultButton, 1002, "OK", At(310, 86, 94, 28)},
          {ControlKind::Button, 1041, "Cancel", At(412, 86, 94, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
