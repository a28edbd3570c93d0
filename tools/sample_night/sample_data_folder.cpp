// The data folder of the sample night.

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <span>

#include "astrometry/catalog_star.h"
#include "astrometry/plate_solve_settings.h"
#include "astrometry/star_catalog_settings.h"
#include "compute/compute_options.h"
#include "foundation/paths.h"
#include "orbits/known_object_settings.h"
#include "platform/atomic_file_writer.h"
#include "platform/cpu_count.h"
#include "reports/obs_record.h"
#include "reports/observatory_list.h"
#include "reports/report_persons.h"
#include "review/express_mode_settings.h"
#include "tools/sample_night/sample_asteroid.h"
#include "tools/sample_night/sample_night.h"
#include "tracker/auto_run_settings.h"

namespace {

bool WriteText(const std::string& relative, std::string_view text) {
  AtomicFileWriter out;
  return out.Open(DataFolderFile(relative), 0600) && out.Write(text) && out.Commit();
}

// The folder and the files the writers put at its top, for its owner alone: they name the
// run's account, which others on this machine could otherwise flood.
bool KeepToOwner(const std::string& data) {
  namespace fs = std::filesystem;
  bool kept = ::chmod(data.c_str(), 0700) == 0;
  std::error_code ec;
  for (fs::directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code statError;
    if (it->is_regular_file(statError) && !it->is_symlink(statError))
      kept = ::chmod(it->path().c_str(), 0600) == 0 && kept;
  }
  return kept && !ec;
}

AutoRunSettings SampleAutoRun(const SampleNightOptions& options, int threads) {
  AutoRunSettings s;
  s.performExpressCalibration = options.express;
  s.runTracker = true;
  s.closeOnFinish = true;
  s.limitSpeed = true;  // around the movers of the night
  s.speedStart = options.speedStart;
  s.speedStop = options.speedStop;
  s.multithreading = true;
  s.threads = std::clamp(threads, 2, 8);
  s.tracksToVerify = 5;
  s.bits = kAutoRunBitDefault | kAutoRunBitSynthetic;
  return s;
}

// Express mode solves the frames and does nothing else.
ExpressModeSettings SampleExpress() {
  ExpressModeSettings s;
  s.plateSolve = true;
  return s;
}

PlateSolveSettings SamplePlateSolve(const SampleNight& night) {
  PlateSolveSettings s;
  s.scaleLower = night.camera.scale * 0.8;
  s.scaleUpper = night.camera.scale * 1.2;
  s.narrowSearch = true;
  s.searchRadius = 5.0;
  s.expectedSource = 0;  // the pointing cards of the headers
  s.refImageChoice = 1;
  return s;
}

StarCatalogSettings SampleCatalog(const std::string& ucac4Folder) {
  StarCatalogSettings s;
  s.ucac4Path = ucac4Folder;
  s.catalogIndex = kCatalogUcac4;
  s.online = false;
  s.valid = true;
  s.minMagnitude = 8.0;
  s.maxMagnitude = 17.0;
  return s;
}

// An invented site where the field is high in the sky at the frame times.
ObservatoryList SampleObservatory() {
  ObservatoryList list;
  Observatory site;
  SetDefaultObservatory(site);
  site.name = "Sample Night Observatory";
  site.mpcCode = "XXX";
  site.status = kObsStatusApplying;
  site.latitude = 40.0;
  site.latHemisphere = 0;
  site.longitude = 60.0;
  site.lonHemisphere = 0;
  site.height = 800.0;
  site.label = u"Sample night";
  site.uniqueId = kFirstObservatoryId;
  list.entries.push_back(site);
  list.activeId = site.uniqueId;
  list.nextId = site.uniqueId + 1;
  return list;
}

// Names that say whose they are, so that a report of the night reads as a sample's.
ReportPersons SamplePersons() {
  ReportPersons p;
  SetDefaultReportPersons(p);
  SetFieldText(p.submitter, "Sample Submitter");
  SetFieldText(p.observers, "Sample Observer");
  SetFieldText(p.measurers, "Sample Measurer");
  SetFieldText(p.contactEmail, "sample.night@example.com");
  return p;
}

std::string MpcorbExcerpt(const SampleNight& night) {
  std::string text = night.mpcorbLine + "\n";
  for (const SampleElements& e : SampleExcerpt())
    if (const auto line = FormatMpcorbLine(e); line && e.designation != night.known.designation)
      text += *line + "\n";
  return text;
}

}  // namespace

bool WriteSampleDataFolder(const SampleNight& night, const SampleNightOptions& options,
                           std::string& error) {
  const std::string data = DataFolder();
  if (data.empty()) {
    error = "no data folder";
    return false;
  }
  const int threads = options.cpuThreads > 0 ? options.cpuThreads : platform::UsableCpuCount();
  KnownObjectSettings known;
  SetDefaultKnownObjectSettings(known);
  known.precisePositions = 0;  // two-body positions: no outside orbit program
  // Each value stays one line of the hosts file, whole.
  for (const std::string* value : {&options.solveUser, &options.solvePasswordFile})
    if (value->find_first_of("\r\n#") != std::string::npos) {
      error = "the plate-solve account holds a line break or '#'";
      return false;
    }
  std::string hosts = "plate_solve_service=" + options.solveServiceUrl + "\n";
  if (!options.solveUser.empty()) hosts += "plate_solve_user=" + options.solveUser + "\n";
  if (!options.solvePasswordFile.empty())
    hosts += "plate_solve_password_file=" + options.solvePasswordFile + "\n";
  const struct {
    const char* what;
    bool written;
  } steps[] = {
      {"the automatic-run settings", SaveAutoRunSettings(SampleAutoRun(options, threads))},
      {"the processor settings", WriteCpuOnlySetting(1) && WriteCpuThreadCountSetting(threads)},
      {"the express-mode switches", !options.express || SaveExpressModeSettings(SampleExpress())},
      {"the plate-solve settings", WritePlateSolveSettings(false, SamplePlateSolve(night))},
      {"the service addresses",
       options.solveServiceUrl.empty() || WriteText("/service_hosts.txt", hosts)},
      {"the star catalog", WriteUcac4Zones(data + "/ucac4", night.catalog) &&
                               SaveStarCatalogSettings(SampleCatalog(data + "/ucac4"))},
      {"the report parameters", SaveReportPersons(SamplePersons(), false)},
      {"the known objects",
       WriteText("/MPCORB.DAT", MpcorbExcerpt(night)) && SaveKnownObjectSettings(known)},
  };
  for (const auto& step : steps)
    if (!step.written) {
      error = std::string(step.what) + " could not be written to '" + data + "'";
      return false;
    }
  SampleObservatory().Save();
  ObservatoryList saved;
  if (!saved.Load() || saved.Active() == nullptr) {
    error = "the observatory could not be written to '" + data + "'";
    return false;
  }
  if (!KeepToOwner(data)) {
    error = "the settings in '" + data + "' could not be made private";
    return false;
  }
  return true;
}
