/*
 * Sets up, runs and finishes a plate solve, and strips plate solutions from image files. Start
 * fills the shared PlateSolveState from the stored settings or a caller's options; Run then picks
 * a reference image, settles downsample and mode, and calls the solving pass once or twice.
 * StartPlateSolveThread puts Run on its own thread, and the state stays busy until OnRunFinished
 * has logged the result and told the express chain. Stripping is separate from a run: it rewrites
 * a file's header and copies the bytes after it.
 */
#include "shell/runs/plate_solve_run.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "astrometry/optimal_solve_config.h"
#include "astrometry/plate_solve_settings.h"
#include "astrometry/plate_solve_state.h"
#include "astrometry/plate_solve_work_folder.h"
#include "astrometry/solution_targets.h"
#include "astrometry/star_quality_sampling.h"
#include "foundation/binary_io.h"
#include "foundation/sexagesimal_text.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/wcs_keywords.h"
#include "improc/progress_log.h"
#include "platform/atomic_file_writer.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr std::size_t kMaxNumberChars = 255;

struct HeaderNumber {
  double value = 0.0;
  // Kept apart from value because "-00" parses to -0.0, which is not less than zero.
  bool negative = false;
};

// Splits at every character that cannot belong to a number, so "'+45:30:36'" gives 45, 30 and 36.
// A slash ends the value even inside quotes.
std::vector<HeaderNumber> HeaderNumbers(std::string_view text) {
  std::vector<HeaderNumber> numbers;
  std::string current;
  auto close = [&] {
    if (!current.empty())
      numbers.push_back({std::strtod(current.c_str(), nullptr), current.front() == '-'});
    current.clear();
  };
  bool quoteSeen = false;
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == '/') break;
    if (c == '\'') {
      // The second quote closes the value, so "'12 30 00' 'junk 1 2'" yields three numbers, not
      // five.
      if (quoteSeen) break;
      quoteSeen = true;
      continue;
    }
    const bool numeric =
        (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
    if (!numeric)
      close();
    else if (current.size() < kMaxNumberChars)
      current += c;
  }
  close();
  return numbers;
}

// A null dialog or image set gives an empty list, so callers need to test only for emptiness.
std::vector<RunImageEntry> ImageList(const CSkyloomDlg* main) {
  if (!main || !main->imageSet) return {};
  return main->imageSet->RunEntries();
}

void Log(const CSkyloomDlg* main, std::string text) {
  if (main) SendPlateSolveLog(*main, std::move(text));
}

void ErrorBox(const CSkyloomDlg* main, std::string_view text) {
  platform::MessageBox(main ? main->GetSafeHwnd() : platform::WindowHandle{}, text, "Error",
                       platform::MB_OK);
}

// A format that uses only a is fine, because printf functions ignore surplus arguments. Text
// beyond 127 characters is cut off.
std::string Formatted(const char* format, double a, double b = 0.0) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

// The header's scale and the bounds searched around it, for the plate-solve log.
std::string HeaderScaleText(const HeaderPlateScale& scale, double lower, double upper) {
  char text[256];
  std::snprintf(text, sizeof text,
                "Plate scale from the FITS header=[%.2f] arcsec/pixel (FOCALLEN %g mm, %s %g um",
                scale.arcsecPerPixel, scale.focalMillimetres, scale.pixelKeyword.c_str(),
                scale.pixelMicrons);
  std::string line = text;
  // The parenthesis opened in the first format is still open here, so the binning lands inside it
  // and the next line closes it.
  if (scale.binning != 1.0) line += Formatted(", XBINNING %g", scale.binning);
  return line + Formatted("); searching [%.2f] to [%.2f]", lower, upper);
}

}  // namespace

// Any count of numbers other than one or three returns false and leaves out untouched. A single
// number is taken as degrees even for a right ascension, without wrapping.
bool ParseHeaderAngle(double& out, std::string_view text, bool isRA) {
  const std::vector<HeaderNumber> n = HeaderNumbers(text);
  if (n.size() == 1) {
    out = n[0].value;
    return true;
  }
  if (n.size() != 3) return false;
  const double a = std::trunc(n[0].value);
  const double m = std::trunc(n[1].value);
  const double s = n[2].value;
  if (isRA) {
    // Minutes and seconds must push away from zero in the same direction as the hours. For "-12 30
    // 00" that gives -12.5 h, or -187.5 degrees; adding 720 gives 532.5, which wraps to 172.5. The
    // shift is there because fmod keeps the sign of its dividend.
    const double t = a >= 0 ? a + m / 60.0 + s / 3600.0 : a - m / 60.0 - s / 3600.0;
    out = std::fmod(t / 24.0 * 360.0 + 720.0, 360.0);
    return true;
  }
  const double d = std::fabs(a) + m / 60.0 + s / 3600.0;
  // For "-00 30 00" the test a < 0 fails, and the sign flag alone turns 0.5 into -0.5.
  out = (a < 0 || n[0].negative) ? -d : d;
  return true;
}

