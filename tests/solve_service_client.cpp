#include "tests/solve_service_client.h"

#include <sys/socket.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <thread>

#include "foundation/binary_io.h"
#include "solve_service/gzip_codec.h"
#include "tests/loopback_connection.h"

namespace solve_service::test {
namespace {

std::string NumberCard(std::string_view keyword, const std::string& value,
                       std::string_view comment) {
  std::string card(keyword);
  card.resize(8, ' ');
  card += "=" + std::string(21 - value.size(), ' ') + value + " / " + std::string(comment);
  card.resize(80, ' ');
  return card;
}

std::string StringCard(std::string_view keyword, std::string_view quoted) {
  std::string card(keyword);
  card.resize(8, ' ');
  card += "= '" + std::string(quoted) + "'";
  card.resize(80, ' ');
  return card;
}

void EndUnit(std::string& unit) {
  unit += std::string("END").append(77, ' ');
  unit.resize((unit.size() + 2879) / 2880 * 2880, ' ');
}

void BigEndian(std::string& out, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(bits >> shift & 0xff);
}

}  // namespace

std::string XyListBytes(int width, int height, const std::vector<XyStar>& stars,
                        const XyListShape& shape) {
  std::string primary = NumberCard("SIMPLE", "T", "file does conform to FITS standard") +
                        NumberCard("BITPIX", "8", "number of bits per data pixel") +
                        NumberCard("NAXIS", "0", "number of data axes") +
                        NumberCard("EXTEND", "T", "FITS dataset may contain extensions");
  EndUnit(primary);
  std::string table = StringCard("XTENSION", "BINTABLE") + NumberCard("BITPIX", "8", "bytes") +
                      NumberCard("NAXIS", "2", "table") +
                      NumberCard("NAXIS1", std::to_string(shape.naxis1), "width") +
                      NumberCard("NAXIS2", std::to_string(stars.size() + shape.extraRows), "rows") +
                      NumberCard("PCOUNT", "0", "") + NumberCard("GCOUNT", "1", "") +
                      NumberCard("TFIELDS", "4", "fields");
  const std::string names[] = {"X", "Y", shape.ttype3, "BACKGROUND"};
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    table += StringCard("TTYPE" + n, names[i]) + StringCard("TFORM" + n, "E       ");
  }
  if (shape.imageSize) {
    table += NumberCard("IMAGEW", std::to_string(width), "Input image width") +
             NumberCard("IMAGEH", std::to_string(height), "Input image height");
  }
  EndUnit(table);
  std::string rows;
  for (const XyStar& star : stars) {
    for (const float value : {star.x, star.y, star.flux, star.background}) BigEndian(rows, value);
  }
  if (!rows.empty()) rows.resize((rows.size() + 2879) / 2880 * 2880, '\0');
  return primary + table + rows;
}

std::vector<XyStar> Stars(int count, float x0, float y0) {
  std::vector<XyStar> stars;
  for (int i = 0; i < count; ++i) {
    stars.push_back({x0 + 17.0f * i, y0 + 11.0f * i, 1000.0f - i, 10.0f});
  }
  return stars;
}

std::string UploadBody(std::string_view file, const Fields& fields) {
  const std::string boundary(kBoundary);
  std::string body =
      "--" + boundary +
      "\r\nContent-Disposition: form-data; name=\"fileToUpload\"; "
      "filename=\"varnu-file.fits\"\r\nContent-Type: application/octet-stream\r\n\r\n" +
      std::string(file) + "\r\n";
  for (const auto& [name, value] : fields) {
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
            "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + value + "\r\n";
  }
  body += "--" + boundary +
          "\r\nContent-Disposition: form-data; name=\"submit\"\r\n\r\nUpload Image\r\n";
  body += "--" + boundary + "--\r\n";
  return body;
}

