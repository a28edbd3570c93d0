#pragma once
// The program's resources by id: dialog templates, menus, accelerator tables, strings.

#include <string>
#include <vector>

#include "platform/ui/dialog_template.h"
#include "platform/ui/menu.h"

namespace resources {

struct Accelerator {
  int virtualKey;
  int command;
};

const platform::ui::DialogTemplate* FindDialogTemplate(int id);
const std::vector<platform::ui::MenuTemplateItem>* FindMenuTemplate(int id);
const std::vector<Accelerator>* FindAcceleratorTable(int id);
std::string LoadString(int id);

}  // namespace resources
