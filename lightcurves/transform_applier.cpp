/*
 * Turns the magnitudes of an observation file into transformed ones in stages linked by the step
 * callback. Start validates the input, loads coefficients_ and queues the chart identifiers;
 * DownloadChart then takes one identifier per call, and step 0 asks for the next call until an
 * empty queue posts step 1. ProcessObservations rereads the file, solves band by band with the
 * nearest observations of the other bands, and writes the results. The worker fills its record in
 * charts_ while busy_ is set, and ProcessObservations joins it before reading the charts.
 */
#include "lightcurves/transform_applier.h"

#include <iterator>

#include "foundation/checked_file_write.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "lightcurves/aavso_request.h"
#include "lightcurves/tag_text.h"
#include "photometry/band_table.h"

namespace {

// Start, ReadObservations and WriteResults each read this file anew, so it must stay unchanged
// until the results are written; otherwise the charts, observations and copied header could come
// from different contents.
constexpr const char* kTempFile = "temp_transform_obs_file.txt";
constexpr const char* kResultsFile = "transform_results.txt";
// One response file serves all charts, which works because downloads run one at a time and each is
// parsed before busy_ is cleared.
constexpr const char* kChartResponse = "response_aavso_chart_data.txt";

std::string DataFile(const char* name) {
  return DataFolderFile(std::string("/") + name);
}

double Slot(const ChartStar& s, int band) {
  // A band outside the chart slots reads 0.0, the value HeaderColourRule takes to mean that no
  // magnitude is known.
  return band >= 0 && static_cast<std::size_t>(band) < kChartSlots ? s.mag[band] : 0.0;
}
double ErrSlot(const ChartStar& s, int band) {
  return band >= 0 && static_cast<std::size_t>(band) < kChartSlots ? s.err[band] : 0.0;
}

// The value after key in notes up to the next '|', as the comparison lookup reads it.
std::optional<double> NotesReference(std::string_view notes, std::string_view key) {
  const std::size_t at = FindNoCase(notes, key);
  if (at == std::string_view::npos) return std::nullopt;
  // The extra 1 skips the '=' and the min keeps substr in range when the key ends the notes. For
  // "|CREFMAG=13.100|VMAG" the key is at 1, start is 1 + 7 + 1 = 9, the next bar is at 15, and the
  // six characters "13.100" are read. Without a closing bar the value runs to the end of the
  // notes.
  const std::size_t start = std::min(notes.size(), at + key.size() + 1);
  const std::string_view value = notes.substr(start, notes.find('|', start) - start);
  if (value.empty()) return 0.0;
  return ReadLeadingDouble(value);
}

// One way to correct a band from a colour given in the file header. The member pointers pick the
// flag and the colour to read from header_, so HeaderColourRule can treat all rows with the same
// code.
struct ColourRule {
  int band;
  bool ObservationHeaderValues::*present;
  double ObservationHeaderValues::*colour;
  int coefficient;
  int x, y;  // the comparison colour Xc − Yc
};
// Row order is priority, since the first usable row wins: band 2 tries the bv colour, then vr,
// then vi.
constexpr ColourRule kColourRules[] = {
    {1, &ObservationHeaderValues::bvPresent, &ObservationHeaderValues::bvColor, 4, 1, 2},
    {2, &ObservationHeaderValues::bvPresent, &ObservationHeaderValues::bvColor, 5, 1, 2},
    {2, &ObservationHeaderValues::vrPresent, &ObservationHeaderValues::vrColor, 7, 2, 3},
    {2, &ObservationHeaderValues::viPresent, &ObservationHeaderValues::viColor, 11, 2, 4},
    {3, &ObservationHeaderValues::vrPresent, &ObservationHeaderValues::vrColor, 8, 2, 3},
    {3, &ObservationHeaderValues::viPresent, &ObservationHeaderValues::viColor, 12, 2, 4},
    {4, &ObservationHeaderValues::viPresent, &ObservationHeaderValues::viColor, 10, 2, 4},
};

}  // namespace

const TransformObservation* FindNearestObservation(double date, const BandMaps& maps, int band) {
  if (band < 0 || band >= kBandMapCount || maps[band].empty()) return nullptr;
  const BandMap& map = maps[band];
  auto it = map.lower_bound(date);
  // The empty map was ruled out above, so there is an element before end().
  if (it == map.end()) return std::prev(it)->second;
  if (it == map.begin()) return it->second;
  const auto before = std::prev(it);
  // With dates 1.0 and 2.0 and a wanted date of 1.4, lower_bound gives 2.0; the distances are 0.4
  // and 0.6, so the observation at 1.0 is returned.
  return date - before->first <= it->first - date ? before->second : it->second;
}

