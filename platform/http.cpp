#include "platform/http.h"

#include "platform/atomic_file_writer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>

namespace platform::http {
namespace {

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
  void operator()(curl_slist* s) const { curl_slist_free_all(s); }
};
struct MimeDeleter {
  void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;
using Mime = std::unique_ptr<curl_mime, MimeDeleter>;

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

bool IsCleanHeader(const Header& h) {
  auto clean = [](std::string_view s) { return s.find_first_of("\r\n") == std::string_view::npos; };
  return !h.name.empty() && clean(h.name) && clean(h.value) &&
         h.name.find(':') == std::string::npos;
}

struct State {
  CURL* curl = nullptr;
  const Request* request = nullptr;
  Sink* sink = nullptr;
  Result* result = nullptr;
  bool sinkStopped = false;
  bool cancelled = false;
};

bool DeliverHead(State& s) {
  if (s.result->headReceived) return true;
  long status = 0;
  curl_easy_getinfo(s.curl, CURLINFO_RESPONSE_CODE, &status);
  curl_off_t length = -1;
  curl_easy_getinfo(s.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  s.result->head.status = static_cast<int>(status);
  s.result->head.contentLength = length < 0 ? -1 : static_cast<std::int64_t>(length);
  s.result->headReceived = true;
  if (!s.sink->OnHead(s.result->head)) s.sinkStopped = true;
  return !s.sinkStopped;
}

size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
  auto& s = *static_cast<State*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    s.result->head.headers.clear();  // a new answer (after a redirect or a 100 Continue)
    return n;
  }
  const size_t colon = line.find(':');
  if (colon != std::string_view::npos) {
    s.result->head.headers.push_back(
        {std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
  }
  return n;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& s = *static_cast<State*>(user);
  const size_t n = size * count;
  if (!DeliverHead(s)) return CURL_WRITEFUNC_ERROR;
  if (!s.sink->OnData(std::string_view(data, n))) {
    s.sinkStopped = true;
    return CURL_WRITEFUNC_ERROR;
  }
  s.result->received += static_cast<std::int64_t>(n);
  return n;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
               curl_off_t ulNow) {
  auto& s = *static_cast<State*>(user);
  if (s.request->cancel && s.request->cancel->load()) {
    s.cancelled = true;
    return 1;
  }
  if (s.request->progress) {
    s.request->progress(
        Transfer{dlNow, dlTotal > 0 ? dlTotal : -1, ulNow, ulTotal > 0 ? ulTotal : -1});
  }
  return 0;
}

Error MapCurlError(CURLcode code) {
  switch (code) {
    case CURLE_URL_MALFORMAT:
      return Error::kBadUrl;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return Error::kRedirect;  // the first URL's scheme is checked before the transfer
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return Error::kConnect;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return Error::kTls;
    case CURLE_OPERATION_TIMEDOUT:
      return Error::kTimeout;
    case CURLE_TOO_MANY_REDIRECTS:
      return Error::kRedirect;
    case CURLE_SEND_ERROR:
    case CURLE_READ_ERROR:
    case CURLE_UPLOAD_FAILED:
      return Error::kSend;
    default:
      return Error::kReceive;
  }
}

bool AddForm(CURL* curl, const std::vector<FormPart>& form, Mime& mime) {
  mime.reset(curl_mime_init(curl));
  if (!mime) return false;
  for (const FormPart& part : form) {
    curl_mimepart* p = curl_mime_addpart(mime.get());
    curl_mime_name(p, part.name.c_str());
    if (!part.file.empty()) {
      if (curl_mime_filedata(p, part.file.c_str()) != CURLE_OK) return false;
      const std::string name =
          part.fileName.empty() ? part.file.filename().string() : part.fileName;
      curl_mime_filename(p, name.c_str());
    } else {
      curl_mime_data(p, part.value.data(), part.value.size());
    }
    if (!part.contentType.empty()) curl_mime_type(p, part.contentType.c_str());
  }
  return true;
}

}  // namespace

std::optional<std::string> Head::Find(std::string_view name) const {
  const std::string wanted = Lower(name);
  for (const Header& h : headers) {
    if (Lower(h.name) == wanted) return h.value;
  }
  return std::nullopt;
}

std::optional<UrlParts> ParseUrl(std::string_view url) {
  GlobalInit();
  std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
  if (!u || url.find_first_of(" \r\n\t") != std::string_view::npos) return std::nullopt;
  const std::string text(url);
  if (curl_url_set(u.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return std::nullopt;
  auto part = [&](CURLUPart which, unsigned flags = 0) -> std::optional<std::string> {
    char* value = nullptr;
    if (curl_url_get(u.get(), which, &value, flags) != CURLUE_OK) return std::nullopt;
    std::string out(value);
    curl_free(value);
    return out;
  };
  UrlParts parts;
  auto scheme = part(CURLUPART_SCHEME);
  auto host = part(CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return std::nullopt;
  parts.scheme = Lower(*scheme);
  parts.host = *host;
  if (auto port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT)) parts.port = std::atoi(port->c_str());
  parts.path = part(CURLUPART_PATH).value_or("/");
  if (parts.path.empty()) parts.path = "/";
  parts.query = part(CURLUPART_QUERY).value_or("");
  return parts;
}

Result Perform(const Request& request, Sink& sink) {
  Result result;
  const auto parts = ParseUrl(request.url);
  if (!parts) {
    result.error = Error::kBadUrl;
    return result;
  }
  if (parts->scheme != "http" && parts->scheme != "https") {
    result.error = Error::kUnsupportedScheme;
    return result;
  }
  GlobalInit();
  Easy easy(curl_easy_init());
  if (!easy) {
    result.error = Error::kSend;
    return result;
  }
  CURL* c = easy.get();
  State state{c, &request, &sink, &result};
  char errorText[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR,
                   parts->scheme == "https" ? "https" : "http,https");
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, request.caFile.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
  const long total = request.timeoutMs > 0 ? request.timeoutMs : kDefaultTimeoutMs;
  const long stall = request.stallTimeoutMs > 0 ? request.stallTimeoutMs : kDefaultStallTimeoutMs;
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, total);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, stall / 1000));
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Varnu/" VARNU_VERSION_TEXT);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeaderLine);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &state);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &state);

