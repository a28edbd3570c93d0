#pragma once
// CPhemuPhotometryDlg: the "PHEMU Photometry" window (template 896). The target, the reference
// and the target's sky region are marked in one image of the viewer; a run measures the loaded
// images and, with "Process all FITS files in directory", the rest of the folder in batches
// that fit the batch size, then gives the "TARGET" and "REF" sets to the Photometry Sets window.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "photometry/phemu_photometry.h"

class CPhotometryDlg;
struct Observatory;

struct PhemuViewerPoint {
  std::int32_t x = 0, y = 0;
  std::int32_t image = 0;
  bool stacked = false;  // a range of images shown
};

struct PhemuLoadedImage {
  std::string path;
  PhemuFrame frame;
};

struct PhemuWindowSeams {
  std::function<std::optional<PhemuViewerPoint>()> viewerPoint;  // none: no viewer
  std::function<std::optional<PhemuSkyRegion>()> drawnRegion;    // the viewer's rectangle
  std::function<std::vector<PhemuLoadedImage>()> loadedImages;
  std::function<PhemuSetup()> setup;            // apertures, sky, gain, scale
  std::function<CPhotometryDlg*()> photometry;  // opened when closed
  std::function<const Observatory*()> observatory;
  std::function<void()> openApertures;  // the viewer's aperture settings window
  // Selects the image's row alone and centres the viewer on (x, y) in it.
  std::function<void(std::int32_t image, std::int32_t x, std::int32_t y)> goTo;
};

class CPhemuPhotometryDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 896;
  static constexpr unsigned kMsgPassDone = 32797;

  CPhemuPhotometryDlg(platform::ui::CWnd* parent, PhemuWindowSeams seams);
  ~CPhemuPhotometryDlg() override;
  bool OnInitDialog() override;
  void OnDestroy() override;

  bool Running() const { return running_; }
  const PhemuOutcome& Outcome() const { return outcome_; }
  const PhemuMarks& Marks() const { return marks_; }

 private:
  void OnTarget();
  void OnReference();
  void OnSkyRegion();
  void OnGenerateMeasurements();
  void OnPassDone();
  void OnExportCsv();
  void OnGoTo(const PhemuPoint& point);
  void Error(const std::string& text);
  void EnableControls(bool on);
  void CreateSet(const std::vector<ObsRecord>& records, const char* name);
  void Measure(std::vector<PhemuLoadedImage> loaded, std::vector<PhemuFileRecord> files,
               std::int32_t perBatch);

  PhemuWindowSeams seams_;
  PhemuSettings settings_;
  PhemuMarks marks_;
  PhemuSetup setup_;
  PhemuOutcome outcome_;
  std::int32_t unreadable_ = 0;
  std::atomic<bool> abort_{false};
  bool running_ = false;
  std::thread worker_;
};
