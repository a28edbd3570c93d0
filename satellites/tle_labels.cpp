#include "satellites/tle_labels.h"

#include "foundation/printf_text.h"

std::map<std::string, int> CountTleLabels(std::span<const TLERecord> store) {
  std::map<std::string, int> labels;
  for (const TLERecord& r : store)
    if (!r.label.empty()) ++labels[r.label];
  return labels;
}

std::string LabelEntryText(std::string_view label, int count) {
  return PrintfText("%s (%i)", std::string(label).c_str(), count);
}

std::string LabelOfEntryText(std::string_view entry) {
  entry = entry.substr(0, 1023);
  const std::size_t open = entry.rfind('(');
  if (open == std::string_view::npos) return std::string(entry);
  return std::string(entry.substr(0, open == 0 ? 0 : open - 1));
}