  curl_slist* raw = nullptr;
  for (const Header& h : request.headers) {
    if (!IsCleanHeader(h)) {
      curl_slist_free_all(raw);
      result.error = Error::kBadHeader;
      return result;
    }
    raw = curl_slist_append(raw, (h.name + ": " + h.value).c_str());
  }
  if (request.noCache) {
    raw = curl_slist_append(raw, "Cache-Control: no-cache");
    raw = curl_slist_append(raw, "Pragma: no-cache");
  }
  if (request.method == Method::kPost && request.form.empty() && !request.contentType.empty())
    raw = curl_slist_append(raw, ("Content-Type: " + request.contentType).c_str());
  Slist headers(raw);
  if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  Mime mime;
  if (request.method == Method::kPost) {
    if (!request.form.empty()) {
      if (!AddForm(c, request.form, mime)) {
        result.error = Error::kSend;
        return result;
      }
      curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    } else {
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
    }
  }

  const CURLcode code = curl_easy_perform(c);
  if (code == CURLE_OK) {
    if (!DeliverHead(state)) result.error = Error::kSinkStopped;
    return result;
  }
  result.detail = errorText[0] ? errorText : curl_easy_strerror(code);
  if (state.sinkStopped)
    result.error = Error::kSinkStopped;
  else if (state.cancelled)
    result.error = Error::kCancelled;
  else
    result.error = MapCurlError(code);
  return result;
}

Response Fetch(const Request& request) {
  struct Memory : Sink {
    explicit Memory(std::int64_t cap) : cap(std::max<std::int64_t>(0, cap)) {}
    bool OnHead(const Head& head) override {
      tooLarge = head.contentLength > cap;
      return !tooLarge;
    }
    bool OnData(std::string_view data) override {
      tooLarge = static_cast<std::int64_t>(body.size() + data.size()) > cap;
      if (!tooLarge) body.append(data);
      return !tooLarge;
    }
    std::int64_t cap;
    std::string body;
    bool tooLarge = false;
  } memory(request.memoryCap);
  Response response;
  response.result = Perform(request, memory);
  if (memory.tooLarge) {
    response.result.error = Error::kTooLarge;
    return response;
  }
  response.body = std::move(memory.body);
  return response;
}

namespace {

// The answer goes to a temporary file that replaces the target only once it is complete.
class TargetFileSink : public Sink {
 public:
  TargetFileSink(std::string target, std::int64_t cap)
      : target_(std::move(target)), cap_(cap > 0 ? cap : kDefaultFileCap) {}
  bool OnHead(const Head& head) override {
    if (head.status != 200) return false;
    tooLarge = head.contentLength > cap_;
    return !tooLarge && file_.Open(target_);
  }
  bool OnData(std::string_view data) override {
    written_ += static_cast<std::int64_t>(data.size());
    tooLarge = written_ > cap_;
    return !tooLarge && file_.Write(data);
  }
  bool Commit() { return file_.Commit(); }
  bool tooLarge = false;

 private:
  std::string target_;
  std::int64_t cap_;
  std::int64_t written_ = 0;
  AtomicFileWriter file_;
};

}  // namespace

Result FetchToFile(const Request& request, const std::filesystem::path& target) {
  TargetFileSink sink(target.string(), request.fileCap);
  Result result = Perform(request, sink);
  if (result.error == Error::kSinkStopped)
    result.error = result.head.status != 200 ? Error::kStatus
                   : sink.tooLarge           ? Error::kTooLarge
                                             : Error::kFile;
  if (result.ok() && result.head.contentLength >= 0 && result.received != result.head.contentLength)
    result.error = Error::kIncomplete;
  if (result.ok() && !sink.Commit()) result.error = Error::kFile;
  return result;
}

}  // namespace platform::http
