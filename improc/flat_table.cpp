#include "improc/flat_table.h"

#include <vector>

#include "compute/compute_engine.h"
#include "imagemodel/img_frame.h"
#include "improc/master_dark_selection.h"

void PrepareFlat(FlatTable& table, std::string_view key, std::unique_ptr<FitsPixelReader> reader,
                 std::string_view path, const FlatPreparation& how) {
  std::vector<std::uint16_t> image(static_cast<std::size_t>(how.width) * how.height);
  FitsCalibration calibration{how.bias, how.dark, how.subtractBiasFromDark, how.scaleDark};
  const std::optional<double> mean =
      reader->CopyTo16(image, how.calibrateFlat ? &calibration : nullptr);
  const auto id = kFirstFlatBufferId + static_cast<std::int32_t>(table.size());
  how.engine.SetBuffer(id, image);
  if (table.find(key) != table.end()) return;
  table.emplace(std::string(key),
                PreparedFlat{std::move(reader), mean.value_or(0.0), id, std::string(path)});
}

bool LoadFlatForFilter(std::string_view folder, FlatTable& table, std::string_view filter,
                       const FlatPreparation& how) {
  const std::vector<std::string> keywords = ImgFrameLoadOptions{}.filterKeywords;
  for (const MasterCandidate& c : ListMasterCandidates(folder, how.width, how.height)) {
    std::string keyword, value;
    c.header.GetFilterName(keywords, keyword, value);
    if (value != filter) continue;
    auto reader = std::make_unique<FitsPixelReader>();
    if (!reader->Open(c.path)) return false;
    PrepareFlat(table, filter, std::move(reader), c.path, how);
    return true;
  }
  return false;
}

bool LoadSingleFlat(std::string_view path, FlatTable& table, const FlatPreparation& how,
                    bool& sizeDiffers) {
  auto reader = std::make_unique<FitsPixelReader>();
  sizeDiffers = false;
  if (!reader->Open(path)) return false;
  if (reader->width() != how.width || reader->height() != how.height) {
    sizeDiffers = true;
    return false;
  }
  PrepareFlat(table, kSingleFlatKey, std::move(reader), path, how);
  return true;
}

const PreparedFlat* FindPreparedFlat(const FlatTable& table, std::string_view filter) {
  const auto found = table.find(filter);
  return found == table.end() ? nullptr : &found->second;
}

void ClearFlatTable(FlatTable& table) {
  table.clear();
}
