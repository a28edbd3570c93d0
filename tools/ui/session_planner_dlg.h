#pragma once
// CSessionPlannerDlg: the "Session Planner" window (template 663). It holds a time range with
// its step, the rows of the last ephemeris it was given, and the follow-up line of a fast
// follow-up; selected rows can be written as an IOD report.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ui/resizing_dialog.h"
#include "orbits/artsat_request.h"
#include "reports/iod_report.h"
#include "tools/planner_rows.h"
#include "tools/planner_time_range.h"
#include "tools/session_planner_settings.h"
#include "tools/ui/session_planner_list_ctrl.h"

// The satellite ephemeris of a run, as ShowEphemeris takes it.
inline constexpr int kPlannerSourceSatellite = 3;
// A Horizons answer file.
inline constexpr int kPlannerSourceHorizons = 1;

class CSessionPlannerDlg : public CResizingDialog {
 public:
  static constexpr int kPlannerPlacementVersion = 0x20002;
  static constexpr int kStartField = 1119;
  static constexpr int kStopField = 1120;
  static constexpr int kStepChoice = 1121;
  static constexpr int kUtcMode = 1122;
  static constexpr int kZoneOffset = 1123;
  static constexpr int kStartNow = 1124;
  static constexpr int kStartLater = 1125;  // "+1h"
  static constexpr int kStopNow = 1126;
  static constexpr int kStopLater = 1127;
  static constexpr int kStartDayEarlier = 1143;
  static constexpr int kStartHourEarlier = 1144;
  static constexpr int kStartDayLater = 1145;
  static constexpr int kStopDayEarlier = 1146;
  static constexpr int kStopHourEarlier = 1147;
  static constexpr int kStopDayLater = 1148;
  static constexpr int kRowList = 1128;
  static constexpr int kInfoText = 1129;
  static constexpr int kExportIod = 1130;
  static constexpr int kFilterEnabled = 1131;
  static constexpr int kMinMoon = 1132;  // then max Moon, min and max Sun, min and max target
  static constexpr int kRefreshFilter = 1138;
  static constexpr int kCopy = 1139;
  static constexpr int kAttachFindOrb = 33561;
  static constexpr int kAttachHorizons = 33562;
  static constexpr int kVisibilityColumn = 5;

  struct Links {
    std::function<MpcReportInputs()> reportInputs;  // none: the export writes nothing
    IodReportViewer showIodReport;
    // "Attach from Find_Orb..." and "Attach from JPL Horizons...": the windows that deliver
    // ephemerides to the planner.
    std::function<void()> openFindOrb;
    std::function<void()> openHorizons;
    // The lightcurve window's target marker nearest in phase to a Julian Date is highlighted.
    std::function<void(double jd)> highlightLightcurvePhase;
  };

  CSessionPlannerDlg(platform::ui::CWnd* parent, SessionPlannerSettings settings, Links links);

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;

  // False (after the planner's message) when an input is invalid. Start and stop in UTC
  // seconds; the step in minutes (1, 10 or 60, 0 for another choice).
  bool GetTimeRange(double& start, double& end, int& step);
  // The same as "YYYY-MM-DD HH:MM:SS" UTC texts; keeps the inputs as the planner's settings.
  bool GetTimeRangeText(std::string& start, std::string& stop, int& stepMinutes);
  // The field shows now (local unless in UTC mode), or its time moved by seconds.
  void StepDateTime(int control, bool now, double seconds);

  void ClearRows();
  // Lists the rows that pass the filter while it is enabled.
  void FillList();
  // "Refresh Filter": the limits read and checked, then the list filled again; false after the
  // message of a limit out of range.
  bool RefreshFilter();
  // "Copy": the coordinates of the line from its first '[' go to the clipboard.
  void CopyCoordinates();
  // Rows of a Horizons answer file (source 1), or from the request's points (source 3), in time
  // order, with the "FastFollow:" line for a fast follow-up; other sources are not read. Then
  // the window is shown.
  void ShowEphemeris(std::string_view file, int source, const ArtSatRequest* request);
  // An IOD report of the selected rows; false when none is selected or it was not written.
  bool ExportSelectedRows();

  // Rows of given times, which a run then takes as they are.
  void SetFixedTimes(std::span<const double> times);
  bool HasFixedTimes() const { return fixedTimes_; }
  // The rows are the lightcurve's targets: a selection highlights its marker.
  void MarkLightcurveRows() { lightcurveRows_ = true; }
  std::vector<double> FixedTimes() const;
  int StepChoice() const;

  const std::vector<PlannerRow>& Rows() const { return rows_; }
  CMySessionPlannerListCtrl& List() { return list_; }
  const SessionPlannerSettings& Settings() const { return settings_; }

  std::uint8_t showSeconds = 0;  // row times with seconds; set by the TLE propagator

 private:
  std::optional<SessionPlannerSettings> ReadInputs();
  std::optional<PlannerRange> ReadRange(SessionPlannerSettings& inputs);
  double DisplayTime(double utc) const;
  HorizonsRowSite PlannerHorizonsSite() const;
  void SetColumnHeading(int column, std::string_view text);
  void EnableLimitFields();
  // The six limit fields: minimum and maximum Moon, Sun and target altitude.
  std::array<std::string, 6> LimitFields() const;
  // The mean place of the selected rows on the coordinates line.
  void ShowSelectedCoordinates();
  std::vector<PlannerRow> SelectedRows() const;

  SessionPlannerSettings settings_;
  Links links_;
  CMySessionPlannerListCtrl list_;
  std::vector<PlannerRow> rows_;
  bool fixedTimes_ = false;
  bool lightcurveRows_ = false;
};