TransformApplier::TransformApplier(TransformLog log, std::function<void(int)> step,
                                   std::string host)
    : log_(std::move(log)), step_(std::move(step)), host_(std::move(host)) {}

TransformApplier::~TransformApplier() {
  // The request holds the address of this flag, so it is raised before the join. The join itself
  // is required: the worker uses members of this object, and destroying a joinable std::thread
  // ends the program.
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
}

bool TransformApplier::Start() {
  if (busy_) {
    log_("Transformations: a chart download is in progress -- please wait.");
    return false;
  }
  // A finished thread stays joinable until joined. Joining here also ensures that the last worker
  // has left its callback before the members it used are reset.
  if (thread_.joinable()) thread_.join();
  const auto lines = ReadTextLines(DataFile(kTempFile));
  std::optional<std::string> delimiter;
  for (std::size_t k = 0; lines && k < lines->size() && !delimiter; ++k)
    delimiter = DelimiterOfLine((*lines)[k]);
  // This also catches a file that could not be read, since the loop above then finds nothing; past
  // this point lines can be dereferenced.
  if (!delimiter) {
    log_("Unable to find delimiter (missing #DELIM)");
    return false;
  }
  runDelimiter_ = *delimiter;
  chartIds_.clear();
  log_("Counting observations...");
  ObservationCounts counts;
  // This pass gathers the counts and the chart identifiers but keeps no observations; the set
  // reduces repeated identifiers to one download each.
  ObservationPass pass{runDelimiter_, &counts, nullptr, nullptr, &chartIds_, nullptr, log_};
  for (const std::string& line : *lines) ParseObservationLine(line, pass);
  log_(PrintfText("Number of observations not yet transformed: [%i]", counts.toTransform));
  if (counts.toTransform == 0) {
    log_("Error: There must be at least one non-transformed observation.");
    return false;
  }
  log_("Extracting transformation coefficients...");
  if (!ReadCoefficients()) {
    log_("Unable to extract transformation coefficients.");
    return false;
  }
  charts_.clear();
  log_("Downloading charts...");
  log_("------ Chart IDs ------");
  for (const std::string& id : chartIds_) log_(PrintfText("\t[%s]", id.c_str()));
  log_("------ Chart IDs ------");
  chartQueue_.assign(chartIds_.begin(), chartIds_.end());
  // With no identifiers queued this posts step 1 before Start returns, so the callback must cope
  // with being called from inside Start.
  DownloadChart();
  return true;
}

bool TransformApplier::ReadCoefficients() {
  coefficients_.clear();
  const bool fromFile = settings_.coefficientSource == 1;
  const auto lines = ReadTextLines(fromFile ? settings_.coefficientsPath : DataFile(kTempFile));
  if (!lines) {
    log_(fromFile ? "Unable to open the specified coefficients file."
                  : "Unable to open observation file.");
    return false;
  }
  // The current section carries over from line to line, so a name under the coefficients heading
  // and the same name under the error heading fill the value and the error of one entry. Before
  // the first heading the section is -1.
  int section = -1;
  for (const std::string& line : *lines) {
    if (!fromFile) {
      ParseCoefficientHeaderLine(line, coefficients_);
      continue;
    }
    const int header = CoefficientSectionOfLine(line);
    if (header >= 0)
      section = header;
    else
      ParseCoefficientFileLine(line, section, coefficients_);
  }
  if (coefficients_.empty()) {
    log_("No coefficients were found.");
    return false;
  }
  for (const auto& [index, c] : coefficients_)
    log_(PrintfText("[%s] = [Value=%f, Error=%f]", CoefficientNameFromIndex(index).c_str(), c.value,
                    c.error));
  return true;
}

void TransformApplier::DownloadChart() {
  if (chartQueue_.empty()) {
    log_("Finished downloading charts.");
    step_(1);
    return;
  }
  const std::string id = chartQueue_.front();
  chartQueue_.pop_front();
  ChartRecord& chart = ChartOf(charts_, id);
  if (busy_) {
    log_("DownloadChart: Already in progress -- please wait.");
    return;
  }
  // Assigning to a std::thread that is still joinable ends the program, so the previous worker is
  // joined first; with busy_ clear it has at most its callback left to finish.
  if (thread_.joinable()) thread_.join();
  // Set before the thread exists, so Downloading() is already true when this call returns.
  busy_ = true;
  thread_ = std::thread([this, id, &chart] { DownloadChartThread(id, &chart); });
}

