#pragma once
// The command ids of a menu template, popups walked in order; separators and popups left out.

#include <vector>

#include "platform/ui/menu.h"

namespace platform::ui {

std::vector<int> MenuCommandIds(const std::vector<MenuTemplateItem>& items);

}  // namespace platform::ui
