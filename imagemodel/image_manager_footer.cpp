#include "imagemodel/image_manager_footer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ranges>

namespace {

std::string Format(const char* format, double value) {
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Labelled(const char* label, const std::string& value) {
  return std::string(label) + value;
}

}  // namespace

std::string FormatByteSize(double bytes) {
  if (bytes < 1024.0) return Format("%.0f bytes", bytes);
  if (bytes < 1048576.0) return Format("%.2f KB", bytes / 1024.0);
  if (bytes < 1073741824.0) return Format("%.2f MB", bytes / 1048576.0);
  return Format("%.2f GB", bytes / 1073741824.0);
}

std::string FormatSeconds(double seconds) {
  if (seconds < 60.0) return Format("%.3f sec", seconds);
  if (seconds < 3600.0) return Format("%.3f min", seconds / 60.0);
  if (seconds < 86400.0) return Format("%.3f hrs", seconds / 3600.0);
  return Format("%.3f days", seconds / 86400.0);
}

ImageSetFooter ComputeImageSetFooter(std::span<const std::unique_ptr<ImgMgrEntry>> entries) {
  double size = 0.0, totalTime = 0.0, totalExposure = 0.0;
  const bool solved = !entries.empty() && entries.front()->plateSolved;
  for (const auto& e : entries) totalExposure += e->exposure;
  // Rows whose file could not be read have no size and no time of their own.
  const auto readable = [](const auto& e) { return !e->unreadable; };
  const auto first = std::ranges::find_if(entries, readable);
  if (first != entries.end()) {
    const ImgMgrEntry& last = **std::ranges::find_if(entries | std::views::reverse, readable);
    const std::int64_t count = std::ranges::count_if(entries, readable);
    // 64-bit sizes: a large set of large frames overflows 32 bits.
    size =
        static_cast<double>(std::abs(static_cast<std::int64_t>((*first)->bitpix)) / 8 *
                            static_cast<std::int64_t>((*first)->width) * (*first)->height * count);
    totalTime = last.obsTime - (*first)->obsTime + (*first)->exposure;
  }
  ImageSetFooter footer;
  footer.plateSolved = Labelled("Plate Solved: ", solved ? "Yes" : "No");
  footer.totalSize = Labelled("Total Size: ", FormatByteSize(size));
  footer.totalTime = Labelled("Total Time: ", FormatSeconds(totalTime));
  footer.imageCount = "Image Count: " + std::to_string(entries.size());
  footer.totalExposure = Labelled("Total Exp: ", FormatSeconds(totalExposure));
  return footer;
}
