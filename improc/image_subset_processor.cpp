#include "improc/image_subset_processor.h"

SubsetGeometry ComputeSubsetGeometry(const SubsetProcessor&, int, int) {
  return {};
}

void RunImageSubsets(CSkyloomDlg&, SubsetProcessor&, std::set<std::string>*, bool) {}
