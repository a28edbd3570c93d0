#pragma once
// What the plate-solve client sends, built the way it builds it: xy lists, multipart bodies,
// concatenated batch files; and a loopback HTTP client with bounded waits for results.

#include <httplib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/unique_fd.h"
#include "solve_service/xy_list.h"

namespace solve_service::test {

inline constexpr std::string_view kBoundary =
    "---------------------------5162762053845219211291399795";

struct XyListShape {
  std::string ttype3 = "FLUX";
  int naxis1 = 16;
  int extraRows = 0;  // NAXIS2 claims this many rows more than the data holds
  bool imageSize = true;
};

// A FITS xy list as the client writes it: primary unit, BINTABLE extension, padded rows.
std::string XyListBytes(int width, int height, const std::vector<XyStar>& stars,
                        const XyListShape& shape = {});

// Stars at distinct positions; the first at (x0, y0).
std::vector<XyStar> Stars(int count, float x0 = 120, float y0 = 40);

using Fields = std::vector<std::pair<std::string, std::string>>;

// The upload body: the file part first, then the fields, then "submit" and the closing line.
std::string UploadBody(std::string_view file, const Fields& fields);
Fields SingleFields(
    std::string_view user, std::string_view digest,
    std::string_view serverInfo = "2x0x0.000000x0.000000x0.000000x0.000000x0.000000");

// What the batch header says of the reference image.
struct ReferenceImage {
  double ra = 187.5;  // degrees
  double dec = -0.5;
  double pixelScale = 2.0;  // arcseconds per pixel
  int width = 300;
  int height = 200;
};

// The concatenated batch file for a reference request, gzip-compressed.
std::string BatchFile(std::string_view id1, std::string_view id2,
                      const std::vector<std::string>& xyLists, const ReferenceImage& image = {});

// A loopback connection to port from the source address given (any of 127.0.0.0/8); its reads
// give up after 20 s, so a test never waits for ever. Not open when the connection failed.
UniqueFd OpenConnection(int port, std::string_view from = "127.0.0.1");
// Sends bytes and returns what arrives until the server closes; closed (when given) says
// whether it did close rather than fall silent.
std::string SendAndRead(int fd, std::string_view bytes, bool* closed = nullptr);

// Sends bytes as they stand on a fresh connection and returns everything the server answers
// until it closes; with a second part, that part goes out once the first answer arrived.
std::string RawExchange(int port, std::string_view request, std::string_view secondPart = {});

class ServiceClient {
 public:
  explicit ServiceClient(int port);
  httplib::Result Post(std::string_view path, const std::string& body);
  httplib::Result Get(std::string_view path);
  // Waits (bounded) until path answers 200 and returns the body; empty when it never did.
  std::string WaitFor(std::string_view path);
  // The body of an upload answer "OK [id1-id2]" as its two tokens; empty ones otherwise.
  static std::pair<std::string, std::string> RequestId(std::string_view answer);

 private:
  httplib::Client client_;
};

}  // namespace solve_service::test