void TransformApplier::DownloadChartThread(std::string id, ChartRecord* chart) {
  // Stays true for an empty, "na" or refused identifier, so the run goes on without that chart. A
  // failed request makes it false, no step is posted, and the run stops there.
  bool ok = true;
  if (!id.empty() && !EqualsNoCase(id, "na")) {
    if (!IsSafeChartId(id)) {
      // Only letters and digits go into the request path.
      log_("Chart identifier refused (letters and digits only, at most 20): [" + Cut(id, 63) + "]");
    } else {
      log_(PrintfText("Connecting to [%s]...", host_.c_str()));
      AavsoRequest request;
      request.host = host_;
      request.path = ChartRequestPath(id);
      request.responseFile = DataFile(kChartResponse);
      request.cancel = &cancel_;
      ok = RunAavsoRequest(request, log_);
      if (ok) {
        if (const auto text = ReadTextLines(DataFile(kChartResponse))) {
          std::string whole;
          for (const std::string& line : *text) whole.append(line).append("\n");
          ParseChartStars(*chart, whole);
        } else {
          log_("Unable to open downloaded chart file.");
        }
      }
    }
  }
  // Cleared before the step is posted, because the owner may answer at once and DownloadChart
  // turns back while busy_ is set.
  busy_ = false;
  // The callback has to pass the step to another thread: calling DownloadChart from here would
  // make this thread join itself.
  if (ok) step_(0);
}

bool TransformApplier::ReadObservations(BandMaps& maps,
                                        std::vector<std::unique_ptr<TransformObservation>>& all) {
  const auto lines = ReadTextLines(DataFile(kTempFile));
  if (!lines) return false;
  header_ = ObservationHeaderValues{};
  for (const std::string& line : *lines) {
    if (const auto d = DelimiterOfLine(line)) {
      delimiter_ = *d;
      log_(PrintfText("Found delimiter=[%s]", delimiter_.c_str()));
    }
    auto record = std::make_unique<TransformObservation>();
    ObservationPass pass{delimiter_, nullptr, record.get(), &header_, &chartIds_, &charts_, log_};
    if (!ParseObservationLine(line, pass)) continue;
    BandMap& map = maps[static_cast<std::size_t>(record->band)];
    // Dates are compared exactly and within one band, so the first of two equal dates is kept,
    // while observations in different bands may share a date.
    if (map.contains(record->date)) {
      log_(PrintfText("Duplicate observation: Date=[%.5f]", record->date));
      continue;
    }
    // The map borrows the record and the vector owns it. Moving the unique_ptr leaves the record
    // at its address, so these pointers stay valid while the vector grows, but not after it is
    // gone.
    map.emplace(record->date, record.get());
    all.push_back(std::move(record));
  }
  return true;
}

std::optional<CompRecords> TransformApplier::FindCompStar(const TransformObservation& o) const {
  // A reference in the notes takes precedence over the chart, so such an observation needs no
  // chart at all.
  if (FindNoCase(o.notes, "CREFMAG") != std::string_view::npos) {
    // A record of this observation alone: only its own band's slot is known.
    CompRecords r;
    r.check = ChartStar{};
    if (o.band >= 0 && static_cast<std::size_t>(o.band) < kChartSlots) {
      r.comparison.mag[o.band] = NotesReference(o.notes, "CREFMAG").value_or(0.0);
      r.check->mag[o.band] = NotesReference(o.notes, "KREFMAG").value_or(0.0);
    }
    return r;
  }
  const ChartStar* comparison = FindChartStar(charts_, o.chart, o.comparisonName);
  if (!comparison) {
    log_(PrintfText("Unable to locate comp star for observation with date [%f]", o.date));
    return std::nullopt;
  }
  CompRecords r{*comparison, std::nullopt};
  // A missing check star is no obstacle: nothing is computed from it, and its details are written
  // as zeros.
  if (const ChartStar* check = FindChartStar(charts_, o.chart, o.checkName)) r.check = *check;
  return r;
}

double TransformApplier::Coefficient(int index) const {
  const auto c = coefficients_.find(index);
  return c == coefficients_.end() ? 0.0 : c->second.value;
}