Fields SingleFields(std::string_view user, std::string_view digest, std::string_view serverInfo) {
  return {{"username", std::string(user)},
          {"password", std::string(digest)},
          {"os_info", "linux.6.1.0"},
          {"num_procs", "8"},
          {"physical_mem", "16000000"},
          {"path_app_data", "/home/observer/.local/share/Varnu"},
          {"varnu_version", "1000"},
          {"obs_code", "none"},
          {"img_info", "1700000000.000000x30.000000x1x300x200"},
          {"svr_info", std::string(serverInfo)},
          {"want_batch", "1x0x0x0x0"}};
}

std::string BatchFile(std::string_view id1, std::string_view id2,
                      const std::vector<std::string>& xyLists, const ReferenceImage& image) {
  ByteWriter w;
  const auto text = [&](std::string_view value) {
    w.Int32(static_cast<std::int32_t>(value.size()));
    w.Bytes({reinterpret_cast<const unsigned char*>(value.data()), value.size()});
  };
  w.Int32(0x1ffff);
  text(id1);
  text(id2);
  w.Int32(3);
  w.Int32(2);
  w.Double(image.ra);
  w.Double(image.dec);
  w.Double(image.pixelScale);
  w.Double(1.0);
  w.Int32(image.width);
  w.Int32(image.height);
  text("index-standin-07.fits\n");
  text(id2);
  w.Int32(static_cast<std::int32_t>(xyLists.size()));
  for (const auto& list : xyLists) w.Int32(static_cast<std::int32_t>(list.size()));
  for (const auto& list : xyLists) {
    w.Bytes({reinterpret_cast<const unsigned char*>(list.data()), list.size()});
  }
  const auto packed = GzipCompress(w.bytes());
  return std::string(packed.begin(), packed.end());
}

UniqueFd OpenConnection(int port, std::string_view from) {
  return varnu::test::OpenLoopbackConnection(port, from);
}

std::string SendAndRead(int fd, std::string_view bytes, bool* closed) {
  std::string answer;
  ssize_t got = -1;
  if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
    char buffer[4096];
    while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, got);
  }
  if (closed) *closed = got == 0;
  return answer;
}

std::string RawExchange(int port, std::string_view request, std::string_view secondPart) {
  const UniqueFd fd = OpenConnection(port);
  if (!fd) return {};
  if (secondPart.empty()) return SendAndRead(fd.get(), request);
  std::string answer;
  if (::send(fd.get(), request.data(), request.size(), MSG_NOSIGNAL) ==
      static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    const ssize_t got = ::recv(fd.get(), buffer, sizeof buffer, 0);
    if (got > 0) answer.append(buffer, got);
  }
  return answer + SendAndRead(fd.get(), secondPart);
}

ServiceClient::ServiceClient(int port) : client_("127.0.0.1", port) {
  client_.set_url_encode(false);
  client_.set_read_timeout(30, 0);
}

httplib::Result ServiceClient::Post(std::string_view path, const std::string& body) {
  return client_.Post(std::string(path), body,
                      "multipart/form-data; boundary=" + std::string(kBoundary));
}

httplib::Result ServiceClient::Get(std::string_view path) {
  return client_.Get(std::string(path));
}

std::string ServiceClient::WaitFor(std::string_view path) {
  for (int attempt = 0; attempt < 3000; ++attempt) {
    if (auto result = Get(path); result && result->status == 200) return result->body;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return {};
}

std::pair<std::string, std::string> ServiceClient::RequestId(std::string_view answer) {
  const std::size_t open = answer.find('[');
  const std::size_t dash = answer.find('-', open);
  const std::size_t close = answer.find(']', dash);
  if (!answer.starts_with("OK [") || dash == std::string_view::npos ||
      close == std::string_view::npos) {
    return {};
  }
  return {std::string(answer.substr(open + 1, dash - open - 1)),
          std::string(answer.substr(dash + 1, close - dash - 1))};
}

}  // namespace solve_service::test
