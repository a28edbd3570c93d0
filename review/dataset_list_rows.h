#pragma once
// What the dataset navigator shows of its entries: the known and unknown counts above a minimum
// confidence, the cell texts and colours of its nine columns, their sort order, and the order
// of a load (latest observation first).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "review/dataset_entry.h"

namespace review {

constexpr int kDatasetColumnCount = 9;
constexpr int kDatasetStatusColumn = 3;

// Both counts valid only when the known and the unknown list were read.
void RecountDataset(DatasetEntry& entry, int minimumConfidence);

std::string DatasetCellText(const DatasetEntry& entry, int column);
// -1, 0 or 1.
int CompareDatasets(const DatasetEntry& a, const DatasetEntry& b, int column);
// The Status cell's background (0x00BBGGRR).
std::uint32_t DatasetStatusColour(int status);

// Latest observation time first; equal times keep their order, unknown times (0) go last.
void SortDatasetsByTime(std::vector<DatasetEntry>& entries);

}  // namespace review