void TransformApplier::Transform(TransformObservation& target, const BandMaps& maps) const {
  for (const SolverCandidate& candidate : CandidatesFor(target.band)) {
    if (!Admits(candidate, settings_.method)) continue;
    const SolverInfo& info = InfoOf(candidate.solver);
    // Indexed by band, which is why ProcessObservations passes on bands 0 to 4 alone.
    std::array<const TransformObservation*, 5> used{};
    bool fits = true;
    for (int band : info.bands)
      used[band] = band == target.band ? &target : FindNearestObservation(target.date, maps, band);
    for (int band : info.bands) fits = fits && used[band];
    for (int c : info.coefficients) fits = fits && coefficients_.contains(c);
    if (!fits) continue;
    SolverInput in;
    for (int band : info.bands) {
      const auto records = FindCompStar(*used[band]);
      // Without a comparison star the search ends here, with no further candidates and no header
      // colour rule; the target stays untransformed.
      if (!records) return;
      in.mag[band] = used[band]->magnitude;
      in.cmag[band] = used[band]->comparisonInstMag;
      // Each band takes the reference of its own observation, since the bands may have been
      // measured against different comparison stars.
      in.ref[band] = Slot(records->comparison, band);
    }
    std::vector<double> k;
    for (int c : info.coefficients) k.push_back(Coefficient(c));
    const SolverOutcome out = RunSolver(candidate.solver, in, k);
    // Reported, but the last value the solver gave is still stored as the result.
    if (!out.converged)
      log_(PrintfText("Unable to reach convergence for observation with date [%f]", target.date));
    target.transformedMagnitude = out.value[target.band];
    target.transformed = true;
    return;
  }
  if (HeaderColourRule(target)) return;
  log_(PrintfText("Unable to find a suitable transform for observation with date=[%f]",
                  target.date));
}

bool TransformApplier::HeaderColourRule(TransformObservation& target) const {
  if (settings_.method != TransformMethod::kRecommended &&
      settings_.method != TransformMethod::kAutomatic)
    return false;
  std::optional<CompRecords> records;
  for (const ColourRule& rule : kColourRules) {
    if (rule.band != target.band || !(header_.*rule.present) ||
        !coefficients_.contains(rule.coefficient))
      continue;
    // Looked up once, at the first row that fits, so a missing comparison star is logged once and
    // not for each row.
    if (!records) records = FindCompStar(target);
    if (!records) return true;  // logged; the target stays as it was
    const double xc = Slot(records->comparison, rule.x), yc = Slot(records->comparison, rule.y);
    // A record built from notes fills just the slot of its own band, so one side of the colour is
    // zero there and the row is passed over.
    if (xc == 0.0 || yc == 0.0) continue;  // the record must hold both bands
    // With magnitude 13.0, coefficient -0.05, header colour 0.6 and comparison magnitudes 11.65
    // and 11.02, the result is 13.0 - 0.05 * (0.6 - 0.63) = 13.0015.
    target.transformedMagnitude =
        target.magnitude + Coefficient(rule.coefficient) * (header_.*rule.colour - (xc - yc));
    target.transformed = true;
    return true;
  }
  return false;
}

void TransformApplier::PrintCharts() const {
  log_("------ Charts -----");
  for (const auto& [id, chart] : charts_) {
    log_(PrintfText("Chart ID=[%s]", id.c_str()));
    log_("\tStars:");
    for (const auto& star : chart.stars) {
      log_(PrintfText("\tAUID=[%s] Label=[%s]", star->auid.c_str(), star->label.c_str()));
      for (std::size_t k = 0; k < kChartSlots; ++k)
        if (star->mag[k] >= 0.0001)
          log_(PrintfText("\t  [%s] mag=[%f] err=[%f]",
                          BandNameFromIndex(static_cast<int>(k)).c_str(), star->mag[k],
                          star->err[k]));
    }
  }
  log_("------ Charts -----");
}

void TransformApplier::PrintBandMaps(const BandMaps& maps) const {
  log_("------PrintArrayFilter------");
  for (int band = 0; band < kBandMapCount; ++band) {
    if (maps[band].empty()) continue;
    log_(PrintfText("Filter=[%s]", BandNameFromIndex(band).c_str()));
    for (const auto& [date, o] : maps[band])
      log_(PrintfText("[%s] [%f] [%f] [%f] [%s]", o->starName.c_str(), date, o->magnitude,
                      o->magnitudeError, o->chart.c_str()));
  }
  log_("------PrintArrayFilter------");
}

