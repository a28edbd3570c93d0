#pragma once
// Menu resources by id.

#include <vector>

#include "platform/ui/menu.h"

namespace resources::menus {

const std::vector<platform::ui::MenuTemplateItem>* FindMenu(int id);

}  // namespace resources::menus
