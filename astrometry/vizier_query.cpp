/*
 * Builds the text of a catalog request, posts it and stores the reply in the data folder, with a
 * progress window open for the length of the transfer. PostVizierQuery does the transfer:
 * ReplySink receives the head and the data, writes them through an atomic writer and remembers why
 * it refused to go on. The file is committed only after a good transfer. FailureText then turns
 * the sink's reason or the transport error into one message. QueryVizier is the catalog's way in
 * and fills a VizierPost from its settings.
 */
#include "astrometry/vizier_query.h"

#include <algorithm>

#include "astrometry/catalog_star.h"
#include "astrometry/star_catalog.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/run_status_port.h"
#include "foundation/service_hosts.h"
#include "improc/progress_log.h"
#include "platform/atomic_file_writer.h"
#include "platform/http.h"
#include "platform/message_box.h"
#include "platform/messages.h"

namespace http = platform::http;

namespace {

constexpr std::size_t kPieceBytes = 4096;
constexpr std::size_t kErrorTextLimit = 1024;
constexpr int kVizierReadLogKind = 0x30;  // a progress-log line that brings the log up

bool HasScheme(std::string_view server) {
  return server.find("://") != std::string_view::npos;
}

// The host alone for progress and error texts: a URL loses its scheme, port and path. A server
// without a scheme, or a URL that does not parse, is returned as it stands.
std::string HostOf(std::string_view server) {
  if (!HasScheme(server)) return std::string(server);
  const auto parts = http::ParseUrl(server);
  return parts ? parts->host : std::string(server);
}

// A bare host gets https. Trailing slashes go first, so that the path is joined with exactly one.
std::string QueryUrl(std::string_view server) {
  std::string base = HasScheme(server) ? std::string(server) : "https://" + std::string(server);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/viz-bin/asu-tsv";
}

// The progress window through the run's window; nonzero asks the download to stop.
platform::LRESULT SendProgress(RunStatusPort* status, platform::WPARAM wParam,
                               platform::LPARAM lParam, std::string text = {}) {
  // Without a status there is no window to ask, and 0 lets the download run on.
  if (!status) return 0;
  platform::Message m = platform::MakeMessage(MSG_VIZIER_PROGRESS, wParam, lParam);
  if (wParam != 0) m.text = std::move(text);
  return platform::SendMessage(status->GetSafeHwnd(), std::move(m));
}

void Inform(RunStatusPort* status, std::string_view text) {
  if (status) status->ShowInfo(text);
}

enum class Stop { kNone, kStatus, kFile, kCancelled, kTooLarge };

// Writes the reply in pieces, showing the received total after each.
class ReplySink : public http::Sink {
 public:
  ReplySink(RunStatusPort* status, std::string host, std::string path, std::uint64_t maxBytes)
      : status_(status), host_(std::move(host)), path_(std::move(path)), maxBytes_(maxBytes) {}

  void ShowConnected() {
    // Reached both from the upload progress and from OnHead, whichever comes first. The flag keeps
    // the text from appearing twice or after the download texts.
    if (connectedShown_) return;
    connectedShown_ = true;
    SendProgress(status_, 1, 0,
                 PrintfText("Connected to '%s'.  Sending request...", host_.c_str()));
  }
  bool OnHead(const http::Head& head) override {
    ShowConnected();
    // An error page is refused before the file is opened, so its body is never taken for catalog
    // data.
    if (head.status != 200) return Stopped(Stop::kStatus);
    SendProgress(status_, 1, 0, "Downloading Vizier data (0 KB)");
    return file_.Open(path_) || Stopped(Stop::kFile);
  }
  bool OnData(std::string_view data) override {
    // total_ never exceeds maxBytes_, so the subtraction cannot wrap, where a sum could overflow.
    // With a cap of 10000 and 8192 received, 1808 more bytes pass and 1809 stop the download
    // before any of them is written.
    if (data.size() > maxBytes_ - total_) return Stopped(Stop::kTooLarge);
    while (!data.empty()) {
      const std::string_view piece = data.substr(0, kPieceBytes);
      data.remove_prefix(piece.size());
      total_ += piece.size();
      const auto kb = static_cast<int>(total_ / 1024);
      // The window's answer to the progress text is its cancel signal, so a cancel takes effect
      // within one piece. It is acted on after the write, and a failed write is the reason
      // reported if both happen.
      const bool cancel =
          SendProgress(status_, 1, 0, PrintfText("Downloading Vizier data (%i KB)", kb)) != 0;
      if (!file_.Write(piece)) return Stopped(Stop::kFile);
      if (cancel) return Stopped(Stop::kCancelled);
    }
    return true;
  }
  bool Commit() { return file_.Commit() || Stopped(Stop::kFile); }
  Stop stop() const { return stop_; }

 private:
  // Records the reason and returns false, so a handler can refuse and explain in a single return.
  bool Stopped(Stop why) {
    stop_ = why;
    return false;
  }