// index is written only when the result is true. The count should be at least 1: choice 3 of an
// empty list would give -1.
bool ReferenceIndexForChoice(std::int32_t choice, std::int32_t count, std::int32_t& index) {
  switch (choice) {
    case 1:
      index = 0;
      return true;
    case 2:
      // An even count takes the later of the two middle images: 4 gives index 2.
      index = count / 2;
      return true;
    case 3:
      index = count - 1;
      return true;
    default:
      return false;
  }
}

void SettleDownsampleAndMode(std::int32_t& downsample, std::int32_t& mode,
                             std::int32_t proposedDownsample, std::int32_t proposedMode) {
  if (downsample == 0 && mode == 0) {
    downsample = proposedDownsample;
    mode = proposedMode;
  } else if (downsample == 0) {
    // With the mode fixed the proposal is ignored, even if it names another downsample: standard
    // goes with 4, any other mode with 2.
    downsample = mode == kStandardMode ? 4 : 2;
  } else if (mode == 0) {
    // The proposed mode belongs to the proposed downsample. With a proposal of 4 and standard, a
    // fixed 4 takes standard while a fixed 3 gets extended.
    mode = downsample == proposedDownsample ? proposedMode : kExtendedMode;
  }
}

// Both refusals return before the working values are written. The busy check comes first because a
// run thread may be using this state.
bool PlateSolveState::Start(const PlateSolveOptions* options) {
  if (busy) {
    ErrorBox(owner, "Plate solving in progress; please wait");
    return false;
  }
  // A folder from an earlier run must not carry over, so a caller that wants solved copies sets it
  // after Start and before Run.
  solutionFolder.clear();
  PlateSolveSettings settings;
  LoadPlateSolveSettings(settings, owner && owner->autoRunActive,
                         owner ? owner->AutoRunOverrides() : nullptr);
  // The options have no expected position of their own, so its source and text still come from the
  // settings.
  if (options) {
    settings.scaleLower = options->scaleLower;
    settings.scaleUpper = options->scaleUpper;
    settings.extractMode = options->extractMode;
    settings.downsample = options->downsample;
    settings.refImageChoice = options->refImageChoice;
    settings.narrowSearch = options->narrowSearch;
    settings.searchRadius = options->searchRadius;
    settings.solveAll = !options->onlyReference;
  }
  if (ImageList(owner).empty()) {
    ErrorBox(owner, "File list is empty -- cannot proceed");
    return false;
  }
  downsample = settings.downsample;
  extractMode = settings.extractMode;
  refImageChoice = settings.refImageChoice;
  // Two copies are kept because Run may overwrite the working bounds with those from the header
  // and needs the settings' bounds again for its retry.
  scaleLower = settingsScaleLower = settings.scaleLower;
  scaleUpper = settingsScaleUpper = settings.scaleUpper;
  headerScale.reset();
  // A header scale would override the bounds in Run, so it is read only when they come from the
  // settings.
  if (!options) ReadScaleFromHeader();
  useExpected = settings.narrowSearch;
  expectedRA = expectedDec = 0.0;
  hasExpected = false;
  if (useExpected) {
    searchRadius = settings.searchRadius;
    if (settings.expectedSource == 0) {
      ReadExpectedFromHeader();
    } else if (settings.expectedSource == 1) {
      const std::optional<RaDec> position = ParseCoordinatePair(settings.expectedText);
      if (position) {
        expectedRA = position->ra;
        expectedDec = position->dec;
      }
      // useExpected can be true while hasExpected is false, for instance when the text does not
      // parse.
      hasExpected = position.has_value();
    }
  }
  solveAll = settings.solveAll;
  return true;
}

