#pragma once
// What a run asks of the image manager, which owns the image set's list. Any thread.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imagemodel/ephemeris_point.h"

class ImgFrame;

// One entry of the list as a run reads it.
struct RunImageEntry {
  std::string path;
  int width = 0;   // NAXIS1 as read into the entry
  int height = 0;  // NAXIS2
  double obsTime = 0.0;
  double exposure = 0.0;
};

class ImageSetPort {
 public:
  virtual ~ImageSetPort() = default;
  virtual std::vector<RunImageEntry> RunEntries() const = 0;
  virtual bool IsAdding() const = 0;
  virtual bool HasNewFiles() const = 0;
  virtual void SetSessionActive(bool active) = 0;
  // Clears the pending add and stops the list's animation.
  virtual void ClearPendingAdd() = 0;
  virtual void ClearList() = 0;
  // The named files of folder are added; the add's completion sends step to the main window.
  virtual bool AddFilesFromFolder(std::string_view folder, const std::vector<std::string>& names,
                                  int step) = 0;
  // Every image of folder is added; the add's completion sends step to the main window. False
  // when the folder cannot be listed or an add is running.
  virtual bool AddFolder(std::string_view /*folder*/, int /*step*/) { return false; }
  // The followed object's positions of the entries go to the frames, in list order.
  virtual void PushObjectPositions(std::span<ImgFrame* const> frames) = 0;
  // The attached ephemeris points in their order; none without a list.
  virtual EphemerisList EphemerisPoints() const { return {}; }
  // Saved points in place of the attached ones, matched to the entries.
  virtual void RestoreEphemerisPoints(EphemerisList /*points*/) {}
};
