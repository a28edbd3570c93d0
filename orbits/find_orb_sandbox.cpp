#include "orbits/find_orb_sandbox.h"

#include <filesystem>
#include <system_error>

#include "foundation/paths.h"
#include "foundation/printf_text.h"

namespace {

constexpr const char* kDataFiles[] = {
    "efindorb.txt", "elp82.dat",      "environ.def", "ffindorb.txt", "gauss.out",
    "geo_rect.txt", "guide.txt",      "jpl_eph.txt", "monte.txt",    "mpc_fmt.txt",
    "ObsCodes.htm", "ObsCodesF.html", "observe.txt", "observer.txt", "obslinks.htm",
    "ps_1996.dat",  "rfindorb.txt",   "rheader.htm", "rovers.txt",   "scopes.txt",
    "sigma.txt",    "sof.txt",        "sofv.txt",    "xdesig.txt",
};
constexpr const char* kEphemerisFile = "linux_p1550p2650.430";

}  // namespace

std::string GetFindOrbSandboxFolder(int index) {
  return DataFolderFile(PrintfText("/findorb_thread_%03i", index));
}

bool PrepareFindOrbSandbox(bool copyFiles, std::string_view executable, int index) {
  const std::string sandbox = GetFindOrbSandboxFolder(index);
  std::error_code ec;
  if (sandbox.empty() || (!std::filesystem::create_directories(sandbox, ec) && ec)) return false;
  if (!copyFiles) return true;
  const std::string source = GetDirectoryPart(executable);
  CopyFileBetweenFolders(source, GetFileNamePart(executable), sandbox, false);
  for (const char* name : kDataFiles) CopyFileBetweenFolders(source, name, sandbox, false);
  CopyFileBetweenFolders(source, kEphemerisFile, sandbox, true);
  return true;
}
