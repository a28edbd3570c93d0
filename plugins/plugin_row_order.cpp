#include "plugins/plugin_row_order.h"

namespace {

template <typename T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

int ComparePluginRows(const PluginInfo& a, const PluginInfo& b, int column) {
  switch (column) {
    case 1:
      return Order(a.name, b.name);
    case 2:
      return Order(a.version, b.version);
    case 3:
      return Order(a.enabled, b.enabled);
    default:
      return Order(a.row, b.row);
  }
}

int CompareOnlineRows(const OnlinePluginEntry& a, const OnlinePluginEntry& b, int column) {
  switch (column) {
    case 1:
      return Order(a.name, b.name);
    case 2:
      return Order(a.version, b.version);
    case 3:
      return Order(a.installed, b.installed);
    default:
      return Order(a.row, b.row);
  }
}
