#include "plugins/plugin_row_order.h"

namespace {

template <typename T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Num, Name and Version are common to both lists; the fourth column is the list's own.
template <typename Row, typename Fourth>
int CompareColumns(const Row& a, const Row& b, int column, Fourth fourth) {
  switch (column) {
    case 1:
      return Order(a.name, b.name);
    case 2:
      return Order(a.version, b.version);
    case 3:
      return Order(fourth(a), fourth(b));
    default:
      return Order(a.row, b.row);
  }
}

}  // namespace

int ComparePluginRows(const PluginInfo& a, const PluginInfo& b, int column) {
  return CompareColumns(a, b, column, [](const PluginInfo& r) { return r.enabled; });
}

int CompareOnlineRows(const OnlinePluginEntry& a, const OnlinePluginEntry& b, int column) {
  return CompareColumns(a, b, column, [](const OnlinePluginEntry& r) { return r.installed; });
}