// Both angles must come from the same keyword pair, and the first pair that parses wins. The
// coordinates count only while hasExpected is true, since a failed pair may already have written a
// right ascension.
void PlateSolveState::ReadExpectedFromHeader() {
  const std::vector<RunImageEntry> entries = ImageList(owner);
  if (entries.empty()) return;
  FitsFile header;
  hasExpected = false;
  if (header.Read(entries.front().path, false)) {
    static constexpr std::string_view kPairs[][2] = {
        {"OBJCTRA", "OBJCTDEC"}, {"OBJRA", "OBJDEC"}, {"RA", "DEC"}};
    for (const auto& pair : kPairs) {
      const auto ra = header.Lookup(pair[0]);
      const auto dec = header.Lookup(pair[1]);
      if (!ra || !dec) continue;
      if (ParseHeaderAngle(expectedRA, *ra, true) && ParseHeaderAngle(expectedDec, *dec, false)) {
        hasExpected = true;
        break;
      }
    }
  }
  // A position of exactly 0, 0 counts as none, even when a pair parsed.
  if (expectedRA == 0.0 && expectedDec == 0.0) hasExpected = false;
}

void PlateSolveState::ReadScaleFromHeader() {
  headerScale.reset();
  const std::vector<RunImageEntry> entries = ImageList(owner);
  FitsFile header;
  if (!entries.empty() && header.Read(entries.front().path, false))
    headerScale = ReadHeaderPlateScale(header);
}

bool PlateSolveState::Run() {
  return pass ? Run(pass) : Run(PlateSolve_RetrieveSolution);
}

// The result is the state's solved flag, which the pass sets; the pass's own return value is not
// used. With an owner, the finished message goes out on both ways of returning.
bool PlateSolveState::Run(const PlateSolvePass& pass) {
  abortRequested = false;
  failureReason.clear();
  if (!solutionFolder.empty() && owner) {
    if (std::optional<std::string> failure =
            CopyImagesToSolutionFolder(*owner, ImageList(owner), solutionFolder)) {
      failureReason = std::move(*failure);
      // No pass has run yet, so solved could still hold the result of an earlier run.
      solved = false;
      SendPlateSolveRunFinished(*owner);
      return false;
    }
  }
  Log(owner, "Identifying reference image...");
  const auto count = static_cast<std::int32_t>(ImageList(owner).size());
  std::int32_t reference = 0;
  // Any choice other than 1 to 3 leaves the pick to the star quality sampling. Without an owner
  // the reference stays 0.
  if (!ReferenceIndexForChoice(refImageChoice, count, reference) && owner)
    SampleStarQuality(*owner, *owner, owner->SkyBackground(), reference, false);
  Log(owner, "Index of reference image=[" + std::to_string(reference) + "]");

  std::int32_t proposedDownsample = 4, proposedMode = kStandardMode;
  if (owner)
    DetermineOptimal(*owner, *owner, owner->SkyBackground(), reference, proposedDownsample,
                     proposedMode);
  SettleDownsampleAndMode(downsample, extractMode, proposedDownsample, proposedMode);

  if (headerScale) {
    // A header scale of 10.50 is searched from 9.45 to 11.55, even where that lies outside the
    // settings' bounds.
    scaleLower = headerScale->arcsecPerPixel * (1.0 - kHeaderScaleMargin);
    scaleUpper = headerScale->arcsecPerPixel * (1.0 + kHeaderScaleMargin);
    Log(owner, HeaderScaleText(*headerScale, scaleLower, scaleUpper));
  }
  bool retry = false;
  double plateScale = 0.0;
  failureReason.clear();
  pass(*this, reference, retry, plateScale);
  DeleteOpsFolder();
  // The flag is not looked at again after the second pass, so there is at most one retry. It swaps
  // the mode and takes the matching downsample: extended with 3 becomes standard with 4.
  if (retry) {
    const bool wasStandard = extractMode == kStandardMode;
    extractMode = wasStandard ? kExtendedMode : kStandardMode;
    downsample = wasStandard ? 2 : 4;
    Log(owner, "Retrying with mode=[" + std::to_string(extractMode) + "] downsample=[" +
                   std::to_string(downsample) + "]");
    if (headerScale) {
      // the header may be wrong (a reducer it does not know of, say)
      scaleLower = settingsScaleLower;
      scaleUpper = settingsScaleUpper;
      Log(owner, Formatted("Plate scale bounds of the settings=[%.2f] to [%.2f] arcsec/pixel",
                           scaleLower, scaleUpper));
    }
    // Without this reset, a scale left by the first pass could be logged as the found one.
    plateScale = 0.0;
    failureReason.clear();
    pass(*this, reference, retry, plateScale);
    DeleteOpsFolder();
  }
  if (solved && plateScale > 0.01) Log(owner, Formatted("Found plate scale=[%.2f]", plateScale));
  if (owner) SendPlateSolveRunFinished(*owner);
  return solved;
}

