// Template 682: the observing circumstances of the plotted lightcurve.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& Circumstances() {
  static const DialogTemplate t{
      682,
      "Observing Circumstances",
      760,
      80,
      0,
      {
          {ControlKind::RichEdit, 1808, "", At(8, 8, 744, 64), CS_MULTILINE | CS_READONLY},
      },
  };
  return t;
}

}  // namespace resources::dialogs
