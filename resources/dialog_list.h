#pragma once
// Every dialog template of the program; each is defined in its own file under dialogs/.

#include "platform/ui/dialog_template.h"

namespace resources::dialogs {

const platform::ui::DialogTemplate& TestHarness();  // 9000: layer tests
const platform::ui::DialogTemplate& SelectWindow();               // 580
const platform::ui::DialogTemplate& SharedControlsTest();  // 9010: shared control tests

}  // namespace resources::dialogs
