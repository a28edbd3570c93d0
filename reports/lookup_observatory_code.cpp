#include "reports/lookup_observatory_code.h"

#include <string>

#include "foundation/printf_text.h"
#include "platform/message_box.h"
#include "platform/ui/win_types.h"
#include "reports/obs_codes_path.h"

namespace {

void OfferUpdate(platform::WindowHandle mainWindow, const std::string& question) {
  const int answer = platform::MessageBox(mainWindow, question, "Error", platform::MB_YESNO);
  if (answer == platform::IDYES)
    platform::SendMessage(mainWindow,
                          platform::MakeMessage(platform::ui::WM_COMMAND, kOpenObsCodesCommand));
}

}  // namespace

bool LookupObservatoryCode(platform::WindowHandle mainWindow, std::string_view code,
                           ObsCodeEntry& entry) {
  const ObsCodeLookupResult found = LookupStoredObsCode(code);
  switch (found.status) {
    case ObsCodeLookup::kFound:
      entry = found.entry;
      return true;
    case ObsCodeLookup::kNoList:
      OfferUpdate(mainWindow,
                  "Observatory codes need to be updated\r\nWould you like to update them now?");
      return false;
    case ObsCodeLookup::kNotFound:
      break;
  }
  OfferUpdate(mainWindow, PrintfText("Unable to find observatory with code '%s'\r\nWould you like "
                                     "to update the observatory code file?",
                                     std::string(code).c_str()));
  return false;
}