bool TransformApplier::ProcessObservations() {
  // The last worker may still be returning from its callback when the processing step arrives.
  if (thread_.joinable()) thread_.join();
  log_("Processing observations...");
  BandMaps maps;
  std::vector<std::unique_ptr<TransformObservation>> all;
  if (!ReadObservations(maps, all)) {
    log_("Unable to extract observations.");
    return false;
  }
  PrintCharts();
  PrintBandMaps(maps);
  // Other bands are not solved but stay in the list, so ResultLine still sees them.
  for (const auto& o : all)
    if (o->band >= 0 && o->band <= 4) Transform(*o, maps);
  WriteResults(all);
  log_("Transformation completed.");
  return true;
}

std::string TransformApplier::ResultsHeader(const std::vector<std::string>& input) const {
  std::string text;
  bool coefficientsWritten = false;
  for (const std::string& line : input) {
    if (line.empty() || line[0] != '#') continue;
    if (FindNoCase(line, "#SOFTWARE") != std::string::npos) {
      text.append(PrintfText("#SOFTWARE=Varnu %s\r\n", VARNU_VERSION_TEXT));
      continue;
    }
    // The coefficients go in just ahead of the column line, once; a file without that line gets
    // them after the loop.
    if (!coefficientsWritten && FindNoCase(line, "#NAME") != std::string::npos) {
      text.append(CoefficientLines(coefficients_));
      coefficientsWritten = true;
    }
    // Coefficient lines of the input are dropped, as the ones in use are written from
    // coefficients_ and would otherwise appear twice.
    if (IsCoefficientHeaderLine(line)) continue;
    text.append(line).append("\r\n");
  }
  if (!coefficientsWritten) text.append(CoefficientLines(coefficients_));
  return text;
}

std::string TransformApplier::ResultLine(const TransformObservation& o) const {
  const auto records = FindCompStar(o);
  // An observation without a comparison star leaves no trace in the results, not even its original
  // line.
  if (!records) return {};
  std::string text;
  if (settings_.showOriginal) text.append("#").append(o.line).append("\r\n");
  if (!o.transformed)
    return text.append(PrintfText(
        "#Unable to find suitable transform (or missing a coefficient) for observation with "
        "date %.5f\r\n",
        o.date));
  const std::string cname = Cut(o.comparisonName, 63), kname = Cut(o.checkName, 63);
  const bool noComparison = cname.empty() || EqualsNoCase(cname, "ENSEMBLE");
  const bool noCheck = kname.empty() || EqualsNoCase(kname, "na");
  const std::string fields[] = {o.starName,
                                PrintfText("%.6f", o.date),
                                PrintfText("%.3f", o.transformedMagnitude),
                                PrintfText("%.3f", o.magnitudeError),
                                BandNameFromIndex(o.band),
                                "YES",
                                o.measurementType,
                                cname,
                                noComparison ? "na" : PrintfText("%.3f", o.comparisonInstMag),
                                kname,
                                noCheck ? "na" : PrintfText("%.3f", o.checkMagnitude),
                                o.airmass == 0.0 ? "na" : PrintfText("%.4f", o.airmass),
                                o.group,
                                o.chart};
  // Every field is followed by the delimiter, the last one too, so the notes appended below become
  // the fifteenth column.
  for (const std::string& f : fields) text.append(f).append(delimiter_);
  const bool noNotes = o.notes.empty() || EqualsNoCase(o.notes, "na");
  // Existing notes are kept as they are; details are written only in place of empty or "na" notes.
  if (settings_.appendDetails && noNotes) {
    // For magnitude 12.0, reference 11.02 and comparison reading -6.0, VMAGINS is 12.0 - (11.02 +
    // 6.0) = -5.02.
    const double ref = Slot(records->comparison, o.band);
    const ChartStar none;
    const ChartStar& check = records->check ? *records->check : none;
    text.append(PrintfText(
        "|VMAGINS=%.3f|VERR=%.3f|CREFMAG=%.3f|CREFERR=%.3f|KREFMAG=%.3f|"
        "KREFERR=%.3f",
        o.magnitude - (ref - o.comparisonInstMag), o.magnitudeError, ref,
        ErrSlot(records->comparison, o.band), Slot(check, o.band), ErrSlot(check, o.band)));
  } else {
    text.append(o.notes);
  }
  return text.append("\r\n");
}

void TransformApplier::WriteResults(
    const std::vector<std::unique_ptr<TransformObservation>>& all) const {
  const std::string path = DataFile(kResultsFile);
  const auto input = ReadTextLines(DataFile(kTempFile));
  if (!input) log_("Unable to open input file for reading");
  std::string text = input ? ResultsHeader(*input) : std::string();
  for (const auto& o : all) text.append(ResultLine(*o));
  // A result that tests true means the write failed.
  if (WriteWholeFile(path, text, "")) log_("Unable to open output file for writing");
}
