// Template 513: the candidate periods of the last period search.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PeriodList() {
  static const DialogTemplate t{
      513,
      "Period List",
      580,
      300,
      DS_RESIZABLE,
      {
          {ControlKind::ListView, 1543, "", At(4, 4, 572, 292), CS_SINGLESEL},
      },
  };
  return t;
}

}  // namespace resources::dialogs
