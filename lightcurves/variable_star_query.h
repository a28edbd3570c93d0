#pragma once
// The known variable stars on the first image: the VSX catalogue asked from VizieR and a local
// file of Gaia variable stars, each switched on in the source settings. The query runs on a
// worker thread of its own and tells its window when it ends (message 32795).

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "astrometry/wcs_solution.h"
#include "lightcurves/variable_star.h"
#include "lightcurves/variable_star_settings.h"
#include "platform/messages.h"

class CSkyloomDlg;
class RunStatusPort;
class ImgFrame;

inline constexpr unsigned MSG_VARIABLE_STARS_DONE = 32795;
inline constexpr char kVsxResultsFile[] = "vizier_results_variable_stars.txt";
inline constexpr char kVsxResultsPath[] = "/vizier_results_variable_stars.txt";
inline constexpr std::size_t kGaiaRecordBytes = 23;

// The brightest and faintest magnitude and the amplitude of a star's two values, the second an
// amplitude when its source flags it so; 0 for what the values do not give.
struct VariableStarRange {
  double magMax = 0.0, magMin = 0.0, amplitude = 0.0;
};
VariableStarRange DeriveVariableStarRange(double max, double min, bool minIsAmplitude);
VariableStarRange DeriveVariableStarRange(const VariableStar& star);

// The type text of a Gaia code; empty outside 1..25.
std::string_view GaiaVariableType(int code);

// What the query needs of the first frame, taken on the main thread when it starts.
struct VariableStarField {
  WCSSolution solution;
  std::int32_t width = 0, height = 0;
  double ra = 0.0, dec = 0.0;  // the frame's centre
  double radius = 0.0;         // degrees: twice the farthest distance of the frame from the centre
  double fieldWidth = 0.0, fieldHeight = 0.0;  // arcminutes
};
std::optional<VariableStarField> VariableStarFieldOf(const ImgFrame& frame);

// The VSX request for the stars within radiusArcmin of (ra, dec).
std::string VsxRequestBody(double ra, double dec, int radiusArcmin);

// A line of the VSX reply after its "----" line as a star on the field; nothing when the line is
// dropped. Every tab ends a column: an empty column stays in its place. A "(" in the column
// before min marks min as the amplitude.
std::optional<VariableStar> ParseVsxLine(std::string_view line, const VariableStarField& field,
                                         bool limit, double maxMagnitude);
// The stars of a whole reply file; nothing when it cannot be read.
std::optional<std::vector<VariableStar>> ReadVsxFile(const std::string& path,
                                                     const VariableStarField& field, bool limit,
                                                     double maxMagnitude);
// The stars of the Gaia file of the settings that lie on the field; nothing when it cannot be
// read. stop ends the scan early.
std::optional<std::vector<VariableStar>> ReadGaiaFile(const VariableStarSourceSettings& settings,
                                                      const VariableStarField& field,
                                                      const std::atomic<bool>* stop = nullptr);

class VariableStarQuery {
 public:
  // main goes with the VizieR request; status tells why a reply could not be read.
  VariableStarQuery(CSkyloomDlg* main, RunStatusPort* status) : main_(main), status_(status) {}
  // Stops a running query and waits for its thread.
  ~VariableStarQuery();
  VariableStarQuery(const VariableStarQuery&) = delete;
  VariableStarQuery& operator=(const VariableStarQuery&) = delete;

  // Starts the worker for the first frame (null: the query fails at once), which posts 32795 to
  // window when it ends (lParam 1 on failure). While one runs: "Loading in progress -- please
  // wait" and false.
  bool Start(const ImgFrame* first, platform::WindowHandle window);
  // Cancels a running query and waits for it; the main thread goes on handling its work.
  void Stop();
  bool Busy() const { return busy_; }

  // The list: read, change and copy it only while holding the mutex.
  std::mutex& Mutex() const { return mutex_; }
  const std::vector<VariableStar>& Stars() const { return stars_; }
  std::vector<VariableStar>& Stars() { return stars_; }
  void ClearStars();

 private:
  bool Run(const VariableStarField& field);
  bool QueryVsx(const VariableStarField& field, const VariableStarSourceSettings& sources);
  void Append(std::vector<VariableStar> stars);

  CSkyloomDlg* main_;
  RunStatusPort* status_;
  mutable std::mutex mutex_;
  std::vector<VariableStar> stars_;
  std::thread thread_;
  std::atomic<bool> busy_{false}, cancel_{false};
};