// busy is cleared last, so refreshWindows still sees a busy state and a Start made from it is
// refused.
void PlateSolveState::OnRunFinished(const std::function<void()>& refreshWindows) {
  Log(owner, solved ? "Plate solving finished OK." : "Plate solving failed.");
  if (!solved && !failureReason.empty()) Log(owner, "Reason: " + failureReason);
  if (accountRefused.exchange(false)) servicePassword.reset();  // asked again at the next Start
  if (refreshWindows) refreshWindows();
  if (owner && owner->ExpressChainInStep()) {
    if (solved) {
      SendProgressLog(*owner, "Plate solve completed OK");
      SendClosePlateSolveProgress(*owner);
    } else {
      SendProgressLog(*owner, "Error: Plate solving failed");
      if (!failureReason.empty()) SendProgressLog(*owner, "Reason: " + failureReason);
    }
    // Solved copies replace the set for the next step; the images themselves were only read.
    if (solved && !solutionFolder.empty())
      owner->PostExpressStep(1, solutionFolder);
    else
      owner->PostExpressStep(0);
  }
  busy = false;
}

int PlateSolveThreadProc(PlateSolveState& state) {
  state.Run();
  return 0;
}

void StartPlateSolveThread(PlateSolveState& state) {
  // A finished thread stays joinable until joined, and assigning over a joinable std::thread
  // terminates the program.
  if (state.runThread.joinable()) state.runThread.join();
  state.busy = true;
  // Set before the thread starts; set afterwards, it could overwrite the false stored by a run
  // that ended quickly.
  state.threadRunning = true;
  // The thread holds only a reference, so the state must outlive it.
  state.runThread = std::thread([&state] {
    PlateSolveThreadProc(state);
    state.threadRunning = false;
  });
  state.runThreadId =
      static_cast<std::uint32_t>(std::hash<std::thread::id>{}(state.runThread.get_id()));
}

// Everything after the primary header, including any extensions, is carried over byte for byte.
bool StripWCSFromImageFile(const CSkyloomDlg& main, std::string_view path) {
  FitsFile header;
  if (!header.Read(path, false)) {
    SendPlateSolveLog(main, "Unable to read FITS header");
    return false;
  }
  const auto bytes = ReadWholeFile(path, std::numeric_limits<std::uint64_t>::max());
  // A file shorter than its header would make the range copied below start past the end.
  if (!bytes || static_cast<std::int64_t>(bytes->size()) < header.headerSize()) {
    SendPlateSolveLog(main, "Unable to read image data");
    return false;
  }
  RemoveWCSKeywords(header);
  std::vector<unsigned char> out;
  header.WriteHeader(out);
  // The copy must begin where the header ended in the file as read, not at the length of the new
  // header.
  out.insert(out.end(), bytes->begin() + header.headerSize(), bytes->end());
  AtomicFileWriter writer;
  const std::string target(path);
  // The checks run left to right, so a write-protected file is refused before the writer opens,
  // and Commit is reached only after a full write.
  if (::access(target.c_str(), W_OK) != 0 || !writer.Open(path) || !writer.Write(out) ||
      !writer.Commit()) {
    SendPlateSolveLog(main, "Unable to open file for writing");
    return false;
  }
  return true;
}

// Stops at the first failure; files already handled stay stripped. An empty list succeeds.
bool CSkyloomDlg::StripWCSFromImageFiles() {
  const std::vector<RunImageEntry> entries = ImageList(this);
  const auto n = static_cast<int>(entries.size());
  for (int i = 0; i < n; ++i) {
    if (entries[i].path.empty()) {
      platform::MessageBox(GetSafeHwnd(), "GetImageFilename(...) failed", "Info", platform::MB_OK);
      return false;
    }
    SendPlateSolveLog(
        *this, "[" + std::to_string(i + 1) + "/" + std::to_string(n) + "] " + entries[i].path);
    if (!StripWCSFromImageFile(*this, entries[i].path)) return false;
  }
  return true;
}
