#pragma once
// The known-object database: one list of element records filled by a load on a worker thread
// from MPCORB.DAT (through its cache MPCORB.DAT.bin), the comet elements and the custom, NEO
// confirmation page and recently confirmed files with their COMET.* companions.

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "foundation/orbit_record.h"
#include "platform/messages.h"

// To the main window: lParam 1 creates the load progress window, 0 destroys it.
inline constexpr unsigned kMsgElementProgressWindow = 32773;
// To the notify window, wParam 0: lParam kLoadFailed, kLoadCancelled or kLoadFinished.
inline constexpr unsigned kMsgElementLoadEnd = 32774;
inline constexpr platform::LPARAM kLoadFailed = 0;
inline constexpr platform::LPARAM kLoadCancelled = 1;
inline constexpr platform::LPARAM kLoadFinished = 2;

// The main window's load progress window as a loader reaches it from its thread.
class ElementLoadProgress {
 public:
  virtual ~ElementLoadProgress() = default;
  virtual bool Exists() const = 0;
  virtual void ShowPercent(int percent) = 0;
  virtual bool CancelRequested() const = 0;
  // The position computation's caption and its status texts with the bar's position.
  virtual void SetCaption(std::string_view caption) { (void)caption; }
  virtual void ShowStatus(std::string_view text, int percent) {
    (void)text;
    ShowPercent(percent);
  }
};

// Where a reader reports. Without a notify window it shows no progress, polls no cancel and
// sends nothing.
struct ElementReadContext {
  platform::WindowHandle mainWindow;
  platform::WindowHandle notifyWindow;
  ElementLoadProgress* progress = nullptr;
};

// Reads a text file line by line (at most 1022 characters a piece) into MPCORB.DAT records
// (blockFormat false) or key=[value] blocks. False when the file does not open (32774 failed)
// or the user cancelled (32773 destroy, 32774 cancelled).
bool ReadElementFile(const ElementReadContext& context, std::string_view path,
                     std::vector<OrbitRecord>& list, int kind, bool blockFormat);

enum class CacheLoad { kLoaded, kInvalid, kCancelled };

// Appends the records of MPCORB.DAT.bin as kind 100 with no valid position.
CacheLoad LoadMpcorbCache(const ElementReadContext& context, std::string_view path,
                          std::vector<OrbitRecord>& list);

class ElementsComet;
class AsteroidUpdateHost;
struct PositionRequest;
struct CandidateResult;

// The steps of a load that other parts of the known-object code provide.
struct ElementLoadSteps {
  std::function<void()> checkAutoUpdate;
  // The custom element file; without it the one of the known-object settings, read afresh.
  std::function<std::string()> customPath;
  // Appends the comet elements of ELEMENTS.COMET.
  std::function<void(bool reparse, std::vector<OrbitRecord>& list)> loadComets;
};

// The program's steps: the comets come from comets, which outlives the database.
ElementLoadSteps ProgramLoadSteps(ElementsComet& comets);

class MPCORB {
 public:
  MPCORB(platform::WindowHandle mainWindow, ElementLoadProgress& progress,
         ElementLoadSteps steps = {});
  ~MPCORB();
  MPCORB(const MPCORB&) = delete;
  MPCORB& operator=(const MPCORB&) = delete;

  // Receives 32774 about loads; set before a load starts.
  void SetNotifyWindow(platform::WindowHandle window) { notifyWindow_ = window; }
  // Refuses, with a box, while a load runs. With customStandsIn a missing MPCORB.DAT is
  // skipped when the custom element file opens.
  bool StartLoad(bool reparse, bool customStandsIn = false);
  // "Verify Database": a reparsing load that, without MPCORB.DAT, still reads the custom
  // element file when that one is there.
  bool StartVerification() { return StartLoad(true, true); }
  bool IsLoading() const { return loadBusy_; }
  // Also on the main thread, whose work goes on meanwhile.
  void WaitForLoad();

  // The load itself, on the calling thread; quiet sends no closing messages.
  void LoadFile(bool quiet);
  void ClearOrbits() { orbits_.clear(); }

  // ---- known-object positions ----
  // Refuses with a box while a computation runs; otherwise the position thread owns the
  // request until it ends.
  bool StartPositionComputation(std::unique_ptr<PositionRequest> request);
  bool IsComputingPositions() const { return positionBusy_; }
  // Also on the main thread, which serves the thread's sent messages meanwhile.
  void WaitForPositions();

  // ---- element downloads ----
  // "Download Asteroid Elements": the update with its reload on a thread of its own; false
  // while one runs.
  bool StartElementDownload(AsteroidUpdateHost& host);
  bool IsDownloading() const { return downloadBusy_; }
  void WaitForDownload();

  ElementLoadProgress& progress() { return progress_; }
  platform::WindowHandle mainWindow() const { return mainWindow_; }
  platform::WindowHandle notifyWindow() const { return notifyWindow_; }
  bool reparse() const { return reparse_; }
  void SetReparse(bool reparse) { reparse_ = reparse; }
  // No lock: read it only while no load runs.
  std::vector<OrbitRecord>& orbits() { return orbits_; }
  const std::vector<OrbitRecord>& orbits() const { return orbits_; }

 private:
  ElementReadContext Context(bool withNotify) const;
  std::string CustomPath() const;
  bool LoadMpcorbDat(const ElementReadContext& context);
  void ReadSecondaryFiles();
  void EndFailedLoad();

  platform::WindowHandle mainWindow_;
  // Set on the main thread while the load thread (its automatic update) may set it too.
  std::atomic<platform::WindowHandle> notifyWindow_{};
  ElementLoadProgress& progress_;
  ElementLoadSteps steps_;
  std::atomic<bool> reparse_ = false;
  // Set for a verification or an unattended load: a missing MPCORB.DAT is skipped when the
  // custom file opens.
  std::atomic<bool> customStandsIn_ = false;
  std::atomic<bool> loadBusy_ = false;
  std::thread loadThread_;
  std::vector<OrbitRecord> orbits_;
  std::atomic<bool> positionBusy_ = false;
  std::thread positionThread_;
  std::atomic<bool> downloadBusy_ = false;
  std::thread downloadThread_;

  // ---- known-object positions (mpcorb_positions.cpp) ----
  using PositionRoad = std::function<bool(PositionRequest&, const std::function<bool()>&)>;
  using PositionLog = std::function<void(std::string)>;
  friend void SetPrecisePositionRoad(MPCORB& db, PositionRoad road);
  friend void SetPositionLog(MPCORB& db, PositionLog log);
  friend void SetFindOrbInstanceLimit(MPCORB& db, int limitMs);
  void PositionThread(std::shared_ptr<PositionRequest> request);
  void ComputeInitialPositions(PositionRequest& request);
  void ComputePrecisePositions(PositionRequest& request);
  std::vector<CandidateResult> ComputePrecisePositionsInSandboxes(const PositionRequest& request);
  void ShowPositionStatus(std::string_view text, int percent);
  PositionRoad precisePositionRoad_;
  PositionLog positionLog_;
  // Set when the database goes: a precise pass still running is cancelled.
  std::atomic<bool> stopping_ = false;
  int instanceLimitMs_ = 180'000;
};

// The database's main element file, MPCORB.DAT in the data folder.
std::string MpcorbTextPath();

// The database window's count lines: "#OBJECTS_____MPCORB.DAT=[%i]" (kind 100),
// "#OBJECTS_ELEMENTS.COMET=[%i]" (200) and "#OBJECTS__MPCORB.CUSTOM=[%i]" (300).
std::vector<std::string> ObjectCountLines(std::span<const OrbitRecord> list);
