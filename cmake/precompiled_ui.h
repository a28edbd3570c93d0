// Standard headers most window files include and Qt's widget base, compiled once for the window
// library. More of Qt here would cost more than it saves: its templates are instantiated again in
// every object that reads the header.

#include "precompiled_core.h"

#include <QWidget>
