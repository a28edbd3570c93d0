#include "reports/lookup_observatory_code.h"

#include <string>

#include "foundation/printf_text.h"
#include "platform/message_box.h"
#include "reports/obs_codes_path.h"

namespace {

void OfferUpdate(platform::WindowHandle owner, const std::string& question,
                 const std::function<void()>& openObsCodes) {
  const int answer = platform::MessageBox(owner, question, "Error", platform::MB_YESNO);
  if (answer == platform::IDYES && openObsCodes) openObsCodes();
}

}  // namespace

bool LookupObservatoryCode(platform::WindowHandle owner, std::string_view code, ObsCodeEntry& entry,
                           const std::function<void()>& openObsCodes) {
  const ObsCodeLookupResult found = LookupStoredObsCode(code);
  switch (found.status) {
    case ObsCodeLookup::kFound:
      entry = found.entry;
      return true;
    case ObsCodeLookup::kNoList:
      OfferUpdate(owner,
                  "Observatory codes need to be updated\r\nWould you like to update them now?",
                  openObsCodes);
      return false;
    case ObsCodeLookup::kNotFound:
      break;
  }
  OfferUpdate(owner,
              PrintfText("Unable to find observatory with code '%s'\r\nWould you like to update "
                         "the observatory code file?",
                         std::string(code).c_str()),
              openObsCodes);
  return false;
}
