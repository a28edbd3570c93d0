#include "orbits/link_merge.h"

#include "foundation/checked_file_write.h"
#include "reports/mpc1992_line_writer.h"
#include "reports/obs_text_operations.h"

namespace {

constexpr std::string_view kFallbackDesignation = "00001       ";
constexpr std::size_t kDesignationColumns = 12;

ObsLineList ReadOrNothing(std::string_view path) {
  return ReadObsFileEitherFormat(path).value_or(ObsLineList{});
}

std::string CommonDesignation(const ObsLineList& a, const ObsLineList& b) {
  std::string designation(!a.empty()   ? a.front().designation
                          : !b.empty() ? b.front().designation
                                       : std::string(kFallbackDesignation));
  designation.resize(kDesignationColumns, ' ');
  return designation;
}

}  // namespace

std::optional<std::string> MergeLinkObservations(std::string_view pathA, std::string_view pathB,
                                                 std::string_view outPath) {
  const ObsLineList a = ReadOrNothing(pathA), b = ReadOrNothing(pathB);
  const std::string designation = CommonDesignation(a, b);
  std::string text;
  for (const ObsLineList* lines : {&a, &b})
    for (const ObsLine& line : *lines) WriteMpc1992ObsLine(text, line, designation);
  if (WriteWholeFile(outPath, text, "open")) return std::nullopt;
  return std::string(outPath);
}

bool ReadMergedObservations(std::string_view path, const void* owner, ObsLineList& list) {
  std::optional<ObsLineList> lines = ReadObsFileEitherFormat(path);
  if (!lines) return false;
  for (ObsLine& line : *lines) {
    line.owner = owner;
    list.push_back(std::move(line));
  }
  return true;
}
