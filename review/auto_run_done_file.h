#pragma once
// done.txt: the summary an automatic run leaves in its output folder once it has finished,
// and the reader that gives the report writers a dataset's observer.

#include <optional>
#include <string>
#include <string_view>

#include "review/night_site.h"

class FitsFile;
class ImgFrame;
struct EvalHeaderNumbers;

namespace review {

struct DoneFileValues {
  // The tracker run's duration; none when the run did not start the tracker or has no metadata.
  std::optional<int> trackSeconds;
  bool fastTracks = false;  // the fast tracker's list holds a track
  // The first frame (or the first image loaded for them); all 0 without one.
  double dateObs = 0.0;
  double widthArcmin = 0.0, heightArcmin = 0.0, diagArcmin = 0.0;
  double centreRa = 0.0, centreDec = 0.0;
  double plateScale = 0.0;
  // The image evaluation's numbers; none when the set was not evaluated (their lines are left out).
  std::optional<double> limitingMagnitude, plateResidual, fwhm;
  // The run's first frame's cards; a line only for a card that is there.
  std::optional<std::string> observer, targetName;
  std::optional<int> observatoryId;
  std::optional<NightSite> site;  // the observatory in force
};

// The number in a header card's value, 0 when the card is missing.
double HeaderCardNumber(const FitsFile& header, std::string_view keyword);
// Time, footprint, centre, plate scale and the three evaluation numbers its header holds.
void FillFrameValues(DoneFileValues& values, const ImgFrame& frame);
// The image evaluation's three numbers for the run's first image, when that image is the one
// evaluated and its header lacks them (the set was loaded again from its files since).
void FillEvalNumbers(DoneFileValues& values, const FitsFile* header, std::string_view firstPath,
                     const EvalHeaderNumbers& numbers);
// OBSERVER and TAR_NAME of the run's first frame.
void FillHeaderNames(DoneFileValues& values, const FitsFile& header);

// The whole text, every line ending in "\r\n".
std::string DoneFileText(const DoneFileValues& values);
// Through a temporary file and a rename; false when it cannot be written.
bool WriteDoneFile(std::string_view path, const DoneFileValues& values);

// The value of the first line whose key is exactly OBSERVER, at most 1023 characters; observer
// is left as it is when there is none. False only when the file cannot be read.
bool ReadDoneFileObserver(std::string_view path, std::string& observer);

}  // namespace review