  RunStatusPort* status_;
  std::string host_;
  std::string path_;
  AtomicFileWriter file_;
  std::uint64_t maxBytes_;
  std::uint64_t total_ = 0;
  bool connectedShown_ = false;
  Stop stop_ = Stop::kNone;
};

// The text of a failed transfer; empty for a cancelled one.
std::string FailureText(const http::Result& result, Stop stop, const std::string& host,
                        const VizierPost& post) {
  const std::uint64_t maxBytes = post.maxReplyBytes;
  const char* h = host.c_str();
  // The sink's own reason is looked at first: when the sink ended the transfer, the transport
  // error would only say that it was broken off.
  switch (stop) {
    case Stop::kStatus:
      return PrintfText("HTTP response '%i' returned for '%s' (response should be 200)",
                        result.head.status, h);
    case Stop::kFile:
      return PrintfText("Could not open file '%s' for writing", post.fileName.c_str());
    case Stop::kCancelled:
      return {};
    case Stop::kTooLarge:
      // Whole kilobytes, rounded down: the default cap of 64 MB reads as 65536 KB.
      return PrintfText("The reply of '%s' is longer than %llu KB; download stopped", h,
                        static_cast<unsigned long long>(maxBytes / 1024));
    case Stop::kNone:
      break;
  }
  switch (result.error) {
    case http::Error::kConnect:
    case http::Error::kTls:
      return PrintfText("Unable to establish a connection with '%s'", h);
    case http::Error::kBadUrl:
    case http::Error::kUnsupportedScheme:
    case http::Error::kRedirect:
      return PrintfText("Invalid connection returned for '%s'", h);
    case http::Error::kBadHeader:
      return PrintfText("OpenRequest(...) failed for '%s'", h);
    case http::Error::kSend:
      return PrintfText("SendRequest(...) failed for '%s'", h);
    case http::Error::kTimeout:
      return "Operation timed out.\r\nYou may want to try using an offline variant of the "
             "catalog, available from the Varnu website.";
    case http::Error::kCancelled:
    case http::Error::kNone:
      return {};
    default:
      return result.detail.substr(0, kErrorTextLimit);
  }
}

}  // namespace

std::string GetVizierServerAddress(int index) {
  if (index < 0 || index >= kVizierServerCount) return "Unknown";
  return LoadServiceHosts().vizierServers[static_cast<std::size_t>(index)];
}

std::string GetVizierServerName(int index) {
  if (index < 0 || index >= kVizierServerCount) return "Unknown";
  return HostOf(GetVizierServerAddress(index));
}

std::string VizierRequestBody(const StarCatalogSettings& settings, double ra, double dec,
                              int radiusArcmin) {
  // Only the faint limit goes into the request, and the settings change it for Gaia alone; UCAC4
  // always asks for 22.3. The row parsers apply the caller's minimum and maximum to the reply.
  const bool gaia = settings.catalogIndex == kCatalogGaiaDr2;
  std::string body = gaia ? "-source=I/345/\n" : "-source=I/322A/\n";
  if (!gaia)
    body += "f.mag=<22.3\n";
  else if (settings.useMagnitudeLimits)
    body += PrintfText("Gmag=<%.1f\n", settings.maxMagnitude);
  else
    body += "Gmag=<23.0\n";
  // The row parsers read columns by position and count them, 6 for Gaia and 11 for UCAC4. Changing
  // this list means changing their indices and column constants too.
  body += gaia ? "-out=_r _RAJ2000 _DEJ2000 Gmag pmRA pmDE\n"
               : "-out=_r _RAJ2000 _DEJ2000 f.mag Bmag Vmag gmag rmag imag pmRA pmDE\n";
  body += "-c.u=arcmin\n";
  body += PrintfText("-c.r=%i\n", radiusArcmin);
  body += "-c.geom=b\n-c.eq=J2000\n-out.max=unlimited\n";
  body += PrintfText("-c=%f %f\n", ra, dec);
  return body;
}

std::string VizierResultsPath() {
  return DataFolderFile("/vizier_results.txt");
}

bool PostVizierQuery(const VizierPost& post) {
  RunStatusPort* status = post.status;
  const std::string host = HostOf(post.server);
  SendProgress(status, 0, 1);
  SendProgress(status, 1, 0, PrintfText("Connecting to '%s'...", host.c_str()));

  ReplySink sink(status, host, DataFolderFile("/" + post.fileName), post.maxReplyBytes);
  http::Request request;
  request.method = http::Method::kPost;
  request.url = QueryUrl(post.server);
  request.contentType = "application/x-www-form-urlencoded";
  request.body = post.body;
  request.cancel = post.cancel;
  // Uploaded bytes are the first sign that the connection stands. The callback refers to sink,
  // which outlives the Perform call.
  request.progress = [&sink](const http::Transfer& t) {
    if (t.uploaded > 0) sink.ShowConnected();
  };
  const http::Result result = http::Perform(request, sink);
  // Commit runs only for a complete transfer, so a failed one leaves the earlier file in place. If
  // Commit itself fails, it sets the sink's reason, and FailureText has something to say although
  // the transfer had no error.
  const bool stored = result.ok() && sink.Commit();
  // Closes the window on success and failure alike, before any message is shown.
  SendProgress(status, 0, 0);
  if (stored) return true;
  if (status && result.error == http::Error::kReceive && !post.readFailureText.empty()) {
    SendProgressLog(*status, result.detail.substr(0, kErrorTextLimit), kVizierReadLogKind);
    platform::MessageBox(status->GetSafeHwnd(), post.readFailureText, "Error", platform::MB_OK);
    return false;
  }
  // An empty text means cancelled: the user asked for the stop and needs no message.
  const std::string text = FailureText(result, sink.stop(), host, post);
  if (!text.empty()) Inform(status, text);
  return false;
}

bool QueryVizier(const StarCatalog& catalog, std::string_view server, double ra, double dec,
                 int radiusArcmin, std::uint64_t maxReplyBytes) {
  VizierPost post;
  post.status = catalog.status;
  post.server = std::string(server);
  post.body = VizierRequestBody(catalog.settings, ra, dec, radiusArcmin);
  // Must name the same file as VizierResultsPath, which LoadFromVizier reads afterwards. The
  // cancel flag and readFailureText stay unset, so only the progress window can cancel, and a
  // reply that breaks off is reported through the status.
  post.fileName = "vizier_results.txt";
  post.maxReplyBytes = maxReplyBytes;
  return PostVizierQuery(post);
}
