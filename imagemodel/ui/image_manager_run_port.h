#pragma once
// The image manager as a run sees it: the list's entries and the window work a run asks for,
// each done on the main thread.

#include "imagemodel/image_set_port.h"

class CImageManagerDlg;

class ImageManagerRunPort : public ImageSetPort {
 public:
  explicit ImageManagerRunPort(CImageManagerDlg& manager) : manager_(manager) {}

  std::vector<RunImageEntry> RunEntries() const override;
  bool IsAdding() const override;
  bool HasNewFiles() const override;
  void SetSessionActive(bool active) override;
  void ClearPendingAdd() override;
  void ClearList() override;
  bool AddFilesFromFolder(std::string_view folder, const std::vector<std::string>& names,
                          int step) override;
  bool AddFolder(std::string_view folder, int step) override;
  void PushObjectPositions(std::span<ImgFrame* const> frames) override;
  EphemerisList EphemerisPoints() const override;
  void RestoreEphemerisPoints(EphemerisList points) override;

 private:
  CImageManagerDlg& manager_;
};
